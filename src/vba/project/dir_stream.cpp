#include "vba/project/dir_stream.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "base/format.h"
#include "base/text.h"
#include "vba/project/byte_reader.h"
#include "vba/project/code_pages.h"

namespace slides::vba::project {
namespace {

// Record ids of the dir stream.
constexpr uint16_t kReferenceName = 0x0016;
constexpr uint16_t kReferenceNameUnicode = 0x003E;
constexpr uint16_t kProjectCookie = 0x0013;
constexpr uint16_t kModuleName = 0x0019;
constexpr uint16_t kModuleNameUnicode = 0x0047;
constexpr uint16_t kModuleStreamName = 0x001A;
constexpr uint16_t kModuleDocString = 0x001C;
constexpr uint16_t kModuleOffset = 0x0031;
constexpr uint16_t kModuleHelpContext = 0x001E;
constexpr uint16_t kModuleCookie = 0x002C;
constexpr uint16_t kModuleTypeProcedural = 0x0021;
constexpr uint16_t kModuleTypeOther = 0x0022;
constexpr uint16_t kModuleReadOnly = 0x0025;
constexpr uint16_t kModulePrivate = 0x0028;
constexpr uint16_t kModuleTerminator = 0x002B;

// The headers searched for: an id and a size of 2.
constexpr std::string_view kCodePageHeader("\x03\x00\x02\x00\x00\x00", 6);
constexpr std::string_view kModulesHeader("\x0F\x00\x02\x00\x00\x00", 6);

constexpr uint32_t kMaxReferenceName = 256;

std::string hex4(uint16_t id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(4, '0');
  for (int i = 3; i >= 0; --i, id >>= 4) out[static_cast<size_t>(i)] = kHex[id & 0xF];
  return out;
}

// A cursor over the decompressed stream: every read is bounds-checked and fails
// with the location; successful reads advance the position.
class DirReader {
 public:
  DirReader(std::string_view data, std::string_view location) : data_(data), location_(location) {}

  uint64_t position() const { return position_; }
  void seek(uint64_t position) { position_ = position; }
  std::string_view location() const { return location_; }
  std::string_view data() const { return data_; }

  OoxmlResult<std::string_view> take(uint64_t offset, uint64_t count) const {
    return take_bytes(data_, offset, count, location_);
  }
  OoxmlResult<uint16_t> u16(uint64_t offset) const { return read_u16_at(data_, offset, location_); }
  OoxmlResult<uint32_t> u32(uint64_t offset) const { return read_u32_at(data_, offset, location_); }
  OoxmlError fail(std::string message) const { return parse_error(location_, std::move(message)); }

  // The id at the position must be `id`.
  Result<void, OoxmlError> expect_record(uint16_t id) const {
    uint16_t found = SLIDES_TRY(u16(position_));
    if (found != id) return err(fail(fill("expected record 0x{}, found 0x{}", hex4(id), hex4(found))));
    return {};
  }

  // A record of `id` holding one 32-bit value, size 4; the position moves past it.
  OoxmlResult<uint32_t> u32_record(uint16_t id) {
    SLIDES_TRY(expect_record(id));
    uint32_t size = SLIDES_TRY(u32(position_ + 2));
    if (size != 4) return err(fail(fill("unexpected record size {} for 0x{}", size, hex4(id))));
    uint32_t value = SLIDES_TRY(u32(position_ + 6));
    position_ += 10;
    return value;
  }

  // The id at the position must be one of `ids`; the position moves over the id
  // and the four bytes after it, which are not looked at.
  OoxmlResult<uint16_t> record_among(std::initializer_list<uint16_t> ids) {
    uint16_t found = SLIDES_TRY(u16(position_));
    if (std::find(ids.begin(), ids.end(), found) == ids.end()) {
      return err(fail(fill("unexpected record 0x{}", hex4(found))));
    }
    position_ += 6;
    return found;
  }

  // A record's id, its 32-bit size and that many bytes; the position moves past them.
  OoxmlResult<std::string_view> sized_record(uint16_t id) {
    SLIDES_TRY(expect_record(id));
    uint32_t size = SLIDES_TRY(u32(position_ + 2));
    std::string_view bytes = SLIDES_TRY(take(position_ + 6, size));
    position_ += 6 + uint64_t{size};
    return bytes;
  }

