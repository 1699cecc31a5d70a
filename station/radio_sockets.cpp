/*
 * Keeps two lists of socket names, for radios and not for radios, and answers from them whether a
 * cable may be opened. The constructor and choose() keep a socket from standing in both lists, so
 * the order in which they are searched does not change an answer. The free functions compare two
 * states of the lists and turn them to and from comma-separated text.
 */
#include "radio_sockets.h"

#include "socket_name.h"

#include <algorithm>

namespace tervik {

namespace {

bool has(const std::vector<std::string>& sockets, const std::string& socket) {
  return std::find(sockets.begin(), sockets.end(), socket) != sockets.end();
}

std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

RadioSockets::RadioSockets(std::vector<std::string> for_radios,
                           std::vector<std::string> not_for_radios)
    : for_radios_(std::move(for_radios)), not_for_radios_(std::move(not_for_radios)) {
  // Named both ways, the safer word holds: a port wrongly refused harms nothing.
  std::erase_if(for_radios_, [this](const std::string& socket) { return has(not_for_radios_, socket); });
}

// With "1-1.1" alone named for radios, "1-1.2" and "" are both refused. With only "1-1.3" named as
// not for radios, both are taken and "1-1.3" is refused.
bool RadioSockets::takes(const std::string& socket) const {
  if (!socket.empty() && has(not_for_radios_, socket)) return false;
  return for_radios_.empty() || (!socket.empty() && has(for_radios_, socket));
}

RadioSockets::Choice RadioSockets::choice(const std::string& socket) const {
  if (has(for_radios_, socket)) return Choice::radios;
  if (has(not_for_radios_, socket)) return Choice::other;
  return Choice::open;
}

void RadioSockets::choose(const std::string& socket, Choice choice) {
  if (socket.empty()) return;  // a port on no known socket cannot be named
  // Removed from both lists first, so choosing twice adds no duplicate and Choice::open leaves the
  // socket in neither. Opening the last socket named for radios empties that list, which lets in
  // all sockets not refused by name.
  std::erase(for_radios_, socket);
  std::erase(not_for_radios_, socket);
  if (choice == Choice::radios) for_radios_.push_back(socket);
  if (choice == Choice::other) not_for_radios_.push_back(socket);
}

RefusedCable refused_cable_after(const RadioSockets& before, const RadioSockets& after,
                                 const std::string& socket) {
  using Choice = RadioSockets::Choice;
  if (!after.takes(socket)) return RefusedCable::refused;
  // If "1-1.3" was refused by name, changing it to radios gives opened, while changing it to open
  // gives waits_for_plugging, provided the new lists take it.
  const bool named_now = after.choice(socket) == Choice::radios && before.choice(socket) != Choice::radios;
  return named_now ? RefusedCable::opened : RefusedCable::waits_for_plugging;
}

std::vector<std::string> socket_list(std::string_view text) {
  std::vector<std::string> sockets;
  while (true) {
    // Without a comma, find gives npos and substr takes the whole rest, so the last item is
    // handled before the loop ends. Empty text gives an empty list.
    const std::size_t comma = text.find(',');
    const std::string socket(trimmed(text.substr(0, comma)));
    if (!socket.empty() && !has(sockets, socket)) sockets.push_back(socket);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return sockets;
}

std::string first_non_socket(std::string_view text) {
  for (const auto& socket : socket_list(text))
    if (!is_socket_name(socket)) return socket;
  return {};
}

std::string socket_list_text(const std::vector<std::string>& sockets) {
  std::string text;
  for (const auto& socket : sockets) text += (text.empty() ? "" : ",") + socket;
  return text;
}

}  // namespace tervik
