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

    // The transport switches: 0 clear, 1 ticked, 2 greyed; only 1 counts as selected.
    int check1(); // "Ethernet UDP"
    int check2(); // "Serial Communications"
    int check3(); // direct to the message marquee
    bool ethernetSelected() { return check1() == 1; }
    bool serialSelected() { return check2() == 1; }

    // Control values as the screen shows them (no load is triggered by these).
    int checkValue(int index) const { return m_check[index - 1]; }
    QString comboText(int index) const { return m_combo[index - 1]; }
    QString delayText(int index) const { return m_delay[index - 2]; } // Text2..Text5
    QString ipText() const { return m_ipText; }

    // Operator steps of the screen.
    void setCheck(int index, int value);       // a click (Check2 also toggles the lists)
    void pickPort(int listIndex);              // "Com1".. at 0..7
    void pickBaud(int listIndex);              // 2400, 9600, 19200
    void pickMarqueeType(const QString& text); // "AMS 7x80", "KWZ - All"
    void setComboText(int index, const QString& text); // typed into the list's edit box
    void setIpText(const QString& text);       // Text1 change
    void setAllClocks();                       // Command1
    void setDelayText(int boxIndex, const QString& text); // Text2..Text5 change (Text3 clamps)
    bool listsEnabled() const { return m_check[1] != 0; }

    static const QStringList& portItems();
    static const QStringList& baudItems();
    static const QStringList& marqueeItems();

signals:
    void changed(); // any control value changed (the dialog refreshes itself)

private:
    void loadDelays();
    void testOpenPort();
    QString m_iniPath;
    SerialPort& m_serial;
    bool m_loaded = false;
    int m_check[3] = {0, 0, 0};
    QString m_combo[3];
    QString m_delay[4];
    QString m_ipText;
};
