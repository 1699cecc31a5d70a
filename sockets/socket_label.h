// The names a workshop gives its hub's sockets ("Стол 3"), kept by USB path in the user's
// settings, read by the station window and tervik-cli alike. A name is kept as typed (the
// journal escapes it); shown, it is cleaned of control characters and cut.
#pragma once

#include <string>
#include <string_view>

namespace tervik {

inline constexpr std::size_t LABEL_SHOWN_MAX = 40;  // characters

// `typed` for the screen: control characters become spaces, runs of spaces one, the ends
// trimmed, and past LABEL_SHOWN_MAX characters cut with "…". UTF-8 in and out; a byte
// that is not UTF-8 becomes "?".
std::string shown_label(std::string_view typed);

// Sockets in the order of their ports, number by number: 1-1.2 before 1-1.10.
bool socket_before(std::string_view a, std::string_view b);

}  // namespace tervik
