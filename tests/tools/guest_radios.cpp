// Virtual radios for a program in another world: each on a pseudo-terminal that qemu's USB
// serial adapter carries into a booted guest's kernel (tests/guest), or that Wine maps to a
// COM port (tests/wine), answering at the cable's line rate. Its controller reads what it
// prints, asks for the results with "report", and ends it with end of input.
// Usage: guest_radios COUNT [--hang-up-at-block N] [--surplus-ready N] [--stale-acks N]
//                     [--release-program-end]
//   with --hang-up-at-block, each radio's line is cut as that block arrives; with
//   --surplus-ready, it answers a probe with N more READY bytes than one; with
//   --stale-acks, its line holds a READY and N acknowledgements from an earlier session
//   before any program opens it; with
//   --release-program-end, it holds no program end open (Linux's programs refuse a port
//   another process holds);
//   prints "pty K PATH" a radio, then "ready"; "block K N" as radio K takes block N;
//   after "report" (or end of input), a radio's "problem K TEXT" lines and then its
//   "result K blocks=N exact=yes|no bytes=N problems=N". The pseudo-terminals stay open until end of input: qemu unplugs an adapter
//   whose line closes, and a scenario may want it still in.
#include "fw.h"
#include "link_format.h"
#include "pty_radio.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using tervik::test::PtyRadio;

// Waits up to `ms` for the controller; false once it asked for the report or went away.
bool still_serving(int ms) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (::poll(&in, 1, ms) <= 0) return true;
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line)) && line != "report";
}

void report(int number, const tervik::test::RadioModel& model) {
  for (const auto& problem : model.problems()) std::cout << "problem " << number << ' ' << problem << '\n';
  std::cout << "result " << number << " blocks=" << model.blocks()
            << " exact=" << (model.image() == tervik::FW() ? "yes" : "no")
            << " bytes=" << model.image().size() << " problems=" << model.problems().size()
            << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc >= 2 ? std::atoi(argv[1]) : 0;
  tervik::test::RadioFaults faults{.line_baud = tervik::BAUD};
  bool release = false;
  int stale_acks = 0;
  bool understood = count >= 1;
  for (int i = 2; i < argc && understood; ++i) {
    const std::string option = argv[i];
    if (option == "--hang-up-at-block" && i + 1 < argc)
      faults.hang_up_at_block = std::atoi(argv[++i]);
    else if (option == "--stale-acks" && i + 1 < argc)
      stale_acks = std::atoi(argv[++i]);
    else if (option == "--surplus-ready" && i + 1 < argc)
      faults.surplus_ready = std::atoi(argv[++i]);
    else if (option == "--release-program-end")
      release = true;
    else
      understood = false;
  }
  if (!understood) {
    std::cerr << "usage: guest_radios COUNT [--hang-up-at-block N] [--surplus-ready N] "
                 "[--stale-acks N] [--release-program-end]\n";
    return 2;
  }
  std::vector<std::unique_ptr<PtyRadio>> radios;
  for (int n = 1; n <= count; ++n) {
    auto line = std::make_unique<tervik::test::Pty>();
    std::vector<std::uint8_t> stale{tervik::READY};
    stale.insert(stale.end(), static_cast<std::size_t>(stale_acks), tervik::ACK);
    if (stale_acks > 0) line->send(stale);
    radios.push_back(std::make_unique<PtyRadio>(faults, std::move(line)));
    if (release) radios.back()->release_program_end();
    std::cout << "pty " << n << ' ' << radios.back()->device() << '\n';
  }
  std::cout << "ready" << std::endl;
  std::vector<int> shown(radios.size(), 0);
  while (still_serving(20)) {
    for (std::size_t i = 0; i < radios.size(); ++i) {
      const int blocks = radios[i]->blocks();
      if (blocks != shown[i]) std::cout << "block " << i + 1 << ' ' << (shown[i] = blocks) << std::endl;
    }
  }
  for (std::size_t i = 0; i < radios.size(); ++i) report(static_cast<int>(i) + 1, radios[i]->stop());
  std::cout << std::flush;
  for (std::string line; std::getline(std::cin, line);) {
  }
  return 0;
}
