// Fuzzes the update procedure with arbitrary answers from the radio on a fake clock. It
// must never crash, never send a packet out of order or unanswered, always send exactly
// the bytes the link format fixes, and always end within its windows.
#include "errors.h"
#include "fake_line.h"
#include "link_format.h"
#include "update.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tervik;
using test::FakeClock;

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The radio's answers come from the fuzz input: each read takes a control byte; below 64
// the line stays silent for the read time-out, otherwise the next input byte arrives after
// (control & 63) hundredths of a second.
struct Script {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  double now = 0.0;

  std::optional<std::uint8_t> next() {
    if (at + 1 >= size || data[at] < 64) {
      at += at < size ? 1 : 0;
      now += READ_TIMEOUT_S;
      return std::nullopt;
    }
    now += (data[at] & 63) * 0.01;
    const std::uint8_t byte = data[at + 1];
    at += 2;
    return byte;
  }
};

// Knows what the program must send next and checks each write against it.
struct Checker {
  explicit Checker(std::span<const std::uint8_t> image) : image(image) {}

  void on_read(std::uint8_t byte) {
    if ((packets == 0 && byte == READY) || (packets > 0 && byte == ACK)) answered = true;
  }

  void on_write(std::span<const std::uint8_t> bytes) {
    if (bytes.size() == 1 && bytes[0] == PROBE) {
      if (packets > 0 || answered) broken("probe after the bootloader answered");
      if (!silent_before) broken("probe without a silent read before it");
      return;
    }
    if (!answered) broken("packet sent before the last one was answered");
    answered = false;
    if (Bytes(bytes.begin(), bytes.end()) != expected()) broken("packet out of order or wrong");
    ++packets;
  }

  Bytes expected() const {
    if (packets == 0) return erase_command(ERASE_FIRST);
    if (packets == 1) return erase_command(ERASE_SECOND);
    const std::size_t off = (packets - 2) * BLOCK_SIZE;
    if (off >= image.size()) broken("a block beyond the image");
    Bytes chunk(BLOCK_SIZE, PAD);
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(off),
                std::min(BLOCK_SIZE, image.size() - off), chunk.begin());
    return block_packet(off, chunk);
  }

  std::span<const std::uint8_t> image;
  std::size_t packets = 0;
  bool answered = false;
  bool silent_before = false;
};

class ScriptedLine final : public SerialLine {
 public:
  ScriptedLine(Script& script, Checker& checker) : script_(script), checker_(checker) {}
  std::optional<std::uint8_t> read_byte() override {
    const auto byte = script_.next();
    checker_.silent_before = !byte;
    if (byte) checker_.on_read(*byte);
    return byte;
  }
  void write(std::span<const std::uint8_t> bytes) override { checker_.on_write(bytes); }
  void discard_input() override {}

 private:
  Script& script_;
  Checker& checker_;
};

const Bytes IMAGE = [] {
  Bytes image(2500);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return image;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script{data, size};
  Checker checker(IMAGE);
  FakeClock clock(script.now);
  const LineOpener open = [&](const std::string&) {
    return std::make_unique<ScriptedLine>(script, checker);
  };
  bool finished = false;
  double last_progress = 0.0;
  try {
    flash_image(
        "FUZZ", open, clock, IMAGE, [](const std::string&) {},
        [&](double f) {
          if (!(f > 0.0 && f <= 1.0 && f >= last_progress)) broken("progress out of range");
          last_progress = f;
        });
    finished = true;
  } catch (const FlashError&) {
  }
  const std::size_t blocks = (IMAGE.size() + BLOCK_SIZE - 1) / BLOCK_SIZE;
  if (finished && checker.packets != 2 + blocks) broken("success without every block");
  const double longest = SYNC_WINDOW_S + 2 * ERASE_WINDOW_S +
                         static_cast<double>(blocks) * BLOCK_WINDOW_S +
                         static_cast<double>(3 + blocks) * READ_TIMEOUT_S + 1e-6;
  if (script.now > longest) broken("ran past its windows");
  return 0;
}
