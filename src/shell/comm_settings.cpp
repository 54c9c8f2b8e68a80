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

struct DelayKey {
    const char* key;
    const char* fallback;
    int ProgramValues::*value;
};
// Text2..Text5 in order.
const DelayKey DelayKeys[4] = {
    {"Alarm_Delay", "1000", &ProgramValues::AlarmDelay},
    {"MM_Delay", "1000", &ProgramValues::MMDelay},
    {"NTPIP_Delay", "1500", &ProgramValues::NtpIpDelay},
    {"DL_Delay", "1000", &ProgramValues::LetteringDelay},
};

struct SwitchKey {
    const char* key;
    int fallback;
};
const SwitchKey SwitchKeys[3] = {{"Ethernet", 1}, {"Serial", 0}, {"MMprotocol", 0}};

// A stored switch: "0", "1" or "2" read as a whole number; anything else is unusable.
std::optional<int> switchValue(const QString& stored) {
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 2)
        return std::nullopt;
    return n;
}

} // namespace

CommSettings::CommSettings(QString iniPath, SerialPort& serial, QObject* parent)
    : QObject(parent), m_iniPath(std::move(iniPath)), m_serial(serial) {}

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

int CommSettings::check1() {
    ensureLoaded();
    return m_check[0];
}
int CommSettings::check2() {
    ensureLoaded();
    return m_check[1];
}
int CommSettings::check3() {
    ensureLoaded();
    return m_check[2];
}

void CommSettings::loadDelays() {
    for (int i = 0; i < 4; ++i) {
        const QString key = QString::fromLatin1(DelayKeys[i].key);
        QString text = ReadIni(CommMethod, key, m_iniPath);
        if (text.isEmpty()) {
            text = QString::fromLatin1(DelayKeys[i].fallback);
            WriteIni(CommMethod, key, text, m_iniPath);
        }
        m_delay[i] = text;
    }
    for (int i = 0; i < 4; ++i)
        values().*(DelayKeys[i].value) = delayNumber(m_delay[i]);
}

void CommSettings::load() {
    m_loaded = true;
    // The window position is the dialog's business; the values come first here.
    loadDelays();
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(SwitchKeys[i].key);
        if (const auto v = switchValue(ReadIni(CommMethod, key, m_iniPath))) {
            m_check[i] = *v;
        } else {
            m_check[i] = SwitchKeys[i].fallback;
            WriteIni(CommMethod, key, QString::number(SwitchKeys[i].fallback), m_iniPath);
        }
    }
    m_combo[2] = ReadIni(CommMethod, QStringLiteral("MMType"), m_iniPath);

    QString remote = ReadIni(CommMethod, QStringLiteral("RemoteIP"), m_iniPath);
    if (remote.isEmpty()) {
        remote = AllClocks;
        WriteIni(CommMethod, QStringLiteral("RemoteIP"), remote, m_iniPath);
    }
    values().CurrentRemoteIP = remote;
    m_ipText = remote;

    bool ok = false;
    const int port = ReadIni(Communications, QStringLiteral("CommPort"), m_iniPath).trimmed().toInt(&ok);
    if (ok && port >= 1 && port <= 8)
        m_combo[0] = portItems()[port - 1];
    const int baud = ReadIni(Communications, QStringLiteral("Baud"), m_iniPath).trimmed().toInt(&ok);
    if (ok && baudItems().contains(QString::number(baud)))
        m_combo[1] = QString::number(baud);
    emit changed();
}

void CommSettings::unload() {
    if (!m_loaded)
        return;
    for (int i = 0; i < 3; ++i)
        WriteIni(CommMethod, QString::fromLatin1(SwitchKeys[i].key), QString::number(m_check[i]), m_iniPath);
    WriteIni(CommMethod, QStringLiteral("MMType"), m_combo[2], m_iniPath);
    // CurrentRemoteIP, not the box: another screen may have changed it since.
    WriteIni(CommMethod, QStringLiteral("RemoteIP"), values().CurrentRemoteIP, m_iniPath);
    for (int i = 0; i < 4; ++i)
        WriteIni(CommMethod, QString::fromLatin1(DelayKeys[i].key), m_delay[i], m_iniPath);
    if (m_serial.PortOpen())
        m_serial.close();
    m_loaded = false;
}

void CommSettings::setCheck(int index, int value) {
    m_check[index - 1] = value;
    emit changed();
}

void CommSettings::testOpenPort() {
    if (m_check[1] != 1 || m_serial.PortOpen())
        return;
    PlatformError e = m_serial.open();
    if (e.ok())
        e = m_serial.close();
    if (!e.ok()) {
        showMessage(MessageIcon::Exclamation, QStringLiteral("ERROR"), QStringLiteral("Please check your comm settings"));
        m_check[1] = 0;
        emit changed();
    }
}

void CommSettings::pickPort(int listIndex) {
    if (listIndex < 0 || listIndex >= portItems().size())
        return;
    const int port = listIndex + 1;
    m_combo[0] = portItems()[listIndex];
    WriteIni(Communications, QStringLiteral("CommPort"), QString::number(port), m_iniPath);
    if (!m_serial.setCommPort(port)) {
        // The port takes a new number only while closed (a screen may have left it open).
        if (m_serial.PortOpen()) {
            m_serial.close();
            m_serial.setCommPort(port);
        }
    }
    emit changed();
    testOpenPort();
}

void CommSettings::pickBaud(int listIndex) {
    if (listIndex < 0 || listIndex >= baudItems().size())
        return;
    const QString rate = baudItems()[listIndex];
    m_combo[1] = rate;
    WriteIni(Communications, QStringLiteral("Baud"), rate, m_iniPath);
    m_serial.setSettings(rate + QStringLiteral(",n,8,1"));
    emit changed();
    testOpenPort();
}

void CommSettings::pickMarqueeType(const QString& text) {
    m_combo[2] = text;
    emit changed();
}

void CommSettings::setComboText(int index, const QString& text) {
    m_combo[index - 1] = text;
    emit changed();
}

void CommSettings::setIpText(const QString& text) {
    m_ipText = text;
    values().CurrentRemoteIP = text;
    emit changed();
}

void CommSettings::setAllClocks() { setIpText(AllClocks); }

void CommSettings::setDelayText(int boxIndex, const QString& typed) {
    const int i = boxIndex - 2;
    if (i < 0 || i > 3)
        return;
    QString text = typed;
    if (boxIndex == 3) {
        // The sign type limits how long a moving-message piece may wait.
        const QString type = m_combo[2].left(3);
        if (delayNumber(text) > 1000 && type == QLatin1String("AMS"))
            text = QStringLiteral("1000");
        if (delayNumber(text) > 3000 && type == QLatin1String("KWZ"))
            text = QStringLiteral("3000");
    }
    m_delay[i] = text;
    values().*(DelayKeys[i].value) = delayNumber(text);
    WriteIni(CommMethod, QString::fromLatin1(DelayKeys[i].key), text, m_iniPath);
    emit changed();
}
