#pragma once
#include "alarms/alarm_fields.h"
#include <QWidget>

class QLineEdit;
class QToolButton;

// The strip of four arrow buttons around the number of the record shown. The buttons act when
// the mouse is pressed on them (any button), not on a click or a key; a press first takes the
// focus, so the field being left is written before the record changes.
class RecordNavigator : public QWidget {
    Q_OBJECT
  public:
    enum Move { First, Previous, Next, Last };
    explicit RecordNavigator(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString text() const;
    NavButtons buttons() const;
    void setButtons(const NavButtons& states);

  signals:
    void moveRequested(RecordNavigator::Move move);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QToolButton* m_buttons[4];
    QLineEdit* m_number;
};
