#include "typed_lines.h"

#include "code_points.h"

#include <utility>

namespace tervik::cli {

namespace {

constexpr char BACKSPACE = '\b', DELETE = '\x7f', KILL_LINE = '\x15';  // Ctrl-U

}  // namespace

std::optional<std::string> TypedLines::take(char byte) {
  const bool lf_after_cr = byte == '\n' && std::exchange(after_cr_, false);
  if (lf_after_cr) return std::nullopt;
  if (byte == '\r' || byte == '\n') {
    after_cr_ = byte == '\r';
    return std::exchange(typing_, {});
  }
  after_cr_ = false;
  if (editing_ && (byte == BACKSPACE || byte == DELETE)) {
    while (!typing_.empty() && continues_character(typing_.back())) typing_.pop_back();
    if (!typing_.empty()) typing_.pop_back();  // the whole character, however many bytes
    return std::nullopt;
  }
  if (editing_ && byte == KILL_LINE) {
    typing_.clear();
    return std::nullopt;
  }
  // A key the line editing would not echo either (an arrow's escape, Ctrl-A): nothing.
  if (editing_ && static_cast<unsigned char>(byte) < 0x20 && byte != '\t') return std::nullopt;
  typing_ += byte;
  return std::nullopt;
}

}  // namespace tervik::cli
