#include "opc/zip.h"

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <new>

#include "base/format.h"
#include "base/memory_budget.h"
#include "base/prefault.h"
#include "base/texts.h"
#include "base/utf8.h"

namespace slides::opc::zip {

namespace {

// The MS-DOS date of 1980-01-01 (year 0, month 1, day 1) and the time 00:00:00.
constexpr zip_uint16_t FIXED_DOS_DATE = 0x0021;
constexpr zip_uint16_t FIXED_DOS_TIME = 0x0000;

// The local time of that date and time, as the writer takes a date it is given:
// libzip turns it into MS-DOS fields again when it writes an entry. Worked out
// once per archive rather than per entry, since each conversion looks the
// time zone up afresh.
time_t fixed_entry_time() {
  std::tm fields{};
  fields.tm_isdst = -1;
  fields.tm_year = ((FIXED_DOS_DATE >> 9) & 127) + 1980 - 1900;
  fields.tm_mon = ((FIXED_DOS_DATE >> 5) & 15) - 1;
  fields.tm_mday = FIXED_DOS_DATE & 31;
  fields.tm_hour = (FIXED_DOS_TIME >> 11) & 31;
  fields.tm_min = (FIXED_DOS_TIME >> 5) & 63;
  fields.tm_sec = (FIXED_DOS_TIME << 1) & 62;
  return std::mktime(&fields);
}

// An empty archive: only the end-of-central-directory record.
constexpr std::string_view EMPTY_ARCHIVE{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

std::string error_text(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text ? std::string(text) : std::string("unknown zip error");
}

std::string error_text_of_code(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = error_text(&error);
  zip_error_fini(&error);
  return text;
}

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

bool is_directory_name(std::string_view name) {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// An entry as the central directory declares it.
struct DeclaredEntry {
  bool sized = false;
  uint64_t size = 0;
  uint64_t compressed = 0;
  bool compressed_recorded = false;  // `compressed` is the record's, not the archive's size
  bool directory = false;
};

// a * b, or UINT64_MAX when that overflows.
uint64_t saturating_product(uint64_t a, uint64_t b) {
  return (b != 0 && a > UINT64_MAX / b) ? UINT64_MAX : a * b;
}

uint64_t saturating_sum(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

uint64_t little_endian(std::string_view bytes, size_t at, size_t count) {
  uint64_t value = 0;
  for (size_t i = count; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// An end record that libzip may read a directory for as it opens the
// archive, and what it declares of that directory (from the ZIP64 end record
// that a locator before it leads to, where there is one).
struct EndRecord {
  uint64_t at = 0;  // where the record begins
  uint64_t directory_offset = 0;
  uint64_t directory_bytes = 0;
  uint64_t entries = 0;
  uint64_t comment = 0;  // the bytes of its comment that the archive holds
  bool zip64 = false;
};

// How far back libzip reads the end of an archive to look for its end
// record, and how far from the start of those bytes the first record it
// takes may begin (room for a ZIP64 locator before it), once the archive is
// that long; a shorter archive is read whole, from its first byte.
constexpr size_t kEndSearchBytes = 22 + 65535 + 20;
constexpr size_t kEndSearchLocator = 20;

// Every end record that libzip reads a directory for when it opens the
// archive, in the order it comes to them: libzip reads the last bytes of the
// archive and takes every end record's signature in them in turn for an end
// record, reading the directory it names, unless the record names a
// directory on another disk, gives two counts of entries, or names a
// directory that does not end before it. Of the directories it reads, it
// keeps the one whose entries' local headers agree with them over the
// longest span of the archive.
std::vector<EndRecord> end_records_within_reach(std::string_view bytes) {
  constexpr std::string_view kEnd{"PK\x05\x06", 4};
  constexpr std::string_view kLocator{"PK\x06\x07", 4};
  constexpr std::string_view kEnd64{"PK\x06\x06", 4};
  constexpr size_t kEndBytes = 22;
  constexpr size_t kLocatorBytes = 20;
  constexpr size_t kEnd64Bytes = 56;
  std::vector<EndRecord> records;
  if (bytes.size() < kEndBytes) return records;
  const size_t searched = std::min(bytes.size(), kEndSearchBytes);
  const size_t from = bytes.size() - searched + (searched == kEndSearchBytes ? kEndSearchLocator : 0);
  for (size_t at = bytes.find(kEnd, from); at != std::string_view::npos && at <= bytes.size() - kEndBytes;
       at = bytes.find(kEnd, at + 1)) {
    EndRecord record{.at = at,
                     .directory_offset = little_endian(bytes, at + 16, 4),
                     .directory_bytes = little_endian(bytes, at + 12, 4),
                     .entries = little_endian(bytes, at + 10, 2),
                     .comment = std::min<uint64_t>(little_endian(bytes, at + 20, 2), bytes.size() - at - kEndBytes)};
    bool counts_agree = little_endian(bytes, at + 8, 2) == record.entries;
    bool one_disk = little_endian(bytes, at + 4, 4) == 0;
    if (at >= kLocatorBytes && bytes.substr(at - kLocatorBytes, 4) == kLocator) {
      const uint64_t end64 = little_endian(bytes, at - kLocatorBytes + 8, 8);
      if (end64 <= at - kLocatorBytes && at - kLocatorBytes - end64 >= kEnd64Bytes &&
          bytes.substr(static_cast<size_t>(end64), 4) == kEnd64) {
        const auto fields = static_cast<size_t>(end64);
        record.zip64 = true;
        record.entries = little_endian(bytes, fields + 32, 8);
        record.directory_bytes = little_endian(bytes, fields + 40, 8);
        record.directory_offset = little_endian(bytes, fields + 48, 8);
        counts_agree = little_endian(bytes, fields + 24, 8) == record.entries;
        one_disk = true;  // taken as libzip may take it, whatever its disks
      }
    }
    const bool before_it = record.directory_offset <= at && record.directory_bytes <= at - record.directory_offset;
    if (counts_agree && one_disk && before_it) records.push_back(record);
  }
  return records;
}

// The most bytes libzip takes to hold a directory that it reads: a record of
// each entry, its name and comment, and one more record of each of its extra
// fields, each with its data. Every byte of a directory's records costs at
// most this much of such records (an empty extra field, four bytes of the
// directory, takes a record of some thirty), and the table of entries what
// the end record declares. The end record's comment is held as a name is.
constexpr uint64_t kHeldPerDirectoryByte = 8;
constexpr uint64_t kHeldPerEntry = 64;
// Where a directory holds records past the count its end record declares
// (an archive of more than 65535 entries may declare what is left over),
// libzip makes room in its table for this many entries more at a time.
constexpr uint64_t kTableGrowth = 65536;
// The bytes of a directory record and of a local header without their names
// and fields.
constexpr uint64_t kRecordBytes = 46;
constexpr uint64_t kLocalHeaderBytes = 30;
// What libzip takes for a while to read one local header: its name and extra
// field read whole, and its name once more (its fields are held with its entry).
constexpr uint64_t kLocalHeaderReading = kLocalHeaderBytes + 3 * 65535;

// Walking the records of the directories costs a step per record: past this
// many in all, every record left is taken at its worst (a hostile archive
// whose end records name many long directories only).
constexpr uint64_t kMostRecordSteps = uint64_t{1} << 22;

// What libzip holds of the directory an end record names, once read: its
// records, its table of entries (grown where the records run on past the
// count declared) and, where it weighs one directory against another
// (`compared`), every local header's extra fields, which it then reads and
// keeps beside the entry's own.
uint64_t directory_holding(std::string_view bytes, const EndRecord& record, bool compared, uint64_t& steps) {
  constexpr std::string_view kRecord{"PK\x01\x02", 4};
  constexpr std::string_view kLocal{"PK\x03\x04", 4};
  const uint64_t records = saturating_sum(record.directory_bytes, record.comment);
  uint64_t held = saturating_sum(saturating_product(records, kHeldPerDirectoryByte),
                                 saturating_product(record.entries, kHeldPerEntry));
  // Records of the same span of bytes as the declared ones would need: no
  // walk tells more where the table cannot grow and nothing is compared.
  const uint64_t fewest_bytes = saturating_product(saturating_sum(record.entries, 1), kRecordBytes);
  const bool may_grow = !record.zip64 && record.directory_bytes >= fewest_bytes;
  if (!may_grow && !compared) return held;
  const uint64_t end = record.directory_offset + record.directory_bytes;
  uint64_t at = record.directory_offset;
  uint64_t walked = 0;
  uint64_t local_fields = 0;
  for (; end - at >= kRecordBytes && (walked < record.entries || may_grow); ++walked) {
    if (steps == kMostRecordSteps) {
      // Taken at their worst: as many more records as the bytes left hold,
      // each with the longest local extra field.
      const uint64_t more = (end - at) / kRecordBytes;
      if (may_grow) held = saturating_sum(held, saturating_product(saturating_sum(more, kTableGrowth), kHeldPerEntry));
      if (compared) local_fields = saturating_sum(local_fields, saturating_product(more, 65535));
      return saturating_sum(held, saturating_product(local_fields, kHeldPerDirectoryByte));
    }
    ++steps;
    const auto here = static_cast<size_t>(at);
    if (bytes.substr(here, 4) != kRecord) break;  // libzip stops at a record that is none
    const uint64_t length = kRecordBytes + little_endian(bytes, here + 28, 2) + little_endian(bytes, here + 30, 2) +
                            little_endian(bytes, here + 32, 2);
    if (length > end - at) break;
    if (compared) {
      const uint64_t local = little_endian(bytes, here + 42, 4);
      if (local == 0xFFFFFFFF) {
        local_fields = saturating_sum(local_fields, 65535);  // where a ZIP64 field says
      } else if (local <= bytes.size() - kLocalHeaderBytes && bytes.substr(static_cast<size_t>(local), 4) == kLocal) {
        local_fields += little_endian(bytes, static_cast<size_t>(local) + 28, 2);
      } else {
        compared = false;  // the comparison stops at an entry without its local header
        if (!may_grow) break;
      }
    }
    at += length;
  }
  // Past the declared count, a record that follows (or begins to) grows the table.
  if (may_grow && walked >= record.entries && (walked > record.entries || end - at >= kRecordBytes)) {
    held = saturating_sum(held, saturating_product(walked - record.entries + kTableGrowth, kHeldPerEntry));
  }
  return saturating_sum(held, saturating_product(local_fields, kHeldPerDirectoryByte));
}

// The most bytes libzip takes at once to find the directory of the archive
// as it opens it: the end of the archive that it searches, and the two
// largest directories of those it reads (it holds the best it has read while
// it reads the next, and weighs them against each other), with a local header
// read for the weighing.
uint64_t directory_search_holding(std::string_view bytes) {
  const std::vector<EndRecord> records = end_records_within_reach(bytes);
  const bool compared = records.size() > 1;
  uint64_t steps = 0;
  uint64_t largest = 0;
  uint64_t second = 0;
  for (const EndRecord& record : records) {
    const uint64_t held = directory_holding(bytes, record, compared, steps);
    if (held > largest) {
      second = largest;
      largest = held;
    } else {
      second = std::max(second, held);
    }
  }
  const uint64_t searched = std::min(bytes.size(), kEndSearchBytes);
  return saturating_sum(saturating_sum(searched, compared ? kLocalHeaderReading : 0), saturating_sum(largest, second));
}

// The refusal of work on an archive that would take the program past its
// memory budget, counted as a stop of the budget (so that a load takes it
// for the budget's): what it would hold with `more` bytes more.
std::string past_the_budget(std::string_view what, uint64_t more) {
  const uint64_t would_hold = saturating_sum(heap_bytes_held(), more);
  count_memory_budget_stop(would_hold);
  return fill("{} would take the program past its memory budget: it would hold {} bytes, the budget is {} bytes ({})",
              what, would_hold, memory_budget(), texts::kMemoryBudgetVariable);
}


// What an entry of `size` bytes from `compressed` bytes inflates to beyond the ratio.
uint64_t beyond_ratio(const ReadLimits& limits, uint64_t size, uint64_t compressed) {
  if (limits.max_ratio == 0) return 0;
  const uint64_t allowed = saturating_product(compressed, limits.max_ratio);
  return size > allowed ? size - allowed : 0;
}

// Checks what the central directory declares against the limits, before any
// entry is read: an archive that announces more than it may inflate to is
// refused while nothing has been allocated for it. The compressed sizes are
// checked first, as the ratio is measured by them.
Result<void, std::string> check_declared(const std::vector<DeclaredEntry>& entries, zip_t* archive,
                                         uint64_t archive_size, const ReadLimits& limits) {
  auto name = [&](size_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return std::string(raw ? raw : "");
  };
  uint64_t compressed = 0;
  for (size_t index = 0; index < entries.size(); ++index) {
    compressed = saturating_sum(compressed, entries[index].compressed);
    if (compressed > archive_size) {
      return err(fill("entry {} declares {} compressed bytes, and the entries up to it {} in all, more than the "
                      "archive's {} bytes",
                      name(index), entries[index].compressed, compressed, archive_size));
    }
  }
  uint64_t total = 0;
  uint64_t total_beyond_ratio = 0;
  for (size_t index = 0; index < entries.size(); ++index) {
    const DeclaredEntry& entry = entries[index];
    if (entry.directory) continue;
    if (!entry.sized) return err(fill("entry {} declares no size", name(index)));
    const uint64_t beyond = beyond_ratio(limits, entry.size, entry.compressed);
    if (beyond > limits.ratio_free_bytes) {
      return err(fill("entry {} would inflate to {} bytes from {} compressed bytes, more than {} times as many",
                      name(index), entry.size, entry.compressed, limits.max_ratio));
    }
    if (entry.size > limits.max_entry_bytes) {
      return err(fill("entry {} would inflate to {} bytes, more than the {} bytes an entry may hold", name(index),
                      entry.size, limits.max_entry_bytes));
    }
    total = saturating_sum(total, entry.size);
    if (total > limits.max_total_bytes) {
      return err(fill("the entries inflate beyond {} bytes in all", limits.max_total_bytes));
    }
    total_beyond_ratio = saturating_sum(total_beyond_ratio, beyond);
    if (total_beyond_ratio > limits.ratio_free_bytes) {
      return err(fill("the entries up to {} would inflate to {} bytes more than {} times their compressed bytes, "
                      "beyond the {} bytes all entries may",
                      name(index), total_beyond_ratio, limits.max_ratio, limits.ratio_free_bytes));
    }
  }
  return {};
}

// Checks that the compressed data the entry's record declares lies within the
// archive, where copying the entry into another archive will look for it: its
// last byte is read.
Result<void, std::string> check_data_within_archive(zip_t* archive, zip_uint64_t index, std::string_view name,
                                                    uint64_t compressed) {
  if (compressed == 0) return {};
  FilePtr raw(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
  if (!raw) return err(error_text(zip_get_error(archive)));
  char last = 0;
  if (compressed - 1 > static_cast<uint64_t>(INT64_MAX) ||
      zip_fseek(raw.get(), static_cast<zip_int64_t>(compressed - 1), SEEK_SET) != 0 ||
      zip_fread(raw.get(), &last, 1) != 1) {
    return err(fill("entry {} declares {} compressed bytes, more than the archive holds after its header", name,
                    compressed));
  }
  return {};
}

// Where the data of each entry begins, as its central directory record and
// the local header that record points to give it: past the header's fixed
// fields, its name and its extra field, where libzip looks for it too. That
// tells check_data_within_archive's answer for an entry whose data lies
// within the archive without opening the entry's compressed bytes. A record
// is taken only where it and libzip's agree on the entry's name and
// compressed size and it has no ZIP64 field; UINT64_MAX for the others, and
// for all of them where the directory is not read so plainly (a ZIP64 end
// record, another end record within reach, records that run past the
// archive, ...): those are checked as the check does.
std::vector<uint64_t> recorded_data_starts(std::string_view bytes, zip_t* archive,
                                           const std::vector<DeclaredEntry>& declared) {
  constexpr uint64_t kUnknown = UINT64_MAX;
  std::vector<uint64_t> starts(declared.size(), kUnknown);
  constexpr std::string_view kEnd{"PK\x05\x06", 4};
  constexpr size_t kEndBytes = 22;
  constexpr size_t kRecordBytes = 46;
  constexpr size_t kLocalBytes = 30;
  constexpr uint64_t kWide = 0xFFFFFFFF;
  if (bytes.size() < kEndBytes) return starts;
  const size_t at = bytes.rfind(kEnd, bytes.size() - kEndBytes);
  const size_t reach = std::min<size_t>(bytes.size(), kEndBytes + 65535);
  if (at == std::string_view::npos || at < bytes.size() - reach) return starts;
  // libzip weighs every end record near the end: with another one there, which
  // of them it took is not for these records to say.
  const size_t looked_at = bytes.size() - std::min<size_t>(bytes.size(), reach + 4096);
  if (bytes.find(kEnd, looked_at) != at) return starts;
  if (little_endian(bytes, at + 10, 2) != declared.size()) return starts;
  uint64_t record = little_endian(bytes, at + 16, 4);
  if (record == kWide) return starts;
  for (size_t index = 0; index < declared.size(); ++index) {
    if (record > at || at - record < kRecordBytes || bytes.substr(record, 4) != "PK\x01\x02") return starts;
    const uint64_t name_bytes = little_endian(bytes, record + 28, 2);
    const uint64_t extra_bytes = little_endian(bytes, record + 30, 2);
    const uint64_t comment_bytes = little_endian(bytes, record + 32, 2);
    const uint64_t next = record + kRecordBytes + name_bytes + extra_bytes + comment_bytes;
    if (next > at) return starts;
    const uint64_t compressed = little_endian(bytes, record + 20, 4);
    const uint64_t size = little_endian(bytes, record + 24, 4);
    const uint64_t local = little_endian(bytes, record + 42, 4);
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const DeclaredEntry& entry = declared[index];
    if (name != nullptr && std::string_view(name) == bytes.substr(record + kRecordBytes, name_bytes) &&
        entry.compressed_recorded && entry.compressed == compressed && compressed != kWide && size != kWide &&
        local != kWide && local <= bytes.size() - std::min<size_t>(bytes.size(), kLocalBytes)) {
      starts[index] = local + kLocalBytes + little_endian(bytes, local + 26, 2) + little_endian(bytes, local + 28, 2);
    }
    record = next;
  }
  return starts;
}

// Reads the open entry whole into a buffer of the size its directory record
// declares (already checked against the limits). Data that runs past that size
// is refused as soon as it does; data that ends short of it is kept as read, as
// its CRC-32 vouches for it.
Result<std::string, std::string> read_entry(zip_file_t* file, std::string_view name, uint64_t declared) {
  if (!memory_budget_allows(declared)) {
    return err(past_the_budget(fill("entry {}, inflating to {} bytes,", name, declared), declared));
  }
  std::string data;
  data.resize(static_cast<size_t>(declared));
  uint64_t got = 0;
  while (got < declared) {
    zip_int64_t n = zip_fread(file, data.data() + got, declared - got);
    if (n < 0) return err(error_text(zip_file_get_error(file)));
    if (n == 0) break;
    got += static_cast<uint64_t>(n);
  }
  if (got == declared) {
    // One byte more tells an entry that fits from one that runs on.
    char probe = 0;
    zip_int64_t n = zip_fread(file, &probe, 1);
    if (n < 0) return err(error_text(zip_file_get_error(file)));
    if (n > 0) return err(fill("entry {} inflates beyond its declared size of {} bytes", name, declared));
  } else {
    data.resize(static_cast<size_t>(got));
    data.shrink_to_fit();
  }
  return data;
}

// The data sources of copied entries that the writer holds a reference to,
// in the order they were made. Once the written archive has dropped its own
// references they are released: the first, then the rest from the last back,
// which keeps each one at the front of the list the archive they read from
// keeps of its open sources. (Released while the archive still holds them, on
// a failure, they only drop a reference.)
struct CopySources {
  std::vector<zip_source_t*> held;
  CopySources() = default;
  CopySources(const CopySources&) = delete;
  CopySources& operator=(const CopySources&) = delete;
  ~CopySources() { release(); }
  void release() {
    if (held.empty()) return;
    zip_source_free(held.front());
    for (size_t i = held.size() - 1; i > 0; --i) zip_source_free(held[i]);
    held.clear();
  }
};

// The bytes a written archive goes to: one string that libzip writes into
// directly (it seeks back over a local header to give it the sizes of the
// data after it), reserved for the archive's expected size, so that the
// written archive is never gathered from buffers of libzip's own and copied.
class MemoryTarget {
 public:
  MemoryTarget() { zip_error_init(&error_); }
  MemoryTarget(const MemoryTarget&) = delete;
  MemoryTarget& operator=(const MemoryTarget&) = delete;
  ~MemoryTarget() { zip_error_fini(&error_); }

  void reserve(size_t bytes) {
    bytes_.reserve(bytes);
    prefault_capacity(bytes_);
  }
  // The committed archive.
  std::string take() { return std::move(bytes_); }
  zip_error_t* error() { return &error_; }

  static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<MemoryTarget*>(state)->serve(data, length, command);
  }

 private:
  zip_int64_t fail(int code) {
    zip_error_set(&error_, code, 0);
    return -1;
  }

  // Moves a read or write position as libzip's seek arguments ask.
  zip_int64_t seek(size_t& position, void* data, zip_uint64_t length) {
    const zip_int64_t at = zip_source_seek_compute_offset(position, bytes_.size(), data, length, &error_);
    if (at < 0) return -1;
    position = static_cast<size_t>(at);
    return 0;
  }

  zip_int64_t serve(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (stat == nullptr) return -1;
        zip_stat_init(stat);
        stat->size = bytes_.size();
        stat->comp_size = bytes_.size();
        stat->comp_method = ZIP_CM_STORE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_OPEN:
        read_at_ = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        const size_t left = read_at_ < bytes_.size() ? bytes_.size() - read_at_ : 0;
        const size_t n = std::min<size_t>(static_cast<size_t>(length), left);
        if (n > 0) std::memcpy(data, bytes_.data() + read_at_, n);
        read_at_ += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_SEEK:
        return seek(read_at_, data, length);
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(read_at_);
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
      case ZIP_SOURCE_COMMIT_WRITE:
        return 0;
      case ZIP_SOURCE_BEGIN_WRITE:
      case ZIP_SOURCE_ROLLBACK_WRITE:
      case ZIP_SOURCE_REMOVE:
        bytes_.clear();
        write_at_ = 0;
        return 0;
      case ZIP_SOURCE_WRITE: {
        const auto n = static_cast<size_t>(length);
        if (write_at_ > bytes_.size()) return fail(ZIP_ER_INVAL);
        const size_t over = std::min(n, bytes_.size() - write_at_);
        if (over > 0) std::memcpy(bytes_.data() + write_at_, data, over);
        if (n > over) bytes_.append(static_cast<const char*>(data) + over, n - over);
        write_at_ += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_SEEK_WRITE:
        return seek(write_at_, data, length);
      case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(write_at_);
      default:
        return fail(ZIP_ER_OPNOTSUPP);
    }
  }

  std::string bytes_;
  size_t write_at_ = 0;
  size_t read_at_ = 0;
  zip_error_t error_;
};

// The content of a new entry, compressed with libdeflate when the writer
// first asks after it, and handed to the writer as data compressed already,
// which it copies as it stands. libdeflate at its level 9 makes about as few
// bytes as zlib at its best (a tenth of a percent more on the parts of real
// decks) in a third of the time. Only one entry's compressed bytes are held
// at a time: they go once the writer has copied them. Every new entry is
// compressed, as the writer compresses one it is named Deflate for, even
// where that does not pay (libdeflate then writes its data as it stands, in
// blocks of its own), but for those stored to keep an open's inflate ratio.
class DeflatedContent {
 public:
  DeflatedContent(std::string_view content, libdeflate_compressor* compressor, zip_uint16_t level_flags)
      : content_(content), compressor_(compressor), level_flags_(level_flags) {
    zip_error_init(&error_);
  }
  DeflatedContent(const DeflatedContent&) = delete;
  DeflatedContent& operator=(const DeflatedContent&) = delete;
  ~DeflatedContent() { zip_error_fini(&error_); }

  // Called from libzip's C code, which no exception may cross: a compression
  // that finds no memory fails the writer with its memory error, and the
  // writing is left to end as allocation failures end (out_of_memory).
  static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) noexcept {
    auto* self = static_cast<DeflatedContent*>(state);
    try {
      return self->serve(data, length, command);
    } catch (const std::bad_alloc&) {
      self->out_of_memory_ = true;
      zip_error_set(&self->error_, ZIP_ER_MEMORY, 0);
      return -1;
    }
  }
  bool out_of_memory() const { return out_of_memory_; }

 private:
  void compress() {
    if (made_) return;
    made_ = true;
    if (compressor_ == nullptr) return;  // none could be made: the writer compresses the content itself
    crc_ = static_cast<uint32_t>(libdeflate_crc32(0, content_.data(), content_.size()));
    const size_t bound = libdeflate_deflate_compress_bound(compressor_, content_.size());
    compressed_.resize(bound);
    const size_t n = libdeflate_deflate_compress(compressor_, content_.data(), content_.size(), compressed_.data(),
                                                 compressed_.size());
    // Only a buffer too small for the compressed bytes gives none; the
    // writer's own compression then takes the content.
    deflated_ = n > 0;
    compressed_.resize(deflated_ ? n : 0);
    compressed_size_ = compressed_.size();
  }

  zip_int64_t serve(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
      case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (stat == nullptr) return -1;
        compress();
        zip_stat_init(stat);
        stat->size = content_.size();
        stat->encryption_method = ZIP_EM_NONE;
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        if (deflated_) {
          stat->comp_method = ZIP_CM_DEFLATE;
          stat->comp_size = compressed_size_;
          stat->crc = crc_;
          stat->valid |= ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
        } else {
          stat->comp_method = ZIP_CM_STORE;
        }
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // As the writer's own compression marks the level it compressed at.
        auto* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &error_);
        if (attributes == nullptr) return -1;
        if (!deflated_) return 0;
        attributes->valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->version_needed = 20;
        attributes->general_purpose_bit_mask = 0x0006;
        attributes->general_purpose_bit_flags = level_flags_;
        return sizeof(zip_file_attributes_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_OPEN:
        compress();
        read_at_ = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        const std::string_view bytes = deflated_ ? std::string_view(compressed_) : content_;
        const size_t left = read_at_ < bytes.size() ? bytes.size() - read_at_ : 0;
        const size_t n = std::min<size_t>(static_cast<size_t>(length), left);
        if (n > 0) std::memcpy(data, bytes.data() + read_at_, n);
        read_at_ += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE:
        // Copied: the compressed bytes are not read again.
        if (deflated_) std::string().swap(compressed_);
        return 0;
      case ZIP_SOURCE_FREE:
        return 0;
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  std::string_view content_;
  libdeflate_compressor* compressor_;
  zip_uint16_t level_flags_;
  bool made_ = false;
  bool deflated_ = false;
  bool out_of_memory_ = false;
  uint32_t crc_ = 0;
  uint64_t compressed_size_ = 0;
  std::string compressed_;
  size_t read_at_ = 0;
  zip_error_t error_;
};

// libdeflate's compressors of one archive's writing, one per level, made when first needed.
class Compressors {
 public:
  Compressors() = default;
  Compressors(const Compressors&) = delete;
  Compressors& operator=(const Compressors&) = delete;
  ~Compressors() {
    for (libdeflate_compressor* c : made_) {
      if (c != nullptr) libdeflate_free_compressor(c);
    }
  }
  libdeflate_compressor* at(int level) {
    libdeflate_compressor*& c = made_[static_cast<size_t>(level)];
    if (c == nullptr) c = libdeflate_alloc_compressor(level);
    return c;
  }

 private:
  std::array<libdeflate_compressor*, 13> made_{};
};

// The archive over the bytes, read only; the bytes must outlive it. The
// directory libzip reads as it opens the archive must fit in the memory
// budget by what its records declare, before libzip takes it.
Result<ArchivePtr, std::string> open_archive(std::string_view bytes) {
  if (const uint64_t directory = directory_search_holding(bytes); !memory_budget_allows(directory)) {
    return err(past_the_budget("the archive's directory", directory));
  }
  zip_error_t error;
  zip_error_init(&error);
  SourcePtr source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
  if (!source) {
    std::string text = error_text(&error);
    zip_error_fini(&error);
    return err(std::move(text));
  }
  ArchivePtr archive(zip_open_from_source(source.get(), ZIP_RDONLY, &error));
  if (!archive) {
    std::string text = error_text(&error);
    zip_error_fini(&error);
    return err(std::move(text));
  }
  source.release();  // the archive owns it now
  zip_error_fini(&error);
  return archive;
}

// Reads the entries of the open archive (of `archive_size` bytes) as
// read_archive_entries does.
Result<void, std::string> read_entries(zip_t* archive, std::string_view bytes, const ReadLimits& limits,
                                       const EntryFilter& inflate, const EntryVisitor& visit,
                                       const ListedVisitor& listed) {
  const uint64_t archive_size = bytes.size();
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return err(error_text(zip_get_error(archive)));
  std::vector<DeclaredEntry> declared(static_cast<size_t>(count));
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) {
      return err(error_text(zip_get_error(archive)));
    }
    DeclaredEntry& entry = declared[index];
    entry.sized = (stat.valid & ZIP_STAT_SIZE) != 0;
    entry.size = entry.sized ? stat.size : 0;
    // A record without its compressed size may have the whole archive.
    entry.compressed_recorded = (stat.valid & ZIP_STAT_COMP_SIZE) != 0;
    entry.compressed = entry.compressed_recorded ? stat.comp_size : archive_size;
    entry.directory = (stat.valid & ZIP_STAT_NAME) && stat.name && is_directory_name(stat.name);
  }
  if (auto checked = check_declared(declared, archive, archive_size, limits); !checked.ok()) {
    return checked;
  }
  // What the entries read will inflate to is held at once: it must fit in the
  // memory budget before any of it is.
  uint64_t inflating = 0;
  std::vector<bool> inflated(static_cast<size_t>(count), true);
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    const char* raw_name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!raw_name) return err(error_text(zip_get_error(archive)));
    if (is_directory_name(raw_name)) continue;
    inflated[index] = !inflate || inflate(raw_name);
    if (inflated[index]) inflating = saturating_sum(inflating, declared[index].size);
  }
  if (!memory_budget_allows(inflating)) {
    return err(past_the_budget(fill("the entries, inflating to {} bytes,", inflating), inflating));
  }

  const std::vector<uint64_t> data_starts = recorded_data_starts(bytes, archive, declared);
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    const char* raw_name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!raw_name) return err(error_text(zip_get_error(archive)));
    std::string name(raw_name);
    // An entry that is inflated is opened below as the check opens it: one
    // whose data lies within the archive by its records needs no check.
    const uint64_t compressed = declared[index].compressed;
    const bool within = inflated[index] && data_starts[index] <= archive_size &&
                        compressed <= archive_size - data_starts[index];
    if (!is_directory_name(name) && !within) {
      SLIDES_TRY(check_data_within_archive(archive, index, name, compressed));
    }
    FilePtr file(inflated[index] ? zip_fopen_index(archive, index, 0) : nullptr);
    if (inflated[index] && !file) return err(error_text(zip_get_error(archive)));
    if (is_directory_name(name)) continue;
    if (!inflated[index]) {
      zip_stat_t stat;
      zip_stat_init(&stat);
      if (zip_stat_index(archive, index, 0, &stat) != 0) {
        return err(error_text(zip_get_error(archive)));
      }
      const uint32_t crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
      listed(ListedEntry{std::move(name), declared[index].size, declared[index].compressed, crc});
      continue;
    }
    auto content = read_entry(file.get(), name, declared[index].size);
    if (!content.ok()) return err(std::move(content).error());
    visit(std::move(name), std::move(content).value());
  }
  return {};
}

}  // namespace

