#include "platform/user_store.h"

#include <QSettings>

UserStore::UserStore(const QString& programFolder)
    : m_settings(std::make_unique<QSettings>(programFolder + QStringLiteral("/pellix.conf"),
                                             QSettings::IniFormat)) {}

// QSettings writes what changed as it goes.
UserStore::~UserStore() = default;

std::optional<int> UserStore::readInt(const QString& key) const {
    const QVariant v = m_settings->value(QStringLiteral("Settings/") + key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void UserStore::writeInt(const QString& key, int value) {
    m_settings->setValue(QStringLiteral("Settings/") + key, QString::number(value));
}
