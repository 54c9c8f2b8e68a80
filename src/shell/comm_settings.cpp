/*
 * Keeps the transport settings from the ini file's CommMethod and Communications sections in
 * members, loaded on first use and written back on unload. The DelayKeys and SwitchKeys tables tie
 * each ini key to its member through member pointers, so load, unload and the setters loop over
 * the same rows. Delay numbers and the remote IP are also mirrored into the shared program values
 * as they change. Picking a port or baud writes its key at once, reconfigures the serial port and
 * test-opens it, and every change emits changed so that an open screen redraws.
 */
#include "shell/comm_settings.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "shell/delay_number.h"
#include "shell/program_values.h"

namespace {

const QString CommMethod = QStringLiteral("CommMethod");
const QString Communications = QStringLiteral("Communications");
const QString AllClocks = QStringLiteral("255.255.255.255");

// A stored switch: "0", "1" or "2" read as a whole number; anything else is unusable.
std::optional<int> switchValue(const QString& stored) {
    bool ok = false;
    // Blanks around the digits are allowed, but anything toInt rejects fails: " 2 " gives 2, while
    // "1.0" and "3" give nullopt.
    const int n = stored.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 2)
        return std::nullopt;
    return n;
}

} // namespace

// One delay row holds the ini key, the text written when the key is empty, the member holding the
// text as typed, and the program value holding its number.
struct CommSettings::DelayKey {
    const char* key;
    const char* fallback;
    QString CommSettings::*text;
    int ProgramValues::*value;
};
// Text2..Text5 in order.
const CommSettings::DelayKey CommSettings::DelayKeys[4] = {
    {"Alarm_Delay", "1000", &CommSettings::m_alarmDelay, &ProgramValues::AlarmDelay},
    {"MM_Delay", "1000", &CommSettings::m_marqueeDelay, &ProgramValues::MMDelay},
    {"NTPIP_Delay", "1500", &CommSettings::m_ntpIpDelay, &ProgramValues::NtpIpDelay},
    {"DL_Delay", "1000", &CommSettings::m_letteringDelay, &ProgramValues::LetteringDelay},
};

// One switch row holds the ini key, the value used and written back when the stored one is
// unusable, and the member holding it.
struct CommSettings::SwitchKey {
    const char* key;
    int fallback;
    int CommSettings::*value;
};
// Check1..Check3 in order.
const CommSettings::SwitchKey CommSettings::SwitchKeys[3] = {
    {"Ethernet", 1, &CommSettings::m_ethernet},
    {"Serial", 0, &CommSettings::m_serial},
    {"MMprotocol", 0, &CommSettings::m_directToMarquee},
};

CommSettings::CommSettings(QString iniPath, SerialPort& serial, QObject* parent)
    : QObject(parent), m_iniPath(std::move(iniPath)), m_serialPort(serial) {}

// Item i is port i + 1, which load and pickPort both rely on: stored port 3 shows as index 2,
// "Com3".
const QStringList& CommSettings::portItems() {
    static const QStringList items{QStringLiteral("Com1"), QStringLiteral("Com2"), QStringLiteral("Com3"),
                                   QStringLiteral("Com4"), QStringLiteral("Com5"), QStringLiteral("Com6"),
                                   QStringLiteral("Com7"), QStringLiteral("Com8")};
    return items;
}
const QStringList& CommSettings::baudItems() {
    static const QStringList items{QStringLiteral("2400"), QStringLiteral("9600"), QStringLiteral("19200")};
    return items;
}
const QStringList& CommSettings::marqueeItems() {
    static const QStringList items{QStringLiteral("AMS 7x80"), QStringLiteral("KWZ - All")};
    return items;
}

void CommSettings::ensureLoaded() {
    if (!m_loaded)
        load();
}

// Each switch getter loads the file first when nothing is loaded, so the first read after unload
// reloads it.
int CommSettings::ethernet() {
    ensureLoaded();
    return m_ethernet;
}
int CommSettings::serial() {
    ensureLoaded();
    return m_serial;
}
int CommSettings::directToMarquee() {
    ensureLoaded();
    return m_directToMarquee;
}

CommSettings::StoredLine CommSettings::storedLine() const {
    return {ReadIni(Communications, QStringLiteral("CommPort"), m_iniPath),
            ReadIni(Communications, QStringLiteral("Baud"), m_iniPath)};
}

