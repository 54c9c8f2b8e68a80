#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

// The per-user store of the window position ("Settings" group of pellix.conf in the program
// folder), values in twips; 15 twips to a logical pixel. A store reads the file once; its writes
// go to the file together, in one replacement, when the store goes. A write that fails leaves the
// file as it was and is told in one message.
// The file is the INI file QSettings keeps, written as QSettings writes it (groups and their keys
// sorted, a blank line between groups), so either reads what the other wrote. QSettings itself
// does not write it: it writes through a lock file and a save file of its own, and on a full disk
// it renamed an empty file over the old one.
class UserStore {
  public:
    explicit UserStore(const QString& programFolder);
    ~UserStore();
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    std::optional<int> readInt(const QString& key) const; // missing or not a number: nullopt
    void writeInt(const QString& key, int value);
    static constexpr int TwipsPerPixel = 15;

  private:
    // Keys and values as they stand in the file, by group (the keys before the first group are
    // QSettings's "General", here the empty name); a key given twice counts once, the last time.
    // Comments and blank lines are not kept, nor by QSettings.
    using Group = QMap<QByteArray, QByteArray>;
    QMap<QByteArray, Group> m_groups;
    QString m_path;
    QString m_readError; // the file is there but could not be read
    bool m_changed = false;
};
