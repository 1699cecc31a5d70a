// The status line and the timestamped lines.
#include "progress.h"

#include "log_stamp.h"
#include "messages.h"

#include <utility>

namespace tervik::cli {

// Shows a run's progress as one self-rewriting status line on a terminal, or as stamped lines
// elsewhere. A StageEntered event arms heading_due_, and the next line() becomes the heading;
// block events and tick() then redraw beneath that heading until an event of another kind sets
// over_. Other output first closes the status line. now_ must be declared before start_, which
// calls it during construction.
Progress::Progress(std::FILE* out, std::FILE* err, bool terminal, std::size_t blocks, Now now)
    : out_(out), err_(err), terminal_(terminal), blocks_(blocks), now_(std::move(now)),
      start_(now_()) {}

std::string Progress::stamp() const {
  return log_stamp();
}

void Progress::line(const std::string& text) {
  if (!terminal_) {
    std::fprintf(out_, "%s  %s\n", stamp().c_str(), text.c_str());
    std::fflush(out_);
    return;
  }
  if (heading_due_) {
    heading_due_ = false;
    stage_ = text;
    redraw();
    return;
  }
  end_status_line();
  std::fprintf(out_, "%s\n", text.c_str());
  std::fflush(out_);
}

void Progress::event(const RunEvent& event) {
  if (std::holds_alternative<StageEntered>(event)) {
    heading_due_ = true;
  } else if (const auto* block = std::get_if<BlockAcknowledged>(&event)) {
    acknowledged_ = block->acknowledged;
    blocks_ = block->total;
    if (terminal_) redraw();
  } else {
    end_status_line();
    over_ = true;
  }
}

void Progress::tick() {
  // stage_ stays empty until a heading arrives, so nothing is drawn before the first stage.
  if (!terminal_ || over_ || stage_.empty()) return;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(now_() - start_).count();
  // Callers may tick far more often than once a second; a redraw happens when the whole second
  // changes.
  if (elapsed != drawn_seconds_) redraw();
}

void Progress::redraw() {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(now_() - start_).count();
  drawn_seconds_ = elapsed;
  // \r and clear to the end of the line: one line that rewrites itself.
  const int percent = blocks_ ? static_cast<int>(acknowledged_ * 100 / blocks_) : 0;
  // Minutes run past 59 rather than turning into hours: 3725 seconds show as 62:05.
  std::fprintf(out_, "\r\x1b[K%s  %3d%%  блок %zu/%zu  %02lld:%02lld", stage_.c_str(), percent,
               acknowledged_, blocks_, static_cast<long long>(elapsed / 60),
               static_cast<long long>(elapsed % 60));
  std::fflush(out_);
  status_shown_ = true;
}

void Progress::end_status_line() {
  // Makes repeated calls harmless: without it each error or note would leave a blank line.
  if (!status_shown_) return;
  std::fputs("\n", out_);
  std::fflush(out_);
  status_shown_ = false;
}

void Progress::error(const std::string& text) {
  end_status_line();
  std::fprintf(err_, "%s%s\n", std::string(text::FAILURE_MARK).c_str(), text.c_str());
  std::fflush(err_);
}

void Progress::note(const std::string& text) {
  end_status_line();
  std::fprintf(err_, "%s\n", text.c_str());
  std::fflush(err_);
  // Puts the status line back under the note while the run goes on; error() leaves it closed.
  if (terminal_ && !stage_.empty() && !over_) redraw();
}

}  // namespace tervik::cli
