#pragma once

// Called first thing at the program's start. A shell's file-size limit (`ulimit -f`) otherwise ends
// the program, by SIGXFSZ, in the middle of the write that crosses it: a record cut short, a
// temporary file left beside its target, the change lost. With this, that write fails with EFBIG
// ("File too large") and takes the path of every other refused write: the reason in a box, the file
// kept to whole records, the temporary removed.
void ignoreFileSizeSignal();
