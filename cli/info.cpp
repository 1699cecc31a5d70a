// --version and --list.
#include "commands.h"
#include "exit_codes.h"
#include "fw.h"
#include "ports.h"

#include <QCryptographicHash>

namespace tervik::cli {

int show_version(std::FILE* out) {
  const auto& image = FW();
  const QByteArray bytes(reinterpret_cast<const char*>(image.data()),
                         static_cast<qsizetype>(image.size()));
  const QByteArray sha = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
  std::fprintf(out, "tervik-cli %s\n%.*s\nSHA-256: %s\n", TERVIK_VERSION, int(INFO.size()),
               INFO.data(), sha.constData());
  return DONE;
}

int list_ports(std::FILE* out) {
  const auto ports = find_ports();
  const auto chosen = auto_port(ports);
  for (const auto& port : ports) {
    const auto hex = [](std::optional<int> id) {
      return id ? QString("%1").arg(*id, 4, 16, QChar('0')).toUpper() : QString("----");
    };
    std::fprintf(out, "%s %-14s %s:%s  %s\n", chosen && *chosen == port.device ? "*" : " ",
                 qPrintable(port.device), qPrintable(hex(port.vid)), qPrintable(hex(port.pid)),
                 qPrintable(port.description));
  }
  if (ports.empty()) std::fputs("Последовательных портов нет.\n", out);
  return DONE;
}

}  // namespace tervik::cli
