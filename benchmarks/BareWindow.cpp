// The yardstick for start-up: a bare Qt window showing one label with Japanese
// text in the program's font, which quits right after its first real paint.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdlib>

namespace {

class FirstPaintLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        // Ends at once, once the frame is out: what is timed is the way to the
        // first filled paint, not the teardown of what a quit would wind down.
        QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaintLabel label(QStringLiteral("2026/12/16 高松 不快指数"));
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(11);
    label.setFont(font);
    label.resize(733, 325);
    label.show();
    return app.exec();
}
