#include "shell/common_frames.h"
#include "shell/command_frame.h"

QByteArray SaveConfigFrame() { return CommandFrame("11"); }
QByteArray ResetClockFrame() { return CommandFrame("16"); }
