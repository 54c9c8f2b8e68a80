#pragma once
#include "shell/device_screen.h"
#include "shell/title_send.h"

#include <QList>
#include <QStringList>

class EditableList;
class QLabel;
class QPushButton;
class TitleBox;

// frmTZ3957, the model 3957 time zone display: for each of 24 zones a ten-character title (sent
// live on each change), a UTC offset and a daylight-saving rule; "Send" sends the rules of
// every titled zone, then every title, then the save and reset frames.
class ZoneClockScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit ZoneClockScreen(QWidget* parent = nullptr);

    QStringList titles() const;

  protected:
    void prepareControls() override;
    void restoreSettings() override;
    void saveSettings() override;
    void afterOpening() override;
    void showSendStatus(const QString& text) override;

  private:
    void buildControls();
    void send();

    LiveTitleSender m_live;
    QList<TitleBox*> m_titles;      // zone K at K - 1
    QList<EditableList*> m_offsets; // HourOffsetK
    QList<EditableList*> m_rules;   // DaylightSavingK
    QLabel* m_status = nullptr;
    QPushButton* m_send = nullptr;
};
