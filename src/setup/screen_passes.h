#pragma once
#include "setup/batch_passes.h"

class DeviceScreen;

// The pass runner's view of a device screen: its transport switches, its serial and datagram
// writes under the send-error rule, and its pauses (nothing more goes out once it has closed).
PassIo passIoFor(DeviceScreen& screen);
