#pragma once

class QWidget;

// What the program does once for the engines and the view controls that it
// hosts: the dialogs' window-system back ends, the view controls' dialogs,
// the work-plane wizard and the parts editor's dialogs before anything can
// open them (needs the application object), then the control module's
// start-up before its first control, and its shut-down at the end.

// The dialogs: call once the application object exists.
void InstallHostDialogs();
// Every dialog of the engines and views without a parent opens over `owner`.
void SetHostDialogOwner(QWidget* owner);
// The control modules' start-up (the view controls' and the viewer's), once;
// true when the view controls' module is ready.
bool StartControlModule();
// Their shut-down, once, when they were started.
void EndControlModule();
