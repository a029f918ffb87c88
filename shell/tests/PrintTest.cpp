/*
 * Tests the fitting of a picture to a page and the printing of the active view. The fitting is
 * checked on plain numbers. For printing, a modal hook answers the printer dialog, a recording
 * document supplies a bitmap, and the printer writes a PDF into a temporary folder. ReadPdf then
 * takes the page count, page size and drawn picture size from that file, so the result is judged
 * by what was really written.
 */
#include "shell/print/PrintFit.h"
#include "shell/print/PrintView.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDialog>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dialogs/Modal.h"
#include "shell/tests/RecordingWindows.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(PrintFitTest, ThePictureFillsThePagesWidthOrHeightWithItsAspect) {
  const struct {
    QSizeF picture;
    QSizeF page;
    QSizeF drawn;
  } cases[] = {
      // Landscape A4 is relatively wider than 4:3: the full height, 4/3 of it wide.
      {{400, 300}, {297, 210}, {280, 210}},
      // A square on a portrait page spans the width.
      {{500, 500}, {210, 297}, {210, 210}},
      // Exactly the page's aspect fills it.
      {{297, 210}, {297, 210}, {297, 210}},
      {{100, 400}, {210, 297}, {74.25, 297}},
  };
  // The last case is limited by height: 100 x 400 on 210 x 297 scales by 297 / 400, which gives a
  // width of 74.25.
  for (const auto& c : cases) {
    const QSizeF drawn = FitToPage(c.picture, c.page);
    EXPECT_NEAR(drawn.width(), c.drawn.width(), 1e-9);
    EXPECT_NEAR(drawn.height(), c.drawn.height(), 1e-9);
  }
}

// What a PDF file shows: its pages, the first page's size in points and the
// size at which its first picture is drawn, read from its (deflated) streams.
struct PdfFacts {
  int pages = 0;
  QSizeF page;
  QSizeF picture;
};

// Returns an empty array when the data isn't a zlib stream or its content outgrows the buffer,
// which has room for 20 times the input plus 4096 bytes. On input, size is that room; uncompress
// sets it to the length written.
QByteArray Inflate(const QByteArray& deflated) {
  QByteArray out(static_cast<qsizetype>(deflated.size()) * 20 + 4096, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(deflated.constData()),
                 static_cast<uLong>(deflated.size())) != Z_OK) {
    return {};
  }
  out.resize(static_cast<qsizetype>(size));
  return out;
}

PdfFacts ReadPdf(const fs::path& file) {
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  const QByteArray pdf = QByteArray::fromStdString(bytes.str());
  // Latin-1 maps each byte to one character, so binary data can't upset the text searches.
  const QString text = QString::fromLatin1(pdf);
  PdfFacts facts;
  // The lookahead leaves out /Pages, the node of the page tree, which would otherwise count as a
  // page.
  facts.pages = static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?!s)")));
  const QRegularExpressionMatch box =
      QRegularExpression("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)").match(text);
  if (box.hasMatch()) {
    // The box holds two opposite corners, so the size is the difference between them and not
    // simply the last two numbers.
    facts.page = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
                        box.captured(4).toDouble() - box.captured(2).toDouble());
  }
  // The scalings of the transformations in force where the picture is drawn.
  const QRegularExpression scaling("([-\\d.]+)\\s+0\\s+0\\s+([-\\d.]+)\\s+[-\\d.]+\\s+[-\\d.]+\\s+cm");
  // The search also stops at the word within "endstream". What follows there doesn't inflate, so
  // it yields empty content and the loop moves on.
  for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 1)) {
    qsizetype begin = at + 6;
    if (pdf.mid(begin, 2) == "\r\n")
      begin += 2;
    else if (pdf.at(begin) == '\n')
      begin += 1;
    else
      continue;
    const qsizetype end = pdf.indexOf("endstream", begin);
    if (end < 0) break;
    const QString content = QString::fromLatin1(Inflate(pdf.mid(begin, end - begin)));
    const qsizetype draw = content.indexOf(QRegularExpression("/Im\\d+\\s+Do"));
    if (draw < 0) continue;
    double width = 1.0;
    double height = 1.0;
    // Successive cm operators multiply: a scaling of 0.5 followed by one of 400 draws 200 points
    // wide. The absolute value drops the sign of a mirrored axis.
    for (const QRegularExpressionMatch& step : scaling.globalMatch(content.left(draw))) {
      width *= std::abs(step.captured(1).toDouble());
      height *= std::abs(step.captured(2).toDouble());
    }
    facts.picture = QSizeF(width, height);
    break;
  }
  return facts;
}

