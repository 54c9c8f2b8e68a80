#pragma once
// What the record store tests share: the editor's controls as plain values, and a program folder
// that is the working folder (where the backup lands) while it lives.
#include "alarms/alarm_record_store.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>

// What is shown is what is read back.
struct FieldsView : AlarmRecordView {
    AlarmFields shown;
    QList<ListedTitle> titles;
    AlarmFields fields() const override { return shown; }
    void showFields(const AlarmFields& f) override { shown = f; }
    void enableRecordFields(bool) override {}
    void showOpenFile(const QString&, const QString&) override {}
    void showRecordNumber(const QString&) override {}
    void showNavButtons(const NavButtons&) override {}
    void enableAdd(bool) override {}
    void allowRemove(bool) override {}
    void showTitles(const QList<ListedTitle>& t) override { titles = t; }
    void showFound(const QList<ListedTitle>&) override {}
};

class StoreFolder : public TestFolder {
  public:
    // `parent`: where the folder is made (TestFolder).
    explicit StoreFolder(const QString& parent = {})
        : TestFolder(true, parent), m_previousDir(QDir::currentPath()) {
        QDir::setCurrent(path());
    }
    ~StoreFolder() { QDir::setCurrent(m_previousDir); }

  private:
    QString m_previousDir;
};

inline QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
