#pragma once
#include <QString>
#include <QWidget>
#include <functional>

// The screens that the main window's menus open, by the screen's name ("frmCommands").
// Each subsystem adds its screens in screen_catalog.cpp; a menu item whose screen is not in the
// catalogue stays disabled.
using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
class QDialog;
ScreenFactory screenFactory(const QString& screenName);
