#include "pptx/read/part_access.h"

#include "base/text.h"

namespace slides::pptx {

ReadResult<opc::XmlDocument> read_part_xml(const opc::Package& package, std::string_view part_name) {
  auto text = opc::part_text(package, part_name);
  if (!text.ok()) return err(ReadError::package_failure(std::move(text).error()));
  auto doc = opc::parse_xml(*text);
  if (!doc.ok()) return err(ReadError::xml(std::string(part_name), doc.error().text()));
  return std::move(doc).value();
}

std::string part_base_name(std::string_view part_name) {
  size_t slash = part_name.rfind('/');
  std::string_view base = slash == std::string_view::npos ? part_name : part_name.substr(slash + 1);
  while (text::ends_with(base, ".xml")) base.remove_suffix(4);
  return std::string(base);
}

}  // namespace slides::pptx
