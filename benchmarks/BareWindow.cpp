// The yardstick for start-up: a bare Qt window showing one label with Japanese
// text in the program's font, which quits right after its first real paint.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// The moment of the first filled paint on the monotonic clock, for
// startup.sh, which knows when the process started: the way to the first
// filled paint, without the teardown a quit then runs.
void SayFilledPaintTime() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "filled paint at %.3f ms\n", std::chrono::duration<double, std::milli>(now).count());
    std::fflush(stderr);
}

class FirstPaintLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        SayFilledPaintTime();
        QTimer::singleShot(0, qApp, &QApplication::quit);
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
