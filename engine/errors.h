// The one kind of error the engine raises: its message is the text the user reads, and
// its class, a value, says what kind of failure it was whatever the words.
#pragma once

#include "messages.h"
#include "run_events.h"

#include <stdexcept>
#include <string>

namespace tervik {

class FlashError : public std::runtime_error {
 public:
  // `detail`: the system's own words for the failure, kept apart for a support report.
  FlashError(Outcome outcome, const std::string& message, std::string detail = {})
      : std::runtime_error(message), outcome_(outcome), detail_(std::move(detail)) {}
  Outcome outcome() const { return outcome_; }
  const std::string& detail() const { return detail_; }

 private:
  Outcome outcome_;
  std::string detail_;
};

// A failure of the serial port itself (open, write time-out, lost link), with the
// facility's own text.
class SerialError : public FlashError {
 public:
  using FlashError::FlashError;
};

// The user asked to stop, and the rule for stopping let the request through.
class Interrupted : public FlashError {
 public:
  Interrupted() : FlashError(Outcome::interrupted, std::string(text::INTERRUPTED)) {}
};

}  // namespace tervik
