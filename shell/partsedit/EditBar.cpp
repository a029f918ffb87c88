/*
 * Builds the display bar from a table, one action per row in table order. A click only reports the
 * tool's name through ToolClick; what it means is decided by the receiver, which writes the checks
 * back with SetChecked.
 */
#include "shell/partsedit/EditBar.h"

#include <QAction>
#include <array>

#include "shell/bands/ToolPicture.h"

namespace {

// The display switches, the command that clears them and the icon switch.
constexpr std::array<CEditBar::Tool, 9> kTools = {{
    {"DspBox", 0, "ﾎﾞｯｸｽの表示", "dspbox"},
    {"DspPnl", 1, "設置面の表示", "dsppnl"},
    {"DspStcX", 2, "幅の固定領域の表示", "dspstcx"},
    {"DspStcY", 3, "奥行の固定領域の表示", "dspstcy"},
    {"DspStcZ", 4, "高さの固定領域の表示", "dspstcz"},
    {"DspSiz", 5, "寸法線の表示", "measure"},
    {"DspAtc", 6, "設置の表示", "arrange"},
    {"EdtDspCan", 10, "表示を消す", "clear"},
    {"SavImg", 20, "ｱｲｺﾝの更新", "image"},
}};

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

CEditBar::CEditBar(QWidget* parent) : QToolBar(parent) {
  setObjectName("EditBar");
  setWindowTitle("EdtDsp");
  setMovable(false);
  for (const Tool& tool : kTools) {
    auto* button = addAction(ToolPicture(tool.drawing, {}), Text(tool.tip));
    button->setObjectName(Text(tool.name));
    button->setData(tool.toolId);
    button->setToolTip(Text(tool.tip));
    // Qt flips a checkable action before it emits triggered, so the receiver has to set the check
    // that really applies. EdtDspCan is a plain command and has no state to show.
    button->setCheckable(tool.name != "EdtDspCan");
    const QString name = Text(tool.name);
    // triggered is not emitted by setChecked, so SetChecked causes no ToolClick.
    connect(button, &QAction::triggered, this, [this, name] { emit ToolClick(name); });
    m_buttons.push_back(button);
  }
}

QAction* CEditBar::Button(const QString& name) const {
  for (QAction* button : m_buttons) {
    if (button->objectName() == name) return button;
  }
  return nullptr;
}

// A name the bar doesn't have is ignored.
void CEditBar::SetChecked(const QString& name, bool checked) {
  if (QAction* button = Button(name)) button->setChecked(checked);
}

bool CEditBar::IsChecked(const QString& name) const {
  const QAction* button = Button(name);
  return button != nullptr && button->isChecked();
}
