// The station's radios and their own numbers: each scan paired with its radio whichever
// came first, a radio that arrived without a number held back untouched when numbers are
// required (and started the moment its number comes), each number kept on its radio's
// record in the batch until the journal line is written, and a radio the journal
// remembers updated said once. What happens is told in the user's words.
#pragma once

#include "batch.h"
#include "number_pairing.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace tervik {

class RadioNumbers {
 public:
  // `journal`: the journal in use, where the radios updated before are found ("": none).
  RadioNumbers(Batch& batch, bool required, std::string journal,
               std::function<void(const std::string&)> say);

  // A radio arrived on `port` (the batch takes radios): started, or held for its number.
  void arrived(const std::string& port);
  // A number scanned or typed; a bad one is said and changes nothing.
  void scanned(std::string_view typed);
  // The run on `port` ended, its journal line written: its number is its for good.
  void finished(const std::string& port);

  bool holding(const std::string& port) const { return held_.count(port) > 0; }
  const NumberPairing& pairing() const { return pairing_; }

 private:
  void numbered(const std::string& port, const std::string& number);
  void warn_if_updated_before(const std::string& number);

  Batch& batch_;
  bool required_;
  std::string journal_;
  std::function<void(const std::string&)> say_;
  NumberPairing pairing_;
  std::set<std::string> held_;  // ports whose radio waits for its number, untouched
};

// The radio on `port` as the station names it: its socket and port ("1-1.2 ttyUSB3").
std::string radio_on(const std::string& port);

}  // namespace tervik
