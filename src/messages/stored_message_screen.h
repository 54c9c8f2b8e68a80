#pragma once
#include "shell/device_screen.h"

#include <array>
#include <span>

class MessageBoxEdit;
class QPushButton;
class QRadioButton;

// What differs between the two screens that share the eight stored messages.
struct StoredMessageRow {
    const char* screenName;
    const char* caption;
    const char* title; // Label12
    int titleWidthTwips;
    int ipLeftTwips; // ipandname
    int ipWidthTwips;
    int pauseBeforeReset; // ms before ResetClockFrame
};
std::span<const StoredMessageRow> storedMessageRows();

// Eight messages of section TZF, one shown and enabled at a time, and "Send Selected Message",
// which sends the shown one, escapes decoded, as lettering pieces followed by its length, the save
// and the reset frames. Both screens read all eight at every opening and write all eight at every
// closing, so what one saves the other shows.
class StoredMessageScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit StoredMessageScreen(const StoredMessageRow& row, QWidget* parent = nullptr);
    ~StoredMessageScreen() override;

    // The text of the enabled box (the highest-numbered one, were there several; empty with none),
    // line breaks as CR LF.
    QString selectedMessage() const;

  protected:
    void prepareControls() override;
    void restoreSettings() override;
    void saveSettings() override;

  private:
    void showMessageBox(int number);
    void sendSelectedMessage();

    const StoredMessageRow& m_row;
    std::array<QRadioButton*, 8> m_option{};
    std::array<MessageBoxEdit*, 8> m_text{};
    QPushButton* m_send = nullptr;
};