void CommSettings::applyPortAndBaud() {
    const StoredLine stored = storedLine();
    bool ok = false;
    const int port = stored.port.trimmed().toInt(&ok);
    if (ok)
        m_serialPort.setCommPort(port); // a refused number leaves the port as it was
    if (!stored.baud.isEmpty())
        m_serialPort.setSettings(stored.baud + QStringLiteral(",n,8,1")); // refused unless a standard rate
}

void CommSettings::loadDelays() {
    for (const DelayKey& delay : DelayKeys) {
        const QString key = QString::fromLatin1(delay.key);
        QString text = ReadIni(CommMethod, key, m_iniPath);
        // An empty key takes its fallback and writes it back, so the next load reads the same
        // text.
        if (text.isEmpty()) {
            text = QString::fromLatin1(delay.fallback);
            WriteIni(CommMethod, key, text, m_iniPath);
        }
        this->*(delay.text) = text;
    }
    // The numbers go to the program values only after all four texts are read.
    for (const DelayKey& delay : DelayKeys)
        values().*(delay.value) = delayNumber(this->*(delay.text));
}

void CommSettings::load() {
    const IniBatch settings(m_iniPath);
    // m_loaded is set first because the changed emitted at the end makes a screen call the
    // getters, and ensureLoaded must not start a second load.
    m_loaded = true;
    // The window position is the dialog's business; the values come first here.
    loadDelays();
    for (const SwitchKey& sw : SwitchKeys) {
        const QString key = QString::fromLatin1(sw.key);
        // An unusable stored switch falls back to its row's default and is rewritten: 1 for
        // Ethernet, 0 for Serial and MMprotocol.
        if (const auto v = switchValue(ReadIni(CommMethod, key, m_iniPath))) {
            this->*(sw.value) = *v;
        } else {
            this->*(sw.value) = sw.fallback;
            WriteIni(CommMethod, key, QString::number(sw.fallback), m_iniPath);
        }
    }
    // The marquee type is taken as stored, even when empty, and no fallback is written.
    m_marqueeType = ReadIni(CommMethod, QStringLiteral("MMType"), m_iniPath);

    QString remote = ReadIni(CommMethod, QStringLiteral("RemoteIP"), m_iniPath);
    if (remote.isEmpty()) {
        remote = AllClocks;
        WriteIni(CommMethod, QStringLiteral("RemoteIP"), remote, m_iniPath);
    }
    values().CurrentRemoteIP = remote;
    m_ipText = remote;

    // The lists show the stored port and rate when they are among their items; the serial port
    // itself is not touched here (the program's start-up applies them).
    const StoredLine stored = storedLine();
    bool ok = false;
    const int port = stored.port.trimmed().toInt(&ok);
    // A port outside 1..8, or one that is not a number, leaves m_portText as it was.
    if (ok && port >= 1 && port <= 8)
        m_portText = portItems()[port - 1];
    const int baud = stored.baud.trimmed().toInt(&ok);
    // The rate goes through int and back, so " 9600 " shows as "9600"; a rate not among the three
    // items leaves m_baudText unchanged.
    if (ok && baudItems().contains(QString::number(baud)))
        m_baudText = QString::number(baud);
    emit changed();
}

// Writes all switches, the marquee type, the remote IP and the delays. The port and baud are not
// among them, since pickPort and pickBaud write those keys at once. Clearing m_loaded makes the
// next getter reload from the file.
void CommSettings::unload() {
    if (!m_loaded)
        return;
    {
        const IniBatch settings(m_iniPath);
        for (const SwitchKey& sw : SwitchKeys)
            WriteIni(CommMethod, QString::fromLatin1(sw.key), QString::number(this->*(sw.value)), m_iniPath);
        WriteIni(CommMethod, QStringLiteral("MMType"), m_marqueeType, m_iniPath);
        // CurrentRemoteIP, not the box: another screen may have changed it since.
        WriteIni(CommMethod, QStringLiteral("RemoteIP"), values().CurrentRemoteIP, m_iniPath);
        for (const DelayKey& delay : DelayKeys)
            WriteIni(CommMethod, QString::fromLatin1(delay.key), this->*(delay.text), m_iniPath);
    }
    if (m_serialPort.PortOpen())
        m_serialPort.close();
    m_loaded = false;
}

