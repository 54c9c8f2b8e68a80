#pragma once
#include "counters/counter_frames.h"
#include "shell/controls/date_time_picker.h"
#include "shell/device_screen.h"
#include "shell/serial_poll.h"

#include <vector>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the counter and timer screens share: their controls each send one frame kind at once,
// through one send step; their settings are restored and written in the order the screen keeps
// them. A screen is the table of its controls (which kind, which serial rule, which address)
// plus its layout.
class CounterScreen : public DeviceScreen {
    Q_OBJECT
  public:
    // Each screen's policy has `portStep` Last: its restored settings send before the port step.
    using DeviceScreen::DeviceScreen;

  protected:
    // The serial read-back: from the end of the opening, when "Serial Communications" is ticked and
    // the port is open, `shown` replaces `placeholder` and a poll every 100 ms runs until the screen
    // closes. After a lead "*" and the pause (which follows from the port's line settings) the
    // reply of `replyLength` characters is read, and the text `parse` makes of it goes into
    // `shown`; whatever else waits is then discarded, and so is everything waiting behind a first
    // character other than "*".
    using ReplyParser = std::optional<QString> (*)(const QByteArray& reply);
    void setReadback(int replyLength, ReplyParser parse, int (*pauseFor)(const QString& lineSettings),
                     QLineEdit* shown, QWidget* placeholder);
    void afterOpening() override;

    using FieldOfText = QByteArray (*)(const QString&);

    // The send step: ClockAddress stored from the address box by SpacePaddedAddress (a fixed
    // address stores nothing), the frame built, then the serial copy and the datagram.
    void sendCounterFrame(CounterFrameKind kind, const QByteArray& field, SerialCopy copy,
                          const QByteArray& fixedAddress = {});

    // A button whose every click sends its frame kind.
    QPushButton* makeCommandButton(const QString& name, const QString& caption, CounterFrameKind kind,
                                   const QByteArray& fixedAddress = {});
    // A box whose every change sends its text as `field` makes it.
    QLineEdit* makeValueBox(const QString& name, CounterFrameKind kind, SerialCopy copy,
                            const QByteArray& fixedAddress = {}, FieldOfText field = &ValueField);
    // Sends its mode frame when it becomes selected (by the operator or by a restore).
    QRadioButton* makeOption(const QString& name, const QString& caption, CounterFrameKind kind);
    // A time picker whose operator changes send its TimeField (restores send nothing).
    DateTimePicker* makeTimePicker(const QString& name, DateTimePicker::Shows shows, PickerStoredForm form,
                                   const QDateTime& initial, CounterFrameKind kind);

    // Settings, restored as the screen opens and written as it closes, in the order kept.
    void keepText(const QString& section, const QString& key, QLineEdit* box);
    void keepOption(const QString& section, const QString& key, QRadioButton* option);
    void keepPicker(const QString& section, const QString& key, DateTimePicker* picker);
    void restoreSettings() override;
    void saveSettings() override;

    // The bottom of a screen: the two options on the left, the address box, "E&xit" on the right,
    // and the ipandname line under them across `columns`.
    void addBottomRows(QGridLayout* grid, int row, int columns, QRadioButton* up, QRadioButton* down);

    // What the short and medium timers share from `row` down: "Start", "Stop/Resume" and "Reset" in a
    // row, the mode hint under them, then the bottom rows with "Up Timer" and "Down Timer" (returned).
    struct TimerOptions {
        QRadioButton* up;
        QRadioButton* down;
    };
    TimerOptions addTimerControls(QGridLayout* grid, int row, int columns);

  private:
    enum class KeptKind { Text, Option, Picker };
    struct Kept {
        QString section;
        QString key;
        KeptKind kind;
        QWidget* control;
    };
    std::vector<Kept> m_kept;
    SerialReadPlan m_readPlan;
    int (*m_pauseFor)(const QString&) = nullptr;
    QLineEdit* m_readShown = nullptr;
    QWidget* m_readPlaceholder = nullptr;
};
