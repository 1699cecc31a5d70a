#include "input_lines.h"

#include <iostream>
#include <thread>

namespace tervik::cli {

InputLines::InputLines() {
  std::thread([shared = shared_] {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();  // CR LF from a scanner
      shared->lines.post(std::move(line));
    }
  }).detach();
}

}  // namespace tervik::cli
