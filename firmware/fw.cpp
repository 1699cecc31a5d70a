// Decodes the image text that the build places in the program's resources.
#include "fw.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <stdexcept>
#include <string>

namespace tervik {

Image decode_image(QByteArray text) {
  if (text.endsWith('\n')) text.chop(1);
  if (text.endsWith('\r')) text.chop(1);
  const auto decoded =
      QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  // Qt accepts a missing "=" padding; a text cut short must not pass as a shorter image.
  if (!decoded || text.size() % 4 != 0)
    throw std::runtime_error("Встроенная прошивка повреждена: текст base64 недопустим.");
  return Image(decoded.decoded.begin(), decoded.decoded.end());
}

Image image_from_text(QByteArray text) {
  Image image = decode_image(std::move(text));
  if (image.size() != FW_SIZE)
    throw std::runtime_error("Встроенная прошивка повреждена: " + std::to_string(image.size()) +
                             " байт вместо " + std::to_string(FW_SIZE) + ".");
  return image;
}

static Image load_builtin() {
  QFile file(":/firmware/image.b64");
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Встроенная прошивка не найдена в ресурсах программы.");
  return image_from_text(file.readAll());
}

const Image& FW() {
  // Never destroyed: a worker thread abandoned at exit may still be reading it.
  static const Image* const image = new Image(load_builtin());
  return *image;
}

std::string image_sha256() {
  // Once for the program's life, as the image itself: every radio's record carries it, and
  // a station starting 32 radios one after another would hash the image 32 times (about a
  // millisecond each) before the last of them got its first byte.
  static const std::string digest = [] {
    const Image& image = FW();
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()),
                           static_cast<qsizetype>(image.size()));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
  }();
  return digest;
}

}  // namespace tervik
