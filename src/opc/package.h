// A presentation package held whole in memory: part names mapped to bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "opc/zip.h"

namespace slides::opc {

// Every failure of the package container.
struct PackageError {
  enum class Kind {
    NotZip,       // detail: the bytes are no readable ZIP package, or the ZIP writer failed
    MissingPart,  // part: a required part the package lacks
    BadPart,      // part, detail: a part that exists but cannot be used
  };

  Kind kind = Kind::NotZip;
  std::string part;
  std::string detail;

  static PackageError not_zip(std::string detail);
  static PackageError missing_part(std::string part);
  static PackageError bad_part(std::string part, std::string detail);

  bool operator==(const PackageError&) const = default;
};

// "пакет не читается как zip: {}", "части {} в пакете нет" or "часть {} не разбирается: {}".
std::string display_package_error(const PackageError& error);

template <class T>
using PackageResult = Result<T, PackageError>;

class PackageZip;

// The bytes of one part. Copies share them until one copy is given other
// bytes, so copying a package to change a few of its parts copies none of the
// others, and telling a part that was never replaced from its source takes no
// comparison of its bytes. The bytes held never change.
//
// Bytes may also be made only when first read (`made_when_read`): a writer
// that changes one long part many times over, such as the content types of a
// deck gaining slides, leaves each version unmade unless something reads it,
// and whatever reads it gets exactly the bytes the maker gives.
//
// Bytes may also be left in the archive they were read from (`in_entry`):
// the entry's data is inflated when the bytes are first asked for, and what
// it makes goes with the last copy that holds it (see hold_parts_compressed).
// Their size is known without them.
//
// A part that opening a package re-encoded (an XML part encoded in UTF-16,
// read as UTF-8) keeps the bytes its archive entry holds beside its text, so
// that a save that leaves it unchanged writes it as it was read. Equality
// looks at the text alone.
class PartBytes {
 public:
  PartBytes() = default;
  explicit PartBytes(std::string bytes);
  PartBytes& operator=(std::string bytes);
  // `make` runs at most once, when the bytes are first asked for; copies share what it made.
  static PartBytes made_when_read(std::function<std::string()> make);
  // The content of the entry of `zip`, which must be one of its entries.
  static PartBytes in_entry(std::shared_ptr<const PackageZip> zip, const zip::StoredEntry& entry);
  // The text of a part whose archive entry holds `stored`, which reads as it.
  static PartBytes re_encoded(std::string text, std::string stored);
  // The same part with its text rewritten: a part that opening re-encoded
  // stays so, but the bytes its entry holds no longer read as the text.
  PartBytes rewritten(std::string text) const;

  // Whether opening re-encoded the part: its text is not what its archive entry holds.
  bool re_encoded() const { return stored_ != nullptr; }
  // What a save writes for the part while it is unchanged: the bytes its
  // archive entry holds, for a part that opening re-encoded from them and did
  // not rewrite since; else the text.
  std::string_view saved_form() const { return stored_ && !rewritten_ ? std::string_view(*stored_) : str(); }
  // Whether saved_form() of the size of the part's archive entry is what the
  // entry holds: so for every part but one that opening re-encoded and then
  // rewrote, whose text is neither the entry's bytes nor what they read as.
  // (Opening rewrites other parts only to lengthen them.)
  bool saved_form_may_be_entry() const { return !(stored_ && rewritten_); }
  // The size of saved_form(), which it leaves unmade.
  size_t saved_size() const { return stored_ && !rewritten_ ? stored_->size() : size(); }

  // The archive entry whose content the bytes are, for bytes held in one.
  const zip::StoredEntry* entry() const { return deferred_ ? deferred_->entry() : nullptr; }
  // Whether the bytes are made already: false only for bytes made when first
  // read (or held in an entry) that nothing has read yet.
  bool made() const { return !deferred_ || deferred_->made(); }

  // The bytes for a read that holds them no longer than it holds the
  // pointer: bytes held in an archive entry that nothing has made are
  // inflated for that read alone, and stay unmade.
  std::shared_ptr<const std::string> for_one_read() const;

