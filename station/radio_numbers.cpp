/*
 * Joins three things that come in no fixed order: a radio's arrival, its number and the end of its
 * run. The pairing decides which port a number belongs to, and this code acts on that by starting
 * runs in the batch, setting numbers there and telling the user. Ports in held_ have arrived but
 * not been started; they leave it when their number comes or another radio arrives on the same
 * port.
 */
#include "radio_numbers.h"

#include "messages.h"
#include "radio_history.h"
#include "radio_number.h"
#include "usb_socket.h"

namespace tervik {

std::string radio_on(const std::string& port) {
  const std::string socket = usb_socket(port);
  return socket.empty() ? port : socket + " " + port;
}

RadioNumbers::RadioNumbers(Batch& batch, bool required, std::string journal,
                           std::function<void(const std::string&)> say)
    : batch_(batch), required_(required), journal_(std::move(journal)), say_(std::move(say)) {}

void RadioNumbers::arrived(const std::string& port) {
  held_.erase(port);  // a radio held there before has gone
  const std::string number = pairing_.arrived(port);
  // Without a number the radio is held only if numbers are required. Otherwise it starts with an
  // empty one, and a later scan can still supply it through set_number.
  if (number.empty() && required_) {
    held_.insert(port);
    say_(text::radio_waits_for_number(radio_on(port)));
    return;
  }
  batch_.start(port, number);
  if (!number.empty()) numbered(port, number);
}

void RadioNumbers::scanned(std::string_view typed) {
  const RadioNumber read = read_radio_number(typed);
  if (!read.refusal.empty()) return say_(read.refusal);
  const auto said = pairing_.scanned(read.number);
  switch (said.outcome) {
    case NumberPairing::Outcome::given:
      // A held radio starts with its number, unless the station takes no radios now.
      if (held_.erase(said.port) && batch_.taking()) batch_.start(said.port, read.number);
      // Done for a radio just started and for one started earlier without a number alike. The
      // erase above comes first in its condition, so the hold ends even when the batch is not
      // taking radios.
      batch_.set_number(said.port, read.number);
      return numbered(said.port, read.number);
    case NumberPairing::Outcome::waiting:
      return say_(text::number_waits(read.number));
    case NumberPairing::Outcome::replaced:
      return say_(text::number_replaced(read.number, said.other));
    case NumberPairing::Outcome::in_use:
    case NumberPairing::Outcome::closed: {
      const std::string socket = usb_socket(said.port);
      return say_(text::number_in_use(read.number, socket.empty() ? said.port : socket));
    }
  }
}

void RadioNumbers::finished(const std::string& port) {
  pairing_.closed(port);
}

void RadioNumbers::numbered(const std::string& port, const std::string& number) {
  say_(text::number_given(number, radio_on(port)));
  warn_if_updated_before(number);
}

void RadioNumbers::warn_if_updated_before(const std::string& number) {
  if (journal_.empty()) return;
  const RadioHistory history = radio_history(QString::fromStdString(journal_), number);
  // A null result means the history has no finished update for this number, and nothing is said.
  if (const QJsonObject* done = last_done(history)) {
    const auto field = [&](const char* name) { return done->value(QLatin1String(name)).toString().toStdString(); };
    say_(text::radio_already_updated(number, text::journal_when(field("end")), field("socket"), field("label")));
  }
}

}  // namespace tervik
