#pragma once
#include "platform/qsettings_ini.h"

#include <QString>
#include <optional>

// The per-user store of the window position ("Settings" group of pellix.conf in the program
// folder), values in twips; 15 twips to a logical pixel. A store reads the file once; its writes
// go to the file together, in one replacement, when the store goes, and only when a value differs
// from the one read. A write that fails leaves the file as it was and is told in one message.
// The file is the INI file QSettings keeps: it is read as QSettings reads it and written with the
// bytes QSettings writes (every key of the file kept), so either reads what the other wrote.
// QSettings itself does not write it: it writes through a lock file and a save file of its own,
// and on a full disk it renamed an empty file over the old one.
class UserStore {
  public:
    explicit UserStore(const QString& programFolder);
    ~UserStore();
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    std::optional<int> readInt(const QString& key) const; // missing or not a number: nullopt
    void writeInt(const QString& key, int value);         // the same value as read: nothing to write
    static constexpr int TwipsPerPixel = 15;

  private:
    SettingsValues m_values;
    QString m_path;
    QString m_readError; // the file is there but could not be read
    bool m_changed = false;
};
