/*
 * Declares the Display Format screen. It has six value lists, a Send button, a status label with
 * its single-shot clearing timer, and the reply check used to match identify answers. Base hooks
 * fill the lists, restore and save settings, stop the timer on closing and take datagrams.
 */
#pragma once
#include "shell/device_screen.h"
#include "shell/reply_check.h"

class EditableList;
class QLabel;
class QPushButton;
class QTimer;

// frmTZConfig, "Display Format": one zone's time zone rules and display mode.
class TzConfigScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit TzConfigScreen(QWidget* parent = nullptr);
    ~TzConfigScreen() override;

  protected:
    void prepareControls() override;
    void restoreSettings() override;
    void saveSettings() override;
    void afterClosing() override;
    void datagramArrived(const QByteArray& datagram, const QHostAddress& sender) override;

  private:
    void sendRules();
    QByteArray zoneField() const;

    EditableList* m_zone;
    EditableList* m_offset;
    EditableList* m_pointer;
    EditableList* m_display;
    EditableList* m_format;
    EditableList* m_daylight;
    QPushButton* m_send;
    QLabel* m_status;
    QTimer* m_receivedTimer;
    ReplySource m_replySource;
};
