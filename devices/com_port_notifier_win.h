// Windows: device-change notifications on a message-only window, free of Qt so that it
// cross-builds and runs under Wine on its own. The window belongs to the thread that makes
// the notifier, whose message loop (Qt's, in the program) delivers the notifications.
#pragma once

#include <functional>

namespace tervik {

class ComPortNotifier {
 public:
  // `changed` runs on the making thread when a device interface arrives or goes away.
  explicit ComPortNotifier(std::function<void()> changed);
  ~ComPortNotifier();
  ComPortNotifier(const ComPortNotifier&) = delete;
  ComPortNotifier& operator=(const ComPortNotifier&) = delete;

  // True when Windows accepted the registration; false leaves the port list to "↻".
  bool registered() const { return registration_ != nullptr; }
  // The message-only window (an HWND), for tests that send to it.
  void* window() const { return window_; }

 private:
  std::function<void()> changed_;
  void* window_ = nullptr;
  void* registration_ = nullptr;
};

}  // namespace tervik
