// The Windows serial line held to what it asks of the system, through calls of the test's
// own that record it: Wine clears a driver's buffer whatever a discard asks, so only what
// is asked shows a discard that would leave an earlier session's answers to be read as
// this one's on Windows.
#include "link_format.h"
#include "update.h"
#include "win32_comm.h"

#include <gtest/gtest.h>

#include <vector>

namespace tervik {
namespace {

// What the line asked of the port, by the fake calls below.
struct Asked {
  std::vector<DWORD> purges;
  DWORD speed = 0;
  BYTE byte_size = 0;
  COMMTIMEOUTS timeouts{};
  int closed = 0;
};
Asked asked;

HANDLE const PORT = reinterpret_cast<HANDLE>(0x7e57);

HANDLE WINAPI create_file(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
  return PORT;
}
BOOL WINAPI close_port(HANDLE handle) {
  asked.closed += handle == PORT;
  return TRUE;
}
BOOL WINAPI get_state(HANDLE, LPDCB settings) {
  settings->BaudRate = CBR_9600;
  settings->ByteSize = 7;  // as the port has it
  return TRUE;
}
BOOL WINAPI set_state(HANDLE, LPDCB settings) {
  asked.speed = settings->BaudRate;
  asked.byte_size = settings->ByteSize;
  return TRUE;
}
BOOL WINAPI set_timeouts(HANDLE, LPCOMMTIMEOUTS timeouts) {
  asked.timeouts = *timeouts;
  return TRUE;
}
BOOL WINAPI purge(HANDLE, DWORD flags) {
  asked.purges.push_back(flags);
  return TRUE;
}

Win32Comm recording() {
  Win32Comm calls;
  calls.create_file = create_file;
  calls.close = close_port;
  calls.get_state = get_state;
  calls.set_state = set_state;
  calls.set_timeouts = set_timeouts;
  calls.purge = purge;
  return calls;
}

// The discard drops what the driver holds already and ends a read still waiting; what is
// being sent goes on. The port opens at the speed alone, with the read and write time-outs,
// and is closed with the line.
TEST(Win32SerialLine, TheDiscardClearsTheDriversInputBuffer) {
  asked = {};
  {
    const auto line = open_win32_line("COM7", recording());
    line->discard_input();
  }
  ASSERT_EQ(asked.purges.size(), 1u);
  EXPECT_EQ(asked.purges[0], DWORD(PURGE_RXCLEAR | PURGE_RXABORT));
  EXPECT_EQ(asked.speed, DWORD(BAUD));
  EXPECT_EQ(asked.byte_size, 7);
  EXPECT_EQ(asked.timeouts.ReadTotalTimeoutConstant, DWORD(READ_TIMEOUT_S * 1000));
  EXPECT_EQ(asked.timeouts.WriteTotalTimeoutConstant, DWORD(WRITE_TIMEOUT_S * 1000));
  EXPECT_EQ(asked.closed, 1);
}

}  // namespace
}  // namespace tervik