// Switches change only in memory and reach the file at unload.
void CommSettings::setSwitch(int CommSettings::*member, int value) {
    this->*member = value;
    emit changed();
}
void CommSettings::setEthernet(int value) {
    setSwitch(&CommSettings::m_ethernet, value);
}
void CommSettings::setSerial(int value) {
    setSwitch(&CommSettings::m_serial, value);
}
void CommSettings::setDirectToMarquee(int value) {
    setSwitch(&CommSettings::m_directToMarquee, value);
}

// Test-opens the port only while the serial switch is 1 and the port is closed, and closes it
// again on success. On failure the switch drops to 0, and changed makes the screen untick the box.
void CommSettings::testOpenPort() {
    if (m_serial != 1 || m_serialPort.PortOpen())
        return;
    const PlatformError e = m_serialPort.open();
    if (e.ok())
        m_serialPort.close();
    if (!e.ok()) {
        showMessage(MessageIcon::Exclamation, QStringLiteral("ERROR"),
                    QStringLiteral("Please check your comm settings"));
        m_serial = 0;
        emit changed();
    }
}

void CommSettings::pickPort(int listIndex) {
    if (listIndex < 0 || listIndex >= portItems().size())
        return;
    const int port = listIndex + 1;
    m_portText = portItems()[listIndex];
    WriteIni(Communications, QStringLiteral("CommPort"), QString::number(port), m_iniPath);
    // A number refused while the port is closed is left as is; only an open port is closed and
    // given the number again.
    if (!m_serialPort.setCommPort(port)) {
        // The port takes a new number only while closed (a screen may have left it open).
        if (m_serialPort.PortOpen()) {
            m_serialPort.close();
            m_serialPort.setCommPort(port);
        }
    }
    // changed comes before the test, so the screen shows the pick even when the test then clears
    // the serial switch.
    emit changed();
    testOpenPort();
}

void CommSettings::pickBaud(int listIndex) {
    if (listIndex < 0 || listIndex >= baudItems().size())
        return;
    const QString rate = baudItems()[listIndex];
    m_baudText = rate;
    WriteIni(Communications, QStringLiteral("Baud"), rate, m_iniPath);
    m_serialPort.setSettings(rate + QStringLiteral(",n,8,1"));
    emit changed();
    testOpenPort();
}

void CommSettings::pickMarqueeType(int listIndex) {
    // QStringList::value gives an empty string for an index out of range, so such a pick clears
    // the type.
    setMarqueeType(marqueeItems().value(listIndex));
}

// A typed port changes only the shown text; it is neither written nor applied to the port.
void CommSettings::setPortText(const QString& text) {
    m_portText = text;
    emit changed();
}

void CommSettings::setBaudText(const QString& text) {
    m_baudText = text;
    emit changed();
}

void CommSettings::setMarqueeType(const QString& text) {
    m_marqueeType = text;
    emit changed();
}

void CommSettings::setIpText(const QString& text) {
    m_ipText = text;
    values().CurrentRemoteIP = text;
    emit changed();
}

void CommSettings::setAllClocks() {
    setIpText(AllClocks);
}

void CommSettings::setAlarmDelayText(const QString& text) {
    setDelayText(DelayKeys[0], text);
}
void CommSettings::setNtpIpDelayText(const QString& text) {
    setDelayText(DelayKeys[2], text);
}
void CommSettings::setLetteringDelayText(const QString& text) {
    setDelayText(DelayKeys[3], text);
}

void CommSettings::setMarqueeDelayText(const QString& typed) {
    // The sign type limits how long a moving-message piece may wait.
    QString text = typed;
    const QString type = m_marqueeType.left(3);
    // Only the first three characters of the type count. With an AMS type, "1500" becomes "1000".
    // With a KWZ type, "4000" becomes "3000" and "2500" stays. Any other type keeps the typed
    // text.
    if (delayNumber(text) > 1000 && type == QLatin1String("AMS"))
        text = QStringLiteral("1000");
    if (delayNumber(text) > 3000 && type == QLatin1String("KWZ"))
        text = QStringLiteral("3000");
    setDelayText(DelayKeys[1], text);
}

// Unlike switches, a delay is written to the file at once, along with its number in the program
// values.
void CommSettings::setDelayText(const DelayKey& delay, const QString& text) {
    this->*(delay.text) = text;
    values().*(delay.value) = delayNumber(text);
    WriteIni(CommMethod, QString::fromLatin1(delay.key), text, m_iniPath);
    emit changed();
}
