/*
 * Keeps the open radios in radios_ and at most one unclaimed number in waiting_. scanned() fills
 * waiting_ only when next() finds no radio without a number, and arrived() empties it into the
 * radio it adds, so an unnumbered radio and a waiting number do not stand side by side. Numbers
 * are compared without regard to Latin case.
 */
#include "number_pairing.h"

#include "number_rules.h"

#include <algorithm>
#include <utility>

namespace tervik {

const NumberPairing::Radio* NumberPairing::holding(const std::string& number) const {
  const auto found = std::find_if(radios_.begin(), radios_.end(), [&](const Radio& radio) {
    return same_radio_number(radio.number, number);
  });
  return found == radios_.end() ? nullptr : &*found;
}

NumberPairing::Radio* NumberPairing::open(const std::string& port) {
  const auto found = std::find_if(radios_.begin(), radios_.end(),
                                  [&](const Radio& radio) { return radio.port == port; });
  return found == radios_.end() ? nullptr : &*found;
}

NumberPairing::Said NumberPairing::scanned(const std::string& number) {
  // Checked before next(), so a label scanned twice does not number the next radio: with "A1" on
  // ttyUSB0, a second scan as "a1" gives in_use and ttyUSB0.
  if (const Radio* other = holding(number)) return {Outcome::in_use, other->port, {}};
  const std::string to = next();
  if (!to.empty()) {
    open(to)->number = number;
    return {Outcome::given, to, {}};
  }
  std::string before = std::exchange(waiting_, number);
  // With "A1" waiting, "a1" takes its place but still counts as waiting; "B2" gives replaced, with
  // the earlier number in other.
  if (before.empty() || same_radio_number(before, number)) return {Outcome::waiting, {}, {}};
  return {Outcome::replaced, {}, std::move(before)};
}

std::string NumberPairing::arrived(const std::string& port) {
  closed(port);  // a radio before it on that port is done with, whatever it said
  radios_.push_back({port, std::exchange(waiting_, {})});
  return radios_.back().number;
}

NumberPairing::Said NumberPairing::corrected(const std::string& port, const std::string& number) {
  Radio* radio = open(port);
  if (!radio) return {Outcome::closed, port, {}};
  // The radio's own number does not block it, so "ab1" can be retyped as "AB1".
  if (const Radio* other = holding(number); other && other != radio)
    return {Outcome::in_use, other->port, {}};
  radio->number = number;
  return {Outcome::given, port, {}};
}

void NumberPairing::closed(const std::string& port) {
  // Erasing keeps the order of the rest, which next() relies on; an unknown port changes nothing.
  std::erase_if(radios_, [&](const Radio& radio) { return radio.port == port; });
}

std::string NumberPairing::number_of(const std::string& port) const {
  const auto found = std::find_if(radios_.begin(), radios_.end(),
                                  [&](const Radio& radio) { return radio.port == port; });
  return found == radios_.end() ? std::string() : found->number;
}

bool NumberPairing::numbering(const std::string& port) const {
  return std::any_of(radios_.begin(), radios_.end(),
                     [&](const Radio& radio) { return radio.port == port; });
}

std::string NumberPairing::next() const {
  const auto found = std::find_if(radios_.begin(), radios_.end(),
                                  [](const Radio& radio) { return radio.number.empty(); });
  return found == radios_.end() ? std::string() : found->port;
}

}  // namespace tervik
