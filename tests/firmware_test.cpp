// The built-in image: its shape, its agreement with INFO, and strict decoding.
#include "fw.h"

#include <gtest/gtest.h>
#include <QByteArray>

#include <string>

namespace tervik {
namespace {

// Reads four bytes, lowest first: 48 AE 00 20 gives 0x2000AE48. The loop runs from the last byte
// down, so that each shift makes room for a lower one. Nothing checks the range: offset + 3 must
// lie inside the image.
std::uint32_t word_at(const Image& image, std::size_t offset) {
  std::uint32_t w = 0;
  for (int i = 3; i >= 0; --i) w = (w << 8) | image[offset + static_cast<std::size_t>(i)];
  return w;
}

TEST(Firmware, ImageHasTheDocumentedShapeAndAgreesWithInfo) {
  const Image& fw = FW();
  EXPECT_EQ(fw.size(), 157696u);
  // 157696 is 154 whole blocks of 1024, so the last block needs no padding.
  EXPECT_EQ(fw.size() % 1024, 0u);
  EXPECT_EQ(word_at(fw, 0), 0x2000AE48u);
  EXPECT_EQ(word_at(fw, 4), 0x08002AC1u);
  const std::string info(INFO);
  // The size is taken from the decoded image, so the text and the image cannot drift apart
  // unnoticed.
  EXPECT_NE(info.find(" - " + std::to_string(fw.size()) + " байт"), std::string::npos) << info;
  EXPECT_EQ(&FW(), &fw);  // decoded once
}

TEST(Firmware, InfoIsTheFixedText) {
  // Spelled as UTF-8 bytes, so the comparison does not depend on how this source file is encoded.
  EXPECT_EQ(std::string(INFO),
            "Tervik V3.25 (\xd1\x80\xd1\x83\xd1\x81\xd0\xb8\xd1\x84\xd0\xb8\xd1\x86\xd0\xb8\xd1"
            "\x80\xd0\xbe\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xb0\xd1\x8f) - 157696 "
            "\xd0\xb1\xd0\xb0\xd0\xb9\xd1\x82");
}

TEST(Firmware, DecodingIsStrict) {
  struct Case {
    const char* text;
    const char* want;  // nullptr: must be refused
  };
  // One line ending, LF or CRLF, is allowed at the very end; a second one, or one in the middle,
  // is refused, and so is missing padding.
  const Case cases[] = {
      {"QUJD", "ABC"},         {"QUI=", "AB"},      {"QQ==", "A"},
      {"QUJD\n", "ABC"},       {"QUJD\r\n", "ABC"}, {"", ""},
      {"QUI", nullptr},        {"QQ", nullptr},     {"QU!D", nullptr},
      {"QUJD\nQUJD", nullptr}, {"QU JD", nullptr},  {"QUJD\n\n", nullptr},
      {"QU-_", nullptr},  // the URL-safe alphabet is not the standard one
  };
  for (const auto& c : cases) {
    // Tests the pointer, not the text: the empty input wants "", which is not null, and must
    // decode to an empty image.
    if (c.want) {
      const Image got = decode_image(QByteArray(c.text));
      EXPECT_EQ(std::string(got.begin(), got.end()), c.want) << c.text;
    } else {
      EXPECT_THROW(decode_image(QByteArray(c.text)), std::runtime_error) << c.text;
    }
  }
}

TEST(Firmware, AnImageTextOfTheWrongLengthIsRefusedAtStartUp) {
  struct Case {
    std::size_t bytes;
    const char* error;  // nullptr: accepted
  };
  // 157696 and 157697 bytes both encode to 210264 characters and differ only in padding, so the
  // length has to be judged after decoding. Zero bytes decode without error but are still refused
  // here.
  const Case cases[] = {
      {157696, nullptr},
      {157695, "Встроенная прошивка повреждена: 157695 байт вместо 157696."},
      {157697, "Встроенная прошивка повреждена: 157697 байт вместо 157696."},
      {0, "Встроенная прошивка повреждена: 0 байт вместо 157696."},
  };
  for (const auto& c : cases) {
    // The text is valid base64 at each length, so only the length can be the reason for a refusal.
    const QByteArray text = QByteArray(static_cast<qsizetype>(c.bytes), '\x5A').toBase64();
    if (!c.error) {
      EXPECT_EQ(image_from_text(text).size(), c.bytes);
      continue;
    }
    // Caught by hand because the message is compared as well as the type.
    try {
      image_from_text(text);
      ADD_FAILURE() << c.bytes << " bytes were accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

}  // namespace
}  // namespace tervik
