#include "platform/user_store.h"

#include <QSettings>

UserStore::UserStore(QString programFolder) : m_path(programFolder + QStringLiteral("/pellix.conf")) {}

std::optional<int> UserStore::readInt(const QString& key) const {
    QSettings s(m_path, QSettings::IniFormat);
    const QVariant v = s.value(QStringLiteral("Settings/") + key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void UserStore::writeInt(const QString& key, int value) {
    QSettings s(m_path, QSettings::IniFormat);
    s.setValue(QStringLiteral("Settings/") + key, QString::number(value));
    s.sync();
}
