// Opens arbitrary bytes as a package; whatever opens must be written and read
// back to the same parts. Bytes that do not open are also tried as the text of
// a relationships part and of the content types part, whose edits must keep
// the text readable and take effect.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "opc/content_types.h"
#include "opc/package.h"
#include "opc/relationships.h"

namespace {

using namespace slides::opc;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void round_trip(std::string_view bytes) {
  // A lower allowance than a real open keeps each run within the fuzzer's memory.
  const OpenLimits limits{uint64_t{64} << 20};
  auto opened = open_package(bytes, limits);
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
  auto zip = package_to_zip(opened.value());
  check(zip.ok());
  auto again = package_to_zip(opened.value());
  check(again.ok() && again.value() == zip.value());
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
