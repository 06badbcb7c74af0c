#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The items are sized here (FitItems), so that their height is known at
    // once and a selected item can be scrolled into view right away.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    items_ = new QWidget(scroll_);
    itemsLayout_ = new QVBoxLayout(items_);
    itemsLayout_->setContentsMargins(6, 2, 2, 2);
    itemsLayout_->setSpacing(2);
    itemsLayout_->addStretch(1);
    scroll_->setWidget(items_);
    scroll_->viewport()->installEventFilter(this);
    frameLayout->addWidget(scroll_);
    buttons_ = new QButtonGroup(this);
    buttons_->setExclusive(true);
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && OnClick)
            OnClick();
    });
}

void TRadioGroup::Clear() {
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    numbers_.clear();
    FitItems();
}

void TRadioGroup::AddItem(const QString& text, int number) {
    auto* button = new QRadioButton(text, items_);
    button->setFocusPolicy(Qt::StrongFocus);
    buttons_->addButton(button, int(numbers_.size()));
    itemsLayout_->insertWidget(itemsLayout_->count() - 1, button);
    numbers_.append(number);
    FitItems();
}

QString TRadioGroup::ItemText(int index) const {
    QAbstractButton* button = buttons_->button(index);
    return button ? button->text() : QString();
}

int TRadioGroup::ItemIndex() const {
    return buttons_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        // Once laid out, scroll the selected item into view.
        QTimer::singleShot(0, this, [this] { ShowSelected(); });
    }
}

void TRadioGroup::ShowSelected() {
    QAbstractButton* checked = buttons_->checkedButton();
    if (!checked || !isVisible())
        return;
    FitItems();
    scroll_->ensureWidgetVisible(checked, 0, 4);
}

void TRadioGroup::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    QTimer::singleShot(0, this, [this] { ShowSelected(); });
}

void TRadioGroup::FitItems() {
    itemsLayout_->activate();
    const QSize viewport = scroll_->viewport()->size();
    items_->resize(viewport.width(), std::max(items_->sizeHint().height(), viewport.height()));
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        FitItems();
    return QGroupBox::eventFilter(watched, event);
}
