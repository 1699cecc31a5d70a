// A COM port's settings as Windows keeps them between programs: set as another program may
// leave them, or read back and printed, for the Windows programs' test under Wine.
// Usage: comm_state.exe PORT leave   — 7 data bits, even parity, XON/XOFF, abort-on-error
//        comm_state.exe PORT show    — prints them as "8N1 xon/xoff:0/0 cts:0 dsr:0 abort:0"
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

char parity_letter(BYTE parity) {
  constexpr char letters[] = "NOEMS";
  return parity < 5 ? letters[parity] : '?';
}

const char* stop_bits(BYTE stop) {
  return stop == ONESTOPBIT ? "1" : stop == ONE5STOPBITS ? "1.5" : "2";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string path = std::string("\\\\.\\") + argv[1];
  const HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (port == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "%s: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(port, &dcb)) return 1;
  if (std::strcmp(argv[2], "leave") == 0) {
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.fParity = TRUE;
    dcb.fOutX = dcb.fInX = TRUE;
    dcb.fAbortOnError = TRUE;
    if (!SetCommState(port, &dcb) || !GetCommState(port, &dcb)) return 1;
  }
  std::printf("%u%c%s xon/xoff:%u/%u cts:%u dsr:%u abort:%u\n", unsigned(dcb.ByteSize),
              parity_letter(dcb.Parity), stop_bits(dcb.StopBits), unsigned(dcb.fOutX),
              unsigned(dcb.fInX), unsigned(dcb.fOutxCtsFlow), unsigned(dcb.fOutxDsrFlow),
              unsigned(dcb.fAbortOnError));
  CloseHandle(port);
  return 0;
}
