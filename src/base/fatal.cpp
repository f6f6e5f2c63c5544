/*
 * Writes the message and its line feed in a loop, because write may take only part of the bytes,
 * then aborts.
 */
#include "base/fatal.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace slides {

void fatal(std::string_view message) {
  std::string line(message);
  line.push_back('\n');
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  std::abort();
}

}  // namespace slides
