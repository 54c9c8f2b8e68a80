#pragma once
#include <QLineEdit>
#include <QSet>

// A zone's title box: the typing limit of its zone, and one `keyReleased` per key let go
// (the releases that auto-repeat makes while a key is held down are skipped). Only a key whose
// press this box received counts: the release of Enter that answered a message box, or of a key
// pressed in another window, sends nothing.
class TitleBox : public QLineEdit {
    Q_OBJECT
  public:
    TitleBox(int typedLimit, QWidget* parent = nullptr);

  signals:
    void keyReleased();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QSet<quint64> m_pressed; // keys pressed here and not yet let go
};