struct SourceArchive::Opened {
  Opened() = default;
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() {
    if (archive != nullptr) zip_discard(archive);
    if (decompressor != nullptr) libdeflate_free_decompressor(decompressor);
  }
  zip_t* archive = nullptr;
  std::vector<StoredEntry> entries;
  std::string_view bytes;
  // Made by the first entry inflated again, for all of them.
  libdeflate_decompressor* decompressor = nullptr;
};

SourceArchive::SourceArchive(std::unique_ptr<Opened> opened) : opened_(std::move(opened)) {}
SourceArchive::SourceArchive(SourceArchive&&) noexcept = default;
SourceArchive& SourceArchive::operator=(SourceArchive&&) noexcept = default;
SourceArchive::~SourceArchive() = default;

const std::vector<StoredEntry>& SourceArchive::entries() const { return opened_->entries; }

namespace {

// The content of an entry inflated from its data where the records place
// it, by libdeflate, which takes far less than libzip's reading of an entry
// (a deck's thousands of small relationships parts are read so at each
// save); none where the data is not there plainly or does not give the
// entry's size and CRC-32, for libzip to read.
std::optional<std::string> inflate_in_place(std::string_view bytes, const StoredEntry& entry,
                                            libdeflate_decompressor*& decompressor) {
  if (!entry.recorded || entry.data_at > bytes.size() || entry.compressed_size > bytes.size() - entry.data_at) {
    return std::nullopt;
  }
  const std::string_view data =
      bytes.substr(static_cast<size_t>(entry.data_at), static_cast<size_t>(entry.compressed_size));
  std::string content;
  if (entry.stored) {
    if (data.size() != entry.size) return std::nullopt;
    content.assign(data);
  } else if (entry.deflated) {
    if (decompressor == nullptr) decompressor = libdeflate_alloc_decompressor();
    if (decompressor == nullptr) throw std::bad_alloc();
    content.resize(static_cast<size_t>(entry.size));
    size_t made = 0;
    if (libdeflate_deflate_decompress(decompressor, data.data(), data.size(), content.data(), content.size(), &made) !=
            LIBDEFLATE_SUCCESS ||
        made != content.size()) {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  if (static_cast<uint32_t>(libdeflate_crc32(0, content.data(), content.size())) != entry.crc) return std::nullopt;
  return content;
}

}  // namespace

Result<std::string, std::string> SourceArchive::inflate(const StoredEntry& entry) const {
  if (std::optional<std::string> content = inflate_in_place(opened_->bytes, entry, opened_->decompressor)) {
    return std::move(*content);
  }
  // What fails for memory fails as an allocation does, not as an archive
  // that does not read.
  auto failed = [](zip_error_t* error) -> Result<std::string, std::string> {
    if (zip_error_code_zip(error) == ZIP_ER_MEMORY) throw std::bad_alloc();
    return err(error_text(error));
  };
  FilePtr file(zip_fopen_index(opened_->archive, entry.index, 0));
  if (!file) return failed(zip_get_error(opened_->archive));
  std::string data(static_cast<size_t>(entry.size), '\0');
  uint64_t got = 0;
  while (got < entry.size) {
    const zip_int64_t n = zip_fread(file.get(), data.data() + got, entry.size - got);
    if (n < 0) return failed(zip_file_get_error(file.get()));
    if (n == 0) break;
    got += static_cast<uint64_t>(n);
  }
  // The read past the end is where the reader checks the CRC-32.
  char probe = 0;
  const zip_int64_t past = got == entry.size ? zip_fread(file.get(), &probe, 1) : 0;
  if (past < 0) return failed(zip_file_get_error(file.get()));
  if (got != entry.size || past > 0) {
    return err(fill("entry {} does not inflate to its {} bytes again", entry.name, entry.size));
  }
  return data;
}

namespace {

// The entries of the open archive that are not directories, in
// central-directory order.
Result<std::vector<StoredEntry>, std::string> stored_entries(zip_t* archive, std::string_view bytes) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return err(error_text(zip_get_error(archive)));
  std::vector<StoredEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  std::vector<zip_stat_t> stats(static_cast<size_t>(count));
  std::vector<DeclaredEntry> declared(static_cast<size_t>(count));
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t& stat = stats[index];
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) return err(error_text(zip_get_error(archive)));
    declared[index].compressed_recorded = (stat.valid & ZIP_STAT_COMP_SIZE) != 0;
    declared[index].compressed = declared[index].compressed_recorded ? stat.comp_size : 0;
  }
  const std::vector<uint64_t> data_starts = recorded_data_starts(bytes, archive, declared);
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    const zip_stat_t& stat = stats[index];
    if (!(stat.valid & ZIP_STAT_NAME) || stat.name == nullptr || is_directory_name(stat.name)) continue;
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (name == nullptr) return err(error_text(zip_get_error(archive)));
    const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    const bool recorded = (stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_CRC);
    const bool plain = (stat.valid & ZIP_STAT_COMP_METHOD) && !encrypted && recorded;
    entries.push_back(StoredEntry{.name = name,
                                  .index = index,
                                  .size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0,
                                  .crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0,
                                  .recorded = recorded,
                                  .deflated = plain && stat.comp_method == ZIP_CM_DEFLATE,
                                  .stored = plain && stat.comp_method == ZIP_CM_STORE,
                                  .data_at = data_starts[index],
                                  .compressed_size = declared[index].compressed});
  }
  return entries;
}

}  // namespace

