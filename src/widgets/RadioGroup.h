#pragma once

#include <QElapsedTimer>
#include <QGroupBox>
#include <QList>
#include <functional>
#include <utility>

class QRadioButton;
class QScrollArea;
class QVBoxLayout;

// A framed, captioned group of radio items in one column; each item carries a
// text and a number. At most one item is selected, and none may be. Items
// that do not fit the group's height scroll inside the frame.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString& caption, QWidget* parent = nullptr);

    void Clear();
    // All at once: the items are laid out once, not once per item.
    void AddItems(const QList<std::pair<QString, int>>& items);
    int Count() const { return int(numbers_.size()); }
    QString ItemText(int index) const;
    int ItemNumber(int index) const { return numbers_.value(index); }
    // -1 when none is selected.
    int ItemIndex() const;
    // Selecting an item, by the user or here, runs OnClick (once per change).
    void SetItemIndex(int index);

    std::function<void()> OnClick;
    // The item Tab stops at: the selected one, or the first while none is; null when empty.
    QRadioButton* TabStop() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeItemsWidget();
    bool JumpTo(const QString& typed);
    bool MoveByKey(int key);
    void UpdateTabStop();
    void ShowSelected();
    void FitItems();

    QScrollArea* scroll_;
    QWidget* items_;
    QVBoxLayout* itemsLayout_;
    QList<QRadioButton*> buttons_;
    QList<int> numbers_;
    int checked_ = -1;
    QString typed_;
    QElapsedTimer typing_;
};
