// Opens arbitrary bytes as a package, also under tight limits on what it may
// inflate to; whatever opens must be written and read back to the same parts.
// Bytes that do not open are also tried as the text of a relationships part and
// of the content types part, whose edits must keep the text readable and take
// effect.
// Links: slides_opc
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "opc/content_types.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "opc/zip.h"

namespace {

using namespace slides::opc;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool starts_with(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Opening under limits tight enough for small inputs to meet them: whatever
// opens under them opens alike without them and keeps within them, and what
// opens only without them is refused for a limit it meets.
void check_limits(std::string_view bytes, const PackageResult<Package>& loose) {
  const uint8_t pick = bytes.empty() ? 0 : static_cast<uint8_t>(bytes.back());
  const OpenLimits tight{.max_inflated_bytes = uint64_t{256} << (pick % 8),
                         .max_entry_bytes = uint64_t{64} << ((pick / 8) % 8),
                         .max_ratio = uint64_t{1} + pick % 64,
                         .ratio_free_bytes = uint64_t{16} << ((pick / 4) % 8)};
  auto opened = open_package(bytes, tight);
  if (opened.ok()) {
    check(loose.ok() && loose.value() == opened.value());
    // What the entries inflate to, before a Strict package's parts are rewritten.
    uint64_t total = 0;
    const zip::ReadLimits read_limits{.max_total_bytes = tight.max_inflated_bytes,
                                      .max_entry_bytes = tight.max_entry_bytes,
                                      .max_ratio = tight.max_ratio,
                                      .ratio_free_bytes = tight.ratio_free_bytes};
    auto read = zip::read_archive(bytes, read_limits, [&](std::string, std::string content) {
      check(content.size() <= tight.max_entry_bytes);
      total += content.size();
    });
    check(read.ok() && total <= tight.max_inflated_bytes);
    return;
  }
  check(opened.error().kind == PackageError::Kind::NotZip);
  if (loose.ok()) {
    const std::string& detail = opened.error().detail;
    check(starts_with(detail, "entry ") || starts_with(detail, "the entries "));
  }
}

void round_trip(std::string_view bytes) {
  // A lower allowance than a real open keeps each run within the fuzzer's memory.
  const OpenLimits limits{uint64_t{64} << 20};
  auto opened = open_package(bytes, limits);
  check_limits(bytes, opened);
  if (!opened.ok()) {
    check(opened.error().kind == PackageError::Kind::NotZip);
    (void)display_package_error(opened.error());
    return;
  }
  // The readers of relationships and content types take whatever the package holds.
  (void)reachable_parts(opened.value());
  for (const auto& [name, bytes] : opened.value().parts) {
    (void)default_content_type(opened.value(), name);
    (void)read_relationships(opened.value(), name);
  }
  // Written as a save writes it, against the archive it was read from (a
  // name only a read of that archive gives, with a control character say,
  // stays as the source has it); written as a new package, a name no read
  // of an archive gives back is refused as a bad part, and nothing else is.
  const OpenedFrom source{opened.value(), bytes};
  auto zip = package_to_zip(opened.value(), source);
  check(zip.ok());
  auto again = package_to_zip(opened.value(), source);
  check(again.ok() && again.value() == zip.value());
  auto fresh = package_to_zip(opened.value());
  check(fresh.ok() || fresh.error().kind == PackageError::Kind::BadPart);
  auto reopened = open_package(zip.value(), limits);
  check(reopened.ok());
  // A package that still reads as Strict after its rewrite is rewritten again.
  check(is_strict_package(opened.value()) || reopened.value() == opened.value());
}

constexpr std::string_view SOURCE = "/ppt/slides/slide1.xml";

void edit_relationships(std::string_view text) {
  Package package;
  put_part(package, rels_part_name(SOURCE), std::string(text));
  auto before = read_relationships(package, SOURCE);
  auto id = add_internal_relationship(package, SOURCE, "t", "/ppt/media/a b.png");
  check(id.ok() == before.ok());
  if (!id.ok()) return;
  auto after = read_relationships(package, SOURCE);
  check(after.ok() && after.value().size() == before.value().size() + 1);
  const Relationship& added = after.value().back();
  check(added.id == id.value() && added.target == "/ppt/media/a b.png");
  for (const Relationship& r : before.value()) check(r.id != id.value());

  auto retargeted = retarget_relationship(package, SOURCE, id.value(), "/ppt/media/c.png");
  check(retargeted.ok());
  check(read_relationships(package, SOURCE).value().back().target == "/ppt/media/c.png");
  auto removed = remove_relationship(package, SOURCE, id.value());
  check(removed.ok() && removed.value());
  check(read_relationships(package, SOURCE).ok());
  (void)reachable_parts(package);
}

void edit_content_types(std::string_view text) {
  Package package;
  put_part(package, std::string(CONTENT_TYPES_PART), std::string(text));
  auto before = default_content_type(package, "/ppt/a.xml");
  auto set = set_content_type_override(package, "/ppt/a.xml", "type/a&b");
  check(set.ok() == before.ok());
  if (!set.ok()) return;
  auto after = default_content_type(package, "/ppt/a.xml");
  check(after.ok() && after.value() == std::optional<std::string>("type/a&b"));
  auto removed = remove_content_type_override(package, "/ppt/a.xml");
  check(removed.ok() && removed.value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  round_trip(bytes);
  if (!bytes.starts_with("PK")) {
    edit_relationships(bytes);
    edit_content_types(bytes);
  }
  return 0;
}
