// The environment a result command gets: the radio's record as TERVIK_* variables, each a
// value as the record holds it (never a text for a shell to read). Free of Qt.
#pragma once

#include "radio_record.h"

#include <string>
#include <utility>
#include <vector>

namespace tervik {

// TERVIK_RESULT (the journal's word: done, no_answer, …), TERVIK_RADIO (its number, "" if
// none), TERVIK_SOCKET, TERVIK_SOCKET_NAME (the workshop's name for it), TERVIK_PORT,
// TERVIK_EXIT_CODE (tervik-cli's code for the run), TERVIK_FIRMWARE_SHA256, in that order.
std::vector<std::pair<std::string, std::string>> result_variables(const RadioRecord& radio);

}  // namespace tervik
