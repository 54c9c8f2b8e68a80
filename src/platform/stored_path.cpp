#include "platform/stored_path.h"
#include "platform/code_page_1252.h"

#include <QFile>
#include <QStringDecoder>

QByteArray storedPath(const QString& path) {
    return QFile::encodeName(path);
}

QString pathFromStored(const QByteArray& bytes) {
    // Every character kept, a leading byte-order mark too: it would be part of the name.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString path = utf8(bytes);
    return utf8.hasError() ? fromBytes(bytes) : path;
}
