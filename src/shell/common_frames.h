#pragma once
#include <QByteArray>

// The two frames that every screen's closing and every full send end with.
QByteArray SaveConfigFrame();  // code 11
QByteArray ResetClockFrame();  // code 16
