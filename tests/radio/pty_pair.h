// A pseudo-terminal pair for tests: the program opens the slave by its path as it would a
// serial port, and the test holds the master, where the radio's end of the cable is.
// POSIX only; never used by the product.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tervik::test {

class Pty {
 public:
  Pty();
  // Adopts the radio's end of a pseudo-terminal made elsewhere (umockdev's device node);
  // its maker keeps ownership of the descriptor.
  Pty(int master_fd, std::string device);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& device() const { return device_; }
  int master() const { return master_; }
  void send(std::span<const std::uint8_t> bytes);
  // Sends one byte unless the line is full (nobody reads the program's end).
  void offer(std::uint8_t byte);
  // Waits up to `ms` for bytes from the program; returns what came.
  std::vector<std::uint8_t> receive(int ms);
  // The cable is pulled: the program's end sees the line hang up.
  void hang_up();
  // Stops holding the program's end, for a program in another process: it would see
  // this process as another holder of its port.
  void release_program_end();

 private:
  int master_ = -1;
  int slave_ = -1;  // held open so that the master does not report a hang-up before use
  bool owns_master_ = true;
  std::string device_;
};

}  // namespace tervik::test
