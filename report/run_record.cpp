// The stage of a run is read from the engine's own progress lines.
#include "run_record.h"

#include "messages.h"

#include <cmath>

namespace tervik {

void RunRecord::start(std::string port, std::size_t blocks) {
  *this = RunRecord();
  port_ = std::move(port);
  blocks_ = blocks;
  outcome_ = Outcome::running;
}

void RunRecord::line(double seconds, std::string text) {
  if (text.starts_with(text::PORT_OPEN_HEAD) && text.ends_with(text::PORT_OPEN_TAIL))
    stage_ = Stage::syncing;
  else if (text == text::BOOTLOADER_FOUND)
    stage_ = Stage::erasing;
  else if (text == text::WRITING)
    stage_ = Stage::writing;
  else if (text == text::DONE)
    outcome_ = Outcome::done;
  else if (text.starts_with(text::FAILURE_MARK))
    outcome_ = Outcome::failed;
  lines_.push_back({seconds, std::move(text)});
}

void RunRecord::progress(double fraction) {
  acknowledged_ = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(blocks_)));
}

void RunRecord::system_text(std::string detail) {
  detail_ = std::move(detail);
}

void RunRecord::finish() {
  if (outcome_ == Outcome::running) outcome_ = Outcome::failed;  // ended without a word
}

std::string RunRecord::stage() const {
  switch (stage_) {
    case Stage::opening:
      return "открытие порта";
    case Stage::syncing:
      return "поиск бутлоадера";
    case Stage::erasing:
      return "стирание";
    case Stage::writing:
      return "запись, подтверждено блоков: " + std::to_string(acknowledged_) + " из " +
             std::to_string(blocks_);
  }
  return {};
}

}  // namespace tervik
