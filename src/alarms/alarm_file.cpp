#include "alarms/alarm_file.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The bound is in bytes, compared in 64 bits: whatever size a file claims, it is refused past it. A
// last record cut short counts as the record count says, within these bytes.
bool tooLarge(qint64 size) {
    return size > AlarmFile::MaxBytes;
}

QString recordsText(qint64 count) {
    return count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count);
}

QString tooLargeCause(qint64 size) {
    return QStringLiteral("it is %1 (%2 bytes); an alarm file holds at most %3 records (%4 bytes)")
        .arg(QLocale::c().formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat))
        .arg(size)
        .arg(AlarmFile::MaxRecords)
        .arg(AlarmFile::MaxBytes);
}

// The record's bytes on the disk before the step ends: a power loss right after it cannot take it.
// A file system that cannot sync (EINVAL) holds nothing back to lose. The reason when it fails.
QString syncData(int fd) {
    if (::fdatasync(fd) == 0 || errno == EINVAL)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

AlarmFile::AlarmFile() = default;
AlarmFile::~AlarmFile() = default;

bool AlarmFile::fail(const QString& message) {
    m_error = message;
    return false;
}

bool AlarmFile::open(const QString& path) {
    close();
    m_path = path;
    m_error.clear();
    m_writeRefused.clear();
    RegularFile opened = openRegularFile(path, O_RDWR);
    bool created = false;
    if (opened.systemError == ENOENT) {
        opened = openRegularFile(path, O_RDWR | O_CREAT);
        created = opened.fd >= 0;
    } else if (opened.systemError != 0) {
        // A file that can be read but not written is still shown; each write then gives the reason
        // it could not be opened for writing ("Permission denied", "Read-only file system").
        const RegularFile readOnly = openRegularFile(path, O_RDONLY);
        if (readOnly.fd >= 0)
            m_writeRefused = opened.error;
        if (readOnly.fd >= 0 || readOnly.systemError == 0)
            opened = readOnly;
    }
    QString why = opened.error;
    if (opened.fd >= 0 && tooLarge(opened.size)) {
        why = tooLargeCause(opened.size) + QStringLiteral(". The file is left as it is");
        ::close(opened.fd);
        opened.fd = -1;
    }
    if (opened.fd < 0)
        return fail(QStringLiteral("The alarm file \"%1\" cannot be opened: %2.")
                        .arg(QDir::toNativeSeparators(path), why));
    // Unbuffered: a record write is one system write, never split by a buffer.
    const QIODevice::OpenMode mode =
        (::fcntl(opened.fd, F_GETFL) & O_ACCMODE) == O_RDWR ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    if (!m_file.open(opened.fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        return fail(QStringLiteral("The alarm file \"%1\" cannot be opened: %2.")
                        .arg(QDir::toNativeSeparators(path), m_file.errorString()));
    }
    if (created)
        syncFolderOf(path);
    return true;
}

void AlarmFile::close() {
    if (m_file.isOpen())
        m_file.close();
}

bool AlarmFile::requireOpen() {
    if (m_file.isOpen())
        return true;
    if (!m_error.isEmpty() && !m_path.isEmpty())
        return false; // keep the reason it could not be opened
    return fail(QStringLiteral("No alarm file is open."));
}

int AlarmFile::recordCount() const {
    return m_file.isOpen() ? int(alarmRecordCount(std::min(m_file.size(), MaxBytes))) : 0;
}

QByteArray AlarmFile::readRaw(int number) {
    if (!m_file.isOpen() || number < 1 || number > recordCount())
        return {};
    return readAt(number);
}

QByteArray AlarmFile::readAt(int number) {
    if (!m_file.seek(qint64(number - 1) * AlarmRecord::Size))
        return {};
    return m_file.read(AlarmRecord::Size);
}

bool AlarmFile::readRecord(int number, AlarmRecord& record) {
    if (!requireOpen())
        return false;
    if (number < 1 || number > recordCount())
        return fail(QStringLiteral("Record %1 is not in the alarm file (it holds %2).")
                        .arg(number)
                        .arg(recordsText(recordCount())));
    const QByteArray bytes = readRaw(number);
    if (bytes.size() != AlarmRecord::Size)
        return fail(QStringLiteral("Record %1 of the alarm file is incomplete (%2 of %3 bytes).")
                        .arg(number)
                        .arg(bytes.size())
                        .arg(AlarmRecord::Size));
    record = AlarmRecord::fromBytes(bytes);
    return true;
}

QStringList AlarmFile::titles() {
    QStringList list;
    const int count = recordCount();
    list.reserve(count);
    for (int number = 1; number <= count; ++number) {
        const QByteArray bytes = readAt(number);
        if (bytes.isEmpty())
            break; // the file was cut short meanwhile
        list << AlarmRecord::fromBytes(bytes).text(AlarmRecord::Title);
    }
    return list;
}

bool AlarmFile::canAppend() {
    if (!requireOpen())
        return false;
    const int count = recordCount();
    // An incomplete last record is the reason first: it stops an append whatever the count.
    const qint64 held = m_file.size() - qint64(count - 1) * AlarmRecord::Size;
    if (count >= 1 && held < AlarmRecord::Size)
        return fail(
            QStringLiteral("Record %1 of the alarm file \"%2\" is incomplete (%3 of %4 bytes): no record "
                           "can be added after it. The file is left as it is.")
                .arg(count)
                .arg(QDir::toNativeSeparators(m_path))
                .arg(held)
                .arg(AlarmRecord::Size));
    if (count >= MaxRecords)
        return fail(QStringLiteral("The alarm file \"%1\" holds %2, the most an alarm file holds: no record "
                                   "can be added.")
                        .arg(QDir::toNativeSeparators(m_path), recordsText(count)));
    return true;
}

bool AlarmFile::writeRecord(int number, const AlarmRecord& record) {
    if (!requireOpen() || !stillAtItsPath())
        return false;
    if (number == recordCount() + 1 && !canAppend())
        return false;
    // At most one past the last record: a stale number never creates records further out.
    if (number < 1 || number > recordCount() + 1)
        return fail(QStringLiteral("Record %1 cannot be written: the alarm file holds %2.")
                        .arg(number)
                        .arg(recordsText(recordCount())));
    const qint64 sizeBefore = m_file.size();
    const qint64 offset = qint64(number - 1) * AlarmRecord::Size;
    QString why = m_writeRefused;
    // What the file holds where the record goes (nothing past its end), to put back should the
    // write fail part-way (a file-size limit, a full copy-on-write disk): the record is then old,
    // never half new. Bytes that cannot be read could not be put back: nothing is written then.
    QByteArray old;
    if (why.isEmpty()) {
        old = readAt(number);
        if (old.size() < std::clamp(sizeBefore - offset, qint64(0), qint64(AlarmRecord::Size)))
            why = QStringLiteral("it cannot be read first: %1").arg(m_file.errorString());
    }
    // Written by the system's own calls: a write cut short by a full disk names its reason.
    qint64 reached = 0;
    if (why.isEmpty())
        why = writeAllAt(m_file.handle(), offset, record.bytes(), &reached);
    if (why.isEmpty())
        why = syncData(m_file.handle());
    if (why.isEmpty())
        return true;
    // Only the old bytes written over go back: the whole record could cross the limit that stopped
    // the write. Whatever went past the old end goes with the resize below.
    QString lost;
    if (reached > 0 && !old.isEmpty()) {
        lost = writeAllAt(m_file.handle(), offset, old.left(reached));
        if (lost.isEmpty())
            lost = syncData(m_file.handle());
    }
    // An append cut short (a full disk) must not leave a piece of a record behind.
    if (m_file.size() > sizeBefore)
        m_file.resize(sizeBefore);
    if (!lost.isEmpty())
        return fail(QStringLiteral("Record %1 of \"%2\" is damaged: it could not be written (%3), nor put "
                                   "back as it was: %4")
                        .arg(number)
                        .arg(QDir::toNativeSeparators(m_path), why, lost));
    return fail(QStringLiteral("Record %1 cannot be written to \"%2\": %3")
                    .arg(number)
                    .arg(QDir::toNativeSeparators(m_path), why));
}

bool AlarmFile::readAll(QByteArray& contents) {
    const qint64 size = m_file.size();
    if (tooLarge(size))
        return fail(QStringLiteral("The alarm file \"%1\" cannot be read whole: %2.")
                        .arg(QDir::toNativeSeparators(m_path), tooLargeCause(size)));
    if (!m_file.seek(0))
        return fail(m_file.errorString());
    contents = m_file.read(size);
    if (contents.size() != size)
        return fail(QStringLiteral("The alarm file \"%1\" cannot be read: %2")
                        .arg(QDir::toNativeSeparators(m_path), m_file.errorString()));
    return true;
}

bool AlarmFile::replaceContents(const QByteArray& contents) {
    QString error;
    if (!replaceFileContents(m_path, contents, &error))
        return fail(error);
    // The open handle still names the replaced file: read what is on disk from now on.
    return open(m_path);
}

bool AlarmFile::removeRecord(int number) {
    QByteArray contents;
    if (!requireOpen() || !stillAtItsPath() || !readAll(contents))
        return false;
    const int count = int(alarmRecordCount(contents.size())); // read whole: within the bound
    if (number < 1 || number > count)
        return fail(QStringLiteral("Record %1 is not in the alarm file.").arg(number));
    QByteArray kept;
    kept.reserve(contents.size());
    for (int k = 1; k <= count; ++k) {
        if (k == number)
            continue;
        const QByteArray bytes = contents.mid(qint64(k - 1) * AlarmRecord::Size, AlarmRecord::Size);
        if (bytes.size() != AlarmRecord::Size)
            return fail(QStringLiteral("Record %1 of the alarm file is incomplete (%2 of %3 bytes); "
                                       "no record was removed.")
                            .arg(k)
                            .arg(bytes.size())
                            .arg(AlarmRecord::Size));
        kept += bytes;
    }
    return replaceContents(kept);
}

bool AlarmFile::stampClockIP(const QString& clockIP) {
    QByteArray contents;
    if (!requireOpen() || !stillAtItsPath() || !readAll(contents))
        return false;
    const qint64 whole = contents.size() / AlarmRecord::Size;
    for (qint64 k = 0; k < whole; ++k) {
        AlarmRecord record = AlarmRecord::fromBytes(contents.mid(k * AlarmRecord::Size, AlarmRecord::Size));
        record.setText(AlarmRecord::ClockIP, clockIP);
        contents.replace(k * AlarmRecord::Size, AlarmRecord::Size, record.bytes());
    }
    return replaceContents(contents);
}

int AlarmFile::compareWithPath(const QString& path) const {
    struct stat mine {
    }, other{};
    if (!m_file.isOpen() || ::fstat(m_file.handle(), &mine) != 0)
        return EBADF;
    if (::stat(QFile::encodeName(path).constData(), &other) != 0)
        return errno;
    return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino ? 0 : EEXIST;
}

bool AlarmFile::isSameFile(const QString& path) const {
    return compareWithPath(path) == 0;
}

bool AlarmFile::stillAtItsPath() {
    const int found = m_file.isOpen() ? compareWithPath(m_path) : 0;
    if (found == 0)
        return true;
    const QString file = QDir::toNativeSeparators(m_path);
    if (found == EEXIST)
        return fail(
            QStringLiteral("The alarm file \"%1\" was replaced by another program since it was opened "
                           "here: nothing was written to it.")
                .arg(file));
    if (found == ENOENT)
        return fail(QStringLiteral("The alarm file \"%1\" was removed by another program since it was opened "
                                   "here: nothing was written to it.")
                        .arg(file));
    return fail(
        QStringLiteral("The alarm file \"%1\" cannot be found at its place any more (%2): nothing was "
                       "written to it.")
            .arg(file, QString::fromLocal8Bit(std::strerror(found))));
}

bool AlarmFile::copyTo(const QString& target) {
    QByteArray contents;
    if (!requireOpen())
        return false;
    if (isSameFile(target))
        return true;
    if (!readAll(contents))
        return false;
    // The replacement refuses a target that is not a regular file (a pipe, a device), naming it.
    QString error;
    return replaceFileContents(target, contents, &error) || fail(error);
}

void makeBackup(AlarmFile& source, const QString& backupPath) {
    if (source.isOpen() && !source.isSameFile(backupPath))
        source.copyTo(backupPath);
}

bool renewAlarmFile(const QString& path, QString& error) {
    struct stat held = {};
    if (::stat(QFile::encodeName(path).constData(), &held) != 0) {
        if (errno == ENOENT)
            return true; // none yet: the opening makes it
    } else if (S_ISREG(held.st_mode) && held.st_size == 0) {
        return true; // empty already: nothing to replace
    }
    // Refused for what is no regular file, naming what it is, and for a file the user made
    // read-only.
    return replaceFileContents(path, {}, &error);
}
