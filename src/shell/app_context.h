#pragma once
#include <QString>
#include <memory>

class SerialPort;
class CommSettings;

// What the whole program shares: the program folder with data.ini, the one serial port, and the
// transport settings. One exists for the run (tests make one per case).
class AppContext {
  public:
    explicit AppContext(QString programFolder);
    ~AppContext();

    static AppContext& current();
    static bool exists();

    const QString& programFolder() const { return m_folder; }
    const QString& dataIni() const { return m_dataIni; }
    SerialPort& serial() { return *m_serial; }
    CommSettings& comm() { return *m_comm; }

    // ReadIni / WriteIni on data.ini. The first write of the run that fails (any write of data.ini,
    // through here or not) shows one message with the path and the reason; the run goes on.
    QString read(const QString& section, const QString& key) const;
    void write(const QString& section, const QString& key, const QString& value) const;
    // A file path, kept as the file name's own bytes (platform/stored_path.h).
    QString readPath(const QString& section, const QString& key) const;
    void writePath(const QString& section, const QString& key, const QString& path) const;

  private:
    void reportWriteFailure(const QString& path, const QString& description);
    void tellSerialLoss(); // the serial device's loss, when no write has told it
    bool m_writeFailureShown = false;
    QString m_folder;
    QString m_dataIni;
    std::unique_ptr<SerialPort> m_serial;
    std::unique_ptr<CommSettings> m_comm;
};

inline AppContext& app() {
    return AppContext::current();
}
