#pragma once
#include <QLineEdit>

// A zone's title box: the typing limit of its zone, and one `keyReleased` per key let go
// (the releases that auto-repeat makes while a key is held down are skipped).
class TitleBox : public QLineEdit {
    Q_OBJECT
  public:
    TitleBox(int typedLimit, QWidget* parent = nullptr);

  signals:
    void keyReleased();

  protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};
