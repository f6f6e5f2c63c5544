// Slide masters with their themes and layouts, read in one pass for the
// presentation reader, and what the slides need of them later.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "model/deck.h"
#include "model/slide.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/read/comments.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/placeholders.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// What the looks a layout's placeholders pass on to slide placeholders of
// other kinds are worked out from, kept past the read (see
// model::KindLooksSource): the master's templates and text styles and its
// theme, and its colour map (that of its layouts without an override of their own).
struct MasterKindInputs {
  std::vector<PlaceholderTemplate> templates;
  MasterTextDefaults styles;
  drawingml::ParsedTheme theme;
  drawingml::ColorMap color_map;
};

struct MasterEntry {
  model::Master master;
  std::vector<PlaceholderShape> placeholder_shapes;
  // What the slides' placeholders bind to, one per placeholder shape.
  std::vector<PlaceholderTemplate> templates;
  MasterTextDefaults styles;
  std::string theme_part;
  drawingml::ColorMap color_map;  // as read, before resolution
  std::shared_ptr<const MasterKindInputs> kind_inputs;
};

struct LayoutEntry {
  std::string part_name;
  model::Layout layout;
  std::vector<PlaceholderShape> placeholder_shapes;
  // Shared with what works out the looks of other kinds its placeholders pass on.
  std::shared_ptr<const std::vector<PlaceholderTemplate>> templates;
  drawingml::ColorMap color_map;  // its own override, or its master's
  bool background_approximated = false;
  size_t master_index = 0;
};

// A theme part read once per load.
struct ThemeCacheEntry {
  drawingml::ParsedTheme parsed;
  std::vector<opc::Relationship> relationships;
  opc::XmlDocument document;
  std::vector<opc::XmlNode> effect_styles;
};

// What one load holds while it reads: the notes, the parts list, the default
// text style, the masters and layouts read so far and the theme caches. Entries
// are held by pointer so that the read contexts may point at them while the
// lists grow.
struct ReadState {
  explicit ReadState(const opc::Package& p) : package(p) {}

  const opc::Package& package;
  std::string presentation_part;
  LoadNotes notes;
  std::vector<std::string> parts{"presentation"};
  TextStyleLevels default_text_style;
  std::map<std::string, std::string, std::less<>> slide_targets;
  std::vector<std::unique_ptr<MasterEntry>> masters;
  std::vector<std::unique_ptr<LayoutEntry>> layouts;
  // Layout part name to its position in `layouts`.
  std::map<std::string, size_t, std::less<>> layout_index;
  // The master and layout parts the read has come to: each is read once,
  // however many entries or relationships name it.
  std::set<std::string, std::less<>> masters_reached;
  std::set<std::string, std::less<>> layouts_reached;
  std::map<std::string, std::unique_ptr<ThemeCacheEntry>, std::less<>> themes;
  std::string first_theme_part;
  drawingml::ColorMap default_color_map;
  CommentAuthors comment_authors;
  // The deck's table styles and their notes, once read; lent to every slide.
  const std::vector<model::TableStyle>* table_styles = nullptr;
  const TableStyleNoteMap* table_style_notes = nullptr;
  // Shown each slide part as it is read (see ReadOptions).
  const std::function<void(std::string_view, std::string_view, const opc::XmlDocument&,
                           const std::vector<opc::Relationship>&)>* parsed_slide = nullptr;

  // The level looks the slides' texts ask alike, worked out once each.
  LevelLooksMemo level_looks;

  // Adds a kind to the parts list unless it is there already.
  void add_part_kind(std::string_view kind);
};

// Reads one master, its theme (once per load) and its layouts into the state.
ReadResult<void> read_master_entry(ReadState& state, std::string_view master_part);

// A master as `markup` states it (the whole text of a master part, as a save
// writes it) under the theme `theme_markup` states (the whole text of its
// theme part), read as a package's master part is read: gives each of
// `placeholders` (the master's list, one per placeholder shape of a kind in
// the part, in order) what it passes on and the master's source, which it
// answers (what its text styles pass on too, and what `read_layout_of` reads
// its layouts over); leaves them as they were and answers none where either
// text does not parse as its part or the part's placeholder shapes are not
// the list's. The placeholders keep the mark of where they came from.
std::shared_ptr<const model::KindLooksSource> read_master_of(std::string_view markup, std::string_view theme_markup,
                                                             const std::string& master_id,
                                                             std::vector<model::Placeholder>& placeholders);

// A layout of a read master as `markup` states it (the whole text of a layout
// part, as a save writes it), read as a package's layout part is read over
// `master` (the source of the master's text styles, under the theme and
// colour map it is under). Gives each of `placeholders` (the layout's list,
// one per placeholder shape of a kind in the part, in order) what it passes
// on and the layout's source, which it answers; leaves them as they were and
// answers none where `master` is no read master's source, the markup is no
// layout part or its placeholder shapes are not the list's.
std::shared_ptr<const model::KindLooksSource> read_layout_of(const model::KindLooksSource& master,
                                                             std::string_view markup, const std::string& layout_id,
                                                             std::vector<model::Placeholder>& placeholders);

// The themes of the masters other than the main theme, each once, in the order
// of the first master that uses it.
std::vector<model::Theme> build_master_themes(const ReadState& state);

// Level fonts "+mj…" and "+mn…" replaced by the theme's major and minor typefaces.
model::MasterTextStyles resolve_level_fonts(model::MasterTextStyles styles, std::string_view major,
                                            std::string_view minor);

// The target of the first internal relationship whose Type ends with the suffix.
std::optional<std::string> relationship_target_in_list(const std::vector<opc::Relationship>& list,
                                                       std::string_view type_suffix);

}  // namespace slides::pptx
