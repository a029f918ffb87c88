#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/os/WindowTimer.h"
#include "views/control/OleOpenGL.h"

class CBox3D;
class CColor;
class CElmFlags;
class CPC;

namespace orv {
struct MenuItem;
}

// The view control of one engine's documents: `Derived` is the control (with
// its automation members and its events, which it declares), `Doc` its view
// document. What every engine's control does alike lives here: the common
// properties, attaching to and leaving the document, the 100 ms timer, the
// active frame and the focus, the popup menu's run and the commands every
// menu has. The control calls these and keeps what its engine does its own
// way. The members are defined in EngineCtrlImpl.h, which each control
// instantiates.
template <typename Derived, typename Doc>
class CEngineCtrl : public COleOpenGL {
 public:
  static constexpr unsigned kTimerId = 1;
  static constexpr unsigned kTimerPeriodMs = 100;
  // Command ids of the popup menu; each control offers those its engine has.
  enum PopupCommand : unsigned {
    kPopupPaste = 0xFFF0,
    kPopupCopy,
    kPopupDelete,
    kPopupSelectInTree,
    kPopupSelectMaterial,
    kPopupUnselect,
    kPopupHideOthers,
    kPopupFitView,
    kPopupShowAll,
    kPopupSettings,
  };

  explicit CEngineCtrl(QWidget* parent);
  ~CEngineCtrl() override;

  // The properties every control has. Getters answer false, 0 or "" without a document.
  int ViewID() const { return m_viewId; }
  void SetViewID(int id) { m_viewId = id; }
  QString docName() const { return QString::fromStdString(m_docName); }
  void SetDocName(const QString& name) { m_docName = name.toStdString(); }
  QString mode() const { return QString::fromStdString(m_mode); }
  void SetMode(const QString& mode);
  bool Enable() const { return m_enabled; }
  bool Shade() const { return m_shade != 0; }
  void SetShade(bool shade);
  // The camera's view type once it has one, else the mode set.
  int ViewMode() const;
  void SetViewMode(int mode);
  bool Texture() const { return m_texture != 0; }
  void SetTexture(bool on);
  bool Trans() const { return m_transparency != 0; }
  void SetTrans(bool on);
  bool WalkMode() const;
  // Whether a tool is current; without one the mode is cleared.
  bool cmdMode();
  // The one setter of every read-only property: the value is ignored.
  void SetReadOnly(bool) {}
  void SetReadOnlyText(const QString&) {}

  Doc* GetDocument() const { return m_doc; }
  orv::WindowTimers& Timers() { return m_timers; }

  void FireUpdate() override;
  void FireUpdateInfo() override;
  void FireUpdateName(const std::string& name) override;
  void ForgetDocument(CViewDoc* doc) override;
  void OnPaint() override;

 protected:
  Derived& Self() { return static_cast<Derived&>(*this); }
  // The engine's state record and the document's GUI; null without a document.
  auto State() const { return m_doc != nullptr ? m_doc->GetState() : nullptr; }
  auto GUI() const { return m_doc != nullptr ? m_doc->GetGUI() : nullptr; }
  void RedrawThis();
  // Sets the input code and hands the input to the GUI.
  void SendInput(int code, unsigned flags, int x, int y);

  // Makes the render context of an enabled view with its background; null
  // when the window gives none.
  CRC* CreateView(const CColor& background);
  // Joins the document with the render context, which takes the view's number.
  void AttachView(CRC* rc);
  // A disabled view polls and draws nothing and keeps no document; enabling
  // it again attaches it anew.
  void DisableView();
  // The method bodies of Activate, SaveDoc and GetFB.
  void ActivateView();
  QString SaveView(bool saveAs);
  // A picture of the view in a new file of the temporary folder; its path, or "" when none was written.
  QString SaveFrame();
  // A click into a view without the focus fires the event "Activate" and takes the focus.
  void TakeFocus();
  // Reports the progress when its whole percent changed since the last report.
  void ReportRatio(float progress);

  // The engine's paste modes: may the element take what the clipboard
  // holds, and paste it at the pick.
  static constexpr int kPasteQuery = 5;
  static constexpr int kPasteAtPoint = 6;
  // The items every popup menu begins with, for the element of these flags:
  // paste (when the engine's paste query said so), copy and delete, then
  // the selections in the tree and unselecting.
  static std::vector<orv::MenuItem> ElementItems(const CElmFlags& flags, bool paste);
  // The popup menu at the point of the view: a chosen enabled item runs
  // through the control's OnPopupCommand, and an engine error there is
  // recovered from.
  void RunPopupMenu(const std::vector<orv::MenuItem>& items, int x, int y);
  // The pick at the point where the popup menu opened.
  CPC MenuPick() const;
  // "視点の最適化": the view's camera fits the box, when it is one.
  void FitView(const CBox3D& box);

  int m_viewId = 0;
  std::string m_docName;
  std::string m_mode;
  orv::WindowTimers m_timers;
  bool m_enabled = false;
  int m_viewMode = 0;
  Doc* m_doc = nullptr;
};
