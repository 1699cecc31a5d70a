// The one firmware image the program writes, built into it, and the text that names it.
// The firmware room, at the bottom: Qt Core only, nothing of the project.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QByteArray;

namespace tervik {

using Image = std::vector<std::uint8_t>;

inline constexpr std::string_view INFO = "Tervik V3.25 (русифицированная) - 157696 байт";
inline constexpr std::size_t FW_SIZE = 157696;

// The built-in image, decoded on the first call and never changed after. The entry calls
// it before the window is made, so a damaged image is a start-up failure.
const Image& FW();

// Strict RFC 4648 decoding of the image text: anything but the standard alphabet with
// "=" padding (one trailing line break allowed) throws.
Image decode_image(QByteArray text);

// The image from its built-in text, as FW() makes it: decoded strictly and refused unless
// it is FW_SIZE bytes long, with the message printed at start-up.
Image image_from_text(QByteArray text);

// The built-in image's SHA-256 in lower-case hex, as support reports and --version give it.
std::string image_sha256();

}  // namespace tervik
