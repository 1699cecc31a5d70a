// The update procedure: the order of packets and the time allowed for each answer.
#include "update.h"

#include "errors.h"
#include "link_format.h"
#include "messages.h"

#include <algorithm>
#include <chrono>

namespace tervik {

double SteadyClock::now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {

// The single place that waits for an answer. Reads one byte at a time while less than
// `window` seconds have passed; every other byte is skipped. `on_silence` runs after each
// read that timed out, which is how synchronisation sends its probes.
bool await_byte(SerialLine& line, Clock& clock, std::uint8_t want, double window,
                const std::function<void()>& on_silence = {}) {
  const double start = clock.now();
  while (clock.now() - start < window) {
    const auto got = line.read_byte();
    if (!got) {
      if (on_silence) on_silence();
    } else if (*got == want) {
      return true;
    }
  }
  return false;
}

void send(SerialLine& line, std::span<const std::uint8_t> packet) {
  // Stale answers (surplus READY bytes, late acknowledgements) must not be mistaken
  // for the answer to this packet.
  line.discard_input();
  line.write(packet);
}

void synchronise(SerialLine& line, Clock& clock) {
  const std::uint8_t probe[] = {PROBE};
  // A probe goes out only after a silent read: a radio that is talking is left alone.
  if (!await_byte(line, clock, READY, SYNC_WINDOW_S, [&] { line.write(probe); }))
    throw FlashError(Outcome::no_answer, std::string(text::NO_ANSWER));
}

void erase(SerialLine& line, Clock& clock) {
  for (const std::uint8_t trig : {ERASE_FIRST, ERASE_SECOND}) {
    send(line, erase_command(trig));
    if (!await_byte(line, clock, ACK, ERASE_WINDOW_S))
      throw FlashError(Outcome::erase_or_write_failed, std::string(text::ERASE_FAILED));
  }
}

void write_blocks(SerialLine& line, Clock& clock, std::span<const std::uint8_t> image,
                  const ProgFn& prog, const EventFn& tell) {
  // The image is padded with PAD up to a whole number of blocks.
  const std::size_t blocks = block_count(image.size());
  const std::size_t total = blocks * BLOCK_SIZE;
  Bytes chunk(BLOCK_SIZE);
  for (std::size_t off = 0; off < total; off += BLOCK_SIZE) {
    const auto data = image.subspan(off, std::min(BLOCK_SIZE, image.size() - off));
    std::fill(std::copy(data.begin(), data.end(), chunk.begin()), chunk.end(), PAD);
    send(line, block_packet(off, chunk));
    if (!await_byte(line, clock, ACK, BLOCK_WINDOW_S))
      throw FlashError(Outcome::erase_or_write_failed, text::write_failed(off));
    tell(BlockAcknowledged{off / BLOCK_SIZE + 1, blocks});
    prog(static_cast<double>(off + BLOCK_SIZE) / static_cast<double>(total));
  }
}

// The steps themselves; flash_image adds the run's end.
void run(const std::string& port_name, const LineOpener& open, Clock& clock,
         std::span<const std::uint8_t> image, const LogFn& log, const ProgFn& prog,
         const EventFn& tell) {
  tell(StageEntered{Stage::opening});
  const auto line = open(port_name);  // an open failure propagates with nothing logged
  tell(StageEntered{Stage::syncing});
  log(text::port_opened(port_name));
  line->discard_input();
  synchronise(*line, clock);
  tell(StageEntered{Stage::erasing});
  log(std::string(text::BOOTLOADER_FOUND));
  erase(*line, clock);
  tell(StageEntered{Stage::writing});
  log(std::string(text::WRITING));
  write_blocks(*line, clock, image, prog, tell);
  prog(1.0);
  log(std::string(text::DONE));
}  // the line closes here, and on every exception after open

}  // namespace

void flash_image(const std::string& port_name, const LineOpener& open, Clock& clock,
                 std::span<const std::uint8_t> image, const LogFn& log, const ProgFn& prog,
                 const EventFn& events) {
  const EventFn tell = [&events](const RunEvent& event) {
    if (events) events(event);
  };
  try {
    run(port_name, open, clock, image, log, prog, tell);
  } catch (const FlashError& e) {
    tell(RunEnded{e.outcome(), e.detail()});
    throw;
  } catch (...) {
    tell(RunEnded{Outcome::failed, {}});
    throw;
  }
  tell(RunEnded{Outcome::done, {}});
}

}  // namespace tervik
