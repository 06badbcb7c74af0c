#pragma once

#include <QLabel>

class QComboBox;

// A line that assistive technology reads out as soon as it says something:
// to a screen reader it is a notification (Orca speaks a notification that
// appears, not an alert message), which appears anew with each text.
// It takes no room on the screen; what it says is also said elsewhere (a
// notification, a banner). What it is given while its window is hidden (at
// start, or in the tray) is said, together, when the window shows: the
// newest five of it.
class Announcer : public QLabel {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);
    void Say(const QString& text);
    const QStringList& Pending() const { return pending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SayNow(const QString& text);
    QStringList pending_;
};

// Qt 6.4 gives a combo box's value only as its name, which Orca replaces
// with the box's label and does not speak again on a change, and it tells a
// changed description in a form Orca cannot speak. So the value is the box's
// description, which Orca speaks on focus, and a change on the focused box
// is said by the window's announcer with the label's words:
// 「不快指数：やや暑い（75以上）から」.
void SpeakComboValue(QComboBox* box, const QLabel* label, Announcer* announcer);
