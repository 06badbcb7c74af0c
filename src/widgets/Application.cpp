/*
 * Keeps failures in event handlers from ending the program, and draws a clearer keyboard focus
 * frame over whichever style is in use. notify catches what a handler throws and passes it to
 * ShowCurrentException, which rethrows it to learn its type. The display check is static, as it
 * must run before the application object exists.
 */
#include "widgets/Application.h"

#include "platform/Exception.h"
#include "widgets/MessageBox.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Two pixels of the text's colour: 3:1 and more on the window it is drawn on.
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::WindowText), 2));
        painter->setBrush(Qt::NoBrush);
        // The pen straddles its path, so the inset of 1 keeps the stroke inside: a width of 20
        // gives a path from 1 to 19, painted from 0 to 20.
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    UseStyle(style()->name());
}

void TApplication::UseStyle(const QString& name) {
    // The proxy builds its own base style from the name; the application owns the proxy.
    setStyle(new FocusFrameStyle(name));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void ShowCurrentException() {
    try {
        // With no exception being handled, this would call std::terminate.
        throw;
    } catch (const std::exception& e) {
        ShowErrorMessage(ExceptionMessage(e));
    } catch (...) {
        ShowErrorMessage(QStringLiteral("Unknown failure"));
    }
}

bool TApplication::DisplayNamed() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform that draws without a window system (offscreen, vnc, ...) needs none.
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    // Set but empty counts as unset; nothing is connected to here.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

const char* TApplication::NoDisplayMessage() {
    return "Sultrix: 画面（DISPLAY）がありません。デスクトップの中から起動してください。\n"
           "Sultrix: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start it from a desktop session.\n";
}
