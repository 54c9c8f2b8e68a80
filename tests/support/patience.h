#pragma once

// How long a helper or a QTRY check waits for what should come before it gives up. A passing test
// goes on as soon as its condition holds, so this only bounds how long a failing one takes: it is
// generous, since a busy machine (parallel builds, a sanitizer build) can be slow by seconds.
inline constexpr int PatientWaitMs = 30'000;
