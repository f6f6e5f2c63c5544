#include "opc/package.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/fatal.h"
#include "base/format.h"
#include "base/text.h"
#include "base/utf8.h"
#include "opc/part_name.h"
#include "opc/xml_encoding.h"
#include "opc/zip.h"

namespace slides::opc {

namespace {

// The first bytes of an OLE compound file.
constexpr std::string_view CFB_SIGNATURE{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view CFB_REFUSAL =
    "контейнер CFB, а не zip: файл зашифрован паролем или сохранён в двоичном формате "
    "97–2003";

constexpr std::string_view PACKAGE_RELATIONSHIPS_PART = "/_rels/.rels";
// Why a part name cannot go into an archive.
constexpr std::string_view kNameAgainstRules = "имя части против правил пакета";
constexpr std::string_view kNameUnderPart = "имя лежит под частью {}";
constexpr std::string_view kPartUnderName = "под этим именем лежит часть {}";

constexpr std::string_view NEW_CONTENT_TYPES =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";

std::string part_name_of_entry(std::string_view entry_name) {
  size_t first = entry_name.find_first_not_of('/');
  if (first == std::string_view::npos) first = entry_name.size();
  std::string name = "/";
  name.append(entry_name.substr(first));
  return name;
}

// The part names of an opening's entries, in directory order: the name an
// entry's content goes under, or none when the entry is left out.
class PartNaming {
 public:
  explicit PartNaming(std::vector<LeftOutEntry>* left_out) : left_out_(left_out) {}

  // `replaced` learns the name of an earlier part that differs only in letter
  // case, which the caller drops.
  std::optional<std::string> name_of(const std::string& entry_name, std::optional<std::string>& replaced) {
    replaced.reset();
    std::string name = part_name_of_entry(entry_name);
    if (breaks_part_name_rules(name)) {
      leave_out(entry_name, LeftOutEntry::Why::NameAgainstTheRules);
      return std::nullopt;
    }
    auto [at, added] = by_folded_.try_emplace(text::ascii_lowercase(name), Named{name, entry_name});
    if (!added) {
      if (at->second.part != name) {
        leave_out(at->second.entry, LeftOutEntry::Why::LetterCaseTwin);
        replaced = std::move(at->second.part);
        at->second.part = name;
      }
      at->second.entry = entry_name;
    }
    return name;
  }

 private:
  struct Named {
    std::string part;
    std::string entry;
  };
  void leave_out(const std::string& entry_name, LeftOutEntry::Why why) {
    if (left_out_ != nullptr) left_out_->push_back(LeftOutEntry{entry_name, why});
  }
  std::vector<LeftOutEntry>* left_out_;
  // Looked up once per entry, never walked in order.
  std::unordered_map<std::string, Named> by_folded_;
};

bool contains_strict_prefix(std::string_view bytes) {
  return bytes.find(STRICT_NAMESPACE_PREFIX) != std::string_view::npos;
}

// The XML parts of a package: the content types part and every part whose name
// ends with ".xml" or ".rels" (in any letter case).
bool is_xml_part_name(std::string_view name) {
  auto ends_with_ci = [&](std::string_view suffix) {
    return name.size() >= suffix.size() &&
           text::ascii_iequals(name.substr(name.size() - suffix.size()), suffix);
  };
  return name == CONTENT_TYPES_PART || ends_with_ci(".xml") || ends_with_ci(".rels");
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = s.find(from, at)) != std::string::npos) {
    s.replace(at, from.size(), to);
    at += to.size();
  }
}

}  // namespace

PackageError PackageError::not_zip(std::string detail) {
  return PackageError{Kind::NotZip, {}, std::move(detail)};
}

PackageError PackageError::missing_part(std::string part) {
  return PackageError{Kind::MissingPart, std::move(part), {}};
}

PackageError PackageError::bad_part(std::string part, std::string detail) {
  return PackageError{Kind::BadPart, std::move(part), std::move(detail)};
}

std::string display_package_error(const PackageError& error) {
  switch (error.kind) {
    case PackageError::Kind::NotZip:
      return fill("пакет не читается как zip: {}", error.detail);
    case PackageError::Kind::MissingPart:
      return fill("части {} в пакете нет", error.part);
    case PackageError::Kind::BadPart:
      return fill("часть {} не разбирается: {}", error.part, error.detail);
  }
  return fill("пакет не читается как zip: {}", error.detail);
}

std::string strict_namespace_rewrite(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t cursor = 0;
  for (;;) {
    size_t at = text.find(STRICT_NAMESPACE_PREFIX, cursor);
    if (at == std::string_view::npos) break;
    out.append(text.substr(cursor, at - cursor));
    size_t tail_start = at + STRICT_NAMESPACE_PREFIX.size();
    size_t tail_end = text.find_first_of(" \"'<", tail_start);
    if (tail_end == std::string_view::npos) tail_end = text.size();
    std::string_view tail = text.substr(tail_start, tail_end - tail_start);
    size_t slash = tail.find('/');
    std::string_view head = slash == std::string_view::npos ? tail : tail.substr(0, slash);
    std::string rest(slash == std::string_view::npos ? std::string_view() : tail.substr(slash + 1));
    replace_all(rest, "extendedProperties", "extended-properties");
    replace_all(rest, "customProperties", "custom-properties");
    out.append("http://schemas.openxmlformats.org/");
    out.append(head);
    out.append("/2006/");
    out.append(rest);
    cursor = tail_end;
  }
  out.append(text.substr(cursor));
  return out;
}

