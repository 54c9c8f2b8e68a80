/*
 * Makes a temporary program folder and makes it HOME and the per-user configuration folder, so
 * nothing touches the real user's files. With settings, it writes a data.ini with a loopback
 * address, Ethernet on, serial off and every delay 5. `restart` then resets program-wide values
 * and installs a new AppContext on the folder, as a program start would. Reads and writes of
 * data.ini go through the INI helpers.
 */
#include "support/test_folder.h"
#include "platform/ini_file.h"
#include "shell/program_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// In memory where the machine has a memory-backed folder: every settings write flushes the file to
// disk, and the tests look at its bytes, not at the disk.
QString folderTemplate(QString base) {
    // With no parent given, /dev/shm is used when it is a writable directory; otherwise the system
    // temporary folder is used.
    if (base.isEmpty()) {
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        base = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    }
    // QTemporaryDir replaces the trailing XXXXXX with unique characters.
    return base + QStringLiteral("/pellix-test-XXXXXX");
}
} // namespace

TestFolder::TestFolder(bool withSettings, const QString& parent) : m_dir(folderTemplate(parent)) {
    // No test reads or writes the real user's settings.
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    qputenv("HOME", m_dir.path().toLocal8Bit());
    // When false, no data.ini exists, as on a first start.
    if (withSettings) {
        const QString ini = dataIni();
        const QString s = QStringLiteral("CommMethod");
        WriteIni(s, QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.2"), ini);
        WriteIni(s, QStringLiteral("Ethernet"), QStringLiteral("1"), ini);
        WriteIni(s, QStringLiteral("Serial"), QStringLiteral("0"), ini);
        WriteIni(s, QStringLiteral("MMprotocol"), QStringLiteral("0"), ini);
        for (const char* key : {"Alarm_Delay", "MM_Delay", "NTPIP_Delay", "DL_Delay"})
            WriteIni(s, QString::fromLatin1(key), QStringLiteral("5"), ini);
    }
    restart();
}

TestFolder::~TestFolder() = default;

void TestFolder::restart() {
    // The old context is destroyed before values are reset and a new context is made, so two
    // contexts never coexist on one folder.
    m_context.reset();
    resetValues();
    m_context = std::make_unique<AppContext>(m_dir.path());
}

QString TestFolder::dataIni() const {
    return m_dir.path() + QStringLiteral("/data.ini");
}

void TestFolder::write(const QString& section, const QString& key, const QString& value) const {
    WriteIni(section, key, value, dataIni());
}

QString TestFolder::read(const QString& section, const QString& key) const {
    return ReadIni(section, key, dataIni());
}

QByteArray TestFolder::dataIniBytes() const {
    return bytesOf(dataIni());
}

void TestFolder::setDataIniBytes(const QByteArray& bytes) const {
    QFile f(dataIni());
    // If the file cannot be opened, nothing is written and no error is reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