class PrintViewTest : public testing::Test {
 protected:
  void SetUp() override {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(QString::fromStdString(Pdf().string()));
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    QImage picture(400, 300, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(Picture().string()), "BMP"));
    m_document.SetPicture(QString::fromStdString(Picture().string()));
  }
  // The hook captures the fixture, so it has to go before the fixture does.
  void TearDown() override { orv::SetModalHook({}); }

  fs::path Pdf() const { return m_folder.Path() / "view.pdf"; }
  fs::path Picture() const { return m_folder.Path() / "PRT0.bmp"; }
  // The printer dialog is answered OK or Cancel, and its class remembered.
  void Answer(bool ok) {
    orv::SetModalHook([this, ok](QDialog& dialog) {
      m_dialogs << dialog.metaObject()->className();
      ok ? dialog.accept() : dialog.reject();
    });
  }

  TempFolder m_folder{"print"};
  QPrinter m_printer{QPrinter::HighResolution};
  QStringList m_log;
  // Members are built in the order of declaration, so m_log has to stay above the document that is
  // given it.
  RecordingDocument m_document{m_log, true};
  QStringList m_dialogs;
};

TEST_F(PrintViewTest, TheActiveViewPrintsOnOneLandscapePageAtItsAspect) {
  Answer(true);
  PrintActiveView(nullptr, &m_document, m_printer);

  EXPECT_EQ(m_dialogs, QStringList({"QPrintDialog"}));
  EXPECT_EQ(m_log, QStringList({"GetFB()"}));
  // A finished print removes the bitmap that the view supplied.
  EXPECT_FALSE(fs::exists(Picture()));
  const PdfFacts pdf = ReadPdf(Pdf());
  EXPECT_EQ(pdf.pages, 1);
  // A4 landscape, 842 x 595 points; the picture fills the printable height.
  EXPECT_NEAR(pdf.page.width(), 842, 1);
  EXPECT_NEAR(pdf.page.height(), 595, 1);
  ASSERT_GT(pdf.picture.height(), 0);
  EXPECT_NEAR(pdf.picture.width() / pdf.picture.height(), 4.0 / 3.0, 0.01);
  // The printable area is lower than the page by its margins, so the height is compared with
  // paintRect and not with the 595 points of the sheet.
  EXPECT_NEAR(pdf.picture.height(), m_printer.pageLayout().paintRect(QPageLayout::Point).height(), 1);
}

TEST_F(PrintViewTest, CancelOrNoPictureOrNoWindowPrintsNothing) {
  Answer(false);
  PrintActiveView(nullptr, &m_document, m_printer);
  // An empty log shows that the view isn't asked for a picture until the dialog has been accepted.
  EXPECT_TRUE(m_log.isEmpty());

  Answer(true);
  PrintActiveView(nullptr, nullptr, m_printer);
  m_document.SetPicture({});
  PrintActiveView(nullptr, &m_document, m_printer);
  // One entry for the three calls: just the last, with a window but no picture, gets as far as
  // asking.
  EXPECT_EQ(m_log, QStringList({"GetFB()"}));
  EXPECT_FALSE(fs::exists(Pdf()));
  // The bitmap from SetUp is still there, since none of these calls was handed its path.
  EXPECT_TRUE(fs::exists(Picture()));
}

}  // namespace