PartBytes::PartBytes(std::string bytes) : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}

PartBytes& PartBytes::operator=(std::string bytes) {
  bytes_ = std::make_shared<const std::string>(std::move(bytes));
  deferred_.reset();
  stored_.reset();
  rewritten_ = false;
  return *this;
}

PartBytes PartBytes::re_encoded(std::string text, std::string stored) {
  PartBytes out(std::move(text));
  out.stored_ = std::make_shared<const std::string>(std::move(stored));
  return out;
}

PartBytes PartBytes::rewritten(std::string text) const {
  PartBytes out(std::move(text));
  out.stored_ = stored_;
  out.rewritten_ = stored_ != nullptr;
  return out;
}

PartBytes PartBytes::made_when_read(std::function<std::string()> make) {
  PartBytes out;
  out.deferred_ = std::make_shared<Deferred>(std::move(make));
  return out;
}

PartBytes PartBytes::in_entry(std::shared_ptr<const PackageZip> zip, const zip::StoredEntry& entry) {
  PartBytes out;
  out.deferred_ = std::make_shared<Deferred>(std::move(zip), entry);
  return out;
}

std::string PartBytes::Deferred::inflate() const {
  // The entry gave these bytes when the package was opened: its data is the
  // same, and so is what it inflates to.
  auto inflated = zip_->archive().inflate(*entry_);
  if (!inflated.ok()) {
    fatal(fill("часть пакета из записи {} не распаковывается снова: {}", entry_->name,
               inflated.error()));
  }
  return std::move(inflated).value();
}

std::shared_ptr<const std::string> PartBytes::for_one_read() const {
  if (deferred_ && deferred_->entry() != nullptr && !deferred_->made()) {
    return std::make_shared<const std::string>(deferred_->inflate());
  }
  if (deferred_) return std::shared_ptr<const std::string>(deferred_, &deferred_->bytes());
  if (bytes_) return bytes_;
  return std::shared_ptr<const std::string>(std::shared_ptr<const std::string>(), &empty_bytes());
}

const std::string& PartBytes::Deferred::bytes() {
  if (!made_ && entry_ != nullptr) {
    made_ = inflate();
    zip_->note_part_made();
  } else if (!made_) {
    made_ = make_();
    // What the maker held (the text it patched, say) is not needed again.
    make_ = nullptr;
  }
  return *made_;
}

const std::string& PartBytes::empty_bytes() {
  static const std::string empty;
  return empty;
}

bool is_strict_package(const Package& package) {
  for (std::string_view name : {CONTENT_TYPES_PART, PACKAGE_RELATIONSHIPS_PART}) {
    auto it = package.parts.find(name);
    if (it != package.parts.end() && contains_strict_prefix(*it->second.for_one_read())) return true;
  }
  return false;
}

bool may_begin_package(std::string_view first_bytes) {
  static constexpr std::string_view kLocalHeader{"PK\x03\x04", 4};
  static constexpr std::string_view kEndRecord{"PK\x05\x06", 4};
  const std::string_view start = first_bytes.substr(0, kLocalHeader.size());
  return start == kLocalHeader.substr(0, start.size()) || start == kEndRecord.substr(0, start.size());
}

