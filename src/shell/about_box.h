#pragma once
#include <QDialog>
#include <QStringList>

// The program's name, version and maker, and a button that starts a system-information tool.
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* parent = nullptr);
    // The tools tried in order, first found on the PATH wins.
    static const QStringList& systemInfoTools();
    static QString versionText(int major, int minor);
};

// Starts the first system-information tool found; none found (or it fails to start) gives the
// message "System Information Is Unavailable At This Time".
void StartSysInfo();
