#pragma once
#include "marquee/sign_protocol.h"
#include "shell/device_screen.h"

#include <array>
#include <functional>

class EditableList;
class MessageBoxEdit;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// The moving-message screen: eight stored messages with their sign attributes, the lists and
// buttons of the marquee type it opened under, "Send Selected Message" and the four sign
// commands. Each send reads the marquee type afresh and goes out as a sign plan; while one runs
// the five send buttons wait, so no frame of the sign lands inside another.
class MMDisplayScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit MMDisplayScreen(QWidget* parent = nullptr);
    ~MMDisplayScreen() override;

    // The message "Send Selected Message" sends: the text of the enabled box (line breaks CR LF).
    QString selectedMessage() const;

  protected:
    void prepareControls() override;
    void restoreSettings() override;
    void saveSettings() override;
    bool closingSaveWanted() const override;

  private:
    void showMessageBox(int number);
    void setUpForType();
    void sendMessage();
    void sendCommand(SignCommand command);
    void sendSign(const std::function<QByteArray(MarqueeType)>& build);
    void setSendButtonsEnabled(bool enabled);
    EditableList* list(SignList which) const { return m_lists[int(which)]; }

    MarqueeType m_type = MarqueeType::Other;
    QButtonGroup* m_options = nullptr;
    std::array<QRadioButton*, 8> m_option{};
    std::array<MessageBoxEdit*, 8> m_text{};
    std::array<EditableList*, SignListCount> m_lists{};
    QLabel* m_delayLabel = nullptr;
    QLabel* m_justificationLabel = nullptr;
    QLabel* m_escapeHint = nullptr;
    QPushButton* m_send = nullptr;
    std::array<QPushButton*, 4> m_command{}; // Command1 .. Command4
};
