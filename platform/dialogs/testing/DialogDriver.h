#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/Modal.h"
#include "platform/os/Time.h"
#include "platform/ui/MessageBox.h"

class QDialog;
class QWidget;

namespace orv {

// Works a running dialog by its control identifiers as a user would: each
// change reaches the dialog exactly as the user's own (typing, clicks, choices,
// slider drags, spin clicks). The controls of a property sheet are its own
// buttons and those of the page in front. A control that does not exist, or
// that the user could not reach (hidden or disabled), throws
// std::runtime_error, so a test sees the fault.
class DialogDriver {
 public:
  explicit DialogDriver(QDialog& dialog) : m_dialog(dialog) {}

  QDialog& Window() const { return m_dialog; }
  // The class name of the dialog ("CWalDefDlg", "mdl::CMtlDlg" ...).
  std::string ClassName() const;

  QWidget* Find(int id) const;
  // Replaces the text of an edit, as typing does.
  void Type(int id, const std::string& text);
  void Click(int id);
  // A click of the mouse on a control, as the window system delivers it: the
  // press gives the control the focus when a click takes it, then the
  // button goes down and up over its middle.
  void MouseClick(int id);
  // Enter pressed in a control that has the focus: the dialog's default
  // button takes it unless the control does.
  void PressEnter(int id);
  // The two ways a user ends a dialog after typing into a field: OK clicked
  // with the mouse, or Enter pressed in the field.
  void EndWithOk(int field, bool clicked);
  // Picks an entry of a drop-down list, list box or list view.
  void Choose(int id, int index);
  // Drags a slider's thumb to a position and lets it go.
  void Drag(int id, int pos);
  // Clicks a spin's up (+1) or down (-1) arrow.
  void Spin(int id, int delta);
  void SetTime(int id, const CTime& time);
  // Shows a page of a property sheet by its tab, as a click on the tab does.
  void ChoosePage(int index);

  std::string Text(int id) const;
  int Checked(int id) const;
  // The selected entry of a list, -1 for none.
  int Selection(int id) const;
  int Position(int id) const;
  bool IsEnabled(int id) const;
  // Not hidden (the dialog itself may not be on a screen).
  bool IsShown(int id) const;

 private:
  QWidget& Get(int id) const;
  QWidget& Reachable(int id) const;

  QDialog& m_dialog;
};

// Scripts the modal dialogs of a test: each dialog that runs takes the next
// step, which sees it through a driver and must end it; nested dialogs (a
// material dialog opened from a button) take the steps after. Message boxes
// are recorded and answered (their default button unless told otherwise).
// Installs itself for its lifetime.
class ModalScript {
 public:
  using Step = std::function<void(DialogDriver& dialog)>;
  using Answer = std::function<int(const std::string& text, unsigned flags)>;

  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // The next dialog to run must be of this class.
  ModalScript& Then(std::string className, Step step);
  void AnswerMessages(Answer answer) { m_answer = std::move(answer); }

  const std::vector<std::string>& Messages() const { return m_messages; }
  // Dialogs of an unexpected class or beyond the steps (closed at once with
  // Cancel), and steps that never ran; empty when all went as written.
  std::vector<std::string> Problems() const;

 private:
  void Run(QDialog& dialog);

  struct Expected {
    std::string className;
    Step step;
  };
  std::vector<Expected> m_steps;
  size_t m_next = 0;
  std::vector<std::string> m_messages;
  std::vector<std::string> m_problems;
  Answer m_answer;
  ModalHook m_previousHook;
  MessageBoxResponder m_previousResponder;
};

}  // namespace orv
