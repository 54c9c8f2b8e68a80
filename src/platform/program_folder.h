#pragma once
#include <QString>

// The folder that holds data.ini, the per-user store and the default alarm files:
// $XDG_CONFIG_HOME/pellix (default ~/.config/pellix), created on first use.
QString defaultProgramFolder();
