// --version and --list.
#include "commands.h"
#include "exit_codes.h"
#include "fw.h"
#include "messages.h"
#include "ports.h"
#include "radio_arrivals.h"
#include "socket_label.h"
#include "socket_labels.h"
#include "usb_socket.h"

#include <algorithm>

namespace tervik::cli {

int show_version(std::FILE* out) {
  std::fprintf(out, "tervik-cli %s\n%.*s\nSHA-256: %s\n", TERVIK_VERSION, int(INFO.size()),
               INFO.data(), image_sha256().c_str());
  return DONE;
}

int list_ports(std::FILE* out, const std::optional<RadioSockets>& taking) {
  const auto ports = find_ports();
  // The one tervik-cli without --port would update.
  const auto chosen = taking ? radio_port_on(ports, *taking) : std::nullopt;
  // Where each is plugged in, as a station names its radios, with the name the workshop
  // gave the socket ("-": no USB socket known).
  const SocketLabels labels;
  if (!labels.problem().empty()) std::fprintf(stderr, "%s\n", labels.problem().c_str());
  std::vector<std::string> sockets;
  int width = 1;
  for (const auto& port : ports) {
    const std::string socket = usb_socket(port.device.toStdString());
    const std::string name = shown_label(labels.label(socket));
    sockets.push_back(socket.empty() ? std::string(1, '-')
                                     : name.empty() ? socket : socket + " «" + name + "»");
    width = std::max(width, static_cast<int>(QString::fromStdString(sockets.back()).size()));
  }
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const auto& port = ports[i];
    const auto hex = [](std::optional<int> id) { return id ? usb_id(*id) : QString("----"); };
    // Padded by characters, not bytes: a socket's name may be Cyrillic.
    const auto chars = static_cast<int>(QString::fromStdString(sockets[i]).size());
    const std::string socket = sockets[i] + std::string(static_cast<std::size_t>(width - chars), ' ');
    std::fprintf(out, "%s %-14s %s:%s  %s  %s\n", chosen && *chosen == port.device ? "*" : " ",
                 qPrintable(port.device), qPrintable(hex(port.vid)), qPrintable(hex(port.pid)),
                 socket.c_str(), qPrintable(port.description));
  }
  if (ports.empty())
    std::fprintf(out, "%.*s\n", int(text::NO_SERIAL_PORTS.size()), text::NO_SERIAL_PORTS.data());
  return DONE;
}

}  // namespace tervik::cli
