// Independent radios for the bench: one Python process each (bench/python_radio.py, through
// pyserial), on pseudo-terminals of their own, written apart from the tests' virtual radios
// so that the program is measured against peers that share nothing with it.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tervik::bench {

class PythonRadios {
 public:
  // Starts `count` radios expecting `image`, and waits until each has named its device.
  PythonRadios(int count, std::span<const std::uint8_t> image);
  PythonRadios(const PythonRadios&) = delete;
  PythonRadios& operator=(const PythonRadios&) = delete;

  // The devices the program is to open, one a radio; empty when a radio did not start.
  const std::vector<std::string>& devices() const { return devices_; }

  struct Result {
    double longest = 0;  // the longest of the radios' own times, first byte in to last out
    double shortest = 0;
    double first_in = 0;  // the earliest first byte in, the latest last byte out, on the
    double last_out = 0;  // monotonic clock (steady_clock's), seconds
    double first_in_spread = 0;  // the latest radio's first byte in after the earliest's
    bool same = false;   // every radio ended well and took exactly the image
  };
  // Waits for every radio to end (each does once the program has closed its port).
  Result finish();

 private:
  QTemporaryDir dir_;
  std::vector<std::unique_ptr<QProcess>> radios_;
  std::vector<std::string> devices_;
};

}  // namespace tervik::bench
