// A real full file system for a test: a tiny tmpfs mounted on a folder of the test's own,
// in a mount namespace of this process's own (the programs it starts share it), filled to
// its last byte by one file; free() removes that file. Where the system refuses a private
// mount namespace (not root; a chroot, whose "/" is no mount point, when /run is none
// either) nothing is mounted and refused() says what was refused, for the skip.
#pragma once

#include <QByteArray>
#include <QString>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace tervik::test {

class FullDisk {
 public:
  explicit FullDisk(const QString& folder) : folder_(folder.toStdString()) {
    const auto step = [this](bool done, const char* what) {
      if (!done && refused_.empty()) refused_ = std::string(what) + ": " + std::strerror(errno);
      return done;
    };
    if (geteuid() != 0) {
      refused_ = "not root";
      return;
    }
    mounted_ = step(unshare(CLONE_NEWNS) == 0, "unshare(CLONE_NEWNS)") &&
               step(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ||
                        mount(nullptr, "/run", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0,
                    "mount(\"/\", MS_REC | MS_PRIVATE)") &&
               step(mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                          "size=64k,mode=0755") == 0,
                    "mount(tmpfs)");
    if (mounted_) fill();
  }
  ~FullDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  const std::string& refused() const { return refused_; }
  // Whether it is full now: not one more byte goes in.
  bool full() const { return full_; }
  void free() { std::remove(filler().c_str()); }

 private:
  std::string filler() const { return folder_ + "/filler"; }
  void fill() {
    std::FILE* file = std::fopen(filler().c_str(), "wb");
    if (!file) return;
    const QByteArray block(4096, 'x');
    while (std::fwrite(block.data(), 1, static_cast<std::size_t>(block.size()), file) ==
               static_cast<std::size_t>(block.size()) &&
           std::fflush(file) == 0) {
    }
    std::fclose(file);
    std::FILE* probe = std::fopen((folder_ + "/probe").c_str(), "wb");
    full_ = probe && (std::fputc('x', probe), std::fflush(probe) != 0);
    if (probe) std::fclose(probe);
    std::remove((folder_ + "/probe").c_str());
  }

  std::string folder_;
  std::string refused_;
  bool mounted_ = false;
  bool full_ = false;
};

}  // namespace tervik::test
