// A reader of compound files (OLE structured storage): open from bytes, list the
// entries, read a stream whole. Damaged files give errors, never crashes, hangs or
// allocations beyond the size of the file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace slides::vba::project {

enum class EntryKind : uint8_t { Root = 0, Storage = 1, Stream = 2 };

struct CompoundEntry {
  std::string path;  // "/" for the root, "/VBA/dir" for a stream of the storage VBA
  EntryKind kind = EntryKind::Stream;
  bool operator==(const CompoundEntry&) const = default;
};

class CompoundFile {
 public:
  // Reads the header, the allocation tables and the directory of the file; every
  // entry reachable from the root must be sound. Errors are English texts.
  static Result<CompoundFile, std::string> open(std::string bytes);

  // Every entry reachable from the root: the root first, then each storage's
  // entries in the directory's order, a storage before what it holds.
  const std::vector<CompoundEntry>& entries() const { return entries_; }

  // The size a stream's directory entry records. Errors: "No such stream: {}" when
  // the path names no entry, "Not a stream: {}" when it names a storage or the
  // root (the path quoted). A path's names match exactly, or else ignoring ASCII
  // case, as compound files compare names without case.
  Result<uint64_t, std::string> stream_size(std::string_view path) const;
  // The stream's bytes; the errors of stream_size, or one of a damaged chain.
  Result<std::string, std::string> read_stream(std::string_view path) const;

 private:
  struct DirEntry {
    std::string name;
    uint8_t type = 0;
    uint32_t left = 0;
    uint32_t right = 0;
    uint32_t child = 0;
    uint32_t start = 0;
    uint64_t size = 0;
  };
  // A sector chain over one of the two allocation tables.
  struct ChainSource {
    const std::vector<uint32_t>* table;
    std::string_view data;  // the bytes the sectors index
    size_t first_sector_at;  // where sector 0 starts in them
    uint32_t sector_size;
    uint32_t sector_count;  // sectors that both the table and the data hold
    const char* what;       // "sector" or "mini sector", for messages
  };

  Result<void, std::string> read_header();
  Result<void, std::string> read_fat();
  Result<void, std::string> read_directory();
  Result<void, std::string> walk_tree();
  Result<void, std::string> read_mini_stream();
  void add_entry(std::string path, EntryKind kind, uint32_t id);
  Result<uint32_t, std::string> find(std::string_view path) const;
  Result<std::string, std::string> read_chain(const ChainSource& source, uint32_t start, uint64_t size) const;
  Result<std::vector<uint32_t>, std::string> chain_sectors(const ChainSource& source, uint32_t start,
                                                          uint64_t limit) const;
  ChainSource fat_source() const;
  ChainSource mini_source() const;

  std::string bytes_;
  uint32_t sector_size_ = 512;
  bool version3_ = true;
  uint32_t sector_count_ = 0;
  uint32_t fat_sector_count_ = 0;
  uint32_t first_directory_sector_ = 0;
  uint32_t first_mini_fat_sector_ = 0;
  uint32_t first_difat_sector_ = 0;
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> mini_fat_;
  std::vector<DirEntry> directory_;
  std::string mini_stream_;
  std::vector<CompoundEntry> entries_;
  std::map<std::string, uint32_t, std::less<>> by_path_;        // entry path to directory entry
  std::map<std::string, uint32_t, std::less<>> by_upper_path_;  // the same, ASCII-upper-cased
  // Loop detection: the generation in which each sector was last visited (so one
  // file is read by one thread at a time).
  mutable std::vector<uint32_t> visited_;
  mutable uint32_t generation_ = 0;
};

}  // namespace slides::vba::project
