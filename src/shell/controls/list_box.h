#pragma once
#include "shell/controls/editable_list.h"

// An editable list filled with its entries, showing `text` with no entry chosen.
inline EditableList* listBox(const QString& name, const QStringList& items, const QString& text,
                             QWidget* parent) {
    auto* box = new EditableList(name, parent);
    box->fill(items);
    box->setText(text);
    return box;
}
