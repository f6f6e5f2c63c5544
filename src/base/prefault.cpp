#include "base/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace slides {

void prefault(char* data, size_t size) {
  static const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  constexpr size_t kWorthIt = 1 << 20;
  if (data == nullptr || size < kWorthIt || page == 0) return;
  // Only whole pages inside the buffer: the pages at its ends may be shared
  // with other allocations, which faulting in early does no harm to, but the
  // advice is given for whole pages only.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
  if (end <= begin) return;
#ifdef MADV_POPULATE_WRITE
  // Older systems refuse the advice; the pages then come as they are written.
  (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace slides
