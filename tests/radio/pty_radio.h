// The virtual radio on a pseudo-terminal: a thread that answers the program through the
// radio model, byte for byte, with real delays.
#pragma once

#include "pty_pair.h"
#include "radio_model.h"

#include <atomic>
#include <memory>
#include <thread>

namespace tervik::test {

class PtyRadio {
 public:
  explicit PtyRadio(RadioFaults faults = {}, std::unique_ptr<Pty> pty = std::make_unique<Pty>());
  ~PtyRadio();
  PtyRadio(const PtyRadio&) = delete;
  PtyRadio& operator=(const PtyRadio&) = delete;

  const std::string& device() const { return pty_->device(); }
  // For a program in another process (see Pty::release_program_end).
  void release_program_end() { pty_->release_program_end(); }
  // The line is cut now, wherever the radio is (a hub pulled out): the program's end sees
  // it hang up. Any thread.
  void hang_up() { hang_up_ = true; }
  // Stops the radio; the model may be read after this.
  const RadioModel& stop();
  // The CPU time the radio has used so far, until it stops: a bench that runs radios in
  // the program's own process counts it apart from the program's.
  double cpu_seconds();
  // Blocks the radio has taken so far, while it serves: a watcher on another thread sees
  // the write's progress without touching the model.
  int blocks() const { return blocks_; }
  // Bytes the program has sent to it so far, while it serves.
  long heard() const { return heard_; }

 private:
  void serve();

  std::unique_ptr<Pty> pty_;
  RadioModel model_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> hang_up_{false};
  std::atomic<int> blocks_{0};
  std::atomic<long> heard_{0};
  std::thread thread_;
};

}  // namespace tervik::test
