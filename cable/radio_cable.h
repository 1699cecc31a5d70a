// The radio's cable as the system sees it: the room at the bottom that the port list, the
// diagnosis and the engine all take it from. Includes nothing of the project.
#pragma once

namespace tervik {

// USB vendor ID of the serial adapter in the radio's cable (sold as CH340/CH341).
inline constexpr int RADIO_ADAPTER_VID = 0x1A86;

}  // namespace tervik
