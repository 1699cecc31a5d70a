// Linux: holders from /proc/PID/fd (what fuser reads) and from the port's UUCP-style lock
// file (LCK..name, the holder's PID in it, as Qt and most serial programs write it).
#include "port_holders.h"

#include <grp.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace tervik {

namespace fs = std::filesystem;

namespace {

// As QSerialPort turns a port name into a path.
std::string node_of(const std::string& port_name) {
  return port_name.starts_with('/') ? port_name : "/dev/" + port_name;
}

// A character device as the kernel knows it, and the file system its node is on.
struct Node {
  dev_t device;
  dev_t file_system;

  // Pseudo-terminals are numbered afresh in every devpts instance (a container's, a
  // chroot's own /dev/pts): there the number alone names another terminal, and only the
  // instance tells them apart. Other devices are one device whatever node names them.
  bool same_device(const struct stat& other) const {
    if (!S_ISCHR(other.st_mode) || other.st_rdev != device) return false;
    return !is_pseudo_terminal() || other.st_dev == file_system;
  }
  bool is_pseudo_terminal() const {
    constexpr unsigned UNIX98_PTY_SLAVE_MAJOR = 136, UNIX98_PTY_MAJOR_COUNT = 8;
    return major(device) >= UNIX98_PTY_SLAVE_MAJOR &&
           major(device) < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT;
  }
};

std::optional<Node> node_at(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return std::nullopt;
  return Node{st.st_rdev, st.st_dev};
}

// Where a link leads, or nothing for a file that is no link. readlink alone, without the
// lstat std::filesystem asks first: umockdev's lstat of a device node reads a path another
// thread may be rewriting meanwhile, and aborts the program.
std::optional<fs::path> link_target(const fs::path& path) {
  std::string target(PATH_MAX, '\0');
  const ssize_t size = readlink(path.c_str(), target.data(), target.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(size));
  return fs::path(target);
}

// The node's own name, which other programs' lock files use: the kernel's name for the
// device, else where the links lead. (Not realpath: umockdev's stand-in for it fails on
// its own device nodes.)
std::string real_node(const std::string& node, dev_t device) {
  std::ifstream uevent("/sys/dev/char/" + std::to_string(major(device)) + ":" +
                       std::to_string(minor(device)) + "/uevent");
  for (std::string line; std::getline(uevent, line);)
    if (line.starts_with("DEVNAME=")) return "/dev/" + line.substr(8);
  fs::path path = node;
  for (int hops = 0; hops < 16; ++hops) {
    const auto target = link_target(path);
    if (!target) break;
    path = target->is_absolute() ? *target : (path.parent_path() / *target).lexically_normal();
  }
  return path.string();
}

std::string program_of(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

bool alive(long pid) {
  return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

void add(std::vector<PortHolder>& holders, long pid) {
  const bool known = std::any_of(holders.begin(), holders.end(),
                                 [pid](const PortHolder& h) { return h.pid == pid; });
  if (!known) holders.push_back({pid, program_of(pid)});
}

// The other processes, their PIDs in /proc's order.
std::vector<long> other_processes() {
  const long self = getpid();
  std::vector<long> pids;
  std::error_code ec;
  for (const auto& process : fs::directory_iterator("/proc", ec)) {
    const std::string name = process.path().filename();
    long pid = 0;
    if (std::from_chars(name.data(), name.data() + name.size(), pid).ec == std::errc() && pid != self)
      pids.push_back(pid);
  }
  return pids;
}

// Every process whose descriptors we may read and that has the device open. Radios started
// together look at once, each from a process of its own device's choosing: in one order
// they would all wait on the same process's descriptor table at a time.
void scan_descriptors(const Node& node, std::vector<PortHolder>& holders) {
  std::vector<long> pids = other_processes();
  if (pids.empty()) return;
  constexpr std::size_t SPREAD = 2654435761u;  // Knuth's multiplicative hash
  const auto first = static_cast<std::ptrdiff_t>((minor(node.device) * SPREAD) % pids.size());
  std::rotate(pids.begin(), pids.begin() + first, pids.end());
  for (const long pid : pids) {
    std::error_code denied;  // another user's process: not ours to see
    const fs::path descriptors = fs::path("/proc") / std::to_string(pid) / "fd";
    for (const auto& fd : fs::directory_iterator(descriptors, denied)) {
      struct stat st {};
      if (stat(fd.path().c_str(), &st) == 0 && node.same_device(st)) {
        add(holders, pid);
        break;
      }
    }
  }
  // Said in the order of their PIDs, wherever the look began.
  std::sort(holders.begin(), holders.end(), [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
}

// "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..pts_3" for /dev/pts/3.
std::string lock_name(const std::string& path) {
  std::string name = path.starts_with("/dev/") ? path.substr(5) : path;
  std::replace(name.begin(), name.end(), '/', '_');
  return "LCK.." + name;
}

// The PID in a lock file: ASCII (HDB style, as Qt's QLockFile writes it) or, in old UUCP
// locks, a binary int of four bytes.
std::optional<long> lock_pid(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char buffer[64]{};
  in.read(buffer, sizeof buffer - 1);
  const auto size = static_cast<std::size_t>(in.gcount());
  const char* at = buffer;
  while (at < buffer + size && (*at == ' ' || *at == '\n')) ++at;
  long pid = 0;
  if (std::from_chars(at, buffer + size, pid).ec == std::errc()) return pid;
  if (size != 4) return std::nullopt;
  std::int32_t binary = 0;
  std::memcpy(&binary, buffer, 4);
  return binary;
}

// Every lock file of the port (under each of its names) that names a PID.
void for_each_lock(const std::vector<std::string>& paths,
                   const std::function<void(const fs::path&, long pid)>& take) {
  static const char* const DIRS[] = {"/var/lock", "/run/lock", "/var/spool/locks",
                                     "/var/spool/uucp", "/tmp"};
  for (const char* dir : DIRS)
    for (const auto& path : paths) {
      const fs::path file = fs::path(dir) / lock_name(path);
      if (const auto pid = lock_pid(file); pid && *pid != getpid()) take(file, *pid);
    }
}

void scan_locks(const std::vector<std::string>& paths, std::vector<PortHolder>& holders) {
  for_each_lock(paths, [&](const fs::path&, long pid) {
    if (alive(pid)) add(holders, pid);
  });
}

// The port's names: as given, and the node's own, which other programs' locks use.
std::vector<std::string> names_of(const std::string& node, const Node& found) {
  const std::string real = real_node(node, found.device);
  return real == node ? std::vector{node} : std::vector{node, real};
}

}  // namespace

std::vector<PortHolder> find_port_holders(const std::string& port_name) {
  std::vector<PortHolder> holders;
  const std::string node = node_of(port_name);
  const auto found = node_at(node);
  if (!found) return holders;
  scan_descriptors(*found, holders);
  scan_locks(names_of(node, *found), holders);
  return holders;
}

bool remove_stale_locks(const std::string& port_name) {
  const std::string node = node_of(port_name);
  const auto found = node_at(node);
  if (!found) return false;
  bool removed = false;
  for_each_lock(names_of(node, *found), [&](const fs::path& file, long pid) {
    std::error_code ec;
    if (pid > 0 && !alive(pid) && fs::remove(file, ec)) removed = true;
  });
  return removed;
}

PortRights port_rights(const std::string& port_name) {
  const std::string node = node_of(port_name);
  PortRights rights;
  struct stat st {};
  if (stat(node.c_str(), &st) != 0) return rights;
  rights.denied = access(node.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
  std::vector<char> buffer(4096);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    rights.group = found->gr_name;
  return rights;
}

}  // namespace tervik
