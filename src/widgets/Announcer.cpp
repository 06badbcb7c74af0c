#include "widgets/Announcer.h"

#include <QComboBox>
#include <QRegularExpression>

#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>
#include <utility>

namespace {

constexpr int kAfterShowMs = 1000;
// A window kept in the tray for days would otherwise gather every notice of
// the summer: the newest few are what was missed (each says its hour).
constexpr qsizetype kMostPending = 5;

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<const Announcer*>(object())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* MakeAnnouncerAccessible(const QString& key, QObject* object) {
    auto* announcer = qobject_cast<Announcer*>(object);
    return announcer && key == QLatin1String(Announcer::staticMetaObject.className())
               ? new AnnouncerAccessible(announcer)
               : nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent) : QLabel(parent) {
    static const bool accessible = (QAccessible::installFactory(MakeAnnouncerAccessible), true);
    Q_UNUSED(accessible);
    setTextFormat(Qt::PlainText);
    setFixedHeight(0);
    // Unseen, so no width of its own: a long notice would widen the window
    // beyond the screen.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hide();
}

void Announcer::Say(const QString& text) {
    // A hidden window's objects are not read: kept for its showing.
    if (!window()->isVisible()) {
        if (pending_.isEmpty())
            window()->installEventFilter(this);
        pending_.append(text);
        if (pending_.size() > kMostPending)
            pending_.removeFirst();
        return;
    }
    SayNow(text);
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Show && !pending_.isEmpty()) {
        window()->removeEventFilter(this);
        // Once the window is on screen and a screen reader knows its objects:
        // said at once, Orca 43 had not yet taken in the new window.
        QTimer::singleShot(kAfterShowMs, this, [this] {
            if (pending_.isEmpty())
                return;
            if (!window()->isVisible()) {
                window()->installEventFilter(this);
                return;
            }
            SayNow(std::exchange(pending_, {}).join(u'\n'));
        });
    }
    return QLabel::eventFilter(watched, event);
}

void Announcer::SayNow(const QString& text) {
    // Hidden and shown again, a screen reader reads the notification even
    // when its text is the one it read before.
    hide();
    setText(text);
    show();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void SpeakComboValue(QComboBox* box, const QLabel* label, Announcer* announcer) {
    // The label's words without its mnemonic: 「不快指数(&F)」 is 「不快指数」.
    const QString words = QString(label->text()).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    box->setAccessibleDescription(box->currentText());
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box, words, announcer] {
        box->setAccessibleDescription(box->currentText());
        if (box->hasFocus())
            announcer->Say(Announcer::tr("%1：%2").arg(words, box->currentText()));
    });
}
