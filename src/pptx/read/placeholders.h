// The placeholder shapes of masters and layouts: read as they stand, turned into
// the model's placeholders with the look they inherit, and looked up for the
// shapes that inherit from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/character.h"
#include "model/element.h"
#include "model/slide.h"
#include "model/text.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// One placeholder shape of a master or layout, as read.
struct PlaceholderShape {
  std::optional<model::Transform> transform;
  // The defRPr of the nine levels of its a:lstStyle and their level-1 alignment.
  TextStyleLevels run_defaults;
  model::TextBody body;
  std::vector<model::LevelStyle> levels;
  // The outline: a preset name (or "custGeom") and its paths; empty for a plain
  // rectangle.
  std::string preset;
  std::vector<model::ShapePath> paths;
  std::optional<uint32_t> idx;
  std::string type;
  std::optional<model::TextAnchor> anchor;
  std::optional<model::ParagraphAlign> align;
};

// The shape's p:ph is present (in p:nvPr of its nv block).
bool is_placeholder_sp(opc::XmlNode sp);

// A p:sp that is a placeholder, without its style and geometry.
std::optional<PlaceholderShape> read_placeholder_shape(opc::XmlNode sp);

// The placeholder p:sp children of a shape tree, in document order, with their
// outlines.
std::vector<PlaceholderShape> read_placeholder_shapes(opc::XmlNode sp_tree);

// The three text styles of a master (p:txStyles), title first.
struct MasterTextDefaults {
  TextStyleLevels title;
  TextStyleLevels body;
  TextStyleLevels other;
};

// Which of a master's text styles placeholders of a kind take their text
// look from: the title style for a title, the body style for a subtitle or a
// body, the other style for every other kind and for none.
enum class MasterStyleOf { Title, Body, Other };
MasterStyleOf master_style_of(std::optional<model::PlaceholderKind> kind);
// Of the three, the one `master_style_of` names.
template <class Style>
Style& master_style_named(MasterStyleOf which, Style& title, Style& body, Style& other) {
  return which == MasterStyleOf::Title ? title : which == MasterStyleOf::Body ? body : other;
}

// The style that placeholders of a type take their text look from.
const TextStyleLevels& style_for_type(const MasterTextDefaults& defaults, std::string_view type);

// "title" title, "subTitle" subtitle, "body" body, "pic" picture, "dt" date,
// "ftr" footer, "sldNum" number; none for every other type.
std::optional<model::PlaceholderKind> placeholder_kind_from_type(std::string_view type);

// The type whose master placeholder a placeholder of a type binds to where
// its master holds none of its own type: "body" for "subTitle" (a master
// holds no subtitle, and its body placeholder styles the subtitles of its
// layouts), none (the empty text) for every other type. Of kinds alike.
std::string_view master_stand_in_type(std::string_view type);
std::optional<model::PlaceholderKind> master_stand_in_kind(model::PlaceholderKind kind);

// The level list of a placeholder without what the placeholder carries itself:
// level 0 loses its align and size (and goes when nothing else is left).
std::vector<model::LevelStyle> prune_placeholder_levels(const std::vector<model::LevelStyle>& levels);

// The master placeholder a layout placeholder of a type descends from: the only
// one of that type, or among several the only one without idx (or idx 0).
const PlaceholderShape* find_parent_placeholder(const std::vector<PlaceholderShape>& master_shapes,
                                                std::string_view type);

// A master's or layout's placeholder record shows, where its part states no
// size or alignment of its own, those its master's text style of its kind
// gives at the first level (`size`, `align`).
void show_text_style_settings(model::Placeholder& placeholder, std::optional<double> size,
                              std::optional<model::ParagraphAlign> align);

std::vector<model::Placeholder> master_placeholders_to_model(const std::vector<PlaceholderShape>& shapes,
                                                             const MasterTextDefaults& defaults);
std::vector<model::Placeholder> layout_placeholders_to_model(const std::vector<PlaceholderShape>& shapes,
                                                             const std::vector<PlaceholderShape>& master_shapes,
                                                             const MasterTextDefaults& defaults);

// The placeholder a shape inherits from among the candidates.
struct InheritedPlaceholder {
  enum class Outcome { Found, None, Ambiguous };
  Outcome outcome = Outcome::None;
  const PlaceholderShape* shape = nullptr;
};
InheritedPlaceholder find_inherited_placeholder(const std::vector<PlaceholderShape>& candidates,
                                                std::string_view type, std::optional<uint32_t> idx);

}  // namespace slides::pptx
