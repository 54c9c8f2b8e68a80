/*
 * Registers one factory per stored-message row under that row's screen name, and the status board
 * under "FrmMatrix1"; each factory builds a new dialog on the given parent.
 */
#include "messages/catalog.h"

#include "messages/status_board_screen.h"
#include "messages/stored_message_screen.h"

void addMessagesScreens(ScreenCatalog& catalog) {
    for (const StoredMessageRow& row : storedMessageRows()) {
        const StoredMessageRow* which = &row;
        catalog.insert(QString::fromLatin1(row.screenName), [which](QWidget* parent) -> QDialog* {
            return new StoredMessageScreen(*which, parent);
        });
    }
    catalog.insert(QStringLiteral("FrmMatrix1"),
                   [](QWidget* parent) -> QDialog* { return new StatusBoardScreen(parent); });
}
