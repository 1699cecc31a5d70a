// Which USB sockets take radios. A bench's hub may also hold a signal light or a relay
// board on the same CH340 chip as the radio's cable: a port on a socket that is not for
// radios is never opened. The workshop names the sockets for radios (once any is, no other
// socket takes one) and may name sockets that are never for radios; with none named,
// every socket takes radios. Free of Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tervik {

class RadioSockets {
 public:
  enum class Choice {
    open,    // as the rule says: taken unless sockets for radios are named elsewhere
    radios,  // named for radios
    other,   // named never for radios
  };

  RadioSockets() = default;
  RadioSockets(std::vector<std::string> for_radios, std::vector<std::string> not_for_radios);

  // Whether a radio cable on `socket` is taken ("": a port whose socket the system does
  // not say, taken only while no socket is named for radios).
  bool takes(const std::string& socket) const;
  Choice choice(const std::string& socket) const;
  void choose(const std::string& socket, Choice choice);

  const std::vector<std::string>& for_radios() const { return for_radios_; }
  const std::vector<std::string>& not_for_radios() const { return not_for_radios_; }
  bool any_named() const { return !for_radios_.empty() || !not_for_radios_.empty(); }

 private:
  std::vector<std::string> for_radios_, not_for_radios_;
};

// What becomes of a cable refused when it was plugged into `socket`, still plugged in, once
// the lists change from `before` to `after`. It is opened only when `after` has just named
// that very socket for radios: one the lists take only because a list was cleared, another
// socket's naming was undone or a "never for radios" dropped may still be the signal light
// or the relay, and waits for its next plugging.
enum class RefusedCable { refused, opened, waits_for_plugging };
RefusedCable refused_cable_after(const RadioSockets& before, const RadioSockets& after,
                                 const std::string& socket);

// "1-1.1, 1-1.2,1-1.2" as a list of sockets: split at commas, spaces around each cut, the
// empty and the repeated left out, in the order written.
std::vector<std::string> socket_list(std::string_view text);
// The first item of the list `text` that is no socket as this system names one (a typo,
// ";" for ","); "" when every item is one.
std::string first_non_socket(std::string_view text);
// The list as it is written back: "1-1.1,1-1.2".
std::string socket_list_text(const std::vector<std::string>& sockets);

}  // namespace tervik
