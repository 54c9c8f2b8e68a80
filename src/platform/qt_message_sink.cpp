/*
 * Shows a modal message box with one OK button, parented to the active window, mapping each
 * program icon kind to Qt's; None gives no icon.
 */
#include "platform/qt_message_sink.h"

#include <QApplication>
#include <QMessageBox>

void QtMessageSink::show(MessageIcon icon, const QString& title, const QString& text) {
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::Critical:
        qicon = QMessageBox::Critical;
        break;
    case MessageIcon::Exclamation:
        qicon = QMessageBox::Warning;
        break;
    case MessageIcon::Information:
        qicon = QMessageBox::Information;
        break;
    case MessageIcon::None:
        break;
    }
    QMessageBox box(qicon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    // Qt's default auto-detects rich text, so tag-like text would otherwise render as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
