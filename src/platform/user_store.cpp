/*
 * Loads the settings file once, into a map, when the store is built; integers are read and written
 * under the Settings/ group, and the destructor writes the whole map back in one file replacement,
 * but only after some write changed a value. A file that was there but could not be read blocks
 * that write-back, and either failure ends in one message.
 */
#include "platform/user_store.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/message_box.h"

#include <QDir>

namespace {
const QString SettingsGroup = QStringLiteral("Settings/");
// Far above the few lines the store keeps.
constexpr qint64 MaxFileSize = 1 << 20;
} // namespace

UserStore::UserStore(const QString& programFolder) : m_path(programFolder + QStringLiteral("/pellix.conf")) {
    m_values = readSettingsIni(readRegularFile(m_path, MaxFileSize, &m_readError));
}

UserStore::~UserStore() {
    if (!m_changed)
        return;
    QString error;
    if (!m_readError.isEmpty()) {
        // Written now, the file would lose what could not be read.
        error =
            QStringLiteral("\"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(m_path), m_readError);
    } else if (replaceFileContents(m_path, settingsIniBytes(m_values), &error)) {
        return;
    }
    showMessage(MessageIcon::Exclamation, applicationTitle(),
                QStringLiteral("The window position cannot be saved. %1").arg(error));
}

std::optional<int> UserStore::readInt(const QString& key) const {
    bool ok = false;
    const int n = m_values.value(SettingsGroup + key).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void UserStore::writeInt(const QString& key, int value) {
    // A key that is missing or not a number compares unequal here, so the first write of it always
    // marks the store changed.
    if (readInt(key) == value)
        return;
    m_values.insert(SettingsGroup + key, QString::number(value));
    m_changed = true;
}
