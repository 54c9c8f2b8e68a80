#pragma once
#include "shell/device_screen.h"

class QLabel;
class QLineEdit;
class DiscoveryList;

// frmDiscoverIP, "Clock IP Discovery": finds clocks by the identify query over an address range
// on the discovery port, lists those that answer, makes a chosen one the UDP destination of every
// later screen, and starts telnet to a clock.
class DiscoveryScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit DiscoveryScreen(QWidget* parent = nullptr);

  protected:
    void afterPosition() override;
    void restoreSettings() override;
    void saveSettings() override;
    void datagramArrived(const QByteArray& datagram, const QHostAddress& sender) override;
    bool datagramAllowed(PlatformError& error) override;

  private:
    void portChanged(const QString& text);
    void addressChanged(const QString& text);
    void scan();
    void clearList();
    void choose(int row);
    bool newFirmwarePort() const;

    QLineEdit* m_start[4];
    QLineEdit* m_end[4];
    QLineEdit* m_port;
    QLineEdit* m_address;
    QLabel* m_searching;
    QLabel* m_scanned;
    QLabel* m_hostname;
    QLabel* m_listFull;
    DiscoveryList* m_list;
    qint64 m_localPort = 0; // the port the socket takes at the next query
};
