/*
 * One instance for the whole run; resetValues overwrites it with defaults.
 */
#include "shell/program_values.h"

namespace {
ProgramValues g_values;
}

ProgramValues& values() {
    return g_values;
}
void resetValues() {
    g_values = ProgramValues{};
}
