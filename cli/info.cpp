// --version and --list.
#include "commands.h"
#include "exit_codes.h"
#include "fw.h"
#include "ports.h"

namespace tervik::cli {

int show_version(std::FILE* out) {
  std::fprintf(out, "tervik-cli %s\n%.*s\nSHA-256: %s\n", TERVIK_VERSION, int(INFO.size()),
               INFO.data(), image_sha256().c_str());
  return DONE;
}

int list_ports(std::FILE* out) {
  const auto ports = find_ports();
  const auto chosen = auto_port(ports);
  for (const auto& port : ports) {
    const auto hex = [](std::optional<int> id) { return id ? usb_id(*id) : QString("----"); };
    std::fprintf(out, "%s %-14s %s:%s  %s\n", chosen && *chosen == port.device ? "*" : " ",
                 qPrintable(port.device), qPrintable(hex(port.vid)), qPrintable(hex(port.pid)),
                 qPrintable(port.description));
  }
  if (ports.empty()) std::fputs("Последовательных портов нет.\n", out);
  return DONE;
}

}  // namespace tervik::cli
