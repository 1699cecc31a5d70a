// How far a run got, from its events alone: how it ended, whether it had begun erasing,
// the blocks acknowledged. The journal and the exit code of several radios take it.
#pragma once

#include "run_events.h"

#include <cstddef>
#include <variant>

namespace tervik {

struct RunTally {
  Outcome outcome = Outcome::failed;
  bool at_stake = false;  // it had begun erasing: stopping now leaves the radio without firmware
  std::size_t blocks = 0;  // acknowledged
  bool all_acknowledged = false;  // every block: only the success line is left to come

  void heard(const RunEvent& event) {
    if (const auto* stage = std::get_if<StageEntered>(&event))
      at_stake = at_stake || stage->stage == Stage::erasing || stage->stage == Stage::writing;
    if (const auto* block = std::get_if<BlockAcknowledged>(&event)) {
      blocks = block->acknowledged;
      all_acknowledged = block->acknowledged == block->total;
    }
    if (const auto* end = std::get_if<RunEnded>(&event)) outcome = end->outcome;
  }
};

}  // namespace tervik