Result<SourceArchive, std::string> SourceArchive::open(std::string_view bytes) {
  if (bytes.empty()) return err(error_text_of_code(ZIP_ER_NOZIP));
  auto opened = std::make_unique<Opened>();
  opened->archive = SLIDES_TRY(open_archive(bytes)).release();
  opened->entries = SLIDES_TRY(stored_entries(opened->archive, bytes));
  opened->bytes = bytes;
  return SourceArchive(std::move(opened));
}

Result<void, std::string> read_archive(std::string_view bytes, const ReadLimits& limits,
                                       const EntryVisitor& visit) {
  return read_archive_entries(bytes, limits, nullptr, visit, nullptr);
}

Result<void, std::string> read_archive_entries(std::string_view bytes, const ReadLimits& limits,
                                               const EntryFilter& inflate, const EntryVisitor& visit,
                                               const ListedVisitor& listed) {
  // libzip takes an empty file for a new, empty archive; it holds no directory.
  if (bytes.empty()) return err(error_text_of_code(ZIP_ER_NOZIP));
  ArchivePtr archive = SLIDES_TRY(open_archive(bytes));
  return read_entries(archive.get(), bytes, limits, inflate, visit, listed);
}

Result<SourceArchive, std::string> SourceArchive::open_and_read(std::string_view bytes, const ReadLimits& limits,
                                                                const EntryVisitor& visit) {
  if (bytes.empty()) return err(error_text_of_code(ZIP_ER_NOZIP));
  auto opened = std::make_unique<Opened>();
  opened->archive = SLIDES_TRY(open_archive(bytes)).release();
  SLIDES_TRY(read_entries(opened->archive, bytes, limits, nullptr, visit, nullptr));
  opened->entries = SLIDES_TRY(stored_entries(opened->archive, bytes));
  opened->bytes = bytes;
  return SourceArchive(std::move(opened));
}

