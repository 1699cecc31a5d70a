// What is typed, scanned or piped into the station, a byte at a time: whole lines, and the
// line being typed. CR LF, a lone CR and a lone LF each end one line (a Windows console,
// a file, a scanner in its serial mode). Where the program echoes the typing itself (see
// console.h), the erase keys edit the line being typed as a terminal's own line editing
// would. Free of Qt.
#pragma once

#include <optional>
#include <string>

namespace tervik::cli {

class TypedLines {
 public:
  // `editing`: the terminal's own line editing is off, and its keys are this class's.
  explicit TypedLines(bool editing) : editing_(editing) {}

  // Takes one byte; returns the line it ended, without its line end.
  std::optional<std::string> take(char byte);
  // The line being typed, not yet ended.
  const std::string& typing() const { return typing_; }

 private:
  bool editing_;
  bool after_cr_ = false;  // a LF right after a CR ends nothing more
  std::string typing_;
};

}  // namespace tervik::cli
