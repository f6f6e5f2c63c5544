// Reads arbitrary bytes as a VBA project part, and hands them to the dir stream
// reader, the decompressor and the text decoders on their own. Whatever reads
// must hold the reader's promises; nothing may crash, hang or leak.
//
// Links: slides_vba_project
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "vba/project/dir_stream.h"
#include "vba/project/ovba.h"
#include "vba/project/text_encoding.h"
#include "vba/project/vba_project.h"

namespace {

using namespace slides::vba::project;

// Traps in every build, unlike assert, which NDEBUG removes.
void check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr std::string_view kPart = "ppt/vbaProject.bin";

void read_project(std::string_view bytes) {
  auto project = read_vba_project(bytes, std::string(kPart));
  if (!project.ok()) {
    const OoxmlError& error = project.error();
    // Arbitrary bytes may be refused only with these three kinds; a new kind of refusal in the
    // reader has to be added here.
    check(error.kind == OoxmlErrorKind::Io || error.kind == OoxmlErrorKind::VbaProjectParse ||
          error.kind == OoxmlErrorKind::TextDecode);
    std::string text = display_ooxml_error(error);
    // The test for Io comes first, so fields is not read for that kind. For the others the first
    // field must exist and begin with the part name, as at(0) throws when there is none.
    check(error.kind == OoxmlErrorKind::Io || std::string_view(error.fields.at(0)).starts_with(kPart));
    check(!text.empty());
    return;
  }
  const VbaProject& p = project.value();
  check(p.part_name == kPart);
  // Equal names pass, since is_sorted only rejects a name smaller than the one before it.
  check(std::is_sorted(p.modules.begin(), p.modules.end(),
                       [](const VbaModule& a, const VbaModule& b) { return a.name < b.name; }));
  for (const VbaModule& m : p.modules) {
    check(slides::utf8::is_valid(m.name) && slides::utf8::is_valid(m.source));
    // No UTF-8 byte order mark may remain anywhere in the source, not just at its start.
    check(m.source.find("\xEF\xBB\xBF") == std::string::npos);
    // A module that failed to decode must carry no partial source.
    check(!m.decode_error || m.source.empty());
    check(m.decompressed_size <= kPartLimit);
  }
  for (const std::string& name : p.references) check(slides::utf8::is_valid(name));
}

// The dir reader sees the bytes twice, first as they are and then decompressed, so an input
// reaches it without having to be a valid container.
void read_parts(std::string_view bytes) {
  auto dir = read_dir_stream(bytes, "fuzz#/VBA/dir");
  if (dir.ok()) {
    for (const DirModule& m : dir.value().modules) check(slides::utf8::is_valid(m.name));
  }
  auto decompressed = decompress_ovba(bytes, "fuzz", uint64_t{1} << 24);
  if (decompressed.ok()) (void)read_dir_stream(decompressed.value(), "fuzz#/VBA/dir");
}

void decode(std::string_view bytes) {
  if (bytes.empty()) return;
  // The modulus reaches every value from 0 to EucKr, so EucKr must stay the last enumerator or
  // later encodings go untested.
  auto encoding = static_cast<Encoding>(static_cast<uint8_t>(bytes[0]) % (static_cast<int>(Encoding::EucKr) + 1));
  bytes.remove_prefix(1);
  // The buffer is sized for the longest possible result before decoding; the check below holds the
  // decoder to that bound and to reading every byte.
  std::string out(max_utf8_length(encoding, bytes.size()).value(), '\0');
  DecodeOutcome outcome = decode_to_utf8(encoding, bytes, out);
  check(outcome.read == bytes.size() && outcome.written <= out.size());
  // Drops the unused zero bytes, so that only what was decoded is judged as UTF-8.
  out.resize(outcome.written);
  check(slides::utf8::is_valid(out));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  read_project(bytes);
  read_parts(bytes);
  decode(bytes);
  return 0;
}
