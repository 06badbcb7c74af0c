#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

// Every message box of the program goes through here, with Japanese button
// texts; tests pre-answer them instead of showing a window.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons);
// The box ShowMessageBox shows: a Yes/No question answers Yes to Enter and No
// to Escape, as the platform it came from did, whatever the style.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons);

// Widens the box so that the window system's title bar shows its whole title
// beside its buttons, however short the text.
void MakeRoomForTitle(QMessageBox& box);

// A longer rich text (the legend, help, about) in a window of its own that
// scrolls and fits the screen, with an OK button. Seen by the test hook as a
// box without an icon.
void ShowTextWindow(QWidget* parent, const QString& title, const QString& richText);

// The framework's standard report of a failure: its message with an OK button.
void ShowErrorMessage(const QString& message);

using MessageBoxHook =
    std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& title, const QString& text)>;
// While set, boxes are not shown: the hook sees them and gives the answer.
void SetMessageBoxHookForTesting(MessageBoxHook hook);
