/*
 * Sorts a click action into no link, a link the model can hold, or an action without model form.
 * The action string is tested first and the relationship is consulted only for plain addresses and
 * slide jumps; the first test that matches decides, so their order matters.
 */
#include "pptx/read/hyperlink.h"

#include <string>
#include <string_view>

#include "opc/relationships.h"
#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kMacroPrefix = "ppaction://macro?name=";

bool is_blank(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
  }
  return true;
}

const opc::Relationship* find_relationship(const ReadContext& context, std::string_view id) {
  if (!context.relationships) return nullptr;
  for (const opc::Relationship& r : *context.relationships) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

}  // namespace

LinkReading read_hyperlink_action(const ReadContext& context, opc::XmlNode hlink_click) {
  if (!hlink_click) return NoLink{};
  std::string_view action = hlink_click.attribute("action").value_or("");
  std::string_view id = hlink_click.attribute(opc::ns::kRelationships, "id").value_or("");
  // Playing media on click is not navigation, so it counts as no link and callers have nothing to
  // report.
  if (action == "ppaction://media") return NoLink{};
  if (action.starts_with(kMacroPrefix)) {
    std::string_view rest = action.substr(kMacroPrefix.size());
    // A blank macro name falls through; the action is neither empty nor a known jump, so it ends
    // as unmapped.
    if (!is_blank(rest)) return model::Hyperlink(model::MacroLink{std::string(rest)});
  }
  if (action.empty() && id.empty()) {
    // A child element, such as a sound, means that the click still does something, which is worth
    // reporting.
    if (hlink_click.first_element_child()) return UnmappedLink{};
    return NoLink{};
  }
  static constexpr std::pair<std::string_view, std::string_view> jumps[] = {
      {"ppaction://hlinkshowjump?jump=nextslide", "next"},
      {"ppaction://hlinkshowjump?jump=previousslide", "previous"},
      {"ppaction://hlinkshowjump?jump=firstslide", "first"},
      {"ppaction://hlinkshowjump?jump=lastslide", "last"},
  };
  for (const auto& jump : jumps) {
    if (action == jump.first) return model::Hyperlink(model::JumpLink{std::string(jump.second)});
  }
  const opc::Relationship* rel = find_relationship(context, id);
  if (action.empty()) {
    if (rel && rel->target_mode == opc::TargetMode::External) return model::Hyperlink(model::UrlLink{rel->target});
    return UnmappedLink{};
  }
  if (action == "ppaction://hlinksldjump") {
    if (rel && rel->target_mode == opc::TargetMode::Internal && context.slide_index) {
      // The index is keyed by the slide's part name; a target that is not in it is unmapped.
      auto slide = context.slide_index->find(rel->target);
      if (slide != context.slide_index->end()) return model::Hyperlink(model::SlideLink{slide->second});
    }
    return UnmappedLink{};
  }
  return UnmappedLink{};
}

std::optional<model::Hyperlink> link_of(const LinkReading& reading) {
  if (const model::Hyperlink* link = std::get_if<model::Hyperlink>(&reading)) return *link;
  return std::nullopt;
}

}  // namespace slides::pptx
