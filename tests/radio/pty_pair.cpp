// openpty with both ends raw, so no byte is echoed or translated on the way.
#include "pty_pair.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace tervik::test {

Pty::Pty() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
    throw std::system_error(errno, std::generic_category(), "openpty");
  termios tio{};
  tcgetattr(slave_, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave_, TCSANOW, &tio);
  device_ = name;
}

Pty::Pty(int master_fd, std::string device)
    : master_(master_fd), owns_master_(false), device_(std::move(device)) {}

Pty::~Pty() {
  if (owns_master_) hang_up();
  if (slave_ >= 0) close(slave_);
}

void Pty::send(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category(), "pty write");
    done += static_cast<std::size_t>(n);
  }
}

void Pty::offer(std::uint8_t byte) {
  pollfd p{master_, POLLOUT, 0};
  if (poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) (void)::write(master_, &byte, 1);
}

std::vector<std::uint8_t> Pty::receive(int ms) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return {};
  if (!(p.revents & POLLIN)) {
    // Hung up (nobody holds the other end yet, or any more): wait instead of spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return {};
  }
  std::vector<std::uint8_t> buf(4096);
  const auto n = ::read(master_, buf.data(), buf.size());
  buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buf;
}

void Pty::release_program_end() {
  if (slave_ >= 0) close(slave_);
  slave_ = -1;
}

void Pty::hang_up() {
  // Closing the master hangs up every descriptor of the slave, ours included.
  if (master_ >= 0) close(master_);
  master_ = -1;
}

}  // namespace tervik::test
