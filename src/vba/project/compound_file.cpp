/*
 * Parses a compound file held in memory and serves its streams by path. Opening runs in a fixed
 * order, as each step uses what the one before it stored: header fields, allocation table,
 * directory entries, the tree of paths, and last the mini stream with its own table. Reading then
 * resolves a path to a directory entry and follows that entry's sector chain, through the mini
 * stream for small streams and the main table for the rest. Both kinds of chain go through the
 * same two functions, which share a mutable table of visit marks even in const calls.
 */
#include "vba/project/compound_file.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "base/utf16.h"
#include "vba/project/byte_reader.h"
#include "vba/project/ooxml_error.h"

namespace slides::vba::project {
namespace {

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr size_t kHeaderSize = 512;
// These entries start at byte 76 and fill the header exactly: 76 + 109 * 4 = 512.
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr uint32_t kDirEntrySize = 128;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint64_t kMiniStreamCutoff = 4096;

constexpr uint8_t kTypeStorage = 1;
constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;

uint64_t u64_le(std::string_view b, size_t at) {
  return static_cast<uint64_t>(u32_le(b, at)) | (static_cast<uint64_t>(u32_le(b, at + 4)) << 32);
}

// A directory entry's name: UTF-16LE units up to the recorded length or the
// first NUL, whichever comes first.
std::string entry_name(std::string_view entry) {
  // The recorded length is in bytes, and capping it at 64 keeps the loop inside the name field. A
  // length of 8 gives 4 units; for "dir" the fourth is the NUL that ends the loop.
  size_t units = std::min<size_t>(u16_le(entry, 64), 64) / 2;
  std::u16string name;
  for (size_t i = 0; i < units; ++i) {
    char16_t u = u16_le(entry, 2 * i);
    if (u == 0) break;
    name.push_back(u);
  }
  return utf16::to_utf8(name);
}

std::string ascii_upper_path(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters stay intact and the
    // length is the same.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::vector<std::string_view> path_names(std::string_view path) {
  std::vector<std::string_view> names;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    // Empty pieces are dropped, so "/VBA//dir/" gives "VBA" and "dir". The pieces are views into
    // the argument and must not outlive it.
    if (slash > at) names.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return names;
}

}  // namespace

Result<CompoundFile, std::string> CompoundFile::open(std::string bytes) {
  CompoundFile file;
  file.bytes_ = std::move(bytes);
  SLIDES_TRY(file.read_header());
  SLIDES_TRY(file.read_fat());
  SLIDES_TRY(file.read_directory());
  SLIDES_TRY(file.walk_tree());
  SLIDES_TRY(file.read_mini_stream());
  return file;
}

Result<void, std::string> CompoundFile::read_header() {
  std::string_view b = bytes_;
  if (b.size() < kHeaderSize) {
    return err(fill("a compound file needs a header of {} bytes, the data has {}", kHeaderSize, b.size()));
  }
  if (b.substr(0, kSignature.size()) != kSignature) return err(std::string("not a compound file: no signature"));
  uint16_t major = u16_le(b, 26);
  uint16_t sector_shift = u16_le(b, 30);
  uint16_t mini_shift = u16_le(b, 32);
  if (sector_shift != 9 && sector_shift != 12) return err(fill("unsupported sector shift {}", sector_shift));
  if (mini_shift != 6) return err(fill("unsupported mini sector shift {}", mini_shift));
  // Any major version other than 4 is handled as version 3, which later decides whether the high
  // half of stream sizes is ignored.
  version3_ = major != 4;
  sector_size_ = uint32_t{1} << sector_shift;
  // The header fills the first sector; a last sector cut short still counts.
  uint64_t body = b.size() > sector_size_ ? b.size() - sector_size_ : 0;
  // Rounds up: 1300 bytes with 512-byte sectors leave a body of 788, so 2 sectors, the second cut
  // short. Being counted therefore does not mean a sector is complete, and later code checks its
  // end separately.
  uint64_t sectors = (body + sector_size_ - 1) / sector_size_;
  // The cap keeps every valid sector number below the end-of-chain marker, so the two cannot be
  // confused.
  sector_count_ = static_cast<uint32_t>(std::min<uint64_t>(sectors, kEndOfChain - 1));
  fat_sector_count_ = u32_le(b, 44);
  first_directory_sector_ = u32_le(b, 48);
  first_mini_fat_sector_ = u32_le(b, 60);
  first_difat_sector_ = u32_le(b, 68);
  // This also bounds the memory that read_fat reserves, since the count comes straight from the
  // file.
  if (fat_sector_count_ > sector_count_) {
    return err(fill("the allocation table claims {} sectors, the file has {}", fat_sector_count_, sector_count_));
  }
  return {};
}

// Gathers the numbers of the sectors that hold the allocation table, first from the header and
// then from the DIFAT chain, and joins those sectors' contents into one table.
Result<void, std::string> CompoundFile::read_fat() {
  std::string_view b = bytes_;
  std::vector<uint32_t> fat_sectors;
  for (uint32_t i = 0; i < kHeaderDifatEntries && fat_sectors.size() < fat_sector_count_; ++i) {
    fat_sectors.push_back(u32_le(b, 76 + 4 * size_t{i}));
  }
  // The rest of the list lives in a chain of DIFAT sectors, each ending with the
  // index of the next; a chain cannot be longer than the file has sectors.
  uint32_t per_sector = sector_size_ / 4 - 1;
  uint32_t difat = first_difat_sector_;
  // Left empty when the header can list every table sector; the loop below is then never entered
  // and the vector never indexed.
  std::vector<bool> seen(fat_sector_count_ > kHeaderDifatEntries ? sector_count_ : 0, false);
  while (fat_sectors.size() < fat_sector_count_) {
    if (difat >= sector_count_) {
      return err(fill("the allocation table lists {} of its {} sectors", fat_sectors.size(), fat_sector_count_));
    }
    if (seen[difat]) return err(fill("the chain of DIFAT sectors loops at {}", difat));
    seen[difat] = true;
    // The added 1 skips the header's sector: with 512-byte sectors, sector 0 starts at byte 512.
    size_t at = (size_t{difat} + 1) * sector_size_;
    if (at + sector_size_ > b.size()) return err(fill("DIFAT sector {} lies beyond the end of the file", difat));
    for (uint32_t i = 0; i < per_sector && fat_sectors.size() < fat_sector_count_; ++i) {
      fat_sectors.push_back(u32_le(b, at + 4 * size_t{i}));
    }
    difat = u32_le(b, at + 4 * size_t{per_sector});
  }
  fat_.reserve(size_t{fat_sector_count_} * (sector_size_ / 4));
  for (uint32_t sector : fat_sectors) {
    if (sector >= sector_count_) {
      return err(fill("allocation table sector {} is out of range ({} sectors)", sector, sector_count_));
    }
    size_t at = (size_t{sector} + 1) * sector_size_;
    if (at + sector_size_ > b.size()) {
      return err(fill("allocation table sector {} lies beyond the end of the file", sector));
    }
    // The listed order fixes the numbering: with 128 entries to a sector, fat_[130] is entry 2 of
    // the second listed sector.
    for (uint32_t i = 0; i < sector_size_ / 4; ++i) fat_.push_back(u32_le(b, at + 4 * size_t{i}));
  }
  // One set of marks serves both kinds of chain, so it is sized for the larger index range. The
  // mini stream is copied from distinct sectors of the file, so it cannot hold more mini sectors
  // than the file's size divided by 64.
  visited_.assign(std::max<size_t>(sector_count_, bytes_.size() / kMiniSectorSize), 0);
  return {};
}

// The result points into this object's table and bytes, so it is built afresh for each use and
// must not be kept across a move of the file.
CompoundFile::ChainSource CompoundFile::fat_source() const {
  return ChainSource{&fat_, bytes_, sector_size_, sector_size_,
                     static_cast<uint32_t>(std::min<size_t>(fat_.size(), sector_count_)), "sector"};
}

CompoundFile::ChainSource CompoundFile::mini_source() const {
  size_t in_stream = mini_stream_.size() / kMiniSectorSize;
  // Mini sectors count from the very start of the mini stream, with no header to skip. Taking the
  // smaller count keeps each index valid in both the table and the data.
  return ChainSource{&mini_fat_, mini_stream_, 0, kMiniSectorSize,
                     static_cast<uint32_t>(std::min(mini_fat_.size(), in_stream)), "mini sector"};
}

// The sectors of a chain, up to its end or up to `limit` sectors. A sector that is
// out of range or visited twice is an error.
Result<std::vector<uint32_t>, std::string> CompoundFile::chain_sectors(const ChainSource& source,
                                                                      uint32_t start, uint64_t limit) const {
  // A new generation makes all earlier marks stale without clearing them. When the counter wraps
  // to 0, old marks could match again, so they are wiped and counting restarts at 1; 0 stays
  // reserved for never visited.
  if (++generation_ == 0) {
    std::fill(visited_.begin(), visited_.end(), 0);
    generation_ = 1;
  }
  std::vector<uint32_t> sectors;
  uint32_t sector = start;
  // The limit is tested before the sector is looked at, so a limit of 0 accepts any start value,
  // and the link after the last wanted sector is not checked.
  while (sectors.size() < limit && sector != kEndOfChain) {
    // Must come before the two lookups below, which index by this number. It also refuses special
    // markers such as 0xFFFFFFFF found inside a chain.
    if (sector >= source.sector_count) {
      return err(fill("{} index {} is out of range ({} {}s)", source.what, sector, source.sector_count,
                      source.what));
    }
    if (visited_[sector] == generation_) {
      return err(fill("the {} chain starting at {} loops at {}", source.what, start, sector));
    }
    visited_[sector] = generation_;
    sectors.push_back(sector);
    sector = (*source.table)[sector];
  }
  return sectors;
}

Result<std::string, std::string> CompoundFile::read_chain(const ChainSource& source, uint32_t start,
                                                         uint64_t size) const {
  // Rounded up without adding to the size first: a size near 2^64 would wrap.
  uint64_t needed = size / source.sector_size + (size % source.sector_size != 0 ? 1 : 0);
  // Checked before anything is reserved, so a false size in the directory cannot cause an
  // allocation far beyond the file.
  if (needed > source.sector_count) {
    return err(fill("a stream of {} bytes needs {} {}s, the file has {}", size, needed, source.what,
                    source.sector_count));
  }
  auto sectors = SLIDES_TRY(chain_sectors(source, start, needed));
  if (sectors.size() < needed) {
    return err(fill("the {} chain starting at {} ends after {} of the {} {}s its stream needs", source.what,
                    start, sectors.size(), needed, source.what));
  }
  std::string out;
  out.reserve(static_cast<size_t>(size));
  for (uint32_t sector : sectors) {
    size_t at = source.first_sector_at + size_t{sector} * source.sector_size;
    // The last sector gives only what is still missing: 1000 bytes in 512-byte sectors take 512
    // and then 488. A final sector cut short by the end of the file is thus accepted if it holds
    // those bytes.
    size_t take = static_cast<size_t>(std::min<uint64_t>(source.sector_size, size - out.size()));
    // Comparing the start first keeps the subtraction from wrapping below zero.
    if (at > source.data.size() || source.data.size() - at < take) {
      return err(fill("{} {} lies beyond the end of the file", source.what, sector));
    }
    out.append(source.data.substr(at, take));
  }
  return out;
}

Result<void, std::string> CompoundFile::read_directory() {
  // No sector may repeat, so a sound chain cannot exceed sector_count_ and the limit cuts nothing
  // off.
  auto sectors = SLIDES_TRY(chain_sectors(fat_source(), first_directory_sector_, sector_count_));
  std::string_view b = bytes_;
  for (uint32_t sector : sectors) {
    size_t at = (size_t{sector} + 1) * sector_size_;
    if (at + sector_size_ > b.size()) return err(fill("directory sector {} lies beyond the end of the file", sector));
    for (uint32_t i = 0; i < sector_size_ / kDirEntrySize; ++i) {
      std::string_view raw = b.substr(at + size_t{i} * kDirEntrySize, kDirEntrySize);
      DirEntry entry;
      entry.type = static_cast<uint8_t>(raw[66]);
      if (entry.type == kTypeStorage || entry.type == kTypeStream || entry.type == kTypeRoot) {
        entry.name = entry_name(raw);
      }
      entry.left = u32_le(raw, 68);
      entry.right = u32_le(raw, 72);
      entry.child = u32_le(raw, 76);
      entry.start = u32_le(raw, 116);
      entry.size = u64_le(raw, 120);
      // Version 3 files may leave junk in the high half of the size.
      if (version3_) entry.size &= 0xFFFFFFFF;
      // Entries of unused types are kept too, with an empty name, because an entry's position is
      // its id: at 4 entries to a sector, id 5 is the second entry of the second sector.
      directory_.push_back(std::move(entry));
    }
  }
  // walk_tree and read_mini_stream use directory_[0] as the root without testing it again.
  if (directory_.empty() || directory_[0].type != kTypeRoot) {
    return err(std::string("the directory does not start with the root entry"));
  }
  return {};
}

// Collects every storage's entries from its tree of siblings, in the tree's order,
// and lists the entries by path. Each entry may be reached once only.
Result<void, std::string> CompoundFile::walk_tree() {
  std::vector<bool> reached(directory_.size(), false);
  reached[0] = true;
  // Validates an id and marks it reached in one step, so it must run exactly once per link, before
  // the entry is used. As no entry passes twice, looping links end in an error and the walk
  // terminates.
  auto check = [&](uint32_t id) -> Result<void, std::string> {
    if (id >= directory_.size()) {
      return err(fill("directory entry {} is out of range ({} entries)", id, directory_.size()));
    }
    if (reached[id]) return err(fill("directory entry {} is reached twice", id));
    uint8_t type = directory_[id].type;
    if (type != kTypeStorage && type != kTypeStream) {
      return err(fill("directory entry {} has the type {} where a storage or stream belongs", id, type));
    }
    reached[id] = true;
    return {};
  };

  // Paths repeat the names of the storages above them: nested deep enough, they
  // would take far more memory than the file. Real files stay well below this.
  const uint64_t path_budget = 4 * uint64_t{bytes_.size()} + (uint64_t{1} << 20);
  // Running total over all entries, not per path. A file of 10,000 bytes may use 40,000 +
  // 1,048,576 = 1,088,576 bytes.
  uint64_t path_bytes = 0;

  // Storages whose entries are still to be listed, with their paths.
  std::vector<std::pair<uint32_t, std::string>> storages{{0, ""}};
  // The root is listed as "/" but queued with an empty path, so that its children become "/VBA"
  // and not "//VBA".
  add_entry("/", EntryKind::Root, 0);
  while (!storages.empty()) {
    auto [storage, path] = std::move(storages.back());
    storages.pop_back();
    // In-order walk of the sibling tree below the storage's child.
    std::vector<uint32_t> children;
    // An explicit stack in place of recursion: a tree degenerated into one long branch costs heap
    // memory, not call depth.
    std::vector<uint32_t> pending;
    uint32_t node = directory_[storage].child;
    if (node != kNoEntry) SLIDES_TRY(check(node));
    while (node != kNoEntry || !pending.empty()) {
      while (node != kNoEntry) {
        pending.push_back(node);
        node = directory_[node].left;
        if (node != kNoEntry) SLIDES_TRY(check(node));
      }
      // Everything to the left is done, so this entry is next. If entry 3 has left 1 and right 5,
      // the stack holds 3 and 1, and the children come out as 1, 3, 5.
      node = pending.back();
      pending.pop_back();
      children.push_back(node);
      node = directory_[node].right;
      if (node != kNoEntry) SLIDES_TRY(check(node));
    }
    // Listed in order; storages are opened last in first out, so push them reversed.
    std::vector<std::pair<uint32_t, std::string>> inner;
    for (uint32_t id : children) {
      const DirEntry& entry = directory_[id];
      std::string child_path = path + "/" + entry.name;
      path_bytes += child_path.size();
      if (path_bytes > path_budget) {
        return err(fill("the paths of the directory's entries take more than {} bytes", path_budget));
      }
      bool is_storage = entry.type == kTypeStorage;
      add_entry(child_path, is_storage ? EntryKind::Storage : EntryKind::Stream, id);
      if (is_storage) inner.emplace_back(id, std::move(child_path));
    }
    // With storages A and B, B is pushed first and A is opened first. The listing is then /A, /B,
    // the contents of A, and the contents of B.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) storages.push_back(std::move(*it));
  }
  return {};
}

void CompoundFile::add_entry(std::string path, EntryKind kind, uint32_t id) {
  // emplace leaves an existing key alone, so of two entries with the same path the first is the
  // one found, though entries_ lists both. The path is moved only in the last statement, as both
  // maps need it before.
  by_path_.emplace(path, id);
  by_upper_path_.emplace(ascii_upper_path(path), id);  // the first in the walk's order stays
  entries_.push_back(CompoundEntry{std::move(path), kind});
}

Result<void, std::string> CompoundFile::read_mini_stream() {
  const DirEntry& root = directory_[0];
  // Both mini tables stay empty here, so a later read of a small stream fails unless its size is
  // 0.
  if (root.size == 0) return {};
  // The mini stream is itself an ordinary chain started by the root entry, so it is read through
  // the main table whatever its size.
  mini_stream_ = SLIDES_TRY(read_chain(fat_source(), root.start, root.size));
  auto sectors = SLIDES_TRY(chain_sectors(fat_source(), first_mini_fat_sector_, sector_count_));
  mini_fat_.reserve(sectors.size() * (sector_size_ / 4));
  for (uint32_t sector : sectors) {
    size_t at = (size_t{sector} + 1) * sector_size_;
    if (at + sector_size_ > bytes_.size()) {
      return err(fill("mini allocation table sector {} lies beyond the end of the file", sector));
    }
    for (uint32_t i = 0; i < sector_size_ / 4; ++i) mini_fat_.push_back(u32_le(bytes_, at + 4 * size_t{i}));
  }
  return {};
}

Result<uint32_t, std::string> CompoundFile::find(std::string_view path) const {
  std::string normal;
  for (std::string_view name : path_names(path)) {
    normal += '/';
    normal += name;
  }
  // A path without names means the root, which the type check below then refuses as not a stream.
  if (normal.empty()) normal = "/";
  auto found = by_path_.find(normal);
  if (found == by_path_.end()) {
    // Tried only when no exact match exists; an exact match on a storage is refused below, without
    // looking for a stream that differs in case.
    found = by_upper_path_.find(ascii_upper_path(normal));
    if (found == by_upper_path_.end()) return err("No such stream: " + quoted_path(path));
  }
  if (directory_[found->second].type != kTypeStream) return err("Not a stream: " + quoted_path(path));
  return found->second;
}

Result<uint64_t, std::string> CompoundFile::stream_size(std::string_view path) const {
  uint32_t id = SLIDES_TRY(find(path));
  return directory_[id].size;
}

Result<std::string, std::string> CompoundFile::read_stream(std::string_view path) const {
  uint32_t id = SLIDES_TRY(find(path));
  const DirEntry& entry = directory_[id];
  // The size alone decides which table the start sector refers to: 4095 bytes are read from mini
  // sectors, 4096 from regular ones.
  if (entry.size < kMiniStreamCutoff) return read_chain(mini_source(), entry.start, entry.size);
  return read_chain(fat_source(), entry.start, entry.size);
}

}  // namespace slides::vba::project
