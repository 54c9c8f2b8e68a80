#include "platform/atomic_file.h"

#include <QDir>
#include <QSaveFile>

bool replaceFileContents(const QString& path, const QByteArray& contents, QString* error) {
    QSaveFile out(path);
    // Unbuffered, every byte count checked: a buffered write that fails only when the buffer is
    // flushed would still let the save file commit a file cut short.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(contents) != contents.size() ||
        !out.commit()) {
        if (error)
            *error = QStringLiteral("\"%1\" cannot be written: %2")
                         .arg(QDir::toNativeSeparators(path), out.errorString());
        out.cancelWriting();
        return false;
    }
    return true;
}
