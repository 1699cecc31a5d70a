// Another bench in the middle of its append, for the booted guest's share: appends LINE to
// the journal as the programs do, then takes the journal's append lock (the programs' own)
// and holds it. With --flock it holds flock() over the file instead, the lock the programs
// took before (on a CIFS share Linux sends it as a mandatory lock over the whole file).
// Says "@@held" once it holds its lock, and lets go when its standard input ends.
// Usage: journal_lock_holder JOURNAL LINE | journal_lock_holder --flock JOURNAL
#include "locked_file.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int held_until_told() {
  std::printf("@@held\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  std::printf("@@let go\n");
  return 0;
}

int whole_file(const char* path) {
  const int fd = ::open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
    std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
    return 1;
  }
  const int said = held_until_told();
  ::close(fd);
  return said;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--flock") == 0) return whole_file(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: journal_lock_holder JOURNAL LINE | journal_lock_holder --flock JOURNAL\n");
    return 2;
  }
  try {
    tervik::JournalFile journal(argv[1]);
    journal.append(argv[2]);
    const tervik::JournalFile::Lock held(journal);
    return held_until_told();
  } catch (const tervik::JournalError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
