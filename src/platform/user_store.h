#pragma once
#include <QString>
#include <optional>

// The per-user store of the window position ("Settings" group of pellix.conf in the program
// folder), values in twips; 15 twips to a logical pixel.
class UserStore {
  public:
    explicit UserStore(QString programFolder);
    std::optional<int> readInt(const QString& key) const; // missing or not a number: nullopt
    void writeInt(const QString& key, int value);
    static constexpr int TwipsPerPixel = 15;

  private:
    QString m_path;
};
