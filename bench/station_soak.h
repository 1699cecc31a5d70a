// The station's soak: forty radios through one tervik-cli --station, four at a time, with
// faults mixed in. Run as a child under umockdev-wrapper.
#pragma once

#include <umockdev.h>

#include "pty_radio.h"
#include "radio_model.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <string>

namespace tervik::bench {

// Hub `h` (1-h) as umockdev describes it.
std::string hub_description(int h);
// The soak's faults for radio `n`: every fifth cable pulled at block 20, every fifth
// other leaving block 30 unanswered.
test::RadioFaults soak_faults(int n);
// The radio-cable adapter on socket `s` of hub `h` plugged in, its tty ttyUSB`n`, a
// virtual radio with `faults` on its node; udev says "add".
// `again`: the same adapter plugged in once more, on the node umockdev made for it the
// first time (it makes one only once a process).
std::unique_ptr<test::PtyRadio> plug_adapter(UMockdevTestbed* testbed, int h, int s, int n,
                                             test::RadioFaults faults, bool again = false);
// That adapter pulled out: udev's "remove", and its devices gone.
void pull_adapter(UMockdevTestbed* testbed, int h, int s, int n);
// A process's resident set (KiB), and its open descriptors but those that lead to
// `leaving_out` (a path), from /proc.
long resident_kib(qint64 pid);
// One line of /proc/PID/status in KiB ("RssAnon", "RssFile"): the resident set's own
// memory, and the pages of mapped files (the libraries' code as far as it has run).
long status_kib(qint64 pid, const char* field);
long open_descriptors(qint64 pid, const std::string& leaving_out = {});
// The lines a journal holds so far.
long journal_lines(const QString& path);

// Prints one line of figures: resident KiB after the first four radios and after the
// last, descriptors open when ready and after the last, radios in the journal, radios
// updated. Returns 0 when the station ran to its end.
int station_soak_child();

}  // namespace tervik::bench
