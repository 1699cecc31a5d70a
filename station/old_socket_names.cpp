/*
 * Picks out socket names in Windows' old form, words a note for each, and decides whether they
 * must hold every radio back.
 */
#include "old_socket_names.h"

#include "location_path.h"
#include "messages.h"

#include <algorithm>

namespace tervik {

namespace {

bool named_the_old_way(const std::string& socket) {
  return is_old_windows_socket(socket);
}

}  // namespace

// all_of holds for an empty list, so any_of is what makes two empty lists false; one old name
// never for radios, and no others, gives true.
bool waits_for_socket_names(const RadioSockets& sockets) {
  return std::ranges::any_of(sockets.not_for_radios(), named_the_old_way) &&
         std::ranges::all_of(sockets.not_for_radios(), named_the_old_way) &&
         std::ranges::all_of(sockets.for_radios(), named_the_old_way);
}

std::vector<std::string> old_socket_notes(const RadioSockets& sockets) {
  std::vector<std::string> said;
  for (const bool for_radios : {true, false})
    for (const auto& socket : for_radios ? sockets.for_radios() : sockets.not_for_radios())
      if (named_the_old_way(socket))
        said.push_back(text::socket_named_the_old_way(socket, for_radios));
  if (waits_for_socket_names(sockets)) said.emplace_back(text::RADIOS_WAIT_FOR_SOCKET_NAMES);
  return said;
}

}  // namespace tervik
