/*
 * Checks standard output and standard error for a lost reader, silences each such stream and
 * leaves a notice in the system log.
 */
#include "closed_outputs.h"

#include "console.h"
#include "messages.h"
#include "system_log.h"

#include <cstdio>
#include <string>

namespace tervik::cli {

void give_up_closed_outputs() {
  struct Output {
    std::FILE* stream;
    std::string_view said;
    bool given_up = false;
  };
  // Static because given_up must last between calls; otherwise the notice could repeat.
  static Output outputs[] = {{stdout, text::OUTPUT_CLOSED}, {stderr, text::ERRORS_CLOSED}};
  for (auto& output : outputs) {
    if (output.given_up || !output_closed(output.stream)) continue;
    output.given_up = true;
    stop_writing(output.stream);
    tell_system_log_notice(std::string(output.said));
  }
}

}  // namespace tervik::cli
