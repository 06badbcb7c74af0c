#include "widgets/MessageBox.h"

#include <QApplication>
#include <QPushButton>

namespace {
MessageBoxHook messageBoxHook;
}

void SetMessageBoxHookForTesting(MessageBoxHook hook) {
    messageBoxHook = std::move(hook);
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons) {
    if (messageBoxHook)
        return messageBoxHook(icon, title, text);
    QMessageBox box(icon, title, text, buttons, parent);
    const std::pair<QMessageBox::StandardButton, const char16_t*> labels[] = {
        {QMessageBox::Yes, u"はい"},
        {QMessageBox::No, u"いいえ"},
        {QMessageBox::Ok, u"OK"},
        {QMessageBox::Cancel, u"キャンセル"},
    };
    for (const auto& [button, label] : labels)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf16(label));
    return QMessageBox::StandardButton(box.exec());
}

void ShowErrorMessage(const QString& message) {
    ShowMessageBox(QApplication::activeWindow(), QMessageBox::Critical, QApplication::applicationName(), message,
                   QMessageBox::Ok);
}