namespace {

constexpr std::string_view kEndRecordSignature{"PK\x05\x06", 4};
constexpr size_t kEndRecordBytes = 22;

uint64_t little_endian(std::string_view bytes, size_t at, size_t count) {
  uint64_t value = 0;
  for (size_t i = count; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

void PackageEndScan::look_at(std::string_view bytes, uint64_t at, size_t starts) {
  for (size_t i = bytes.find(kEndRecordSignature); i != std::string_view::npos && i < starts;
       i = bytes.find(kEndRecordSignature, i + 1)) {
    if (i + kEndRecordBytes > bytes.size()) break;
    const uint64_t directory_size = little_endian(bytes, i + 12, 4);
    const uint64_t directory_offset = little_endian(bytes, i + 16, 4);
    // A ZIP64 archive's record leaves the directory to the ZIP64 one.
    if (directory_offset == 0xFFFFFFFF || directory_size == 0xFFFFFFFF) continue;
    if (directory_offset + directory_size == at + i) last_record_ = std::max(last_record_.value_or(0), at + i);
  }
}

namespace {

// The records of a ZIP archive that a stream written from its start holds one
// after another: their signatures, and the bytes of each one's header that
// give its length.
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kDirectoryRecord = 0x02014b50;
constexpr uint32_t kEndRecord = 0x06054b50;
constexpr uint32_t kZip64EndRecord = 0x06064b50;
constexpr uint32_t kZip64Locator = 0x07064b50;
constexpr uint32_t kDigitalSignature = 0x05054b50;
constexpr uint32_t kArchiveExtraData = 0x08064b50;

constexpr size_t kLocalHeaderBytes = 30;
constexpr uint64_t kWideSize = 0xFFFFFFFF;  // a size that a ZIP64 field gives
constexpr uint64_t kEncryptedFlag = 0x0001;
constexpr uint64_t kDescribedFlag = 0x0008;  // a data descriptor follows the data
constexpr uint16_t kStoredMethod = 0;
constexpr uint16_t kDeflateMethod = 8;
constexpr std::string_view kDescriptorSignature{"PK\x07\x08", 4};

// The bytes of a record's header that give its length; 0 for no record.
size_t header_bytes(uint32_t signature) {
  switch (signature) {
    case kLocalHeader:
      return 30;
    case kDirectoryRecord:
      return 46;
    case kEndRecord:
      return kEndRecordBytes;
    case kZip64EndRecord:
      return 12;
    case kZip64Locator:
      return 20;
    case kDigitalSignature:
      return 6;
    case kArchiveExtraData:
      return 8;
    default:
      return 0;
  }
}

// Whether a local header leaves its data's size to more than its fixed
// fields: to a ZIP64 field after them, or to a descriptor after the data.
bool sized_past_fixed_fields(std::string_view header) {
  return (little_endian(header, 6, 2) & kDescribedFlag) != 0 || little_endian(header, 18, 4) == kWideSize;
}

// How many bytes of a record's header the scan reads before it knows the
// record's length: for a local header whose size is not in its fixed fields,
// its name and extra field too. 0 for no record.
size_t header_wanted(std::string_view header) {
  if (header.size() < 4) return 4;
  const auto signature = static_cast<uint32_t>(little_endian(header, 0, 4));
  const size_t fixed = header_bytes(signature);
  if (signature == kLocalHeader && header.size() >= fixed && sized_past_fixed_fields(header)) {
    return fixed + little_endian(header, 26, 2) + little_endian(header, 28, 2);
  }
  return fixed;
}

// The data of the ZIP64 field among a local header's extra fields, if it has one.
std::optional<std::string_view> zip64_field(std::string_view extra) {
  constexpr uint64_t kZip64Field = 0x0001;
  for (size_t at = 0; extra.size() - at >= 4;) {
    const size_t size = little_endian(extra, at + 2, 2);
    if (size > extra.size() - at - 4) break;
    if (little_endian(extra, at, 2) == kZip64Field) return extra.substr(at + 4, size);
    at += 4 + size;
  }
  return std::nullopt;
}

// The little-endian number of 4 or 8 bytes there.
uint64_t load_le32(const char* bytes) {
  uint32_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
  return value;
}
uint64_t load_le64(const char* bytes) {
  uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
  return value;
}

// Deflate data is inflated into this much room at a time, and what it
// inflates to dropped.
constexpr size_t kInflateRoom = size_t{32} << 10;

}  // namespace

// An entry whose local header leaves the size of its data to a descriptor
// after the data.
struct PackageEndScan::Described {
  Described() = default;
  Described(const Described&) = delete;
  Described& operator=(const Described&) = delete;
  ~Described() {
    if (inflating) inflateEnd(&stream);
  }
  uint64_t data_at = 0;
  // The bytes of each size its descriptor gives: 8 where its header has a ZIP64 field.
  size_t size_bytes = 4;
  // The lengths of its descriptor: without the signature, and with it.
  size_t unsigned_bytes() const { return 4 + 2 * size_bytes; }
  size_t signed_bytes() const { return 8 + 2 * size_bytes; }

  // Deflate data, as it inflates: its compressed size once it has ended,
  // then the bytes of the descriptor seen so far.
  bool inflating = false;
  z_stream stream{};
  std::unique_ptr<unsigned char[]> room;
  uint64_t inflated = 0;
  std::optional<uint64_t> compressed;
  std::string descriptor;

  // Other data: the CRC-32 of its bytes before `crc_to`, the bytes fed from
  // there on (as many as a descriptor and the first bytes of the record
  // after it, ending at the next byte, may take) and the most bytes it may
  // hold.
  uLong crc = 0;
  uint64_t crc_to = 0;
  std::string held;
  uint64_t most_bytes = 0;
};

PackageEndScan::PackageEndScan(const OpenLimits& limits) : limits_(limits) {}
PackageEndScan::~PackageEndScan() = default;
PackageEndScan::PackageEndScan(PackageEndScan&&) noexcept = default;
PackageEndScan& PackageEndScan::operator=(PackageEndScan&&) noexcept = default;

void PackageEndScan::break_at_entry(std::string why) {
  broken_at_ = record_at_;
  broken_entry_ = std::move(why);
  following_ = false;
  described_.reset();
}

void PackageEndScan::begin_entry(uint64_t at) {
  const uint64_t flags = little_endian(header_, 6, 2);
  const auto method = static_cast<uint16_t>(little_endian(header_, 8, 2));
  const size_t name_bytes = little_endian(header_, 26, 2);
  const std::optional<std::string_view> zip64 =
      zip64_field(std::string_view(header_).substr(kLocalHeaderBytes + name_bytes));
  // The field gives the uncompressed size first, then the compressed one.
  std::optional<uint64_t> zip64_compressed;
  if (zip64 && zip64->size() >= 16) zip64_compressed = little_endian(*zip64, 8, 8);
  if (little_endian(header_, 18, 4) == kWideSize && !zip64_compressed) {
    return break_at_entry("gives ZIP64 sizes without the ZIP64 field that holds them");
  }
  if ((flags & kDescribedFlag) == 0) {
    if (*zip64_compressed > UINT64_MAX - at) following_ = false;
    else next_record_ = at + *zip64_compressed;
    return;
  }
  auto described = std::make_unique<Described>();
  described->data_at = at;
  described->size_bytes = zip64 ? 8 : 4;
  if (method == kDeflateMethod) {
    if (inflateInit2(&described->stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    described->inflating = true;
    described->room = std::make_unique<unsigned char[]>(kInflateRoom);
  } else {
    // Data that only a descriptor ends may run on as long as an entry may
    // hold: an entry that no package can have ends the package here.
    if (name_bytes == 0) return break_at_entry("has no name");
    if ((flags & kEncryptedFlag) != 0) return break_at_entry("is encrypted");
    if (!zip::can_inflate(method)) {
      return break_at_entry(fill("is compressed with method {}, which the reader cannot inflate", method));
    }
    described->crc = crc32_z(0L, Z_NULL, 0);
    described->crc_to = at;
    // Stored data is the entry's content; other data is bounded by the file.
    described->most_bytes = method == kStoredMethod ? limits_.max_entry_bytes : MAX_PACKAGE_FILE_BYTES;
  }
  described_ = std::move(described);
}

size_t PackageEndScan::follow_described(std::string_view more, uint64_t at) {
  if (!described_->inflating) return follow_other(more, at);
  if (!described_->compressed) return follow_deflated(more);
  return follow_descriptor(more);
}

size_t PackageEndScan::follow_deflated(std::string_view more) {
  Described& entry = *described_;
  z_stream& stream = entry.stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(more.data()));
  stream.avail_in = static_cast<uInt>(std::min<size_t>(more.size(), UINT32_MAX));
  const uInt given = stream.avail_in;
  for (;;) {
    stream.next_out = entry.room.get();
    stream.avail_out = kInflateRoom;
    const int inflated = inflate(&stream, Z_NO_FLUSH);
    const uint64_t made = kInflateRoom - stream.avail_out;
    entry.inflated += made;
    inflated_ += made;
    if (inflated != Z_OK && inflated != Z_STREAM_END && inflated != Z_BUF_ERROR) {
      break_at_entry(fill("holds Deflate data that does not inflate ({})",
                          stream.msg != nullptr ? stream.msg : "zlib error " + std::to_string(inflated)));
      return more.size();
    }
    if (entry.inflated > limits_.max_entry_bytes) {
      break_at_entry(fill("inflates past the {} bytes an entry may hold", limits_.max_entry_bytes));
      return more.size();
    }
    if (inflated_ > limits_.max_inflated_bytes) {
      break_at_entry(fill("inflates, with the entries before it, past the {} bytes all entries of a package may hold",
                          limits_.max_inflated_bytes));
      return more.size();
    }
    if (inflated == Z_STREAM_END) {
      entry.compressed = stream.total_in;
      break;
    }
    // Z_BUF_ERROR: nothing more comes of the bytes given.
    if (inflated == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out != 0)) break;
  }
  return given - stream.avail_in;
}

size_t PackageEndScan::follow_descriptor(std::string_view more) {
  Described& entry = *described_;
  // Enough to tell a descriptor with its signature from one without, and no
  // more than the shorter holds.
  const size_t telling = std::max(entry.unsigned_bytes(), 8 + entry.size_bytes);
  const size_t take = std::min(telling - entry.descriptor.size(), more.size());
  entry.descriptor.append(more.substr(0, take));
  if (entry.descriptor.size() < telling) return take;
  const std::string_view descriptor = entry.descriptor;
  const uint64_t compressed = *entry.compressed;
  uint64_t length = 0;
  if (descriptor.substr(0, 4) == kDescriptorSignature && little_endian(descriptor, 8, entry.size_bytes) == compressed) {
    length = entry.signed_bytes();
  } else if (little_endian(descriptor, 4, entry.size_bytes) == compressed) {
    length = entry.unsigned_bytes();
  } else {
    break_at_entry("has no data descriptor after its Deflate data that gives the data's compressed size");
    return take;
  }
  next_record_ = entry.data_at + compressed + length;
  described_.reset();
  return take;
}

// The data ends at the first byte where a descriptor ends that gives the
// data before it, by its length and its CRC-32. An empty entry's descriptor
// is zeros (but for its signature) where the first bytes of a content may
// be zeros too: it ends the data only where the signature of the next record
// follows. Every byte is looked at as one of the four after a descriptor of
// either length (the next record's first four, taken for its header); the
// CRC-32 is worked out only where the descriptor's length matches, and
// carried along so that no byte is taken into it twice.
size_t PackageEndScan::follow_other(std::string_view more, uint64_t at) {
  Described& entry = *described_;
  const uint64_t shorter = entry.unsigned_bytes();
  const uint64_t longer = entry.signed_bytes();
  const uint64_t longest = longer + 4;  // with the next record's first bytes
  // Whether the bytes of `bytes` (which begin at `bytes_at`) that end 4
  // bytes before `end` are a descriptor of `length` bytes of the data before
  // them by its length...
  auto sized_by = [&](std::string_view bytes, uint64_t bytes_at, uint64_t end, uint64_t length) {
    if (end - entry.data_at < length + 4) return false;
    const uint64_t start = end - 4 - length;
    auto fields = static_cast<size_t>(start - bytes_at);
    if (length == longer) {
      if (bytes.substr(fields, 4) != kDescriptorSignature) return false;
      fields += 4;
    }
    if (little_endian(bytes, fields + 4, entry.size_bytes) != start - entry.data_at) return false;
    const size_t next = static_cast<size_t>(end - 4 - bytes_at);
    return start != entry.data_at || header_bytes(static_cast<uint32_t>(little_endian(bytes, next, 4))) != 0;
  };
  // ... and by its CRC-32, given that of the data before `crc_to`.
  auto crc_matches = [&](std::string_view bytes, uint64_t bytes_at, uint64_t end, uint64_t length, uLong crc,
                         uint64_t crc_to) {
    const uint64_t start = end - 4 - length;
    const uLong data_crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data() + (crc_to - bytes_at)),
                                   static_cast<size_t>(start - crc_to));
    const size_t fields = static_cast<size_t>(start - bytes_at) + (length == longer ? 4 : 0);
    return data_crc == little_endian(bytes, fields, 4);
  };
  // The data ends 4 bytes before `end`, where the next record begins.
  auto ends_before = [&](std::string_view bytes, uint64_t bytes_at, uint64_t end) {
    next_record_ = end - 4;
    header_.assign(bytes.substr(static_cast<size_t>(end - 4 - bytes_at), 4));
    described_.reset();
    return static_cast<size_t>(end - at);
  };
  // What ends in the first bytes of `more` may begin in those held from before.
  const uint64_t held_at = entry.crc_to;
  const std::string joined = entry.held + std::string(more.substr(0, std::min<size_t>(more.size(), longest - 1)));
  for (uint64_t end = at + 1; end <= at + std::min<uint64_t>(more.size(), longest - 1); ++end) {
    for (uint64_t length : {shorter, longer}) {
      if (sized_by(joined, held_at, end, length) && crc_matches(joined, held_at, end, length, entry.crc, held_at)) {
        return ends_before(joined, held_at, end);
      }
    }
  }
  // The CRC-32 of the data before `crc_to`, carried on through what is held, then `more`.
  uLong crc = entry.crc;
  uint64_t crc_to = held_at;
  auto carry_to = [&](uint64_t to) {
    if (crc_to < at) {
      const uint64_t upto = std::min(to, at);
      crc = crc32_z(crc, reinterpret_cast<const Bytef*>(entry.held.data() + (crc_to - held_at)),
                    static_cast<size_t>(upto - crc_to));
      crc_to = upto;
    }
    if (to > crc_to) {
      crc = crc32_z(crc, reinterpret_cast<const Bytef*>(more.data() + (crc_to - at)), static_cast<size_t>(to - crc_to));
      crc_to = to;
    }
  };
  // Past them all of it lies in `more`. Either descriptor gives the
  // compressed size at the same place before its end: the length it gives
  // the data tells which one it could be, if either.
  const size_t size_back = 4 + 2 * entry.size_bytes;
  for (uint64_t end = at + longest; end <= at + more.size(); ++end) {
    const char* size_field = more.data() + (end - at - size_back);
    const uint64_t size = entry.size_bytes == 8 ? load_le64(size_field) : load_le32(size_field);
    const uint64_t length = (end - 4 - entry.data_at) - size;
    if ((length != shorter && length != longer) || !sized_by(more, at, end, length)) continue;
    carry_to(end - longest);
    if (crc_matches(more, at, end, length, crc, crc_to)) return ends_before(more, at, end);
  }
  // Nothing ends in these bytes: what may begin something that ends later is
  // held, the rest taken into the CRC-32.
  const uint64_t fed_to = at + more.size();
  const uint64_t keep_from = std::max(crc_to, fed_to - std::min<uint64_t>(fed_to, longest - 1));
  carry_to(keep_from);
  if (keep_from >= at) {
    entry.held.assign(more.substr(static_cast<size_t>(keep_from - at)));
  } else {
    entry.held.erase(0, static_cast<size_t>(keep_from - held_at));
    entry.held.append(more);
  }
  entry.crc = crc;
  entry.crc_to = keep_from;
  if (fed_to - entry.data_at > entry.most_bytes + longest) {
    break_at_entry(fill("has no data descriptor within the {} bytes its data may hold", entry.most_bytes));
  }
  return more.size();
}

void PackageEndScan::follow_records(std::string_view more, uint64_t at) {
  size_t i = 0;
  while (following_ && i < more.size()) {
    if (described_) {
      i += follow_described(more.substr(i), at + i);
      continue;
    }
    if (at + i < next_record_) {
      i += static_cast<size_t>(std::min<uint64_t>(next_record_ - (at + i), more.size() - i));
      continue;
    }
    size_t wanted = header_wanted(header_);
    while (wanted != 0 && header_.size() < wanted && i < more.size()) {
      const size_t take = std::min(wanted - header_.size(), more.size() - i);
      header_.append(more.substr(i, take));
      i += take;
      wanted = header_wanted(header_);
    }
    if (wanted == 0) {
      broken_at_ = next_record_;
      following_ = false;
      break;
    }
    if (header_.size() < wanted) continue;
    record_at_ = next_record_;
    const auto signature = static_cast<uint32_t>(little_endian(header_, 0, 4));
    uint64_t length = 0;
    switch (signature) {
      case kLocalHeader:
        if (sized_past_fixed_fields(header_)) {
          // The data's size is in the fields, or its data tells.
          next_record_ += header_.size();
          begin_entry(next_record_);
          header_.clear();
          continue;
        }
        length = 30 + little_endian(header_, 26, 2) + little_endian(header_, 28, 2) + little_endian(header_, 18, 4);
        break;
      case kDirectoryRecord:
        length = 46 + little_endian(header_, 28, 2) + little_endian(header_, 30, 2) + little_endian(header_, 32, 2);
        break;
      case kEndRecord:
        // From here on the end record bounds the stream.
        following_ = false;
        break;
      case kZip64EndRecord:
        length = 12 + little_endian(header_, 4, 8);
        break;
      case kZip64Locator:
        length = 20;
        break;
      case kDigitalSignature:
        length = 6 + little_endian(header_, 4, 2);
        break;
      case kArchiveExtraData:
        length = 8 + little_endian(header_, 4, 4);
        break;
      default:
        break;
    }
    header_.clear();
    if (length > UINT64_MAX - next_record_) following_ = false;
    else next_record_ += length;
  }
}

void PackageEndScan::feed(std::string_view more) {
  follow_records(more, seen_);
  // Records that begin in the bytes kept from before, then those that begin
  // in these with their whole record in them.
  if (!tail_.empty()) {
    std::string joined = tail_;
    joined.append(more.substr(0, std::min(more.size(), kEndRecordBytes - 1)));
    look_at(joined, seen_ - tail_.size(), tail_.size());
  }
  look_at(more, seen_, more.size());
  seen_ += more.size();
  // What may begin a record whose end is still to come.
  if (more.size() >= kEndRecordBytes - 1) {
    tail_.assign(more.substr(more.size() - (kEndRecordBytes - 1)));
  } else {
    tail_.append(more);
    tail_.erase(0, tail_.size() - std::min(tail_.size(), kEndRecordBytes - 1));
  }
}

std::optional<uint64_t> PackageEndScan::bound() const {
  if (!last_record_) return std::nullopt;
  return *last_record_ + END_RECORD_SEARCH_BYTES;
}

PackageResult<Package> open_package(std::string_view bytes) {
  return open_package(bytes, OpenLimits{});
}

namespace {

bool is_compound_file(std::string_view bytes) {
  return bytes.size() >= CFB_SIGNATURE.size() && bytes.substr(0, CFB_SIGNATURE.size()) == CFB_SIGNATURE;
}

zip::ReadLimits read_limits_of(const OpenLimits& limits) {
  return zip::ReadLimits{.max_total_bytes = limits.max_inflated_bytes,
                         .max_entry_bytes = limits.max_entry_bytes,
                         .max_ratio = limits.max_ratio,
                         .ratio_free_bytes = limits.ratio_free_bytes};
}

// Strict packages are brought to the Transitional namespaces so that readers see
// only those. Only the XML parts of a package that declares itself Strict are
// touched: in any other part, or in a Transitional package, the same characters
// are user text (a hyperlink, a quoted URI) and stay as they are.
//
// The parts are read as UTF-8 by then (see part_of_entry), so that a part
// encoded in UTF-16 declares its package Strict, and is rewritten, as any
// other does.
void rewrite_strict_namespaces(Package& package) {
  if (!is_strict_package(package)) return;
  for (auto& [name, content] : package.parts) {
    if (is_xml_part_name(name) && contains_strict_prefix(content) && utf8::is_valid(content)) {
      content = content.rewritten(strict_namespace_rewrite(content));
    }
  }
}

// The part an entry's content gives: an XML part encoded in UTF-16 as its
// UTF-8 text, with the bytes it was read from beside it; any other as it
// stands. A part that is no UTF-16 after the start that says it is stays as
// it stands, for the reader of its text to refuse (see part_text).
PartBytes part_of_entry(std::string_view name, std::string content) {
  if (is_xml_part_name(name)) {
    Utf16Reading read = utf16_xml_as_utf8(content);
    if (auto* text = std::get_if<std::string>(&read)) {
      return PartBytes::re_encoded(std::move(*text), std::move(content));
    }
  }
  return PartBytes(std::move(content));
}

}  // namespace

namespace {

// Stores an entry's content in the part map under the name it gets, if any.
void store_entry(Package& package, PartNaming& naming, const std::string& entry_name, std::string content) {
  std::optional<std::string> replaced;
  std::optional<std::string> name = naming.name_of(entry_name, replaced);
  if (!name) return;
  if (replaced) package.parts.erase(*replaced);
  PartBytes part = part_of_entry(*name, std::move(content));
  package.parts.insert_or_assign(std::move(*name), std::move(part));
}

}  // namespace

PackageResult<Package> open_package(std::string_view bytes, const OpenLimits& limits,
                                    std::vector<LeftOutEntry>* left_out) {
  if (is_compound_file(bytes)) return err(PackageError::not_zip(std::string(CFB_REFUSAL)));
  Package package;
  PartNaming naming(left_out);
  auto read = zip::read_archive(bytes, read_limits_of(limits), [&](std::string entry_name, std::string content) {
    store_entry(package, naming, entry_name, std::move(content));
  });
  if (!read.ok()) return err(PackageError::not_zip(std::move(read).error()));
  rewrite_strict_namespaces(package);
  return package;
}

PackageZip::PackageZip(zip::SourceArchive archive) : archive_(std::move(archive)) {
  for (const zip::StoredEntry& entry : archive_.entries()) {
    by_part_.insert_or_assign(part_name_of_entry(entry.name), &entry);
  }
}

PackageResult<PackageZip> PackageZip::open(std::string_view zip) {
  auto archive = zip::SourceArchive::open(zip);
  if (!archive.ok()) return err(PackageError::not_zip(std::move(archive).error()));
  return PackageZip(std::move(archive).value());
}

bool PackageZip::holds(const zip::StoredEntry& entry) const {
  const std::vector<zip::StoredEntry>& entries = archive_.entries();
  return !entries.empty() && std::less_equal<>()(entries.data(), &entry) &&
         std::less<>()(&entry, entries.data() + entries.size());
}

const zip::StoredEntry* PackageZip::entry_of(std::string_view part) const {
  auto it = by_part_.find(part);
  return it == by_part_.end() ? nullptr : it->second;
}

void let_go_made_parts(Package& package, const std::shared_ptr<const PackageZip>& zip) {
  if (zip->take_part_made()) hold_parts_compressed(package, zip);
}

void hold_parts_compressed(Package& package, const std::shared_ptr<const PackageZip>& zip) {
  zip->take_part_made();
  for (auto& [name, part] : package.parts) {
    const zip::StoredEntry* entry = part.entry();
    if (entry != nullptr) {
      // Made since the last call: the bytes go with the copies that hold them.
      if (part.made() && zip->holds(*entry)) part = PartBytes::in_entry(zip, *entry);
      continue;
    }
    if (!part.made() || part.re_encoded()) continue;
    entry = zip->entry_of(name);
    if (entry == nullptr || !entry->recorded || !(entry->deflated || entry->stored) || entry->size != part.size() ||
        entry->crc != zip::crc32_of(part.str())) {
      continue;
    }
    part = PartBytes::in_entry(zip, *entry);
  }
}

PackageResult<PackageWithZip> open_package_with_zip(std::string_view bytes, const OpenLimits& limits,
                                                    std::vector<LeftOutEntry>* left_out) {
  if (is_compound_file(bytes)) return err(PackageError::not_zip(std::string(CFB_REFUSAL)));
  Package package;
  PartNaming naming(left_out);
  auto archive = zip::SourceArchive::open_and_read(
      bytes, read_limits_of(limits), [&](std::string entry_name, std::string content) {
        store_entry(package, naming, entry_name, std::move(content));
      });
  if (!archive.ok()) return err(PackageError::not_zip(std::move(archive).error()));
  rewrite_strict_namespaces(package);
  return PackageWithZip{std::move(package), PackageZip(std::move(archive).value())};
}

PackageResult<PartlyOpenedPackage> open_package_partly(std::string_view bytes,
                                                       const std::function<bool(std::string_view)>& read,
                                                       const OpenLimits& limits) {
  if (is_compound_file(bytes)) return err(PackageError::not_zip(std::string(CFB_REFUSAL)));
  PartlyOpenedPackage opened;
  PartNaming naming(nullptr);
  // The part name of an entry; none, and repeated_names set, when it is left out.
  auto name_of = [&](const std::string& entry_name) -> std::optional<std::string> {
    std::optional<std::string> replaced;
    std::optional<std::string> name = naming.name_of(entry_name, replaced);
    if (!name || replaced || opened.package.parts.contains(*name) || opened.listed.contains(*name)) {
      opened.repeated_names = true;
    }
    if (replaced) {
      opened.package.parts.erase(*replaced);
      opened.listed.erase(*replaced);
    }
    return name;
  };
  auto read_archive = zip::read_archive_entries(
      bytes, read_limits_of(limits),
      [&](std::string_view entry_name) { return read(part_name_of_entry(entry_name)); },
      [&](std::string entry_name, std::string content) {
        if (std::optional<std::string> name = name_of(entry_name)) {
          PartBytes part = part_of_entry(*name, std::move(content));
          opened.package.parts.insert_or_assign(std::move(*name), std::move(part));
        }
      },
      [&](zip::ListedEntry entry) {
        if (std::optional<std::string> name = name_of(entry.name)) {
          opened.listed.insert_or_assign(std::move(*name), ListedPart{entry.size, entry.crc});
        }
      });
  if (!read_archive.ok()) return err(PackageError::not_zip(std::move(read_archive).error()));
  return opened;
}

std::optional<uint64_t> declared_inflated_bytes(std::string_view bytes) {
  if (is_compound_file(bytes)) return std::nullopt;
  uint64_t total = 0;
  auto listed = zip::read_archive_entries(
      bytes, zip::ReadLimits{.max_total_bytes = UINT64_MAX}, [](std::string_view) { return false; },
      [](std::string, std::string) {}, [&](zip::ListedEntry entry) { total += entry.size; });
  if (!listed.ok()) return std::nullopt;
  return total;
}

Package new_package() {
  Package package;
  package.parts.emplace(std::string(CONTENT_TYPES_PART), std::string(NEW_CONTENT_TYPES));
  return package;
}

PackageResult<std::string_view> part_bytes(const Package& package, std::string_view name) {
  auto it = package.parts.find(name);
  if (it == package.parts.end()) return err(PackageError::missing_part(std::string(name)));
  return std::string_view(it->second);
}

PackageResult<std::string_view> part_text(const Package& package, std::string_view name) {
  std::string_view bytes = SLIDES_TRY(part_bytes(package, name));
  if (auto bad = utf8::validate(bytes)) {
    // Bytes that begin as UTF-16 does and were left as they stand are no UTF-16 further on.
    Utf16Reading read = utf16_xml_as_utf8(bytes);
    if (auto* flaw = std::get_if<Utf16Flaw>(&read)) {
      return err(PackageError::bad_part(std::string(name), flaw->message));
    }
    return err(PackageError::bad_part(std::string(name), bad->message()));
  }
  return bytes;
}

bool has_part(const Package& package, std::string_view name) {
  return package.parts.find(name) != package.parts.end();
}

bool same_part(const Package& a, const Package& b, std::string_view name) {
  auto in_a = a.parts.find(name);
  auto in_b = b.parts.find(name);
  if (in_a == a.parts.end() || in_b == b.parts.end()) return in_a == a.parts.end() && in_b == b.parts.end();
  return in_a->second == in_b->second;
}

void put_part(Package& package, std::string name, std::string bytes) {
  package.parts.insert_or_assign(std::move(name), std::move(bytes));
}

std::optional<std::string> remove_part(Package& package, std::string_view name) {
  auto it = package.parts.find(name);
  if (it == package.parts.end()) return std::nullopt;
  std::string bytes = it->second.str();
  package.parts.erase(it);
  return bytes;
}

namespace {

// The parts in the order package_to_zip writes them: the content types part
// first, then the others in name order.
std::vector<const std::pair<const std::string, PartBytes>*> parts_in_zip_order(const Package& package) {
  std::vector<const std::pair<const std::string, PartBytes>*> parts;
  parts.reserve(package.parts.size());
  auto content_types = package.parts.find(CONTENT_TYPES_PART);
  if (content_types != package.parts.end()) parts.push_back(&*content_types);
  for (const auto& part : package.parts) {
    if (part.first != CONTENT_TYPES_PART) parts.push_back(&part);
  }
  return parts;
}

// The entry name of a part: its name less every leading "/".
std::string_view entry_name_of_part(std::string_view name) {
  size_t first = name.find_first_not_of('/');
  return first == std::string_view::npos ? std::string_view() : name.substr(first);
}

// Whether a part name is one a ZIP reader can give back as a part: it keeps
// the naming rules, holds no control character, and no part of the package
// stands where it would be a folder (a name under another part's, or one that
// another part's name lies under), which no archive can unpack.
std::optional<PackageError> unpackable_name(const Package& package, std::string_view name) {
  const bool control =
      std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (control || breaks_part_name_rules(name))
    return PackageError::bad_part(std::string(name), std::string(kNameAgainstRules));
  for (size_t slash = name.find('/', 1); slash != std::string_view::npos; slash = name.find('/', slash + 1)) {
    if (package.parts.contains(name.substr(0, slash))) {
      return PackageError::bad_part(std::string(name), fill(kNameUnderPart, name.substr(0, slash)));
    }
  }
  std::string folder = std::string(name) + "/";
  if (auto under = package.parts.lower_bound(folder);
      under != package.parts.end() && under->first.starts_with(folder)) {
    return PackageError::bad_part(std::string(name), fill(kPartUnderName, under->first));
  }
  return std::nullopt;
}

// The parts of the package that `source` lacks (every part, without one) have
// names a ZIP reader gives back: a part the input named no part a package can
// hold would leave the archive unreadable, or unpack elsewhere.
PackageResult<void> check_new_part_names(const Package& package, const Package* source) {
  for (const auto& [name, bytes] : package.parts) {
    if (source != nullptr && source->parts.contains(name)) continue;
    // The name as a read gives it back: the entry's name, every leading "/" dropped.
    const std::string read_back = "/" + std::string(entry_name_of_part(name));
    if (std::optional<PackageError> bad = unpackable_name(package, read_back)) return err(std::move(*bad));
  }
  return {};
}

PackageResult<std::string> write_zip(const std::vector<zip::WriteEntry>& entries,
                                     const zip::SourceArchive* source) {
  // What the package holds must open again within the limits every open holds it to.
  auto written = zip::write_archive(entries, source, read_limits_of(OpenLimits{}));
  if (!written.ok()) return err(PackageError::not_zip(std::move(written).error()));
  return std::move(written).value();
}

}  // namespace

PackageResult<std::string> package_to_zip(const Package& package) {
  SLIDES_TRY(check_new_part_names(package, nullptr));
  std::vector<zip::WriteEntry> entries;
  for (const auto* part : parts_in_zip_order(package)) {
    entries.push_back({entry_name_of_part(part->first), part->second, std::nullopt});
  }
  return write_zip(entries, nullptr);
}

PackageResult<std::string> package_to_zip(const Package& package, const OpenedFrom& source) {
  SLIDES_TRY(check_new_part_names(package, &source.package));
  std::optional<PackageZip> opened_here;
  const PackageZip* zip = source.opened;
  if (zip == nullptr) {
    auto opened = PackageZip::open(source.zip);
    if (!opened.ok()) return package_to_zip(package);
    zip = &opened_here.emplace(std::move(opened).value());
  }
  // The source's part when the part holds the source's bytes under its name; else null.
  auto as_in_source = [&](const std::pair<const std::string, PartBytes>& part) -> const PartBytes* {
    if (source.changed != nullptr &&
        std::binary_search(source.changed->begin(), source.changed->end(), part.first)) {
      return nullptr;
    }
    auto in_source = source.package.parts.find(part.first);
    if (in_source == source.package.parts.end()) return nullptr;
    return source.changed != nullptr || in_source->second == part.second ? &in_source->second : nullptr;
  };
  std::vector<zip::WriteEntry> entries;
  entries.reserve(package.parts.size());
  for (const auto* part : parts_in_zip_order(package)) {
    zip::WriteEntry entry{entry_name_of_part(part->first), {}, std::nullopt};
    const PartBytes* in_source = as_in_source(*part);
    // Those bytes are the entry's data, compressed or stored, where they are
    // of its size: opening the source changes a part only to re-encode it,
    // keeping what it was read from, or to rewrite Strict namespaces, which
    // makes the text longer. Only a part it did both to is none of these.
    const zip::StoredEntry* stored = zip->entry_of(part->first);
    if (stored != nullptr && (stored->deflated || stored->stored) && in_source != nullptr &&
        in_source->saved_form_may_be_entry() && stored->size == in_source->saved_size()) {
      entry.copy_of = stored->index;
    }
    if (entry.copy_of && !in_source->made()) {
      // Copied as the entry holds it: the bytes are made only if the writer
      // must store them.
      entry.content_of = [in_source] { return in_source->saved_form(); };
      entry.content_size = in_source->saved_size();
    } else {
      // A part the source holds goes as the source read it: re-encoded, as
      // its entry holds it.
      entry.content = in_source != nullptr ? in_source->saved_form() : part->second.str();
    }
    entries.push_back(std::move(entry));
  }
  return write_zip(entries, &zip->archive());
}

}  // namespace slides::opc