bool can_inflate(uint16_t method) { return zip_compression_method_supported(method, 0) != 0; }

void settle_time_zone() {
  if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 0);
}

uint32_t crc32_of(std::string_view bytes) {
  // libdeflate's CRC-32 is zlib's, worked out several times as fast.
  return static_cast<uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
}

namespace {

// Whether an entry is compressed at zlib's default level rather than its best
// (0: libzip's own, the best compression). On a long part of lines alike,
// such as the content types or the relationships of a deck of thousands of
// slides, the best compression takes about three times as long as zlib's
// default level, for up to a seventh fewer bytes: an entry of half a mebibyte
// or more is compressed at the default level.
bool large_entry(const WriteEntry& entry) {
  constexpr size_t kLargeEntry = size_t{512} * 1024;
  return !entry.copy_of && entry.size() >= kLargeEntry;
}
zip_uint32_t compression_level(const WriteEntry& entry) {
  constexpr zip_uint32_t kDefaultLevel = 6;
  return large_entry(entry) ? kDefaultLevel : 0;
}
// libdeflate's level in their place, of as many bytes or fewer, and the
// general-purpose flags that mark the level in the entry's headers (the
// maximum, or the normal level: none).
int deflate_level(const WriteEntry& entry) { return large_entry(entry) ? 7 : 9; }
zip_uint16_t level_flags(const WriteEntry& entry) { return large_entry(entry) ? 0 : 0x0002; }

}  // namespace

