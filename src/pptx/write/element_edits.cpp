#include "pptx/write/element_edits.h"

#include "base/format.h"

namespace slides::pptx {

void append_content(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment) {
  std::string_view source = patch.source();
  std::string_view text = source.substr(element.start(), element.end() - element.start());
  if (text.size() > 1 && text.ends_with("/>")) {
    opc::patch_replace(patch, element.start(), element.end(),
                       fill("{}{}</{}>", opc::element_open_text(source, element), fragment,
                            opc::element_tag_name(source, element)));
    return;
  }
  auto closing = opc::rfind_closing_tag(text);
  opc::patch_insert(patch, element.start() + closing.value_or(text.size()), fragment);
}

std::string own_prefix(opc::XmlNode element) {
  std::string_view prefix = element.prefix();
  return prefix.empty() ? std::string() : fill("{}:", prefix);
}

}  // namespace slides::pptx
