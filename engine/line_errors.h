// What a Win32 error on an open serial line means, by its number: the codes are the
// system's own, stable from one Windows to the next, and held here so that the decision is
// tested on every platform. Free of Qt.
#pragma once

#include <cstdint>

namespace tervik {

enum class LineError {
  device_gone,  // the adapter was pulled or stopped: the link is lost
  aborted,      // the driver ended the operation itself (a line error, with abort-on-error)
  other,        // anything else: said in the system's own words
};

// The Win32 errors by number, as winerror.h numbers them.
namespace win32_error {
inline constexpr std::uint32_t ACCESS_DENIED = 5;
inline constexpr std::uint32_t INVALID_HANDLE = 6;
inline constexpr std::uint32_t NOT_READY = 21;
inline constexpr std::uint32_t BAD_COMMAND = 22;
inline constexpr std::uint32_t GEN_FAILURE = 31;
inline constexpr std::uint32_t OPERATION_ABORTED = 995;
inline constexpr std::uint32_t DEVICE_NOT_CONNECTED = 1167;
inline constexpr std::uint32_t DEVICE_REMOVED = 1617;
}  // namespace win32_error

// `code` from a read, write or purge of an open port. The device is gone only where the
// system's documentation says so: not connected, removed, not ready, not functioning, a
// command it no longer knows, and the handle the system took back from it (access denied,
// invalid handle). An operation aborted is the driver's answer to a line error while
// abort-on-error is on; the line turns that off at every open, so the error no longer
// comes from the radio's bytes, and when it comes all the same it is not a pulled cable.
LineError line_error(std::uint32_t code);

}  // namespace tervik
