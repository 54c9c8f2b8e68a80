/*
 * Declares the Utility Commands screen. It holds the UTC/local choice, the clock and status
 * labels, four mode boxes (two addresses, two values), the one-second clock timer and the reply
 * check for UDP answers. It hooks opening, closing, datagrams and send status from DeviceScreen.
 * Its command handlers are private and reached only through the buttons wired in the constructor.
 */
#pragma once
#include "shell/device_screen.h"
#include "shell/pc_time.h"
#include "shell/reply_check.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class SerialReplyPoll;

// frmCommands, "Utility Commands": the fixed commands, erase lettering, PC time, mode write/read.
class UtilityScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit UtilityScreen(QWidget* parent = nullptr);
    ~UtilityScreen() override;

    // Both the PC time send and the clock label use this base.
    TimeBase timeBase() const { return m_utcMode ? TimeBase::Utc : TimeBase::Local; }

  protected:
    void beforeOpening() override;
    void prepareControls() override;
    void afterOpening() override;
    void afterClosing() override;
    void datagramArrived(const QByteArray& datagram, const QHostAddress& sender) override;
    void showSendStatus(const QString& text) override;

  private:
    void sendFixed(QByteArray (*frame)(const QByteArray& address));
    void eraseLettering();
    void sendTime();
    void modeWrite();
    void modeRead();
    void showModeValues(const QByteArray& first, const QByteArray& second);
    void refreshClock();

    // Starts as UTC, is reset to UTC on each opening and is changed only by the radio button that
    // is turned on.
    bool m_utcMode = true;
    QRadioButton* m_utc;
    QRadioButton* m_local;
    QLabel* m_clock;
    QLabel* m_sendStatus;
    QLabel* m_ethernetActive;
    QLabel* m_serialActive;
    QLineEdit* m_text[4];
    QTimer* m_clockTimer;
    ReplySource m_replySource;
};
