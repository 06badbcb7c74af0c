#include "widgets/Announcer.h"

#include <QAccessibleWidget>

namespace {

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::AlertMessage) {}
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
    hide();
}

void Announcer::Say(const QString& text) {
    // Hidden and shown again, a screen reader reads the alert even when its
    // text is the one it read before.
    hide();
    setText(text);
    show();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
