// The Windows serial line held to what it asks of the system, through calls of the test's
// own that record it: Wine clears a driver's buffer whatever a discard asks, so only what
// is asked shows a discard that would leave an earlier session's answers to be read as
// this one's on Windows.
#include "errors.h"
#include "link_format.h"
#include "update.h"
#include "win32_comm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tervik {
namespace {

// What the line asked of the port, by the fake calls below.
struct Asked {
  std::vector<DWORD> purges;
  std::vector<DCB> states;  // every SetCommState
  COMMTIMEOUTS timeouts{};
  int closed = 0;
  int errors_cleared = 0;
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
// The port as another program left it: 7E2, XON/XOFF both ways, CTS and DSR flow, the
// driver aborting on a line error, parity errors and NULs replaced and dropped.
BOOL WINAPI get_state(HANDLE, LPDCB settings) {
  settings->BaudRate = CBR_9600;
  settings->ByteSize = 7;
  settings->Parity = EVENPARITY;
  settings->StopBits = TWOSTOPBITS;
  settings->fBinary = FALSE;
  settings->fParity = TRUE;
  settings->fOutX = settings->fInX = TRUE;
  settings->fOutxCtsFlow = settings->fOutxDsrFlow = settings->fDsrSensitivity = TRUE;
  settings->fAbortOnError = settings->fErrorChar = settings->fNull = TRUE;
  settings->fDtrControl = DTR_CONTROL_HANDSHAKE;
  settings->fRtsControl = RTS_CONTROL_HANDSHAKE;
  settings->XonChar = 0x11;
  settings->XoffChar = 0x13;
  return TRUE;
}
BOOL WINAPI set_state(HANDLE, LPDCB settings) {
  asked.states.push_back(*settings);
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
// A read that fails with the error the test sets.
DWORD read_error = 0;
BOOL WINAPI failing_read(HANDLE, LPVOID, DWORD, LPDWORD got, LPOVERLAPPED) {
  *got = 0;
  SetLastError(read_error);
  return FALSE;
}
BOOL WINAPI clear_error(HANDLE, LPDWORD, LPCOMSTAT) {
  ++asked.errors_cleared;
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
  calls.read = failing_read;
  calls.clear_error = clear_error;
  return calls;
}

// The discard drops what the driver holds already and ends a read still waiting; what is
// being sent goes on. The port opens with the read and write time-outs, and is closed with
// the line.
TEST(Win32SerialLine, TheDiscardClearsTheDriversInputBuffer) {
  asked = {};
  {
    const auto line = open_win32_line("COM7", recording());
    line->discard_input();
  }
  ASSERT_EQ(asked.purges.size(), 1u);
  EXPECT_EQ(asked.purges[0], DWORD(PURGE_RXCLEAR | PURGE_RXABORT));
  EXPECT_EQ(asked.timeouts.ReadTotalTimeoutConstant, DWORD(READ_TIMEOUT_S * 1000));
  EXPECT_EQ(asked.timeouts.WriteTotalTimeoutConstant, DWORD(WRITE_TIMEOUT_S * 1000));
  EXPECT_EQ(asked.closed, 1);
}

// Windows keeps a port's settings from one program to the next: the open asks for the
// line's own, once, whatever the port was left with.
TEST(Win32SerialLine, TheOpenSetsTheLinesOwnSettingsWhateverThePortWasLeftWith) {
  asked = {};
  open_win32_line("COM7", recording());
  ASSERT_EQ(asked.states.size(), 1u);
  const DCB& set = asked.states[0];
  EXPECT_EQ(set.DCBlength, sizeof(DCB));
  EXPECT_EQ(set.BaudRate, DWORD(BAUD));
  EXPECT_EQ(set.ByteSize, 8);
  EXPECT_EQ(set.Parity, NOPARITY);
  EXPECT_EQ(set.StopBits, ONESTOPBIT);
  EXPECT_EQ(set.fBinary, 1u);
  EXPECT_EQ(set.fParity, 0u);
  EXPECT_EQ(set.fOutX, 0u);
  EXPECT_EQ(set.fInX, 0u);
  EXPECT_EQ(set.fOutxCtsFlow, 0u);
  EXPECT_EQ(set.fOutxDsrFlow, 0u);
  EXPECT_EQ(set.fDsrSensitivity, 0u);
  EXPECT_EQ(set.fAbortOnError, 0u);
  EXPECT_EQ(set.fErrorChar, 0u);
  EXPECT_EQ(set.fNull, 0u);
  EXPECT_EQ(set.fDtrControl, DWORD(DTR_CONTROL_DISABLE));
  EXPECT_EQ(set.fRtsControl, DWORD(RTS_CONTROL_DISABLE));
  EXPECT_EQ(set.XonChar, 0x11);  // unused now, kept as they were
  EXPECT_EQ(set.XoffChar, 0x13);
}

// A pulled adapter is the link lost; an operation the driver aborted is said in the
// system's words, with the driver's error taken so that the port may go on.
TEST(Win32SerialLine, OnlyAnAdapterGoneIsTheLinkLost) {
  const struct {
    DWORD code;
    bool link_lost_text;
    int errors_cleared;
  } cases[] = {
      {ERROR_DEVICE_REMOVED, true, 0},
      {ERROR_GEN_FAILURE, true, 0},
      {ERROR_OPERATION_ABORTED, false, 1},
      {ERROR_INVALID_PARAMETER, false, 0},
  };
  for (const auto& c : cases) {
    asked = {};
    read_error = c.code;
    const auto line = open_win32_line("COM7", recording());
    try {
      line->read_byte();
      ADD_FAILURE() << c.code << ": the read did not fail";
    } catch (const SerialError& e) {
      EXPECT_EQ(e.outcome(), Outcome::link_lost) << c.code;
      EXPECT_EQ(std::string(e.what()).starts_with("Связь с рацией потеряна"), c.link_lost_text)
          << c.code << ": " << e.what();
    }
    EXPECT_EQ(asked.errors_cleared, c.errors_cleared) << c.code;
  }
}

}  // namespace
}  // namespace tervik
