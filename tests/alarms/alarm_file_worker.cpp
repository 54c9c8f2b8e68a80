// Changes an alarm file for ever, for a test that kills it at a random moment:
//   write <file>  rewrites every record in place, in turn as variant A and B
//   remove <file> removes the first record and appends it again at the end
// It prints "ready" once it has started changing the file.
#include "alarm_kill_records.h"
#include "alarms/alarm_file.h"
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    AlarmFile file;
    if (!file.open(QString::fromLocal8Bit(argv[2])))
        return 3;
    const bool removing = std::strcmp(argv[1], "remove") == 0;
    for (long round = 0;; ++round) {
        if (removing) {
            AlarmRecord first;
            if (!file.readRecord(1, first) || !file.removeRecord(1) ||
                !file.writeRecord(file.recordCount() + 1, first))
                return 4;
        } else {
            for (int k = 1; k <= KillTestRecords; ++k)
                if (!file.writeRecord(k, killTestRecord(k, round % 2 ? 'B' : 'A')))
                    return 4;
        }
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
