#pragma once
#include <QDialog>

class CommSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Communications Configuration": a view of the transport settings. Closing it unloads the
// settings (every key written, the serial port closed); the next read of a switch reloads them.
class CommScreen : public QDialog {
    Q_OBJECT
  public:
    explicit CommScreen(CommSettings& settings, QWidget* parent = nullptr);
    void closeScreen();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void refresh();
    CommSettings& m_settings;
    QCheckBox* m_check[3];
    QComboBox* m_combo[3];
    QLineEdit* m_ip;
    QLineEdit* m_delay[4];
    bool m_closed = false;
};
