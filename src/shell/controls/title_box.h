#pragma once
#include <QLineEdit>
#include <QSet>

// A zone's title box: the typing limit of its zone, and `sendDue` each time the zone's clocks are
// due the box:
// - once per key let go whose press this box received (the releases that auto-repeat makes while a
//   key is held down are skipped); the release of Enter that answered a message box, or of a key
//   pressed in another window, sends nothing;
// - once per change the operator makes with no key pressed in the box (an input method's commit,
//   such as a dead key's letter, a paste, cut, delete or undo from the context menu or the mouse, a
//   drop), as soon as the event that made it has ended;
// - for a change made by a key whose release will not come here (the focus left first), as the
//   focus leaves.
// No change is sent twice: a release sends what a change not yet sent left in the box. Text the
// program sets is no change.
class TitleBox : public QLineEdit {
    Q_OBJECT
  public:
    TitleBox(int typedLimit, QWidget* parent = nullptr);

  signals:
    void sendDue();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void operatorChanged();
    void sendSoon();
    QSet<quint64> m_pressed; // keys pressed here and not yet let go
    bool m_inPress = false;  // a key press in this box is being handled
    bool m_unsent = false;   // the operator changed the box since its last send was asked
    bool m_sendQueued = false;
};
