// The radio's serving loop.
#include "pty_radio.h"

#include <chrono>

namespace tervik::test {

PtyRadio::PtyRadio(RadioFaults faults, std::unique_ptr<Pty> pty)
    : pty_(std::move(pty)), model_(faults), thread_([this] { serve(); }) {}

PtyRadio::~PtyRadio() {
  stop();
}

const RadioModel& PtyRadio::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  return model_;
}

void PtyRadio::serve() {
  const bool noise = model_.faults().noise;
  while (!stopping_) {
    const auto in = pty_->receive(noise ? 5 : 20);
    if (noise) pty_->offer(0x00);
    for (const auto& reply : model_.feed(in)) {
      if (reply.delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(reply.delay));
      pty_->send(reply.bytes);
    }
    if (model_.hung_up()) {
      pty_->hang_up();
      return;
    }
  }
}

}  // namespace tervik::test
