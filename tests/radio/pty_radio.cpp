// The radio's serving loop.
#include "pty_radio.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>

namespace tervik::test {

PtyRadio::PtyRadio(RadioFaults faults, std::unique_ptr<Pty> pty)
    : pty_(std::move(pty)), model_(faults), thread_([this] { serve(); }) {}

PtyRadio::~PtyRadio() {
  stop();
}

double PtyRadio::cpu_seconds() {
  clockid_t clock{};
  timespec used{};
  if (!thread_.joinable() || pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
      clock_gettime(clock, &used) != 0)
    return 0;
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

const RadioModel& PtyRadio::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  return model_;
}

void PtyRadio::serve() {
  using clock = std::chrono::steady_clock;
  const bool noise = model_.faults().noise;
  const int baud = model_.faults().line_baud;
  auto wire_free = clock::now();
  bool sending = false;  // the program's last write is still going over the wire
  while (!stopping_) {
    const auto before = clock::now();
    const auto in = pty_->receive(noise ? 5 : 20);
    if (noise) pty_->offer(0x00);
    if (baud > 0 && !in.empty()) {
      // The bytes are on the radio's side only once a real wire, 10 bits a byte, has
      // carried them. The rest of a write that was waiting while this thread slept went
      // out the moment the wire was free, not when the thread woke up to read it.
      const bool rest_of_write = sending && clock::now() - before < std::chrono::milliseconds(1);
      const std::chrono::duration<double> carry(static_cast<double>(in.size()) * 10.0 / baud);
      wire_free = (rest_of_write ? wire_free : std::max(wire_free, clock::now())) +
                  std::chrono::duration_cast<clock::duration>(carry);
      // A sleep overshoots by a scheduler tick's worth, which a UART does not: sleep
      // short and spin the rest, so that the radio is not slower than the wire it models.
      std::this_thread::sleep_until(wire_free - std::chrono::milliseconds(1));
      while (clock::now() < wire_free) std::this_thread::yield();
      sending = true;
    }
    const auto replies = model_.feed(in);
    heard_ += static_cast<long>(in.size());
    blocks_ = model_.blocks();
    if (!replies.empty()) sending = false;
    for (const auto& reply : replies) {
      if (reply.delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(reply.delay));
      pty_->send(reply.bytes);
    }
    if (model_.hung_up() || hang_up_) {
      pty_->hang_up();
      return;
    }
  }
}

}  // namespace tervik::test
