#include "platform/latin1.h"

QByteArray toBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
    return bytes;
}

QString fromBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QString upperOneToOne(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const QChar upper = c.toUpper();
        // A character whose capital lies outside Latin-1 (ÿ) or is no single character stays.
        if (upper.unicode() <= 0xFF)
            c = upper;
    }
    return out;
}
