// Makes the stand-in image text committed as image.b64: the documented shape (size and
// the first two vector-table words) with deterministic, varied bytes after them, so that
// a dropped, swapped or repeated byte on the wire shows. Usage: make_standin > image.b64
#include <QByteArray>
#include <cstdint>
#include <cstdio>

int main() {
  constexpr int size = 157696;
  constexpr std::uint32_t initial_sp = 0x2000AE48;
  constexpr std::uint32_t reset_entry = 0x08002AC1;

  QByteArray image(size, '\0');
  for (int i = 0; i < 4; ++i) {
    image[i] = static_cast<char>((initial_sp >> (8 * i)) & 0xFF);
    image[4 + i] = static_cast<char>((reset_entry >> (8 * i)) & 0xFF);
  }
  std::uint32_t state = 0x7E121C;  // xorshift32: cheap, fixed, and no byte pattern repeats soon
  for (int i = 8; i < size; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    image[i] = static_cast<char>(state >> 24);
  }
  const QByteArray text = image.toBase64();
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
  return 0;
}
