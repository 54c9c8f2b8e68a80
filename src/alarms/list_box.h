#pragma once
#include <QComboBox>
#include <QStringList>

// An editable list box: free text, plus a list whose chosen entry puts its text into the text.
// Typed text is never added to the list nor completed from it, and filling the list chooses no
// entry and leaves the text as it was.
QComboBox* makeListBox(const QString& objectName, const QStringList& items, const QString& text,
                       QWidget* parent = nullptr);
