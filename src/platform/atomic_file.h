#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file's contents whole: the bytes are written beside the target and renamed into place,
// so a failure (a full disk, a killed process) leaves the old file as it was. A link is followed
// and kept, a link to a file not made yet included; the new file keeps the old one's permissions,
// and a file that is not regular or not writable is left alone. After the rename the folder is
// synced, so the new file is what a power loss leaves; that sync is not reported when it fails, as
// the file has been replaced by then. A replacement killed before its rename leaves its temporary
// file ("<name>.pellix-tmp-" and eight letters or digits; for a name too long for that, its first
// bytes, ".pellix-tmp-", sixteen hexadecimal digits tied to the whole name, "-" and eight letters or
// digits), which the next replacement of the same file removes. False with a description on failure.
bool replaceFileContents(const QString& path, const QByteArray& contents, QString* error = nullptr);

// Syncs the folder that holds `path` (where a link was followed to it, the folder of the file it
// names), so a power loss keeps the file's name in it. A failure is not reported.
void syncFolderOf(const QString& path);

// Writes every byte at `offset` of the open file `fd`. Empty when all was written, else the system's
// reason: a write that stops part-way (a full disk) gives the reason of the write after it.
// `*written`, when given, is how many bytes reached the file, failed or not.
QString writeAllAt(int fd, qint64 offset, const QByteArray& bytes, qint64* written = nullptr);
