#include "shell/controls/editable_list.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

EditableList::EditableList(const QString& objectName, QWidget* parent) : QComboBox(parent) {
    setObjectName(objectName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_selected = -1; });
    // A combo box takes a typed text that equals an item as a choice when its edit box finishes
    // editing (Enter, and the focus leaving it in any way): it selects the item and raises
    // `activated`. A typed text is never a pick here, so that link is cut; only the drop-down picks.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_selected = index;
        emit picked(index);
    });
}

bool EditableList::eventFilter(QObject* watched, QEvent* event) {
    // A combo box would also pick the item matching the typed text on Enter; here only the
    // drop-down picks, so a typed text is sent as typed.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void EditableList::fill(const QStringList& items) {
    const QString kept = text();
    const QSignalBlocker block(this);
    addItems(items);
    setCurrentIndex(-1);
    setEditText(kept);
}

void EditableList::setText(const QString& text) {
    m_selected = -1;
    setEditText(text);
}

void EditableList::setSelectedIndex(int index) {
    if (index < 0 || index >= count()) {
        m_selected = -1;
        return;
    }
    m_selected = index;
    setCurrentIndex(index);
    setEditText(itemText(index)); // the current index may already be this one, with other text
}

int EditableList::itemIndexOf(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text)
            return i;
    return -1;
}

QStringList EditableList::numberItems(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QString::number(i);
    return items;
}
