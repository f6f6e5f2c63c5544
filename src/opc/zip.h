// The ZIP archive reader and writer under the package container (libzip).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace slides::opc::zip {

struct ReadLimits {
  // The most bytes that all entries together may inflate to.
  uint64_t max_total_bytes = 0;
  // An entry's buffer starts at most this large and then grows with the data, so
  // that a declared size alone never makes a large allocation.
  uint64_t first_buffer_max = uint64_t{64} << 20;
};

// Called once per entry that is not a directory, in central-directory order, with
// the entry's name as the reader decodes it and its whole content.
using EntryVisitor = std::function<void(std::string name, std::string content)>;

// Reads every entry of the archive. Errors are the reader's own texts. An entry
// that inflates beyond the size its directory record declares, or entries that
// together inflate beyond the limit, stop the reading.
Result<void, std::string> read_archive(std::string_view bytes, const ReadLimits& limits,
                                       const EntryVisitor& visit);

struct WriteEntry {
  std::string_view name;
  std::string_view content;
};

// Writes the entries in the given order: Deflate at the default level, dated
// 1980-01-01 00:00:00, no archive comment, no directory entries.
Result<std::string, std::string> write_archive(const std::vector<WriteEntry>& entries);

}  // namespace slides::opc::zip
