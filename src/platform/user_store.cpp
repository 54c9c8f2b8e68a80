#include "platform/user_store.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"

#include <QDir>
#include <QFile>

namespace {
const QByteArray SettingsGroup = "Settings";
const QByteArray GeneralHeader = "[General]";
} // namespace

UserStore::UserStore(const QString& programFolder) : m_path(programFolder + QStringLiteral("/pellix.conf")) {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            m_readError = file.errorString();
        return;
    }
    QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        m_readError = file.errorString();
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    Group* current = &m_groups[{}];
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed(); // the CR of a CR LF too
        if (line.startsWith('[') && line.endsWith(']')) {
            current = &m_groups[line == GeneralHeader ? QByteArray() : line.mid(1, line.size() - 2)];
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && !line.startsWith(';'))
            current->insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
}

UserStore::~UserStore() {
    if (!m_changed)
        return;
    QString error;
    if (!m_readError.isEmpty()) {
        // Written now, the file would lose what could not be read.
        error =
            QStringLiteral("\"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(m_path), m_readError);
    } else {
        QByteArray contents;
        for (auto group = m_groups.cbegin(); group != m_groups.cend(); ++group) {
            if (group->isEmpty())
                continue;
            if (!contents.isEmpty())
                contents += '\n';
            contents += (group.key().isEmpty() ? GeneralHeader : '[' + group.key() + ']') + '\n';
            for (auto value = group->cbegin(); value != group->cend(); ++value)
                contents += value.key() + '=' + value.value() + '\n';
        }
        if (replaceFileContents(m_path, contents, &error))
            return;
    }
    showMessage(MessageIcon::Exclamation, applicationTitle(),
                QStringLiteral("The window position cannot be saved. %1").arg(error));
}

std::optional<int> UserStore::readInt(const QString& key) const {
    QByteArray value = m_groups.value(SettingsGroup).value(key.toUtf8());
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2).trimmed();
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void UserStore::writeInt(const QString& key, int value) {
    m_groups[SettingsGroup].insert(key.toUtf8(), QByteArray::number(value));
    m_changed = true;
}
