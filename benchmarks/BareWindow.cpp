// The yardstick for start-up: a bare Qt window with one label that quits once shown and painted.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("不快指数"));
    label.resize(733, 325);
    label.show();
    QTimer::singleShot(0, &app, [&] {
        label.repaint();
        app.quit();
    });
    return app.exec();
}