namespace {

// Writes the archive as write_archive does; the entries that `stored` marks
// are stored as they are, not compressed (nor copied compressed).
Result<std::string, std::string> write_entries(const std::vector<WriteEntry>& entries, zip_t* from,
                                               const std::vector<bool>& stored) {

  // The new entries' contents, compressed as the writer comes to them; they
  // stay where they are until the archive, made after them, is done with them.
  Compressors compressors;
  std::deque<DeflatedContent> deflated;
  MemoryTarget written;
  zip_error_t error;
  zip_error_init(&error);
  SourcePtr target(zip_source_function_create(&MemoryTarget::callback, &written, &error));
  if (!target) {
    std::string text = error_text(&error);
    zip_error_fini(&error);
    return err(std::move(text));
  }
  zip_t* raw_archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
  if (!raw_archive) {
    std::string text = error_text(&error);
    zip_error_fini(&error);
    return err(std::move(text));
  }
  zip_error_fini(&error);
  // The archive takes a reference of its own; ours outlives the close.
  zip_source_keep(target.get());
  ArchivePtr archive(raw_archive);

  // Each copied entry's data is read through a source that the archive it
  // comes from keeps in a list, and every such source, once freed, is looked
  // for in that list from the front. Freed in the order the written archive
  // holds them, each one lies further in and the lookups add up to a square
  // of the entries; so each copied source is also held here and released
  // after the written archive is done, in an order that finds each at the front.
  CopySources copies;
  copies.held.reserve(entries.size());
  // About the size of the archive, for the room set aside for it: copied
  // entries keep their compressed size, new ones at most their own, and each
  // has its headers (local and central, with room for extra fields).
  constexpr size_t kEntryHeaders = 30 + 46 + 64;
  size_t expected_size = 22;
  const time_t entry_time = fixed_entry_time();
  for (size_t i = 0; i < entries.size(); ++i) {
    const WriteEntry& entry = entries[i];
    const bool copied = entry.copy_of && !stored[i];
    // A whole entry of another archive comes as its compressed data, which
    // the writer keeps as it is while the entry's method stays unchanged.
    // A UTF-8 name is flagged as such; others are stored as they are. The
    // name is made before the entry's source: a failure between the two
    // would leave the source with no owner.
    std::string name(entry.name);
    zip_flags_t encoding = utf8::is_valid(name) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW;
    zip_source_t* made = nullptr;
    if (copied) {
      made = zip_source_zip(archive.get(), from, *entry.copy_of, 0, 0, -1);
    } else if (stored[i]) {
      const std::string_view content = entry.whole_content();
      made = zip_source_buffer(archive.get(), content.data(), content.size(), 0);
    } else {
      DeflatedContent& content =
          deflated.emplace_back(entry.whole_content(), compressors.at(deflate_level(entry)), level_flags(entry));
      made = zip_source_function(archive.get(), &DeflatedContent::callback, &content);
    }
    SourcePtr owned(made);
    if (!owned) return err(error_text(zip_get_error(archive.get())));
    zip_int64_t index = zip_file_add(archive.get(), name.c_str(), owned.get(), encoding);
    if (index < 0) return err(error_text(zip_get_error(archive.get())));
    // The archive owns the source from here on.
    zip_source_t* content = owned.release();
    if (copied) {
      zip_source_keep(content);
      copies.held.push_back(content);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    // A copied Deflate entry keeps its method as the writer finds it: naming
    // it again would have its data inflated and compressed anew. A copied
    // stored entry is named stored, which the writer would otherwise compress.
    zip_int32_t method = stored[i] ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    expected_size += kEntryHeaders + 2 * entry.name.size();
    if (copied) {
      zip_stat_t copied;
      zip_stat_init(&copied);
      if (zip_stat_index(from, *entry.copy_of, 0, &copied) != 0) return err(error_text(zip_get_error(from)));
      method = (copied.valid & ZIP_STAT_COMP_METHOD) && copied.comp_method == ZIP_CM_STORE ? ZIP_CM_STORE : -1;
      if (copied.valid & ZIP_STAT_COMP_SIZE) expected_size += static_cast<size_t>(copied.comp_size);
    } else {
      expected_size += entry.size();
    }
    if ((method >= 0 && zip_set_file_compression(archive.get(), at, method, compression_level(entry)) != 0) ||
        zip_file_set_mtime(archive.get(), at, entry_time, 0) != 0) {
      return err(error_text(zip_get_error(archive.get())));
    }
  }

  // libzip writes nothing before the close.
  written.reserve(expected_size);
  if (zip_close(archive.get()) != 0) {
    // An allocation that failed while an entry was compressed fails the
    // writing as any other allocation does.
    for (const DeflatedContent& content : deflated) {
      if (content.out_of_memory()) throw std::bad_alloc();
    }
    return err(error_text(zip_get_error(archive.get())));
  }
  archive.release();  // zip_close freed it
  copies.release();
  return written.take();
}

// The entries of a written archive (open, in the order written) that must be
// stored rather than compressed for the archive to pass the rule's inflate
// ratio, added to `stored`: those that inflate furthest beyond the ratio, as
// few as take what all entries inflate beyond it within what the rule lets
// them. False when the archive passes as it is.
Result<bool, std::string> store_past_the_ratio(zip_t* archive, const ReadLimits& rule, std::vector<bool>& stored) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<size_t>(count) != stored.size()) return false;
  std::vector<std::pair<uint64_t, size_t>> beyond;  // what each entry inflates beyond the ratio, and the entry
  uint64_t total = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) return err(error_text(zip_get_error(archive)));
    if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) continue;
    const uint64_t past = beyond_ratio(rule, stat.size, stat.comp_size);
    if (past == 0) continue;
    beyond.emplace_back(past, static_cast<size_t>(index));
    total = saturating_sum(total, past);
  }
  if (total <= rule.ratio_free_bytes) return false;
  // Furthest first; of two as far, the earlier.
  std::sort(beyond.begin(), beyond.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  for (const auto& [past, index] : beyond) {
    if (total <= rule.ratio_free_bytes) break;
    stored[index] = true;
    total -= past;
  }
  return true;
}

}  // namespace

