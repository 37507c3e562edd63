#pragma once

class QAbstractButton;
class QWidget;

// Every Help button and F1 of a window answer one way: by the help topic (ShowHelpTopic). A
// control's topic is its "HelpContext" property; a control without one takes its parent's.
void SetHelpContext(QWidget* control, int topic);
int HelpContextOf(const QWidget* control);
// The control's own topic, 0 when it has none (its parent's is not looked at).
int OwnHelpContext(const QWidget* control);

// The Help button opens the topic; it also is the button's own topic for F1.
void ConnectHelpButton(QAbstractButton* help, int topic);

// F1 in the window opens the topic of the focused control; nothing when it has none.
void InstallHelpKey(QWidget* window);

// A window's Help button and its F1.
void InstallHelp(QWidget* window, QAbstractButton* help, int topic);
