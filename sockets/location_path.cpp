/*
 * Turns a Windows location path into its short socket name, and tells names of that form and of
 * the older one. parts_of() cuts the path into kinds and values, and socket_of_location_path()
 * walks them from the controller outwards: PCIROOT, one or more PCI, one USBROOT, one or more USB,
 * perhaps a last USBMI. A part out of that order makes the whole result "". The two checks of
 * finished names use patterns of their own, so a change to the short form has to be made in both
 * places.
 */
#include "location_path.h"

#include <charconv>
#include <optional>
#include <regex>
#include <vector>

namespace tervik {

namespace {

// Both views point into the path given to parts_of() and are good only as long as its text is.
struct Part {
  std::string_view kind;   // "PCIROOT", "PCI", "USBROOT", "USB", "USBMI", …
  std::string_view value;  // between the parentheses
};

// "A(1)#B(2)" as its parts; nothing for a path of another shape.
std::optional<std::vector<Part>> parts_of(std::string_view path) {
  std::vector<Part> parts;
  while (!path.empty()) {
    const auto open = path.find('('), close = path.find(')');
    if (open == 0 || open == std::string_view::npos || close == std::string_view::npos ||
        close < open)
      return std::nullopt;
    parts.push_back({path.substr(0, open), path.substr(open + 1, close - open - 1)});
    path.remove_prefix(close + 1);
    if (path.empty()) break;
    // Something must follow a "#": "A(1)#" is refused, as is "A(1)B(2)".
    if (path.front() != '#' || path.size() == 1) return std::nullopt;
    path.remove_prefix(1);
  }
  return parts;
}

bool all_of(std::string_view text, bool (*ok)(char)) {
  // Without this an empty value would pass as a number and read as 0.
  if (text.empty()) return false;
  for (const char c : text)
    if (!ok(c)) return false;
  return true;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_hex(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A decimal number as the short form writes it: no leading zeros, no sign.
std::optional<unsigned> number(std::string_view text) {
  // Five digits are at most 99999, which fits, so the conversion below cannot overflow.
  if (!all_of(text, is_digit) || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string upper(std::string_view text) {
  std::string out(text);
  // Only a to f need changing: the caller has checked that the text is hex.
  for (auto& c : out)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

std::string socket_of_location_path(std::string_view path) {
  const auto parts = parts_of(path);
  if (!parts || parts->empty() || (*parts)[0].kind != "PCIROOT") return {};
  std::string controller = "PCI", ports;
  bool in_usb = false, any_pci = false;
  for (std::size_t i = 1; i < parts->size(); ++i) {
    const auto& [kind, value] = (*parts)[i];
    if (!in_usb && kind == "PCI") {
      if (value.size() != 4 || !all_of(value, is_hex)) return {};
      controller += (any_pci ? "." : "") + upper(value);
      // From now on a further PCI part is joined with ".", and a USBROOT is accepted.
      any_pci = true;
    } else if (!in_usb && kind == "USBROOT" && any_pci) {
      const auto root = number(value);
      if (!root) return {};
      // Root hub 0 is left unsaid: USBROOT(0) keeps "PCI1400", USBROOT(1) makes it "PCI1400u1".
      if (*root != 0) controller += "u" + std::to_string(*root);
      in_usb = true;
    } else if (in_usb && kind == "USB") {
      const auto port = number(value);
      if (!port || *port == 0) return {};
      ports += (ports.empty() ? "" : ".") + std::to_string(*port);
    } else if (in_usb && kind == "USBMI" && i + 1 == parts->size() && !ports.empty()) {
      break;  // an interface of the device on this socket
    } else {
      return {};
    }
  }
  // USB(2) then USB(3) have made ports "2", then "2.3"; a path that stops at the root hub has none
  // and names no socket.
  return ports.empty() ? std::string() : controller + "-" + ports;
}

bool is_windows_socket(std::string_view socket) {
  // Built once, at the first call. Only capital hex digits match, as upper() writes them.
  static const std::regex form(
      "PCI[0-9A-F]{4}(\\.[0-9A-F]{4})*(u[1-9][0-9]*)?-[1-9][0-9]*(\\.[1-9][0-9]*)*");
  return std::regex_match(socket.begin(), socket.end(), form);
}

bool is_old_windows_socket(std::string_view socket) {
  static const std::regex form("Port_#[0-9]{4}\\.Hub_#[0-9]{4}");
  return std::regex_match(socket.begin(), socket.end(), form);
}

}  // namespace tervik
