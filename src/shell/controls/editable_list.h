#pragma once
#include <QComboBox>

// A drop-down list whose edit box also takes typed text, as the setup screens use it: typed text
// is never added as an item and never completed, and never picks an item however the focus leaves
// the box (only the open drop-down picks); "no item selected" (-1) is kept apart from the
// text shown, and filling the list selects nothing and keeps the text.
//   picked(index):        the operator picked an item (the list's Click)
//   editTextChanged(text): the text changed, by code or by typing (the list's Change)
class EditableList : public QComboBox {
    Q_OBJECT
  public:
    explicit EditableList(const QString& objectName, QWidget* parent = nullptr);

    void fill(const QStringList& items);
    QString text() const { return currentText(); }
    void setText(const QString& text); // from code: selects no item
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index); // an item (its text shown) or -1 (the text kept)
    // Items "from" to "to" as plain decimal text.
    static QStringList numberItems(int from, int to);
    // The item whose text is exactly `text`, or -1.
    int itemIndexOf(const QString& text) const;

  signals:
    void picked(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int m_selected = -1;
};
