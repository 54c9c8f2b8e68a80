#pragma once
#include "shell/device_screen.h"

#include <QHash>

class QLineEdit;

// The twenty-segment status board: fifteen fields sent to their segments as the operator presses
// Enter in them (Text12 on every change of its text instead) and five headings, all stored in
// section DL under the number of their box. A normal window: resizing it moves nothing.
class StatusBoardScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit StatusBoardScreen(QWidget* parent = nullptr);
    ~StatusBoardScreen() override;

    QLineEdit* box(int number) const { return m_boxes.value(number); }

  protected:
    void restoreSettings() override;
    void saveSettings() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void sendField(int box);

    QHash<int, QLineEdit*> m_boxes; // TextN by N
};
