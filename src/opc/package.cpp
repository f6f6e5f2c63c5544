#include "opc/package.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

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

const std::string& PartBytes::Deferred::bytes() {
  if (!made_) {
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
    if (it != package.parts.end() && contains_strict_prefix(it->second)) return true;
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

}  // namespace

void PackageEndScan::follow_records(std::string_view more, uint64_t at) {
  size_t i = 0;
  while (following_ && i < more.size()) {
    if (at + i < next_record_) {
      i += static_cast<size_t>(std::min<uint64_t>(next_record_ - (at + i), more.size() - i));
      continue;
    }
    const size_t wanted = header_.size() < 4 ? 4 : header_bytes(static_cast<uint32_t>(little_endian(header_, 0, 4)));
    if (wanted == 0) {
      broken_at_ = next_record_;
      following_ = false;
      break;
    }
    const size_t take = std::min(wanted - header_.size(), more.size() - i);
    header_.append(more.substr(i, take));
    i += take;
    if (header_.size() < wanted || wanted == 4) continue;
    const auto signature = static_cast<uint32_t>(little_endian(header_, 0, 4));
    uint64_t length = 0;
    switch (signature) {
      case kLocalHeader: {
        const uint64_t flags = little_endian(header_, 6, 2);
        const uint64_t compressed = little_endian(header_, 18, 4);
        // Data of a size only a descriptor after it, or a ZIP64 field, gives.
        if ((flags & 0x08) != 0 || compressed == 0xFFFFFFFF) following_ = false;
        length = 30 + little_endian(header_, 26, 2) + little_endian(header_, 28, 2) + compressed;
        break;
      }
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

const zip::StoredEntry* PackageZip::entry_of(std::string_view part) const {
  auto it = by_part_.find(part);
  return it == by_part_.end() ? nullptr : it->second;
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
    zip::WriteEntry entry{entry_name_of_part(part->first), part->second, std::nullopt};
    const PartBytes* in_source = as_in_source(*part);
    // A part the source holds goes as the source read it: re-encoded, as its
    // entry holds it.
    if (in_source != nullptr) entry.content = in_source->saved_form();
    // Those bytes are the entry's data, compressed or stored, where they are
    // of its size: opening the source changes a part only to re-encode it,
    // keeping what it was read from, or to rewrite Strict namespaces, which
    // makes the text longer. Only a part it did both to is none of these.
    const zip::StoredEntry* stored = zip->entry_of(part->first);
    if (stored != nullptr && (stored->deflated || stored->stored) && in_source != nullptr &&
        in_source->saved_form_may_be_entry() && stored->size == entry.content.size()) {
      entry.copy_of = stored->index;
    }
    entries.push_back(entry);
  }
  return write_zip(entries, &zip->archive());
}

}  // namespace slides::opc
