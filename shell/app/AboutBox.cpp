/*
 * Builds the fixed-size version dialog in its constructor and runs it modally. Layout constants in
 * twips are turned into pixels by one local function that uses the resolution of the owner's
 * screen, so the parts keep their places relative to one another. The title text is put together
 * once from the registry, and TitleLine reads it back from the label. ShowAboutBox keeps the
 * dialog on the stack for the length of the modal run.
 */
#include "shell/app/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <string>

#include "platform/dialogs/Modal.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/ProgramIcon.h"
#include "shell/app/RegValue.h"
#include "shell/app/Twips.h"
#include "views/module/SettingsStore.h"

namespace {

// Places in twips.
constexpr double kWidth = 5010.0;
constexpr double kHeight = 3240.0;
constexpr double kIconLeft = 240.0;
constexpr double kIconSize = 480.0;
constexpr double kTextLeft = 1050.0;
constexpr double kTitleTop = 240.0;
constexpr double kLineHeight = 285.0;
constexpr double kVersionTop = 600.0;
constexpr double kRuleTop = 960.0;
constexpr double kRuleInset = 120.0;
constexpr double kButtonWidth = 1260.0;
constexpr double kButtonHeight = 375.0;
constexpr double kButtonMargin = 240.0;

}  // namespace

CAboutBox::CAboutBox(QWidget* owner) : QDialog(owner) {
  setObjectName("frmAbout");
  setWindowTitle(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const double dpi = ScreenDpi(owner);
  const auto px = [dpi](double twips) { return TwipsToPixels(twips, dpi); };
  // At 96 dpi the 5010 by 3240 twips become 334 by 216 pixels.
  setFixedSize(px(kWidth), px(kHeight));

  auto* icon = new QLabel(this);
  icon->setObjectName("picIcon");
  icon->setGeometry(px(kIconLeft), px(kIconLeft), px(kIconSize), px(kIconSize));
  icon->setPixmap(ProgramIcon().pixmap(px(kIconSize)));

  std::string version;
  // The result can go unchecked: version starts empty, and a failed read or a value of another
  // type leaves it empty, so the title then ends after the word Version.
  ReadRegValue(kVessaroKey, kVersionValue, version);
  m_title = new QLabel(
      QString::fromUtf8(orv::kApplicationTitle.data(), static_cast<qsizetype>(orv::kApplicationTitle.size())) +
          " Version " + QString::fromStdString(version),
      this);
  m_title->setObjectName("lblTitle");
  m_title->setGeometry(px(kTextLeft), px(kTitleTop), px(kWidth - kTextLeft - kRuleInset), px(kLineHeight));
  auto* second = new QLabel(QString::fromUtf8("インテリア 3D デザイン"), this);
  second->setObjectName("lblVersion");
  second->setGeometry(px(kTextLeft), px(kVersionTop), px(kWidth - kTextLeft - kRuleInset), px(kLineHeight));

  // The engraved rule: a grey line over a white one.
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  rule->setGeometry(px(kRuleInset), px(kRuleTop), px(kWidth - 2 * kRuleInset), 3);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdOK");
  ok->setDefault(true);
  // Measured back from the right and bottom edges: at 96 dpi the left is 3510 twips or 234 pixels,
  // the top 2625 twips or 175 pixels.
  ok->setGeometry(px(kWidth - kButtonWidth - kButtonMargin), px(kHeight - kButtonHeight - kButtonMargin),
                  px(kButtonWidth), px(kButtonHeight));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CAboutBox::TitleLine() const { return m_title->text(); }

void ShowAboutBox(QWidget* owner) {
  CAboutBox box(owner);
  orv::RunModal(box);
}
