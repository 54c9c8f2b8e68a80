#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The screens that the main window's menus open, by screen name ("frmCommands"). Each subsystem
// folder that has screens provides `catalog.h` declaring `void add<Folder>Screens(ScreenCatalog&)`
// (the build defines HAVE_<FOLDER>_SCREENS for it); a menu item whose screen is not in the
// catalogue stays disabled.
using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
using ScreenCatalog = QHash<QString, ScreenFactory>;

const ScreenCatalog& screenCatalog();
