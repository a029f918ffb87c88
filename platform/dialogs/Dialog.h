#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QRect>

#include "platform/dialogs/DialogTemplate.h"
#include "platform/ui/DialogIds.h"
#include "platform/ui/DialogUnits.h"

class CDataExchange;
class CPropertySheet;
class QButtonGroup;
class QAbstractButton;

// The base of the system's dialogs. The object lives before and after its
// window: DoModal (or Create, for a modeless or child dialog) builds the
// controls from the template, or from CreateControls with Qt layouts, runs
// OnInitDialog, and destroys the controls again when the dialog ends, so the
// members outlive the window and a second run starts afresh.
//
// Each control carries its identifier as its object name. What the user does
// reaches the dialog as control notifications: clicks, edits and choices
// through the handlers registered with OnClicked, OnChanged, OnSelChange and
// OnDoubleClick (IDOK and IDCANCEL go to OnOK and OnCancel unless a handler
// is registered), slider and scroll-bar moves through OnHScroll and
// OnVScroll, spin clicks through OnDeltaPos. Changes made by the program are
// reported to nobody.
class CDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CDialog(orv::DialogTemplate dialogTemplate, QWidget* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally through the layer's modal function; returns the
  // code it ended with (IDOK, IDCANCEL, ...), -1 when it could not run.
  int DoModal();
  // Builds the window without running it: modeless when `parent` is null,
  // otherwise a child window inside `parent` (rows of a list, for example).
  void Create(QWidget* parent = nullptr);
  void DestroyWindow();
  bool HasWindow() const { return m_hasWindow; }
  void EndDialog(int result);

  // Controls to members (true) or members to controls (false) through
  // DoDataExchange. A refused field shows its message, takes the focus and
  // answers false; the fields before it have been taken. Only text the user
  // typed is refused, and typing says a refusal once (CDataExchange).
  bool UpdateData(bool saveAndValidate = true);

  const orv::DialogTemplate& Template() const { return m_template; }
  int TemplateId() const { return m_template.id; }

  // The control with this identifier, null when there is none.
  QWidget* GetDlgItem(int id) const;
  template <class T>
  T* Item(int id) const {
    return qobject_cast<T*>(GetDlgItem(id));
  }
  void EnableItem(int id, bool enable = true);
  void ShowItem(int id, bool show = true);
  std::string GetItemText(int id) const;
  void SetItemText(int id, const std::string& text);
  // 0 unchecked, 1 checked, 2 indeterminate.
  int IsDlgButtonChecked(int id) const;
  void CheckDlgButton(int id, int state);
  // Checks `checkId` and clears the other buttons of its radio group.
  void CheckRadioButton(int firstId, int lastId, int checkId);
  // The buttons of the radio group that starts at `firstId`, in order.
  std::vector<QAbstractButton*> RadioGroup(int firstId) const;

  orv::DialogBaseUnits BaseUnits() const;
  // A rectangle in dialog units in pixels of this dialog.
  QRect MapDialogRect(int x, int y, int width, int height) const;

 protected:
  using Handler = std::function<void()>;
  enum class Notify { kClicked, kChanged, kSelChange, kDoubleClick };

  // Makes the controls. The default places the template's controls; a dialog
  // laid out by Qt layouts makes them with CreateControl or AddControl and
  // arranges them in layouts of its own.
  virtual void CreateControls();
  // Makes one control from its template entry, registered and wired, left
  // where a layout puts it.
  QWidget* CreateControl(const orv::ControlTemplate& control);
  // Registers a control of the dialog's own making under an identifier.
  void AddControl(int id, QWidget* control);

  virtual bool OnInitDialog();
  virtual void DoDataExchange(CDataExchange& dx);
  // Takes the fields and ends with IDOK when they pass.
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnHScroll(int code, int pos, int id);
  virtual void OnVScroll(int code, int pos, int id);
  // Before a spin moves from `pos` by `delta`; true keeps it where it is.
  virtual bool OnDeltaPos(int id, int pos, int delta);

  void OnClicked(int id, Handler handler) { On(id, Notify::kClicked, std::move(handler)); }
  // The user changed the text of an edit, or the date or time of a picker.
  void OnChanged(int id, Handler handler) { On(id, Notify::kChanged, std::move(handler)); }
  void OnSelChange(int id, Handler handler) { On(id, Notify::kSelChange, std::move(handler)); }
  void OnDoubleClick(int id, Handler handler) { On(id, Notify::kDoubleClick, std::move(handler)); }

  // Escape and the close box cancel, Enter presses the default button.
  void reject() override;
  void accept() override;

 private:
  friend class CPropertySheet;
  friend class CDataExchange;

  void BuildControls();
  void InitDialog();
  void On(int id, Notify notify, Handler handler);
  void Dispatch(int id, Notify notify);
  void Wire(int id, QWidget* control);
  QButtonGroup* GroupFor(const orv::ControlTemplate& control);

  orv::DialogTemplate m_template;
  bool m_hasWindow = false;
  std::map<int, QWidget*> m_controls;
  std::map<std::pair<int, Notify>, Handler> m_handlers;
  std::vector<QButtonGroup*> m_radioGroups;
  QButtonGroup* m_openGroup = nullptr;
  // The field whose typing is being reported while its handler runs, 0
  // otherwise: a pass the handler runs reads the fields back as the user types.
  int m_typingField = 0;
  // The text each field was last refused for aloud, until a pass takes the
  // field: typing that leaves the text refused does not say it again.
  std::map<int, std::string> m_refusedTexts;
};
