// Small helpers shared by the benchmark programs.
#pragma once

#include <sys/resource.h>

namespace slides::bench {

// The peak resident memory of the process so far, in bytes.
inline double peak_resident_bytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

}  // namespace slides::bench
