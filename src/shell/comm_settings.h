#pragma once
#include <QObject>
#include <QString>

class SerialPort;

// The transport settings that the communications configuration screen shows: its controls' values
// live here, so that the screen can be "loaded hidden" (loaded() without a dialog), and reading a
// switch while it is not loaded loads it again from data.ini first.
class CommSettings : public QObject {
    Q_OBJECT
  public:
    CommSettings(QString iniPath, SerialPort& serial, QObject* parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    void ensureLoaded();
    void load();   // the load step: values from data.ini, unusable ones replaced and written back
    void unload(); // the closing: every key written, the serial port closed

    // The program's start-up: the serial port takes the stored port number and rate. A number the
    // port refuses leaves it as it was; only a standard rate is taken ("<rate>,n,8,1").
    void applyPortAndBaud();

    // The transport switches: 0 clear, 1 ticked, 2 greyed; only 1 counts as selected. Reading one
    // while not loaded loads the settings first.
    int ethernet();        // "Ethernet UDP"
    int serial();          // "Serial Communications"
    int directToMarquee(); // send straight to the message marquee
    bool ethernetSelected() { return ethernet() == 1; }
    bool serialSelected() { return serial() == 1; }

    // The texts as the screen shows them (no load is triggered by these).
    QString portText() const { return m_portText; } // "Com1".."Com8", or as typed
    QString baudText() const { return m_baudText; }
    QString marqueeType() const { return m_marqueeType; }
    QString ipText() const { return m_ipText; }
    QString alarmDelayText() const { return m_alarmDelay; }
    QString marqueeDelayText() const { return m_marqueeDelay; }
    QString ntpIpDelayText() const { return m_ntpIpDelay; }
    QString letteringDelayText() const { return m_letteringDelay; }
    bool listsEnabled() const { return m_serial != 0; } // the port and rate lists

    // Operator steps of the screen.
    void setEthernet(int value);
    void setSerial(int value); // also enables or disables the lists
    void setDirectToMarquee(int value);
    void pickPort(int listIndex);          // "Com1".. at 0..7
    void pickBaud(int listIndex);          // 2400, 9600, 19200
    void pickMarqueeType(int listIndex);   // "AMS 7x80", "KWZ - All"
    void setPortText(const QString& text); // typed into the list's edit box
    void setBaudText(const QString& text);
    void setMarqueeType(const QString& text);
    void setIpText(const QString& text);
    void setAllClocks();
    void setAlarmDelayText(const QString& text);
    void setMarqueeDelayText(const QString& text); // limited by the marquee type
    void setNtpIpDelayText(const QString& text);
    void setLetteringDelayText(const QString& text);

    static const QStringList& portItems();
    static const QStringList& baudItems();
    static const QStringList& marqueeItems();

  signals:
    void changed(); // any control value changed (the dialog refreshes itself)

  private:
    // Each stored delay and switch: its key, its default and the member that holds it here.
    struct DelayKey;
    struct SwitchKey;
    static const DelayKey DelayKeys[4];
    static const SwitchKey SwitchKeys[3];
    struct StoredLine {
        QString port;
        QString baud;
    };
    StoredLine storedLine() const;
    void loadDelays();
    void setDelayText(const DelayKey& delay, const QString& text);
    void setSwitch(int CommSettings::*member, int value);
    void testOpenPort();
    QString m_iniPath;
    SerialPort& m_serialPort;
    bool m_loaded = false;
    int m_ethernet = 0;
    int m_serial = 0;
    int m_directToMarquee = 0;
    QString m_portText;
    QString m_baudText;
    QString m_marqueeType;
    QString m_alarmDelay;
    QString m_marqueeDelay;
    QString m_ntpIpDelay;
    QString m_letteringDelay;
    QString m_ipText;
};
