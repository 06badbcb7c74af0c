#include "widgets/MessageBox.h"

#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
class Text {
    Q_DECLARE_TR_FUNCTIONS(MessageBox)
};
} // namespace

namespace {
MessageBoxHook messageBoxHook;
}

void SetMessageBoxHookForTesting(MessageBoxHook hook) {
    // An empty function removes the hook, and boxes are shown again.
    messageBoxHook = std::move(hook);
}

void MakeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // The title bar's own buttons and icon: about four of its heights.
    constexpr int kTitleBarButtons = 4;
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons * titleBar;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons) {
    if (messageBoxHook)
        return messageBoxHook(icon, title, text);
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, icon, title, text, buttons);
    return QMessageBox::StandardButton(box->exec());
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    MakeRoomForTitle(*box);
    const std::pair<QMessageBox::StandardButton, QString> labels[] = {
        {QMessageBox::Yes, Text::tr("はい")},
        {QMessageBox::No, Text::tr("いいえ")},
        {QMessageBox::Ok, QStringLiteral("OK")},
        {QMessageBox::Cancel, Text::tr("キャンセル")},
    };
    for (const auto& [button, label] : labels)
        if (QAbstractButton* b = box->button(button))
            b->setText(label);
    // Left to Qt, Enter answers Yes under one style and No under another.
    if (box->button(QMessageBox::Yes) && box->button(QMessageBox::No)) {
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
    }
    return box;
}

void ShowTextWindow(QWidget* parent, const QString& title, const QString& richText) {
    if (messageBoxHook) {
        messageBoxHook(QMessageBox::NoIcon, title, richText);
        return;
    }
    QDialog window(parent);
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QTextBrowser(&window);
    text->setObjectName(QStringLiteral("TextWindowText"));
    text->setOpenLinks(false);
    text->setHtml(richText);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &window);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    layout->addWidget(buttons);
    // A screen reader says the text as the window opens, with its title; the
    // focus is on OK, where it shows (Tab reaches the text to move in it).
    window.setAccessibleDescription(text->toPlainText());
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    // As wide as 40 characters of the text's font, as tall as the text needs
    // at that width; the screen bounds both, and the text scrolls.
    const int width = text->fontMetrics().horizontalAdvance(QString(40, u'あ'));
    window.resize(width + text->frameWidth() * 2 + 40, 400);
    window.layout()->activate();
    text->document()->setTextWidth(text->viewport()->width());
    const int textHeight = int(text->document()->size().height()) + text->frameWidth() * 2;
    window.resize(window.width(), window.height() - text->height() + textHeight);
    FitToScreen(&window);
    window.exec();
}

void ShowErrorMessage(const QString& message) {
    ShowMessageBox(QApplication::activeWindow(), QMessageBox::Critical, QApplication::applicationName(), message,
                   QMessageBox::Ok);
}
