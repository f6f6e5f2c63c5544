// The ZIP archive reader and writer under the package container (libzip).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace slides::opc::zip {

// How far the entries of an archive may inflate. Every bound is checked against
// the sizes the central directory declares before any entry is read, so that an
// archive that announces too much is refused before a buffer exists; while an
// entry is read, the bytes it gives may not run past the size it declared.
// The compressed sizes the bounds are measured by must be the archive's own:
// all entries together declare no more compressed bytes than the archive
// holds, and each entry's compressed data lies within it.
struct ReadLimits {
  // The most bytes that all entries together may inflate to.
  uint64_t max_total_bytes = 0;
  // The most bytes that one entry may inflate to.
  uint64_t max_entry_bytes = UINT64_MAX;
  // The most bytes an entry may inflate to per compressed byte; 0 sets no such
  // bound. What the entries inflate to beyond it, every entry counted, may come
  // to `ratio_free_bytes` in all.
  uint64_t max_ratio = 0;
  uint64_t ratio_free_bytes = 0;
};

// Called once per entry that is not a directory, in central-directory order, with
// the entry's name as the reader decodes it and its whole content.
using EntryVisitor = std::function<void(std::string name, std::string content)>;

// Reads every entry of the archive. Errors are the reader's own texts, or ours
// for the limits: each names the bound it met.
Result<void, std::string> read_archive(std::string_view bytes, const ReadLimits& limits,
                                       const EntryVisitor& visit);

// An entry that a read lists without inflating it: its name as the reader
// decodes it and what its directory record declares.
struct ListedEntry {
  std::string name;
  uint64_t size = 0;
  uint64_t compressed_size = 0;
  uint32_t crc = 0;
};
using EntryFilter = std::function<bool(std::string_view name)>;
using ListedVisitor = std::function<void(ListedEntry entry)>;

// Reads the archive as read_archive does, but inflates only the entries that
// `inflate` picks (by the name `visit` would get); every other entry goes to
// `listed` with its directory record, and the limits count its declared size.
Result<void, std::string> read_archive_entries(std::string_view bytes, const ReadLimits& limits,
                                               const EntryFilter& inflate, const EntryVisitor& visit,
                                               const ListedVisitor& listed);

// The CRC-32 of the bytes, as an entry's directory record gives it.
uint32_t crc32_of(std::string_view bytes);

// Whether the reader can inflate the data of an entry compressed with this
// method (0: stored as it stands).
bool can_inflate(uint16_t method);

// Opening an archive turns every entry's date into local time. While TZ is
// unset the C library looks its default zone file up again on each such
// conversion (a file system call per entry, tens of thousands for a long
// deck); naming that same file once, in the form the library reads it from,
// keeps the zone and drops the look-ups. A program calls this at its start,
// before any thread; a TZ that is set, even empty, is left as it is.
void settle_time_zone();

// An entry of an archive as its directory record gives it, without its data.
struct StoredEntry {
  std::string name;  // as the reader decodes it
  uint64_t index = 0;
  uint64_t size = 0;
  uint32_t crc = 0;
  bool recorded = false;  // its record declares its size and CRC-32
  bool deflated = false;  // its data is compressed with Deflate
  bool stored = false;    // its data is the content as it stands, not compressed
  // Where its data begins in the archive's bytes, as its records give it
  // (UINT64_MAX where they do not give it plainly), and its compressed size.
  uint64_t data_at = UINT64_MAX;
  uint64_t compressed_size = 0;
};

// An archive opened for copying the data of its entries into another: its
// bytes must outlive it.
class SourceArchive {
 public:
  static Result<SourceArchive, std::string> open(std::string_view bytes);
  // Opens the archive and reads it as read_archive does, with the same
  // outcome; the archive stays open for copying.
  static Result<SourceArchive, std::string> open_and_read(std::string_view bytes, const ReadLimits& limits,
                                                          const EntryVisitor& visit);
  SourceArchive(SourceArchive&&) noexcept;
  SourceArchive& operator=(SourceArchive&&) noexcept;
  ~SourceArchive();

  // Its entries that are not directories, in central-directory order.
  const std::vector<StoredEntry>& entries() const;

  // The content of one of those entries, inflated from its data again: for
  // an archive whose entries a read has gone through already, each entry
  // gives what it gave that read. The entry's data must come to its size
  // exactly and match its CRC-32; failures are the reader's own texts, but
  // for memory that fails, which fails as any allocation does.
  Result<std::string, std::string> inflate(const StoredEntry& entry) const;

 private:
  struct Opened;
  explicit SourceArchive(std::unique_ptr<Opened> opened);
  std::unique_ptr<Opened> opened_;
  friend Result<std::string, std::string> write_archive(const std::vector<struct WriteEntry>& entries,
                                                        const SourceArchive* source, const ReadLimits& rule);
};

struct WriteEntry {
  std::string_view name;
  std::string_view content;
  // The index of an entry of the source handed to write_archive, Deflate or
  // stored, whose content is exactly `content`: its data is copied as it
  // stands, with its method, instead of compressing `content` again.
  std::optional<uint64_t> copy_of;
  // In place of `content`, for an entry that copies one of the source: what
  // gives the content, asked for only should the writer come to store the
  // entry uncompressed after all (the view must last until the writing is
  // done), and the content's size.
  std::function<std::string_view()> content_of;
  uint64_t content_size = 0;

  uint64_t size() const { return content_of ? content_size : content.size(); }
  std::string_view whole_content() const { return content_of ? content_of() : content; }
};

// Writes the entries in the given order: Deflate at the best compression (an
// entry of half a mebibyte or more at zlib's default level), dated
// 1980-01-01 00:00:00, no archive comment, no directory entries. Entries that
// name an entry of `source` take its data as it stands: compressed, or stored
// uncompressed when the source stored it so. Where entries would deflate so
// far beyond the inflate ratio of `rule` (its max_ratio and ratio_free_bytes)
// that a read within it refuses the archive, those that inflate furthest
// beyond it are stored as they are instead, as few as let the archive pass.
Result<std::string, std::string> write_archive(const std::vector<WriteEntry>& entries,
                                               const SourceArchive* source = nullptr, const ReadLimits& rule = {});

}  // namespace slides::opc::zip
