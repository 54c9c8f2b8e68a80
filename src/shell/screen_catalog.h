#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The screens that the main window's menus open, by screen name ("frmCommands"). programScreens()
// (src/app/program_screens.h) fills one by calling each subsystem's
// `add<Folder>Screens(ScreenCatalog&)` (its `catalog.h`), and main() hands it to the main window;
// a menu item whose screen is not in it stays disabled.
using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
using ScreenCatalog = QHash<QString, ScreenFactory>;
