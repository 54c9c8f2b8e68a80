#pragma once
#include "shell/app_context.h"

#include <QTemporaryDir>
#include <memory>

// A temporary program folder with its own data.ini (loopback destination, short delays) and its
// own per-user configuration folder; it installs a fresh AppContext and fresh program-wide values.
class TestFolder {
  public:
    // With `withSettings` false no data.ini is written: a first start. `parent`: where the folder is
    // made (by default in memory, or the temporary folder).
    explicit TestFolder(bool withSettings = true, const QString& parent = {});
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString dataIni() const;
    void write(const QString& section, const QString& key, const QString& value) const;
    QString read(const QString& section, const QString& key) const;
    QByteArray dataIniBytes() const;
    void setDataIniBytes(const QByteArray& bytes) const;
    AppContext& context() { return *m_context; }

    // Recreates the context (as a new program start would).
    void restart();

  private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppContext> m_context;
};

// A file's bytes; empty when it cannot be read.
QByteArray bytesOf(const QString& path);
