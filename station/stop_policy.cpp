// The two-press rule once the radio is at stake.
#include "stop_policy.h"

namespace tervik {

StopPolicy::StopPolicy(Clock& clock, std::function<int()> requests, std::function<void()> warn)
    : clock_(clock), requests_(std::move(requests)), warn_(std::move(warn)), seen_(requests_()) {}

void StopPolicy::check() {
  const int now = requests_();
  const double time = clock_.now();
  if (warned_at_ >= 0 && time - warned_at_ >= CONFIRM_S) warned_at_ = -1;  // let go
  if (now == seen_) return;
  const int fresh = now - seen_;
  seen_ = now;
  if (!at_stake_ || warned_at_ >= 0 || fresh >= 2) throw Interrupted();
  warned_at_ = time;
  warn_();
}

}  // namespace tervik
