#pragma once
#include "support/fake_device.h"

#include <QString>
#include <Qt>
#include <functional>

class QLineEdit;
class QWidget;

// Runs `action` on the first modal dialog shown (a modal exec() elsewhere), however late a busy
// machine shows it, and closes it, as its close box would, if it is still open `watchdogMs` later,
// so that a fault fails a test instead of hanging the run. The look-out belongs to the test
// function (and data row) that started it: it ends with it, and never acts on another test's modal.
void whenModalShown(std::function<void(QWidget*)> action, int watchdogMs = 2 * PatientWaitMs);

// Presses a widget's button (found by object name) with the mouse.
void clickChild(QWidget* parent, const QString& name);

// Types `text` into `box` key by key, each key carrying its character as a keyboard delivers it
// (QTest::keyClicks takes only characters of Latin-1: no €, no curly quotes, and splits an emoji).
void typeText(QWidget* box, const QString& text);

// A key let go in `box` once the event loop next runs (inside the pause of a send under way, say),
// then `after`, if given.
void keyLater(QLineEdit* box, Qt::Key key, std::function<void()> after = {});
