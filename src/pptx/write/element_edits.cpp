/*
 * Edits elements by queuing changes on an XmlPatch over the source text, so what is not touched
 * keeps its exact wording. append_content adds children whatever the form of the element, and
 * patch_decorative_mark uses it to add the mark, with an extension list around it when there is
 * none. The prefix argument of that function includes its colon, which is the form own_prefix
 * returns.
 */
#include "pptx/write/element_edits.h"

#include "base/format.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx {

void append_content(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment) {
  std::string_view source = patch.source();
  std::string_view text = source.substr(element.start(), element.end() - element.start());
  if (text.size() > 1 && text.ends_with("/>")) {
    // The slash and the closing bracket are replaced apart and the fragment goes
    // in between, so that content appended to the same element again, and
    // attribute edits of the element, all land.
    const size_t bracket = element.end() - 1;
    opc::patch_replace(patch, bracket - 1, bracket, ">");
    opc::patch_insert(patch, bracket, fragment);
    opc::patch_replace(patch, bracket, element.end(), fill("</{}>", opc::element_tag_name(source, element)));
    return;
  }
  auto closing = opc::rfind_closing_tag(text);
  opc::patch_insert(patch, element.start() + closing.value_or(text.size()), fragment);
}

namespace {

constexpr std::string_view kDecorativeExtension = "{C183D7F6-B498-43B3-948B-1728B52AA6E4}";

opc::XmlNode decorative_mark(opc::XmlNode cnvpr) {
  for (opc::XmlNode d : cnvpr.descendants()) {
    if (d.has_name(markup::uri::kDecorative, "decorative")) return d;
  }
  return {};
}

}  // namespace

// An existing mark gets its val changed in place, to 0 rather than being removed. Without a mark,
// nothing needs writing for an element that is not decorative.
void patch_decorative_mark(opc::XmlPatch& patch, std::string_view a, opc::XmlNode cnvpr, bool decorative) {
  if (opc::XmlNode mark = decorative_mark(cnvpr)) {
    markup::patch_attribute(patch, mark, "val", decorative ? "1" : "0");
    return;
  }
  if (!decorative) return;
  const std::string extension = fill("<{}ext uri=\"{}\"><adec:decorative xmlns:adec=\"{}\" val=\"1\"/></{}ext>", a,
                                     kDecorativeExtension, markup::uri::kDecorative, a);
  if (opc::XmlNode list = opc::find_child(cnvpr, markup::uri::kDrawingML, "extLst")) {
    append_content(patch, list, extension);
  } else {
    append_content(patch, cnvpr, fill("<{}extLst>{}</{}extLst>", a, extension, a));
  }
}

// An element named p:sp gives p with its colon, and one without a prefix gives an empty string.
std::string own_prefix(opc::XmlNode element) {
  std::string_view prefix = element.prefix();
  return prefix.empty() ? std::string() : fill("{}:", prefix);
}

}  // namespace slides::pptx
