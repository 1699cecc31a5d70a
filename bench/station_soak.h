// The station's soak: forty radios through one tervik-cli --station, four at a time, with
// faults mixed in. Run as a child under umockdev-wrapper.
#pragma once

#include <umockdev.h>

#include "radio_model.h"

#include <QtGlobal>

#include <string>

namespace tervik::bench {

// Hub `h` (1-h) as umockdev describes it; the radio-cable adapter on its socket `s` with
// the tty ttyUSB`n`; that tty's path below /sys.
std::string hub_description(int h);
std::string adapter_description(int h, int s, int n);
std::string tty_path(int h, int s, int n);
// The soak's faults for radio `n`: every fifth cable pulled at block 20, every fifth
// other leaving block 30 unanswered.
test::RadioFaults soak_faults(int n);
// That adapter pulled out: udev's "remove", and its devices gone.
void pull_adapter(UMockdevTestbed* testbed, int h, int s, int n);
// A process's resident set (KiB) and its open descriptors, from /proc.
long resident_kib(qint64 pid);
long open_descriptors(qint64 pid);

// Prints one line of figures: resident KiB after the first four radios and after the
// last, descriptors open when ready and after the last, radios in the journal, radios
// updated. Returns 0 when the station ran to its end.
int station_soak_child();

}  // namespace tervik::bench
