#include "pptx/read/part_access.h"

#include "base/format.h"
#include "base/memory_budget.h"
#include "base/text.h"
#include "opc/content_types.h"

namespace slides::pptx {

ReadResult<opc::XmlDocument> read_part_xml(const opc::Package& package, std::string_view part_name) {
  auto bytes = opc::part_bytes(package, part_name);
  if (!bytes.ok()) return err(ReadError::package_failure(std::move(bytes).error()));
  // The parser refuses text that is not UTF-8; only then is the text looked at
  // again, for the error that says so.
  auto doc = opc::parse_xml(*bytes);
  if (doc.ok()) {
    // The tree of a part takes several times its bytes: one that takes the
    // program past its budget goes no further.
    if (!within_memory_budget()) return err(ReadError::over_budget());
    return std::move(doc).value();
  }
  if (auto text = opc::part_text(package, part_name); !text.ok()) {
    return err(ReadError::package_failure(std::move(text).error()));
  }
  return err(ReadError::xml(std::string(part_name), doc.error().text()));
}

std::string part_base_name(std::string_view part_name) {
  size_t slash = part_name.rfind('/');
  std::string_view base = slash == std::string_view::npos ? part_name : part_name.substr(slash + 1);
  while (text::ends_with(base, ".xml")) base.remove_suffix(4);
  return std::string(base);
}

Result<MediaPart, PartLookupError> package_part(const opc::Package& package, std::string_view part_name) {
  auto bytes = opc::part_bytes(package, part_name);
  if (!bytes.ok()) return err(PartLookupError{fill("the package has no part {}", part_name), false});
  auto type = opc::default_content_type(package, part_name);
  std::optional<std::string> content_type = type.ok() ? *type : std::nullopt;
  if (content_type && content_type->size() >= 6 &&
      (text::starts_with(*content_type, "image/") || text::starts_with(*content_type, "video/") ||
       text::starts_with(*content_type, "audio/"))) {
    return MediaPart{*content_type, std::string(*bytes)};
  }
  return err(PartLookupError{
      fill("{} is not an image: {}", part_name, content_type ? *content_type : std::string("no content type")),
      true});
}

}  // namespace slides::pptx
