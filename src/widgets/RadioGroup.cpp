#include "widgets/RadioGroup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The items are sized here (FitItems), so that their height is known at
    // once and a selected item can be scrolled into view right away.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the items, where the arrow keys choose, not to the scroll area, where they only scroll.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->installEventFilter(this);
    frameLayout->addWidget(scroll_);
    MakeItemsWidget();
}

// The items live in a widget of their own, so that clearing a list of any
// length is one deletion, not one layout change per item.
void TRadioGroup::MakeItemsWidget() {
    // The layout goes first: each item deleted under it would be looked for in it.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        delete old->layout();
        delete old;
    }
    items_ = new QWidget;
    itemsLayout_ = new QVBoxLayout(items_);
    itemsLayout_->setContentsMargins(6, 2, 2, 2);
    itemsLayout_->setSpacing(2);
    itemsLayout_->addStretch(1);
    scroll_->setWidget(items_);
}

void TRadioGroup::Clear() {
    buttons_.clear();
    numbers_.clear();
    checked_ = -1;
    MakeItemsWidget();
    FitItems();
}

void TRadioGroup::AddItems(const QList<std::pair<QString, int>>& items) {
    // Added to a shown list, every item would post itself a show event, and
    // each later deletion search all those events: hidden meanwhile, none are posted.
    const bool shown = items_->isVisible();
    items_->hide();
    for (const auto& [text, number] : items) {
        // Radio buttons of one parent are exclusive among themselves.
        auto* button = new QRadioButton(text, items_);
        button->setFocusPolicy(Qt::ClickFocus);
        // Said with its group's caption: a screen reader names the item alone.
        button->setAccessibleDescription(title());
        // Not hidden from the start: a layout leaves hidden items out, and the
        // list fitted without them drew every item squeezed into a few pixels.
        button->setVisible(true);
        button->installEventFilter(this);
        const int index = int(buttons_.size());
        connect(button, &QRadioButton::toggled, this, [this, index](bool checked) {
            if (!checked)
                return;
            checked_ = index;
            UpdateTabStop();
            if (OnClick)
                OnClick();
        });
        itemsLayout_->insertWidget(itemsLayout_->count() - 1, button);
        buttons_.append(button);
        numbers_.append(number);
    }
    if (shown)
        items_->show();
    UpdateTabStop();
    FitItems();
}

// One stop in the Tab order for the whole list, on its selected item (the
// first while none is); the arrow keys, Home, End and typing choose within it.
void TRadioGroup::UpdateTabStop() {
    QRadioButton* stop = TabStop();
    for (QRadioButton* button : buttons_)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

QRadioButton* TRadioGroup::TabStop() const {
    return buttons_.value(std::max(checked_, 0));
}

// Up, Down, Home and End choose the item above, below, the first or the last, as a click would.
bool TRadioGroup::MoveByKey(int key) {
    const int count = int(buttons_.size());
    int index = checked_;
    switch (key) {
    case Qt::Key_Up:
        index = std::max(0, checked_ - 1);
        break;
    case Qt::Key_Down:
        index = std::min(count - 1, checked_ + 1);
        break;
    case Qt::Key_Home:
        index = 0;
        break;
    case Qt::Key_End:
        index = count - 1;
        break;
    default:
        return false;
    }
    if (count == 0)
        return true;
    if (index != checked_)
        SetItemIndex(index);
    buttons_[index]->setFocus(Qt::TabFocusReason);
    return true;
}

QString TRadioGroup::ItemText(int index) const {
    const QRadioButton* button = buttons_.value(index);
    return button ? button->text() : QString();
}

int TRadioGroup::ItemIndex() const {
    return checked_;
}

void TRadioGroup::SetItemIndex(int index) {
    if (QRadioButton* button = buttons_.value(index)) {
        button->setChecked(true);
        // Once laid out, scroll the selected item into view.
        QTimer::singleShot(0, this, [this] { ShowSelected(); });
    }
}

// Typing in the list selects the next item that starts with what was typed;
// letters typed within a second of each other make one text.
bool TRadioGroup::JumpTo(const QString& typed) {
    if (!typing_.isValid() || typing_.elapsed() > 1000)
        typed_.clear();
    typing_.start();
    typed_ += typed;
    const int count = int(buttons_.size());
    // A longer text may still fit the current item; a first letter moves on.
    const int first = typed_.size() > 1 ? std::max(0, checked_) : checked_ + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (buttons_[index]->text().startsWith(typed_, Qt::CaseInsensitive)) {
            SetItemIndex(index);
            buttons_[index]->setFocus();
            return true;
        }
    }
    return false;
}

void TRadioGroup::ShowSelected() {
    QRadioButton* checked = buttons_.value(checked_);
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
    if (event->type() == QEvent::KeyPress && qobject_cast<QRadioButton*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && MoveByKey(key->key()))
            return true;
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && JumpTo(text))
            return true;
    }
    return QGroupBox::eventFilter(watched, event);
}
