#pragma once
#include <QString>
#include <memory>
#include <optional>

class QSettings;

// The per-user store of the window position ("Settings" group of pellix.conf in the program
// folder), values in twips; 15 twips to a logical pixel. A store reads the file once; its writes
// go to the file together, in one write, when the store goes.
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
    std::unique_ptr<QSettings> m_settings;
};
