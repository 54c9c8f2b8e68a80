#pragma once
#include <QString>
#include <functional>

class QWidget;

// Runs `action` on the first modal dialog shown within `timeoutMs` (a modal exec() elsewhere),
// and closes any modal left open after `watchdogMs` so that a fault fails a test instead of
// hanging the run.
void whenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 5000, int watchdogMs = 20000);

// Presses a widget's button (found by object name) with the mouse.
void clickChild(QWidget* parent, const QString& name);
