/*
 * Gathers the keys that come within 50 ms of one another, then at Enter or Tab gives them up as
 * one number if there are two or more.
 */
#include "scan_keys.h"

namespace tervik {

void ScanKeys::typed(const QString& text, qint64 at_ms) {
  if (!scanning(at_ms)) typed_.clear();  // what came before was a person's
  typed_ += text;
  last_ = at_ms;
}

std::optional<QString> ScanKeys::ended(qint64 at_ms) {
  const bool scan = scanning(at_ms) && typed_.size() >= SHORTEST;
  const QString number = std::exchange(typed_, {});
  if (!scan) return std::nullopt;
  return number;
}

bool ScanKeys::scanning(qint64 at_ms) const {
  return !typed_.isEmpty() && at_ms - last_ <= GAP_MS;
}

}  // namespace tervik
