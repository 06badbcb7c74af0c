/*
 * Shows a titled, scrolling column of radio buttons and passes a new choice on through OnClick. A
 * button's id in the group is its position in numbers_, so items may only be appended, or cleared
 * all together; otherwise the index methods would name the wrong item.
 */
#include "platform/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    items_ = new QWidget(scroll_);
    itemsLayout_ = new QVBoxLayout(items_);
    itemsLayout_->setContentsMargins(6, 2, 2, 2);
    itemsLayout_->setSpacing(2);
    // The stretch must stay last: it keeps short lists at the top, and AddItem() inserts just
    // before it.
    itemsLayout_->addStretch(1);
    scroll_->setWidget(items_);
    frameLayout->addWidget(scroll_);
    buttons_ = new QButtonGroup(this);
    buttons_->setExclusive(true);
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // Moving the choice toggles two buttons, the old one off and the new one on; this test
        // makes that one OnClick. A change through SetItemIndex() fires it too.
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
}

void TRadioGroup::AddItem(const QString& text, int number) {
    auto* button = new QRadioButton(text, items_);
    button->setFocusPolicy(Qt::StrongFocus);
    buttons_->addButton(button, int(numbers_.size()));
    itemsLayout_->insertWidget(itemsLayout_->count() - 1, button);
    numbers_.append(number);
}

QString TRadioGroup::ItemText(int index) const {
    QAbstractButton* button = buttons_->button(index);
    return button ? button->text() : QString();
}

// -1 when nothing is checked.
int TRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        scroll_->ensureWidgetVisible(button);
    }
}