Result<std::string, std::string> write_archive(const std::vector<WriteEntry>& entries, const SourceArchive* source,
                                               const ReadLimits& rule) {
  // libzip removes an archive that ends with no entries instead of writing it.
  if (entries.empty()) return std::string(EMPTY_ARCHIVE);
  // The archive that copied entries come from stays open until the written one is closed.
  zip_t* from = source != nullptr ? source->opened_->archive : nullptr;
  for (const WriteEntry& entry : entries) {
    if (entry.copy_of && from == nullptr) return err(error_text_of_code(ZIP_ER_INVAL));
  }
  std::vector<bool> stored(entries.size(), false);
  std::string written = SLIDES_TRY(write_entries(entries, from, stored));
  // Entries that inflate to no more than the rule lets all of them inflate
  // beyond its ratio cannot break it, however well they deflate.
  uint64_t inflating = 0;
  for (const WriteEntry& entry : entries) inflating = saturating_sum(inflating, entry.size());
  if (rule.max_ratio == 0 || inflating <= rule.ratio_free_bytes) return written;
  // Entries that deflate so well that an open would take the archive for a
  // bomb are written again stored: what the writer writes, every open
  // accepts. The others are copied as the first writing compressed them.
  ArchivePtr first = SLIDES_TRY(open_archive(written));
  if (!SLIDES_TRY(store_past_the_ratio(first.get(), rule, stored))) return written;
  std::vector<WriteEntry> again = entries;
  for (size_t i = 0; i < again.size(); ++i) again[i].copy_of = stored[i] ? std::nullopt : std::optional<uint64_t>(i);
  return write_entries(again, first.get(), stored);
}

}  // namespace slides::opc::zip
