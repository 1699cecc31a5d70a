#include "input_lines.h"

#include "console.h"

#include <iostream>
#include <thread>

namespace tervik::cli {

InputLines::InputLines() {
  read_input_in_background();
  std::thread([shared = shared_] {
    for (std::string line;;) {
      if (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // CR LF from a scanner
        shared->lines.post(std::move(line));
      } else if (input_paused()) {
        std::cin.clear();
      } else {
        return;  // the input has ended
      }
    }
  }).detach();
}

}  // namespace tervik::cli
