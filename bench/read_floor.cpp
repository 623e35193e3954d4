// The least any search of an index set can cost on a machine: start, read
// ZOK1977 ... ZOK2000 of a folder in blocks of 256 KiB and look at every
// byte once, with memchr, for a byte that no index file holds (NUL).
//   read_floor FOLDER
// Writes nothing; exit status 0, 1 when a NUL was found, 2 when a file
// could not be read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "index_lines.h"

namespace {

constexpr std::size_t BlockBytes = 256 * 1024;
char block[BlockBytes];

// Whether the file holds a NUL; -1 when it cannot be read.
int HoldsNul(const char* name) {
  const int file = ::open(name, O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
  int found = 0;
  ssize_t got = 0;
  while ((got = ::read(file, block, BlockBytes)) > 0)
    found |= std::memchr(block, 0, static_cast<std::size_t>(got)) != nullptr;
  ::close(file);
  return got < 0 ? -1 : found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: read_floor FOLDER\n", stderr);
    return 2;
  }
  int status = 0;
  for (int year = zok::bench::FirstYear; year <= zok::bench::LastYear; ++year) {
    char name[4096];
    std::snprintf(name, sizeof name, "%s/ZOK%d", argv[1], year);
    const int held = HoldsNul(name);
    if (held < 0) return 2;
    status |= held;
  }
  return status;
}