 private:
  std::string_view data_;
  std::string_view location_;
  uint64_t position_ = 0;
};

// The 16-bit value after the first occurrence of a record header, and where it ends.
struct FoundValue {
  uint16_t value = 0;
  uint64_t end = 0;
};

OoxmlResult<FoundValue> find_header_value(const DirReader& reader, std::string_view header,
                                          std::string_view missing) {
  size_t at = reader.data().find(header);
  if (at == std::string_view::npos) return err(reader.fail(std::string(missing)));
  uint16_t value = SLIDES_TRY(reader.u16(at + header.size()));
  return FoundValue{value, at + header.size() + 2};
}

// Picks the REFERENCENAME names out of the bytes before `end` by their pattern: an
// id 0x0016 with a name of 1 to 256 bytes, followed by the header of its Unicode
// form with an even size that fits. Names that do not decode are passed over.
std::vector<std::string> scan_reference_names(const DirReader& reader, uint64_t end, uint16_t code_page) {
  std::string_view d = reader.data();
  std::vector<std::string> names;
  std::set<std::string, std::less<>> seen;  // the names ASCII-lower-cased
  uint64_t p = 0;
  while (p + 6 <= end) {
    if (u16_le(d, p) != kReferenceName) {
      ++p;
      continue;
    }
    uint32_t n = u32_le(d, p + 2);
    uint64_t q = p + 6 + uint64_t{n};
    bool fits = n >= 1 && n <= kMaxReferenceName && q + 6 <= end && u16_le(d, q) == kReferenceNameUnicode &&
                (static_cast<uint8_t>(d[q + 2]) & 1) == 0 && q + 6 + uint64_t{u32_le(d, q + 2)} <= end;
    if (!fits) {
      ++p;
      continue;
    }
    auto name = decode_module_text(d.substr(p + 6, n), code_page, reader.location());
    if (name.ok() && seen.insert(text::ascii_lowercase(name.value())).second) names.push_back(std::move(name).value());
    p = q + 2;
  }
  return names;
}

OoxmlResult<DirModule> read_module(DirReader& reader, uint16_t code_page) {
  DirModule module;
  std::string_view location = reader.location();

  std::string_view name = SLIDES_TRY(reader.sized_record(kModuleName));
  module.name = SLIDES_TRY(decode_module_text(name, code_page, location));

  if (reader.data().size() - std::min<uint64_t>(reader.position(), reader.data().size()) >= 2 &&
      u16_le(reader.data(), reader.position()) == kModuleNameUnicode) {
    std::string_view unicode = SLIDES_TRY(reader.sized_record(kModuleNameUnicode));
    std::string decoded = SLIDES_TRY(decode_utf16le(unicode, location));
    if (!decoded.empty()) module.name = std::move(decoded);
  }

  // MODULESTREAMNAME: the code-page name, then a reserved id and the Unicode name.
  std::string_view stream_name = SLIDES_TRY(reader.sized_record(kModuleStreamName));
  uint64_t unicode_at = reader.position();
  SLIDES_TRY(reader.take(unicode_at, 2));
  uint32_t unicode_size = SLIDES_TRY(reader.u32(unicode_at + 2));
  std::string_view unicode_name = SLIDES_TRY(reader.take(unicode_at + 6, unicode_size));
  reader.seek(unicode_at + 6 + unicode_size);
  module.stream_name = stream_name.empty() ? SLIDES_TRY(decode_utf16le(unicode_name, location))
                                           : SLIDES_TRY(decode_module_text(stream_name, code_page, location));

  // MODULEDOCSTRING: neither text is read; only where the record ends matters.
  SLIDES_TRY(reader.expect_record(kModuleDocString));
  uint64_t at = reader.position();
  uint32_t doc_size = SLIDES_TRY(reader.u32(at + 2));
  SLIDES_TRY(reader.take(at + 6 + doc_size, 2));
  uint32_t doc_unicode_size = SLIDES_TRY(reader.u32(at + 8 + doc_size));
  uint64_t next = at + 12 + uint64_t{doc_size} + doc_unicode_size;
  if (next > reader.data().size()) {
    return err(reader.fail(fill("offset {} is beyond decompressed stream length {}", next, reader.data().size())));
  }
  reader.seek(next);

  module.text_offset = SLIDES_TRY(reader.u32_record(kModuleOffset));
  SLIDES_TRY(reader.u32_record(kModuleHelpContext));

  SLIDES_TRY(reader.expect_record(kModuleCookie));
  uint32_t cookie_size = SLIDES_TRY(reader.u32(reader.position() + 2));
  if (cookie_size != 2) {
    return err(reader.fail(fill("unexpected record size {} for 0x{}", cookie_size, hex4(kModuleCookie))));
  }
  SLIDES_TRY(reader.take(reader.position() + 6, 2));
  reader.seek(reader.position() + 8);

  SLIDES_TRY(reader.record_among({kModuleTypeProcedural, kModuleTypeOther}));

  for (;;) {
    uint16_t id = SLIDES_TRY(reader.u16(reader.position()));
    if (id == kModuleReadOnly || id == kModulePrivate) {
      SLIDES_TRY(reader.record_among({kModuleReadOnly, kModulePrivate}));
      continue;
    }
    if (id != kModuleTerminator) return err(reader.fail(fill("unexpected module trailer record 0x{}", hex4(id))));
    SLIDES_TRY(reader.record_among({kModuleTerminator}));
    return module;
  }
}

}  // namespace

OoxmlResult<uint16_t> find_code_page(std::string_view dir, std::string_view location) {
  DirReader reader(dir, location);
  FoundValue found = SLIDES_TRY(find_header_value(reader, kCodePageHeader, "missing PROJECTCODEPAGE record"));
  return found.value;
}

OoxmlResult<DirStream> read_dir_stream(std::string_view dir, std::string_view location) {
  DirReader reader(dir, location);
  DirStream result;
  result.code_page = SLIDES_TRY(find_code_page(dir, location));
  FoundValue count = SLIDES_TRY(find_header_value(reader, kModulesHeader, "missing PROJECTMODULES record"));
  result.references = scan_reference_names(reader, count.end, result.code_page);

  uint16_t cookie = SLIDES_TRY(reader.u16(count.end));
  if (cookie != kProjectCookie) {
    return err(reader.fail(fill("expected PROJECTCOOKIE record after PROJECTMODULES, found 0x{}", hex4(cookie))));
  }
  uint32_t cookie_size = SLIDES_TRY(reader.u32(count.end + 2));
  if (cookie_size != 2) return err(reader.fail(fill("unexpected PROJECTCOOKIE size {}", cookie_size)));

  // Each module takes bytes of the stream, so a count larger than the stream can
  // hold fails at the first record cut short; nothing is reserved by the count.
  reader.seek(count.end + 8);
  for (uint32_t i = 0; i < count.value; ++i) {
    result.modules.push_back(SLIDES_TRY(read_module(reader, result.code_page)));
  }
  return result;
}

}  // namespace slides::vba::project
