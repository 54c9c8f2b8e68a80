#pragma once
#include "shell/device_screen.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

// frmTimeServerIP, "NTP Time Servers": ten NTP server addresses as rows of four octet boxes, kept
// in section IP, sent to the clocks as a list, or "Load Defaults" in their place.
class TimeServerScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit TimeServerScreen(QWidget* parent = nullptr);

    QStringList row(int row) const; // the four boxes of row 1..10

  protected:
    void restoreSettings() override;
    void saveSettings() override;
    void showSendStatus(const QString& text) override;

  private:
    void sendList();
    void sendDefaults();
    void copyRow(int from, int to);

    QLineEdit* m_octet[40];
    QLabel* m_progress;
    QPushButton* m_send;
};
