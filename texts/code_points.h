// UTF-8 text as code points and back, for what people type or scan: a socket's name, a
// radio's number. Free of Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tervik {

inline constexpr std::uint32_t NOT_UTF8 = 0xFFFFFFFF;  // stands for a byte that is not UTF-8

// The code points of `text`; a byte that is not UTF-8 is NOT_UTF8.
std::vector<std::uint32_t> code_points(std::string_view text);
void append_utf8(std::string& out, std::uint32_t point);
// Whether `byte` goes on a character begun before it (10xxxxxx), rather than begins one.
constexpr bool continues_character(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// What a terminal or a label would act on rather than show: the C0 and C1 controls, DEL,
// and the Unicode line and paragraph separators.
constexpr bool is_control(std::uint32_t point) {
  return point < 0x20 || (point >= 0x7F && point < 0xA0) || point == 0x2028 || point == 0x2029;
}

}  // namespace tervik
