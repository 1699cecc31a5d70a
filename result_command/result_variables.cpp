#include "result_variables.h"

#include "exit_codes.h"

namespace tervik {

namespace {

// The environment cannot hold a zero byte: the rest of the value would be lost silently.
std::string without_zero_bytes(std::string value) {
  std::erase(value, '\0');
  return value;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> result_variables(const RadioRecord& radio) {
  return {
      {"TERVIK_RESULT", std::string(result_name(radio.outcome))},
      {"TERVIK_RADIO", without_zero_bytes(radio.radio)},
      {"TERVIK_SOCKET", without_zero_bytes(radio.socket)},
      {"TERVIK_SOCKET_NAME", without_zero_bytes(radio.label)},
      {"TERVIK_PORT", without_zero_bytes(radio.port)},
      {"TERVIK_EXIT_CODE", std::to_string(int(exit_code(radio.outcome)))},
      {"TERVIK_FIRMWARE_SHA256", radio.image_sha256},
  };
}

}  // namespace tervik
