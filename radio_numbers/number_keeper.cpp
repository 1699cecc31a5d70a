/*
 * Turns arrivals, scans and corrections into calls on RadioStarter and messages through say_.
 * pairing_ decides which port a number goes to, and held_ lists the ports whose start was put off;
 * arrived() opens a port in pairing_ before it may enter held_, so a later scan can find it. A
 * number from a scan or a correction passes through start_held(), set_number() and numbered() in
 * that order, so a held radio is started before the message and the repeat check.
 */
#include "number_keeper.h"

#include "messages.h"
#include "number_rules.h"
#include "usb_socket.h"

#include <algorithm>

namespace tervik {

std::string radio_on(const std::string& port) {
  const std::string socket = usb_socket(port);
  return socket.empty() ? port : socket + " " + port;
}

RadioNumbers::RadioNumbers(RadioStarter& radios, bool required, Say say)
    : radios_(radios), required_(required), say_(std::move(say)) {}

void RadioNumbers::set_required(bool required) {
  required_ = required;
  if (required_) return;
  // A copy, because start_held() erases from held_ and would invalidate the iterator of a loop
  // over the set itself.
  const std::vector<std::string> waiting(held_.begin(), held_.end());
  for (const auto& port : waiting) start_held(port, "");
}

void RadioNumbers::arrived(const std::string& port) {
  held_.erase(port);  // a radio held there before has gone
  const std::string number = pairing_.arrived(port);
  if (number.empty() && required_) {
    held_.insert(port);
    say_(port, text::radio_waits_for_number(radio_on(port)), Tone::news);
    return;
  }
  // A radio may start here with "" when no number is required; its port stays open in pairing_, so
  // a later scan reaches it through set_number().
  radios_.start(port, number);
  if (!number.empty()) numbered(port, number);
}

void RadioNumbers::scanned(std::string_view typed) {
  const RadioNumber read = read_radio_number(typed);
  if (!read.refusal.empty()) return say_("", read.refusal, Tone::warning);
  const auto said = pairing_.scanned(read.number);
  switch (said.outcome) {
    case NumberPairing::Outcome::given:
      // Does nothing for a radio that is not held; set_number() then brings the number to its run.
      start_held(said.port, read.number);
      radios_.set_number(said.port, read.number);
      return numbered(said.port, read.number);
    case NumberPairing::Outcome::waiting:
      return say_("", text::number_waits(read.number), Tone::news);
    case NumberPairing::Outcome::replaced:
      return say_("", text::number_replaced(read.number, said.other), Tone::news);
    case NumberPairing::Outcome::in_use:
    case NumberPairing::Outcome::closed:
      return refused(said, read.number);
  }
}

void RadioNumbers::corrected(const std::string& port, std::string_view typed) {
  const RadioNumber read = read_radio_number(typed);
  if (!read.refusal.empty()) return say_(port, read.refusal, Tone::warning);
  const auto said = pairing_.corrected(port, read.number);
  if (said.outcome != NumberPairing::Outcome::given) return refused(said, read.number);
  start_held(port, read.number);
  radios_.set_number(port, read.number);
  numbered(port, read.number);
}

void RadioNumbers::cancel_waiting() {
  const std::string dropped = pairing_.cancel_waiting();
  if (!dropped.empty()) say_("", text::number_cancelled(dropped), Tone::news);
}

void RadioNumbers::finished(const std::string& port) {
  pairing_.closed(port);
}

void RadioNumbers::present(const std::vector<std::string>& ports) {
  // Only held ports are looked at: a started radio missing from the list keeps its place in
  // pairing_.
  std::erase_if(held_, [&](const std::string& port) {
    if (std::find(ports.begin(), ports.end(), port) != ports.end()) return false;
    pairing_.closed(port);
    return true;
  });
}

// A held radio starts with its number, unless the station takes no radios now.
void RadioNumbers::start_held(const std::string& port, const std::string& number) {
  // erase() returns 0 for a port that is not held, which keeps a scan or correction from starting
  // a radio twice.
  if (held_.erase(port) && radios_.taking()) radios_.start(port, number);
}

void RadioNumbers::refused(const NumberPairing::Said& said, const std::string& number) {
  const std::string socket = usb_socket(said.port);
  const std::string where = socket.empty() ? said.port : socket;
  if (said.outcome == NumberPairing::Outcome::closed)
    return say_(said.port, text::number_kept(where), Tone::warning);
  // Here said.port is the radio that already has the number, so the message names it but is said
  // of no port.
  say_("", text::number_in_use(number, where), Tone::warning);
}

void RadioNumbers::numbered(const std::string& port, const std::string& number) {
  say_(port, text::number_given(number, radio_on(port)), Tone::news);
  warn_if_updated_before(port, number);
}

void RadioNumbers::warn_if_updated_before(const std::string& port, const std::string& number) {
  // Calling an empty std::function would throw.
  if (check_) check_(port, number);
}

}  // namespace tervik
