#pragma once

#include <QLabel>

// A line that assistive technology reads out as soon as it says something:
// to a screen reader it is an alert, which appears anew with each text.
// It takes no room on the screen; what it says is also said elsewhere (a
// notification, a banner).
class Announcer : public QLabel {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);
    void Say(const QString& text);
};