  const std::string& str() const { return deferred_ ? deferred_->bytes() : bytes_ ? *bytes_ : empty_bytes(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  size_t size() const { return deferred_ ? deferred_->size() : bytes_ ? bytes_->size() : 0; }
  bool empty() const { return size() == 0; }
  const char* data() const { return str().data(); }

  // The same bytes: held in common, or equal.
  friend bool operator==(const PartBytes& a, const PartBytes& b) {
    if (a.deferred_ || b.deferred_) {
      if (a.deferred_ == b.deferred_) return true;
      if (a.entry() != nullptr && a.entry() == b.entry()) return true;
      return a.size() == b.size() && a.str() == b.str();
    }
    return a.bytes_ == b.bytes_ || a.str() == b.str();
  }
  friend bool operator==(const PartBytes& a, std::string_view b) { return std::string_view(a.str()) == b; }

 private:
  class Deferred {
   public:
    explicit Deferred(std::function<std::string()> make) : make_(std::move(make)) {}
    Deferred(std::shared_ptr<const PackageZip> zip, const zip::StoredEntry& entry)
        : zip_(std::move(zip)), entry_(&entry) {}
    const std::string& bytes();
    // The bytes of the entry, inflated again.
    std::string inflate() const;
    size_t size() { return made_ || entry_ == nullptr ? bytes().size() : static_cast<size_t>(entry_->size); }
    bool made() const { return made_.has_value(); }
    const zip::StoredEntry* entry() const { return entry_; }

   private:
    std::function<std::string()> make_;
    // Bytes held in an archive entry: the archive, kept open, and the entry.
    std::shared_ptr<const PackageZip> zip_;
    const zip::StoredEntry* entry_ = nullptr;
    std::optional<std::string> made_;
  };

  static const std::string& empty_bytes();
  std::shared_ptr<const std::string> bytes_;
  std::shared_ptr<Deferred> deferred_;
  // For a part that opening re-encoded: what its archive entry holds, and
  // whether the text was rewritten after.
  std::shared_ptr<const std::string> stored_;
  bool rewritten_ = false;
};

// The part map. Names are compared byte for byte, so the map's order is the byte
// order of the UTF-8 names. A package that `open_package` made holds only names
// beginning with exactly one "/"; `put_part` stores any name it is given.
struct Package {
  std::map<std::string, PartBytes, std::less<>> parts;

  bool operator==(const Package&) const = default;
};

inline constexpr std::string_view CONTENT_TYPES_PART = "/[Content_Types].xml";

// The prefix of every namespace URI of the Strict form of the file format.
inline constexpr std::string_view STRICT_NAMESPACE_PREFIX = "http://purl.oclc.org/ooxml/";

// The bounds that keep a hostile package (a "zip bomb") from taking the machine,
// each well above what a real deck needs. They hold wherever a package is opened:
// the snapshot and save commands, and the session's deck_open.
//
// The most bytes that the entries of one package may inflate to, all together.
inline constexpr uint64_t MAX_INFLATED_PACKAGE_BYTES = uint64_t{1} << 31;
// The most bytes that one entry may inflate to: as much as a package, since one
// film may well be most of a deck.
inline constexpr uint64_t MAX_INFLATED_ENTRY_BYTES = MAX_INFLATED_PACKAGE_BYTES;
// The most bytes an entry may inflate to per compressed byte. Deflate reaches
// about 1030 on a run of one byte, which is what a bomb is made of; the parts of
// real decks stay far below: XML around 10 to 45 (a content types part listing
// thousands of slides), a table of thousands of identical empty cells near 300.
inline constexpr uint64_t MAX_INFLATE_RATIO = 500;
// What the entries of a package may inflate to beyond the ratio, all together:
// a blank uncompressed picture deflates as well as a bomb does, and a deck may
// hold a few. Every entry counts, however small, so that many small bombs meet
// the bound as one large one does, and stored bytes that inflate to no more
// than themselves earn nothing for the others.
inline constexpr uint64_t RATIO_FREE_INFLATED_BYTES = uint64_t{64} << 20;
// The largest file that can hold a package: its inflated bytes at most, and room
// for the ZIP records around them. Inputs beyond it are refused unread.
inline constexpr uint64_t MAX_PACKAGE_FILE_BYTES = MAX_INFLATED_PACKAGE_BYTES + (uint64_t{64} << 20);

struct OpenLimits {
  uint64_t max_inflated_bytes = MAX_INFLATED_PACKAGE_BYTES;
  uint64_t max_entry_bytes = MAX_INFLATED_ENTRY_BYTES;
  uint64_t max_ratio = MAX_INFLATE_RATIO;
  uint64_t ratio_free_bytes = RATIO_FREE_INFLATED_BYTES;
};

// An entry that opening a package leaves out: its name as the archive gives
// it, and why. A name against the naming rules (breaks_part_name_rules) is
// never a part; of two names that differ only in letter case, which the rules
// take for one name, the later entry takes the earlier one's place, as an
// entry of exactly the same name does.
struct LeftOutEntry {
  enum class Why { NameAgainstTheRules, LetterCaseTwin };
  std::string name;
  Why why = Why::NameAgainstTheRules;
  bool operator==(const LeftOutEntry&) const = default;
};

// How many first bytes may_begin_package looks at: enough to hold a compound
// file's signature, which opening refuses with a reason of its own.
inline constexpr size_t PACKAGE_START_BYTES = 8;
// Whether a package's bytes may begin with these: a ZIP archive written from
// its start begins with its first entry's local header, or, when it holds no
// entry, with its end record. (Opening looks for the end record from the end,
// so whole bytes are opened whatever comes first; a reader of a stream asks
// this to stop early.)
bool may_begin_package(std::string_view first_bytes);

// How far back from the end of its bytes a ZIP reader looks for an archive's
// end record: the record, the longest comment it can carry, and the locator
// of a ZIP64 end record before it. A record that begins further back is not
// found.
inline constexpr uint64_t END_RECORD_SEARCH_BYTES = 22 + 65535 + 20;

// Where the package that a stream holds ends, found as its bytes come: the
// last end record seen that directly follows the central directory it names,
// as a ZIP written from its start has it. Bytes that run on further than
// END_RECORD_SEARCH_BYTES past the start of that record leave it where no
// reader finds it; only another end record after them could make a package
// of the stream again.
//
// A ZIP written from its start is also a run of records, each beginning where
// the one before ends (a local header and its data, the directory's records,
// the end record): the scan follows them from the first byte, and the first
// place where no record begins where one must ends the package the stream
// can hold, whatever came before it. An entry's data ends where its local
// header says (where it claims ZIP64 sizes, its ZIP64 field: a header that
// claims them without the field is no record), or, where the header leaves
// its size to a data descriptor after the data, where the data tells:
// - Deflate data ends where it does, as it inflates (what it inflates to is
//   counted, and no more is taken than an entry, and all entries together,
//   may inflate to when a package is opened within the limits); the
//   descriptor after it must give its compressed size;
// - other data ends at the first place where a descriptor follows that gives
//   the data's length and its CRC-32 (for no data at all, a descriptor that
//   the signature of a record follows). Nothing else bounds such data but
//   what an entry may hold (stored data is its content: as many bytes as an
//   entry may inflate to; other data, as many as a package file holds), so
//   an entry that no package can have ends the package at once instead: one
//   without a name, an encrypted one, one compressed with a method the reader
//   cannot inflate.
// An entry that breaks the records so is named by where its local header
// begins, with why.
class PackageEndScan {
 public:
  // `limits`: those of the open that the stream's package is for, or more.
  explicit PackageEndScan(const OpenLimits& limits = {});
  ~PackageEndScan();
  PackageEndScan(PackageEndScan&&) noexcept;
  PackageEndScan& operator=(PackageEndScan&&) noexcept;

  // The stream's next bytes.
  void feed(std::string_view more);
  // The most bytes the stream may hold for a reader to find the end record of
  // the package seen so far; none before any such record.
  std::optional<uint64_t> bound() const;
  // Where the stream's bytes stop being records of a package: the place where
  // the next record should begin and no record does, or where the local
  // header of an entry begins whose data ends nowhere a record can follow.
  // None while they hold together, and once the end record is reached.
  std::optional<uint64_t> records_broken_at() const { return broken_at_; }
  // For an entry that breaks the records, what is wrong with it, as the end
  // of a sentence whose subject is the entry ("has no name"); empty where no
  // record begins at all.
  const std::string& broken_entry() const { return broken_entry_; }

 private:
  struct Described;
  void look_at(std::string_view bytes, uint64_t at, size_t starts);
  void follow_records(std::string_view more, uint64_t at);
  // Starts following the data of the entry whose local header `header_`
  // holds whole, beginning at `at`.
  void begin_entry(uint64_t at);
  // Follows the data of the entry after a local header that leaves its
  // size to a descriptor; the bytes of `more` it takes.
  size_t follow_described(std::string_view more, uint64_t at);
  size_t follow_deflated(std::string_view more);
  size_t follow_descriptor(std::string_view more);
  size_t follow_other(std::string_view more, uint64_t at);
  void break_at_entry(std::string why);
  OpenLimits limits_;
  uint64_t seen_ = 0;
  // The last bytes fed, for an end record that two pieces share.
  std::string tail_;
  std::optional<uint64_t> last_record_;
  // Following the records: where the next one begins, and the bytes of its
  // header seen so far (for a local header whose size is not in its fixed
  // fields, its name and extra field too).
  bool following_ = true;
  uint64_t next_record_ = 0;
  uint64_t record_at_ = 0;  // where the record last read began
  std::string header_;
  // The entry whose data is being followed, if its size is not known.
  std::unique_ptr<Described> described_;
  // What the Deflate data followed so far inflates to, all entries together.
  uint64_t inflated_ = 0;
  std::optional<uint64_t> broken_at_;
  std::string broken_entry_;
};

// Reads the bytes of a ZIP package within the limits. Every failure is NotZip.
// The entries left out, in directory order, go to `left_out` when given.
//
// An XML part (the content types, and every part whose name ends with ".xml"
// or ".rels") encoded in UTF-16 is read as its UTF-8 text, with the encoding
// its declaration names given as UTF-8 (utf16_xml_as_utf8), and keeps the
// bytes it was read from (PartBytes::re_encoded); the parts of a Strict
// package then have their namespaces rewritten to the Transitional ones.
PackageResult<Package> open_package(std::string_view bytes);
PackageResult<Package> open_package(std::string_view bytes, const OpenLimits& limits,
                                    std::vector<LeftOutEntry>* left_out = nullptr);

// A package opened with only some of its parts read: every other part is
// known by what its directory record declares.
struct ListedPart {
  uint64_t size = 0;
  uint32_t crc = 0;
};
struct PartlyOpenedPackage {
  Package package;  // the parts read
  std::map<std::string, ListedPart, std::less<>> listed;
  // Two entries gave the same part name, or an entry was left out.
  bool repeated_names = false;
};

// Reads the bytes as open_package does, within the same limits, but inflates
// only the parts whose names `read` picks, and leaves Strict namespaces as
// they are (parts encoded in UTF-16 are read as UTF-8 all the same).
PackageResult<PartlyOpenedPackage> open_package_partly(std::string_view bytes,
                                                       const std::function<bool(std::string_view)>& read,
                                                       const OpenLimits& limits = {});

// What the entries of the ZIP bytes declare they inflate to, all together, read
// from the central directory alone; none for bytes that do not open as a
// package or whose records do not hold together.
std::optional<uint64_t> declared_inflated_bytes(std::string_view bytes);

// A package holding only a content types part with the "rels" and "xml" defaults.
Package new_package();

// The views borrow the package's storage until it next changes.
PackageResult<std::string_view> part_bytes(const Package& package, std::string_view name);
// The part's bytes as UTF-8 text; a byte-order mark is kept. Bytes that begin
// as UTF-16 text does but are no UTF-16 further on (which opening leaves as
// they stand) are refused with the flaw.
PackageResult<std::string_view> part_text(const Package& package, std::string_view name);
bool has_part(const Package& package, std::string_view name);
// Whether two packages hold the part alike: both lack it, or both hold the same bytes.
bool same_part(const Package& a, const Package& b, std::string_view name);
void put_part(Package& package, std::string name, std::string bytes);
std::optional<std::string> remove_part(Package& package, std::string_view name);

// The ZIP bytes of the package: the content types part first, then the others in
// name order; Deflate at the default level, every entry dated 1980-01-01 00:00:00.
// A part that deflates so well that an open within the limits (OpenLimits)
// would refuse the package for it is stored uncompressed, as few parts as
// let the package open. The same package always gives the same bytes.
PackageResult<std::string> package_to_zip(const Package& package);

// The ZIP bytes a package was opened from, held open: the directory record
// of the entry that gave each part, and the entries' compressed data to copy
// into another archive. The bytes must outlive it.
class PackageZip {
 public:
  static PackageResult<PackageZip> open(std::string_view zip);
  explicit PackageZip(zip::SourceArchive archive);

  // The record of the entry that gave the part: of two entries with one part
  // name, the later one, as opening the package keeps its bytes. Null when no
  // entry gives the part.
  const zip::StoredEntry* entry_of(std::string_view part) const;
  // Whether the entry is one of those of this archive.
  bool holds(const zip::StoredEntry& entry) const;
  const zip::SourceArchive& archive() const { return archive_; }

  // Bytes held in an entry of this archive were made since the last call
  // (noted by the bytes as they inflate): whether any were, and none since.
  void note_part_made() const { part_made_ = true; }
  bool take_part_made() const { return std::exchange(part_made_, false); }

 private:
  zip::SourceArchive archive_;
  std::map<std::string, const zip::StoredEntry*, std::less<>> by_part_;
  mutable bool part_made_ = false;
};

// A package with the ZIP it was opened from held open.
struct PackageWithZip {
  Package package;
  PackageZip zip;
};

// Leaves in the archive of `zip` the parts of the package that were opened
// from it and hold what their entries hold: each part's bytes are inflated
// from its entry again when something next reads them, and let go again at
// the next call. A part is left there when its bytes are its entry's content
// as it stands (of the entry's size and CRC-32; not a part that opening
// re-encoded or rewrote) and the entry is Deflate or stored; every other part
// keeps its bytes. `zip` must be the archive the package was opened from,
// whose bytes outlive every copy of the parts.
void hold_parts_compressed(Package& package, const std::shared_ptr<const PackageZip>& zip);

// As hold_parts_compressed, for a package it held before: lets go of what was
// made of its parts since, and passes over its parts only when something was,
// so that a request that read none of them pays nothing for the deck's size.
void let_go_made_parts(Package& package, const std::shared_ptr<const PackageZip>& zip);

// Opens the bytes as open_package does, with the same outcome, and keeps the
// archive open beside the package: the bytes are read once for both.
PackageResult<PackageWithZip> open_package_with_zip(std::string_view bytes, const OpenLimits& limits = {},
                                                    std::vector<LeftOutEntry>* left_out = nullptr);

// The package that `open_package` made of the ZIP bytes `zip`; both must
// outlive the use.
struct OpenedFrom {
  const Package& package;
  std::string_view zip;
  // `zip` held open already; it is opened for the writing when null.
  const PackageZip* opened = nullptr;
  // When given: the parts of the package written whose bytes are not the
  // source's (or that the source lacks), as changed_parts would list them.
  // Every other part is then known to hold the source's bytes without
  // comparing them again.
  const std::vector<std::string>* changed = nullptr;
};

// The same ZIP bytes as above but for the data of the entries: a part that the
// source holds with the same bytes, and that the source's ZIP holds as a
// Deflate or stored entry of the same part name and size, is copied as it
// stands there (compressed, or stored uncompressed as the source has it)
// instead of being compressed again. A part that opening the source
// re-encoded, held unchanged, is written as its entry holds it (its
// saved_form), and so copied too. The same package and source always give
// the same bytes.
PackageResult<std::string> package_to_zip(const Package& package, const OpenedFrom& source);

// Rewrites every Strict namespace URI of the text to its Transitional form.
std::string strict_namespace_rewrite(std::string_view text);

// True when the package declares itself Strict: its content types part or its
// package relationships use a Strict namespace.
bool is_strict_package(const Package& package);

}  // namespace slides::opc
