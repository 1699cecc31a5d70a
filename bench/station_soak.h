// The station's soak: forty radios through one tervik-cli --station, four at a time, with
// faults mixed in. Run as a child under umockdev-wrapper.
#pragma once

namespace tervik::bench {

// Prints one line of figures: resident KiB after the first four radios and after the
// last, descriptors open when ready and after the last, radios in the journal, radios
// updated. Returns 0 when the station ran to its end.
int station_soak_child();

}  // namespace tervik::bench
