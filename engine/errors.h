// The one kind of error the engine raises: its message is the text the user reads.
#pragma once

#include <stdexcept>
#include <string>

namespace tervik {

class FlashError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure of the serial port itself (open, write time-out, lost link), with the
// facility's own text.
class SerialError : public FlashError {
 public:
  // `detail`: the system's own words for the failure, kept apart for a support report.
  explicit SerialError(const std::string& message, std::string detail = {})
      : FlashError(message), detail_(std::move(detail)) {}
  const std::string& detail() const { return detail_; }

 private:
  std::string detail_;
};

}  // namespace tervik
