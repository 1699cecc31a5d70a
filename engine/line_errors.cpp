/*
 * Sorts a Win32 error number through one stateless switch, without asking the system anything.
 */
#include "line_errors.h"

namespace tervik {

LineError line_error(std::uint32_t code) {
  using namespace win32_error;
  switch (code) {
    case ACCESS_DENIED:
    case INVALID_HANDLE:
    case NOT_READY:
    case BAD_COMMAND:
    case GEN_FAILURE:
    case DEVICE_NOT_CONNECTED:
    case DEVICE_REMOVED:
      return LineError::device_gone;
    case OPERATION_ABORTED:
      return LineError::aborted;
    default:
      // Code 0, Win32's success, also lands here, so call only after a failure.
      return LineError::other;
  }
}

}  // namespace tervik
