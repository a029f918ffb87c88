/*
 * Builds the library pane and turns its buttons and tabs into calls on the list control. The calls
 * go through m_library, and after each one that may change the folder UpdateDirUp asks CheckHome
 * again. In the other direction the control's own signals switch the up button and ask for a JPEG
 * to be written as a bitmap.
 */
#include "shell/panes/LibraryPane.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "core/scene/surface/Bmp.h"
#include "platform/dialogs/DialogFont.h"
#include "views/library/ImageCtrl.h"

namespace {

constexpr char kTabStyle[] = "QTabBar::tab { padding: 2px 0px; margin: 0px; min-width: 0px; }";
// The lists' face, in which the four captions fit the pane side by side.
constexpr char kTabFont[] = "ＭＳ ゴシック";
constexpr int kTabPoints = 9;

// The pane becomes the button's parent and deletes it. The icon name is completed to a resource
// path: "home" gives ":/icons/home.svg".
QToolButton* Button(QWidget& pane, const char* name, const char* icon, const char* tip) {
  auto* button = new QToolButton(&pane);
  button->setObjectName(name);
  button->setIcon(QIcon(QString(":/icons/") + icon + ".svg"));
  button->setToolTip(QString::fromUtf8(tip));
  button->setAutoRaise(true);
  return button;
}

}  // namespace

CLibraryPane::CLibraryPane(QWidget& pane, const KeyForward& forward) : QObject(&pane) {
  QToolButton* dirHome = Button(pane, "DirHome", "home", "ﾎｰﾑﾌｫﾙﾀﾞへ");
  m_dirUp = Button(pane, "DirUp", "up", "1つ上のﾌｫﾙﾀﾞへ");
  QToolButton* dirOpen = Button(pane, "DirOpen", "open", "ﾌｫﾙﾀﾞの選択");
  QToolButton* dirNew = Button(pane, "DirNew", "new", "新規に作成");
  m_tabs = new QTabBar(&pane);
  m_tabs->setObjectName("ImageTab");
  for (const char* caption : kTabs) m_tabs->addTab(QString::fromUtf8(caption));
  // Four tabs side by side in the narrow pane.
  m_tabs->setUsesScrollButtons(false);
  m_tabs->setElideMode(Qt::ElideNone);
  m_tabs->setExpanding(true);
  m_tabs->setStyleSheet(kTabStyle);
  m_tabs->setFont(orv::DialogFont(kTabFont, kTabPoints));
  m_control = new CImageCtrl(&pane);
  m_control->setObjectName("ImageList");
  // Needs the finished control, so it can't move above the line that creates it.
  m_library = CLibraryControl(*m_control, CImageCtrl::Dispatch());

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  for (QToolButton* button : {m_dirUp, dirHome, dirOpen, dirNew}) buttons->addWidget(button);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(&pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(buttons);
  layout->addWidget(m_tabs);
  layout->addWidget(m_control, 1);

  connect(dirHome, &QToolButton::clicked, this, [this] {
    m_library.HomePath();
    UpdateDirUp();
  });
  connect(m_dirUp, &QToolButton::clicked, this, [this] {
    m_library.UpPath();
    UpdateDirUp();
  });
  connect(dirOpen, &QToolButton::clicked, this, [this] {
    m_library.ChangePath({});
    UpdateDirUp();
  });
  connect(dirNew, &QToolButton::clicked, this, [this] { m_library.NewList(); });
  // Tabs count from 0 and list kinds from 1: the third tab, index 2, asks for list 3. Connected
  // after the tabs are added, because adding the first one already emits currentChanged.
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    m_library.ChangeList(index + 1);
    UpdateDirUp();
  });
  connect(m_control, &CImageCtrl::UpdateDirUp, m_dirUp, &QToolButton::setEnabled);
  connect(m_control, &CImageCtrl::ConvertJPG, this, &CLibraryPane::ConvertJpg);
  // The list control is not in this set: a key it ignores goes on to its parent, the pane, whose
  // filter then sees it.
  for (QWidget* widget :
       {static_cast<QWidget*>(m_dirUp), static_cast<QWidget*>(dirHome), static_cast<QWidget*>(dirOpen),
        static_cast<QWidget*>(dirNew), static_cast<QWidget*>(m_tabs), &pane}) {
    ForwardPaneKeys(*widget, forward);
  }
  UpdateDirUp();
}

void CLibraryPane::UpdateDirUp() { m_dirUp->setEnabled(!m_library.CheckHome()); }

// The bitmap is saved before its name goes to ConvertBMP, so the library is told last.
void CLibraryPane::ConvertJpg(const QString& jpg, const QString& bmp) {
  // Written as a 24-bit Windows bitmap, the form the texture list reads.
  CBMP picture;
  if (picture.Read(jpg.toStdString())) picture.SaveFile(bmp.toStdString());
  m_library.ConvertBMP(bmp);
}
