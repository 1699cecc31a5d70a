// What a terminal shows after a stream of bytes, as lines: the few control sequences
// tervik-cli uses (cursor up, clear to the end of the screen or line, carriage return)
// played onto a grid. Free of Qt.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace tervik::test {

inline std::vector<std::string> terminal_screen(const std::string& bytes) {
  std::vector<std::string> lines(1);
  std::size_t row = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      if (++row == lines.size()) lines.emplace_back();
    } else if (bytes[i] == '\r') {
      // each line here is written whole after a \r or a clear
    } else if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      int n = 0;
      while (std::isdigit(static_cast<unsigned char>(bytes[end]))) n = n * 10 + (bytes[end++] - '0');
      if (bytes[end] == 'A') row -= static_cast<std::size_t>(n);
      if (bytes[end] == 'J') lines.resize(row + 1), lines[row].clear();
      if (bytes[end] == 'K') lines[row].clear();
      i = end;
    } else {
      lines[row] += bytes[i];
    }
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace tervik::test
