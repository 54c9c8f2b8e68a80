/*
 * Builds an editable combo box whose list is filled while its signals are blocked, so handlers
 * never see the filling as an edit.
 */
#include "alarms/list_box.h"
#include <QLineEdit>

QComboBox* makeListBox(const QString& objectName, const QStringList& items, const QString& text, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(16);
    {
        const QSignalBlocker quiet(box);
        box->addItems(items);
        // Index -1 means no entry is chosen, so the text set next stays as given.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
    return box;
}
