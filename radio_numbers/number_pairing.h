// Which radio a scanned number belongs to, whichever came first: a number scanned before
// its radio waits for the next radio to arrive; a number scanned after radios arrived goes
// to the first of them that has none yet. A radio's number can be corrected until its
// journal line is written; after that a scan is the next radio's. One number is never on
// two radios at once. Radios are named by their port (one radio a port at a time). Free
// of Qt: the station window and tervik-cli's station keep one each.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tervik {

class NumberPairing {
 public:
  enum class Outcome {
    given,     // to `port`
    waiting,   // for the next radio to arrive
    replaced,  // waiting, in place of `other` that waited before
    in_use,    // refused: the radio on `port` has it
    closed,    // refused: the radio on `port` is journaled already
  };
  struct Said {
    Outcome outcome;
    std::string port;   // given: the radio's; in_use, closed: the other radio's
    std::string other;  // replaced: the number that waited
  };

  // A number scanned (read_radio_number took it already).
  Said scanned(const std::string& number);
  // A radio arrived on `port`: the number that waited is its now. Returns its number, "" if
  // none.
  std::string arrived(const std::string& port);
  // The number of the radio on `port` typed again by hand.
  Said corrected(const std::string& port, const std::string& number);
  // The radio on `port` has its journal line, or went before it started: its number is
  // its for good, and it takes no other.
  void closed(const std::string& port);

  std::string number_of(const std::string& port) const;
  // Whether the radio on `port` takes a number still: arrived, and not journaled yet.
  bool numbering(const std::string& port) const;
  // The radio the next scan goes to; "" when it would wait for the next radio to arrive.
  std::string next() const;
  const std::string& waiting() const { return waiting_; }
  // The number waiting for the next radio dropped; returns it ("" when none waited).
  std::string cancel_waiting() { return std::exchange(waiting_, {}); }

 private:
  struct Radio {
    std::string port, number;
  };
  const Radio* holding(const std::string& number) const;
  Radio* open(const std::string& port);

  std::vector<Radio> radios_;  // arrived and not closed, in the order they arrived
  std::string waiting_;
};

}  // namespace tervik
