// Status lines kept at the bottom: erased (cursor up, clear to the end of the screen)
// before anything else is printed, and drawn again after it.
#include "station_screen.h"

#include "code_points.h"

#include "messages.h"


namespace tervik::cli {

namespace {

// Each line of a text that may hold several (a failure with its remedy), stamped and
// prefixed alike, so that a log file's every line says when and which radio.
void stamped(std::FILE* to, const std::string& stamp, const std::string& prefix,
             const std::string& text) {
  std::size_t from = 0;
  while (true) {
    const auto end = text.find('\n', from);
    const std::string line = text.substr(from, end == std::string::npos ? end : end - from);
    std::fprintf(to, "%s  %s%s\n", stamp.c_str(), prefix.c_str(), line.c_str());
    if (end == std::string::npos) break;
    from = end + 1;
  }
  std::fflush(to);
}

// `text` cut to at most `columns` characters (UTF-8: a character is one column here, as
// the program's Cyrillic and Latin are); 0 leaves it whole.
std::string fitted(const std::string& text, int columns) {
  if (columns <= 0) return text;
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!continues_character(text[i]) && ++characters > columns) return text.substr(0, i);
  }
  return text;
}

// `text`'s last `columns` characters at most; 0 leaves it whole.
std::string fitted_end(const std::string& text, int columns) {
  if (columns <= 0) return text;
  int characters = 0;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (!continues_character(text[i]) && ++characters == columns) return text.substr(i);
  }
  return text;
}

}  // namespace

StationScreen::StationScreen(std::FILE* out, std::FILE* err, bool terminal, std::size_t blocks,
                             Columns columns, Now now, Stamp stamp)
    : out_(out), err_(err), terminal_(terminal), blocks_(blocks), columns_(std::move(columns)),
      now_(std::move(now)), stamp_(std::move(stamp)) {}

int StationScreen::add(std::string label) {
  Radio radio;
  radio.label = std::move(label);
  radio.blocks = blocks_;
  radio.start = now_();
  radios_.push_back(std::move(radio));
  if (terminal_) {
    erase_status();
    draw_status();
  }
  return static_cast<int>(radios_.size()) - 1;
}

void StationScreen::line(int id, const std::string& text) {
  Radio& radio = radios_.at(static_cast<std::size_t>(id));
  if (!terminal_) {
    stamped(out_, stamp_(), "[" + radio.label + "]  ", text);
    return;
  }
  // A stage announces itself with one log line, which heads its status line; the other
  // lines of a run are left to its result line.
  if (!radio.heading_due) return;
  radio.heading_due = false;
  radio.stage = text;
  erase_status();
  draw_status();
}

void StationScreen::event(int id, const RunEvent& event) {
  Radio& radio = radios_.at(static_cast<std::size_t>(id));
  if (std::holds_alternative<StageEntered>(event)) {
    radio.heading_due = true;
  } else if (const auto* block = std::get_if<BlockAcknowledged>(&event)) {
    radio.acknowledged = block->acknowledged;
    radio.blocks = block->total;
    if (terminal_) {
      erase_status();
      draw_status();
    }
  }
}

void StationScreen::finished(int id, const std::string& final_line, bool failed,
                             const std::string& number) {
  Radio& radio = radios_.at(static_cast<std::size_t>(id));
  radio.running = false;
  const std::string mark = failed ? std::string(text::FAILURE_MARK) : "";
  const std::string said = number.empty() ? "" : text::radio_result(number, !failed);
  if (!terminal_) {
    // A run's own lines already end with its success; a failure's words come from here.
    if (failed) stamped(out_, stamp_(), "[" + radio.label + "]  ", mark + final_line);
    if (!said.empty()) stamped(out_, stamp_(), "[" + radio.label + "]  ", said);
    return;
  }
  permanent(out_, radio.label + "  " + mark + final_line);
  if (!said.empty()) permanent(out_, radio.label + "  " + said);
}

void StationScreen::left(int id, const std::string& said) {
  Radio& radio = radios_.at(static_cast<std::size_t>(id));
  radio.running = false;
  note(radio.label + ": " + said);
}

void StationScreen::after_result(int id, const std::string& text) {
  const Radio& radio = radios_.at(static_cast<std::size_t>(id));
  if (!terminal_)
    stamped(out_, stamp_(), "[" + radio.label + "]  ", text);
  else
    permanent(out_, radio.label + "  " + text);
}

void StationScreen::note(const std::string& text) {
  if (!terminal_) {
    stamped(err_, stamp_(), "", text);
    return;
  }
  permanent(err_, text);
}

void StationScreen::typing(const std::string& text) {
  if (!terminal_ || text == typing_) return;
  typing_ = text;
  erase_status();
  draw_status();
}

void StationScreen::tick() {
  if (!terminal_ || drawn_ == 0) return;
  erase_status();
  draw_status();
}

void StationScreen::summary(const std::vector<RadioRecord>& radios) {
  std::size_t updated = 0;
  for (const auto& radio : radios) updated += radio.outcome == Outcome::done;
  std::vector<std::string> lines{text::radios_updated(updated, radios.size() - updated)};
  for (const auto& radio : radios)
    if (radio.outcome != Outcome::done)
      lines.push_back(text::radio_not_updated(radio_label(radio), radio.line));
  for (const auto& line : lines) {
    if (terminal_)
      permanent(out_, line);
    else
      stamped(out_, stamp_(), "", line);
  }
  std::fflush(out_);
}

std::string StationScreen::status_line(const Radio& radio) const {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(now_() - radio.start).count();
  const int percent =
      radio.blocks ? static_cast<int>(radio.acknowledged * 100 / radio.blocks) : 0;
  char figures[96];
  std::snprintf(figures, sizeof figures, "  %3d%%  блок %zu/%zu  %02lld:%02lld", percent,
                radio.acknowledged, radio.blocks, static_cast<long long>(elapsed / 60),
                static_cast<long long>(elapsed % 60));
  return radio.label + "  " + radio.stage + figures;
}

void StationScreen::permanent(std::FILE* to, const std::string& text) {
  erase_status();
  std::fprintf(to, "%s\n", text.c_str());
  std::fflush(to);
  draw_status();
}

// The cursor stands after the line being typed, on the row below the status lines.
void StationScreen::erase_status() {
  if (drawn_ > 0) std::fprintf(out_, "\x1b[%dA", drawn_);
  if (drawn_ > 0 || typing_shown_) std::fputs("\r\x1b[J", out_);
  drawn_ = 0;
  typing_shown_ = false;
  std::fflush(out_);
}

void StationScreen::draw_status() {
  for (const auto& radio : radios_) {
    if (!radio.running) continue;
    // One column short of the width: a line that fills it leaves some terminals' cursor
    // waiting to wrap.
    std::fprintf(out_, "\x1b[K%s\n", fitted(status_line(radio), columns_() - 1).c_str());
    ++drawn_;
  }
  if (!typing_.empty()) {
    // Its last characters where it is longer than the row: the user types at its end.
    std::string shown = std::string(text::TYPING_PROMPT) + typing_;
    std::fprintf(out_, "\x1b[K%s", fitted_end(shown, columns_() - 1).c_str());
    typing_shown_ = true;
  }
  std::fflush(out_);
}

}  // namespace tervik::cli
