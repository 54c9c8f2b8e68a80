#pragma once
#include "alarms/alarm_record.h"
#include <QFile>
#include <QString>
#include <QStringList>

// The open alarm file, read by record number and never whole. Only a regular file is opened
// (openRegularFile: a pipe, a device or a folder is refused, naming what it is), and only up to
// MaxBytes, room for MaxRecords records: a larger file is refused, naming its size, and left as it
// is. A single record is written in place (one 91-byte write, then its data synced before the step
// ends), so a process killed or a power lost at any moment leaves it old or new; a write refused
// part-way (a file-size limit, a full disk) or a failed sync puts back the bytes it wrote over, and
// when even that fails the reason says the record is damaged. Whatever changes the file as a whole
// (a removal, the clock-IP stamp, a copy, the backup) writes a new file beside the target and puts
// it in place by rename: nothing is deleted or emptied first, and a failure leaves the target as it
// was. After such a replacement the file is opened again, so the store reads what is now on disk.
// Before any write the file at the path must still be the one open here: when another program has
// put another file there (or removed it), the write is refused rather than lost on a file nobody
// sees.
//
// Operations that can fail return false and leave the reason in lastError().
class AlarmFile {
  public:
    // Far above any real schedule; the editor lists this many titles in a few seconds.
    static constexpr int MaxRecords = 100000;
    static constexpr qint64 MaxBytes = qint64(MaxRecords) * AlarmRecord::Size;

    AlarmFile();
    ~AlarmFile();
    AlarmFile(const AlarmFile&) = delete;
    AlarmFile& operator=(const AlarmFile&) = delete;

    // Opens for reading and writing by record, creating an empty file when there is none (and
    // syncing its folder, so the new name outlasts a power loss). A file that can be read but not
    // written is opened for reading; each write then reports its failure.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    QString lastError() const { return m_error; }

    // From the file's size on disk now, at most MaxRecords (a file grown past it since it was opened
    // shows its first MaxRecords); 0 when not open.
    int recordCount() const;

    // Record `number` (from 1) whole; a record the file holds only in part is an error.
    bool readRecord(int number, AlarmRecord& record);
    // What the file holds of record `number`: 91 bytes, fewer for a damaged last record.
    QByteArray readRaw(int number);
    // The titles of records 1..count as stored (untrimmed), read record by record.
    QStringList titles();

    // False, with the reason, when the file ends in an incomplete record: a record appended after
    // it would leave a gap of NUL bytes in its place, a record nobody made.
    bool canAppend();
    // Writes record `number`: an existing record, or one past the last, which appends it (refused
    // after an incomplete last record).
    bool writeRecord(int number, const AlarmRecord& record);
    // Every record but `number`, in order, replaces the file. A kept record that cannot be read
    // whole stops the removal and the file stays as it was.
    bool removeRecord(int number);
    // Every whole record gets `clockIP` (cut or padded to its width); a damaged last record stays.
    bool stampClockIP(const QString& clockIP);
    // False, with the reason, when the path no longer names the open file: another program replaced
    // the file by rename, or removed it. True when no file is open (each step then says so itself).
    bool stillAtItsPath();
    // The file's contents are copied to `target`, replacing it; nothing is copied onto the open
    // file itself. The store stays on its own file.
    bool copyTo(const QString& target);
    // Whether `path` names the open file (same device and inode), whatever name it is given by.
    bool isSameFile(const QString& path) const;

  private:
    bool fail(const QString& message);
    bool requireOpen();
    QByteArray readAt(int number); // what the file holds of that record, its number unchecked
    bool readAll(QByteArray& contents);
    bool replaceContents(const QByteArray& contents);
    // 0 when `path` names the open file; else the reason it does not (EEXIST: another file).
    int compareWithPath(const QString& path) const;
    QFile m_file;
    QString m_path;
    QString m_error;
    QString m_writeRefused; // why a file opened only for reading could not be opened for writing
};

// An empty file replaces whatever the regular file at `path` holds ("New Alarm File"), in one step
// and without reading it, so a file too large to be opened is renewed too; an empty file, or none
// yet, is left for the opening to make. False with the reason (a pipe, a device, a read-only file)
// when it cannot be renewed; the file is then as it was.
bool renewAlarmFile(const QString& path, QString& error);

// Copies `source`'s open file to the backup path unless that is the open file itself. A backup
// that cannot be made is not reported.
void makeBackup(AlarmFile& source, const QString& backupPath);
