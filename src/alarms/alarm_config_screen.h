#pragma once
#include "shell/device_screen.h"

class QComboBox;
class DateTimePicker;
class EditableList;

// "Alarm Configuration": single alarm values set in the clocks directly. Each choice goes out at
// once as a frame of its own; the socket always sends to every clock on the subnet.
class AlarmConfigScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit AlarmConfigScreen(QWidget* parent = nullptr);

  protected:
    void afterPosition() override;
    void restoreSettings() override;
    void saveSettings() override;

  private:
    void sendAlarmTime();
    void sendWithAlarmNumber(QByteArray (*frame)(const QByteArray&, const QString&, const QString&),
                             QComboBox* value);
    void sendDays(int index);
    void sendRange(QByteArray (*frame)(const QByteArray&, const QString&, const QDate&),
                   DateTimePicker* picker);
    QString rewriteAlarmNumber();

    EditableList* m_alarmNumber;
    EditableList* m_dayOfWeek;
    EditableList* m_alarmGroup;
    EditableList* m_activeGroup;
    EditableList* m_rangeNumber;
    DateTimePicker* m_time;
    DateTimePicker* m_start;
    DateTimePicker* m_end;
};
