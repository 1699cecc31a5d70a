// --check: what stands between the cable and the radio here, without touching a radio.
// No port is opened (opening one can toggle its control lines) and no byte is sent:
// holders are looked up from outside, and rights are judged from the node itself, its
// owner, mode and ACL, as the system would judge an open.
#include "adapter_driver.h"
#include "commands.h"
#include "desk_access.h"
#include "exit_codes.h"
#include "messages.h"
#include "port_failures.h"
#include "port_holders.h"
#include "ports.h"
#include "radio_arrivals.h"
#include "system_bus.h"
#include "usb_adapters.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tervik::cli {

namespace {

// A port in the system's list, or a node that is there without being listed (a link
// under /dev/serial/by-id, a pseudo-terminal).
bool present(const std::vector<PortRecord>& ports, const std::string& name) {
  const QString wanted = QString::fromStdString(name);
  const bool listed = std::any_of(ports.begin(), ports.end(), [&](const PortRecord& port) {
    return port.device == wanted || port.location == wanted;
  });
  std::error_code error;
  return listed || std::filesystem::exists(name, error) ||
         (!name.starts_with('/') && std::filesystem::exists("/dev/" + name, error));
}

// What stands in the way on the port itself.
std::vector<std::string> port_findings(const std::string& port,
                                       const std::vector<UsbAdapterRecord>& devices) {
  std::vector<std::string> lines;
  if (const auto holders = named_holders(port); !holders.empty())
    lines.push_back(text::port_held(port, holders));
  if (const auto rights = port_rights(port); rights.denied)
    lines.push_back(refused_away_from_desk(port) ? text::port_denied_away(port, rights.group, "")
                                                 : text::port_denied(port, rights.group, ""));
  if (const auto driver = refusing_driver(devices, port))
    lines.push_back(text::driver_refuses(driver->version, driver->provider));
  return lines;
}

// Every finding, or none when nothing stands in the way; `port` becomes the port an
// update would use.
std::vector<std::string> findings(std::string& port, const RadioSockets& sockets) {
  const auto devices = find_usb_adapters();
  std::vector<std::string> lines;
  for (const auto& finding : diagnose_asking(devices, modem_manager_running))
    lines.push_back(finding_text(finding));
  const auto ports = find_ports();
  if (port.empty()) {
    if (const auto radio = radio_port_on(ports, sockets)) port = radio->toStdString();
  } else if (!present(ports, port)) {
    lines.push_back(text::port_not_found_in_terminal(port, ""));
    return lines;
  }
  if (port.empty()) {
    // An adapter without its port has said why above; with none at all, the cable is
    // simply not there.
    if (lines.empty()) lines.emplace_back(text::NO_RADIO_PORT);
    return lines;
  }
  for (auto& line : port_findings(port, devices)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

int check(std::string port, const RadioSockets& sockets, std::FILE* out) {
  const auto lines = findings(port, sockets);
  for (const auto& line : lines) std::fprintf(out, "%s\n", line.c_str());
  if (!lines.empty()) return PORT_PROBLEM;
  std::fprintf(out, "%s\n", text::nothing_in_the_way(port).c_str());
  return DONE;
}

}  // namespace tervik::cli
