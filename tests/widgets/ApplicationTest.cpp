/*
 * Sends an event to an object whose handler throws and checks that TApplication turns the
 * exception into an error box instead of letting it leave sendEvent.
 */
#include "widgets/Application.h"

#include "platform/Exception.h"
#include "widgets/MessageBox.h"

#include <QEvent>
#include <gtest/gtest.h>

namespace {

class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw EListError::IndexOutOfRange(7);
        return QObject::event(e);
    }
};

TEST(TApplication, AFailureEscapingAHandlerIsShownAndTheProgramGoesOn) {
    QStringList shown;
    SetMessageBoxHookForTesting([&](QMessageBox::Icon icon, const QString&, const QString& text) {
        EXPECT_EQ(icon, QMessageBox::Critical);
        shown.append(text);
        return QMessageBox::Ok;
    });
    Throwing target;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&target, &event));
    // The second failure shows that events are still delivered after the first; hence two texts.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&target, &event));
    SetMessageBoxHookForTesting(nullptr);
    EXPECT_EQ(shown, QStringList(2, QStringLiteral("リストのインデックスが範囲を超えています (7)")));
}

} // namespace
