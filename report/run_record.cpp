// The run's record follows its events; its lines are kept as they were said.
#include "run_record.h"

#include <type_traits>

namespace tervik {

// Assigning a fresh record drops the old lines, stage, acknowledged count and detail together, so
// the new values must be set after it.
void RunRecord::start(std::string port, std::size_t blocks) {
  *this = RunRecord();
  port_ = std::move(port);
  blocks_ = blocks;
  result_ = Result::running;
}

void RunRecord::line(double seconds, std::string text) {
  lines_.push_back({seconds, std::move(text)});
}

void RunRecord::event(const RunEvent& event) {
  std::visit(
      [this](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, StageEntered>) {
          stage_ = e.stage;
        } else if constexpr (std::is_same_v<E, BlockAcknowledged>) {
          acknowledged_ = e.acknowledged;
          // The run's own total replaces the count given to start(), which stands only until the
          // first acknowledgement.
          blocks_ = e.total;
        } else {
          result_ = e.outcome == Outcome::done ? Result::done : Result::failed;
          detail_ = e.detail;
        }
      },
      event);
}

void RunRecord::finish() {
  // Only a running record changes: an end already told by an event stays, and a record never
  // started stays at none.
  if (result_ == Result::running) result_ = Result::failed;  // ended without a word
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
      // With 120 blocks given to start() and none acknowledged yet, this reads 0 of 120.
      return "запись, подтверждено блоков: " + std::to_string(acknowledged_) + " из " +
             std::to_string(blocks_);
  }
  return {};
}

}  // namespace tervik
