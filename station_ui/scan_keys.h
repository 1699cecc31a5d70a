// A barcode scanner on the keyboard "types" a label's number and Enter (or Tab) far faster
// than a person can: a key every few milliseconds. Keys that come that fast and end with
// Enter or Tab are a scan, wherever the focus is; a person's keys, slower, stay the
// person's. Told the time of each key, so that tests give it.
#pragma once

#include <QString>

#include <optional>

namespace tervik {

class ScanKeys {
 public:
  // The longest pause between a scanner's keys; a person's are several times longer.
  static constexpr qint64 GAP_MS = 50;
  // The shortest scan: one key and Enter could be anyone's.
  static constexpr int SHORTEST = 2;

  // A printable character typed at `at_ms`.
  void typed(const QString& text, qint64 at_ms);
  // Enter or Tab at `at_ms`: the number scanned when the characters before it came as
  // a scanner types them; none when the key is the person's own.
  std::optional<QString> ended(qint64 at_ms);
  // Whether a scan is under way at `at_ms`: a space then belongs to it.
  bool scanning(qint64 at_ms) const;
  void forget() { typed_.clear(); }

 private:
  QString typed_;
  qint64 last_ = 0;
};

}  // namespace tervik
