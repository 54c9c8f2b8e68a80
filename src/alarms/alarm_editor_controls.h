#pragma once
#include "alarms/alarm_file_dialogs.h"

class DateTimePicker;
class DeviceScreen;
class EditableList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class RecordNavigator;

// The controls of the alarm schedule editor, each named as the screen names it.
struct AlarmEditorControls {
    // The record.
    QLabel* path;
    RecordNavigator* navigator;
    QPushButton* add;
    QPushButton* remove;
    QLineEdit* title;
    EditableList* day;
    DateTimePicker* time;
    EditableList* schedule;
    EditableList* toggle;
    EditableList* pulse;
    EditableList* duration;
    QCheckBox* channels[4];
    // The send.
    EditableList* clockAddress;
    QLineEdit* clockIP;
    QPushButton* send;
    QLabel* sendingLabel;
    QLabel* sendingNumber;
    // The search frame: the titles, and the record numbers behind them in hidden lists.
    QPushButton* browse;
    QPushButton* searchMode;
    QListWidget* all;
    QListWidget* allNumbers;
    QLabel* allHint;
    QLineEdit* searchText;
    QPushButton* searchButton;
    QListWidget* found;
    QListWidget* foundNumbers;
    QLabel* foundHint;
    QMenuBar* menuBar;
    QMenu* fileMenu;
};

// Builds the controls on `screen` in the screen's order (which is also the tab order), lays them
// out with the status bar and the File menu, and gives the screen its design and minimum size.
AlarmEditorControls buildAlarmEditorControls(DeviceScreen& screen, const AlarmFileCommands& fileCommands);
