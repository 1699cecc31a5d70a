// The station's radios and their own numbers: each scan paired with its radio whichever
// came first, a radio that arrived without a number held back untouched when numbers are
// required (and started the moment its number comes), each number kept on its radio's
// record until the journal line is written, and the repeat check asked once a number is
// given. What happens is told in the user's words. The radios are started by whoever
// serves RadioStarter (the station's batch), the repeat check answered by the caller (the
// journal's look-up): this room includes neither. Free of Qt.
#pragma once

#include "number_pairing.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tervik {

// Who starts the radios the numbers go to: the station's batch of runs.
class RadioStarter {
 public:
  virtual ~RadioStarter() = default;
  // Whether new radios are taken now.
  virtual bool taking() const = 0;
  // A run for the radio on `port`; `number` is the radio's own, if known yet.
  virtual void start(const std::string& port, const std::string& number) = 0;
  // The radio on `port`, whose record is not kept yet, is numbered `number`.
  virtual void set_number(const std::string& port, const std::string& number) = 0;
};

class RadioNumbers {
 public:
  // How what is said stands: news, or a warning that something needs the user (a number
  // refused or already on another radio, a radio updated before).
  enum class Tone { news, warning };
  // What is said, and of which radio: its port, or "" for what concerns no radio yet (a
  // number waiting, a number refused).
  using Say = std::function<void(const std::string& port, const std::string& text, Tone tone)>;
  // Asked whether the radio numbered `number`, on `port`, was updated before.
  using RepeatCheck = std::function<void(const std::string& port, const std::string& number)>;

  RadioNumbers(RadioStarter& radios, bool required, Say say);

  // Who answers whether a radio was updated before (the journal's look-up): asked at
  // each number given; none asks nothing.
  void set_repeat_check(RepeatCheck check) { check_ = std::move(check); }
  // Numbers required from now on, or not: radios held for theirs start when not.
  void set_required(bool required);

  // A radio arrived on `port` (the batch takes radios): started, or held for its number.
  void arrived(const std::string& port);
  // A number scanned or typed; a bad one is said and changes nothing.
  void scanned(std::string_view typed);
  // The number of the radio on `port` typed again; a bad one is said and changes nothing.
  void corrected(const std::string& port, std::string_view typed);
  // The number waiting for the next radio is dropped (scanned from the wrong label); said.
  void cancel_waiting();
  // The run on `port` ended, its journal line written: its number is its for good.
  void finished(const std::string& port);
  // The radio ports there now: a held radio not among them was taken away before its
  // number came, and a scan no longer goes to it.
  void present(const std::vector<std::string>& ports);

  bool holding(const std::string& port) const { return held_.count(port) > 0; }
  const std::set<std::string>& held() const { return held_; }
  const NumberPairing& pairing() const { return pairing_; }

 private:
  void numbered(const std::string& port, const std::string& number);
  void refused(const NumberPairing::Said& said, const std::string& number);
  void start_held(const std::string& port, const std::string& number);
  void warn_if_updated_before(const std::string& port, const std::string& number);

  RadioStarter& radios_;
  bool required_;
  Say say_;
  RepeatCheck check_;
  NumberPairing pairing_;
  std::set<std::string> held_;  // ports whose radio waits for its number, untouched
};

// The radio on `port` as the station names it: its socket and port ("1-1.2 ttyUSB3").
std::string radio_on(const std::string& port);

}  // namespace tervik
