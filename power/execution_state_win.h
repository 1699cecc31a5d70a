// Windows: the thread's execution state asks the system to stay awake, free of Qt so that
// it cross-builds and runs under Wine on its own.
#pragma once

namespace tervik {

class ExecutionStateGuard {
 public:
  // The system stays awake (the display may still turn off) until the guard goes; make
  // and drop it on one thread, whose state it is.
  ExecutionStateGuard();
  ~ExecutionStateGuard();
  ExecutionStateGuard(const ExecutionStateGuard&) = delete;
  ExecutionStateGuard& operator=(const ExecutionStateGuard&) = delete;

  // Whether Windows accepted the request.
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace tervik
