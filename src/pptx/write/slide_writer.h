// What the save pipeline hands the slide writers: the per-save context of
// layouts, slide parts and lookup tables, and the two writers themselves.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/deck.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/save_context.h"
#include "pptx/write/slide_theme_links.h"

namespace slides::pptx {

// One placeholder of a layout with the look its text inherits.
struct LayoutPlaceholderEntry {
  std::string layout_id;
  int32_t idx = 0;
  model::PlaceholderKind kind = model::PlaceholderKind::Title;
  // The alignment and anchor a slide placeholder bound to it shows, where the
  // writers have no deck to ask (an index made of entries given); none in an
  // index made of a deck.
  std::optional<model::ParagraphAlign> align;
  std::optional<model::TextAnchor> anchor;
  // The text size, typeface and colour a slide placeholder bound to it shows
  // without ones of its own.
  double font_size = 0.0;
  std::string font;
  std::string color;
  std::optional<model::ThemeColorRef> colorTheme;
  bool operator==(const LayoutPlaceholderEntry&) const = default;
};

template <class V>
using TextKeyedMap = std::map<std::string, V, std::less<>>;

// The placeholders of the layouts with the looks their texts inherit, by
// layout id. Made from a deck, a layout's entries are worked out the first
// time a writer asks for them: a save that writes no text on a layout works
// out none of its looks.
class LayoutPlaceholders {
 public:
  LayoutPlaceholders() = default;
  // The entries given, in their order; no others are worked out.
  LayoutPlaceholders(const std::vector<LayoutPlaceholderEntry>& entries);
  // The entries of the deck's layouts; the deck outlives the index.
  static LayoutPlaceholders of_deck(const model::Deck& deck);

  // One entry per placeholder of each layout with the id (layouts in deck
  // order, placeholders in layout order); empty for an id no layout has.
  std::span<const LayoutPlaceholderEntry> of_layout(std::string_view layout_id) const;

 private:
  const model::Deck* deck_ = nullptr;
  mutable TextKeyedMap<std::vector<LayoutPlaceholderEntry>> by_layout_;
};

// Built once per save and lent to every slide writer.
struct SlideWriterContext {
  std::string presentation_part;
  LayoutPlaceholders layout_placeholders;
  // The deck being saved and the deck as read from the source, for what their
  // texts inherit.
  const model::Deck* deck = nullptr;
  const model::Deck* base_deck = nullptr;
  // The alignment of a text box paragraph that states none: the level-1
  // alignment of the presentation's default text style, else left.
  model::ParagraphAlign text_box_align = model::ParagraphAlign::Left;
  // What the levels of that style give the runs of text boxes and shapes
  // that state none of their own.
  markup::DefaultRunLooks default_run_looks;
  // Layout id (the base name of its part) to layout part name.
  TextKeyedMap<std::string> layout_parts;
  // Pasted or duplicated element id to the id of the element first copied.
  TextKeyedMap<std::string> element_origins;
  // Slide id to the part the slide is (or will be) written to.
  SlidePartMap slide_parts;
  // From the read of the source: the run template of drawn shapes and the run
  // defaults of each paragraph, by element id.
  TextKeyedMap<model::TextRun> default_runs;
  TextKeyedMap<std::vector<model::TextRun>> base_runs;
  // The slides of the deck, by id (the first of each id); the keys are the deck's.
  std::unordered_map<std::string_view, const model::Slide*> slides;
  // The slides as read from the source, by id (the first of each id).
  TextKeyedMap<const model::Slide*> base_slides;
  // The source part of each slide id the source lists (its first entry's).
  TextKeyedMap<std::string> source_slide_parts;
};

// The context with the presentation part, the layout parts (from the masters'
// layout relationships in the output package), the layout placeholders and the
// theme colours filled in.
SaveResult<SlideWriterContext> layout_index(const opc::Package& output, opc::RelationshipsMemo& relationships_read,
                                            std::string_view presentation_part, const model::Deck& deck);

// The deck's slide of that id, and the slide as read of that id; null where there is none.
const model::Slide* deck_slide(const SlideWriterContext& writers, std::string_view slide_id);
const model::Slide* read_slide(const SlideWriterContext& writers, std::string_view slide_id);
// The links of the deck's slide of that id; of the base deck's where the deck
// has none and `or_as_read`. None where there is no such slide.
std::optional<SlideLinks> deck_slide_links(const SlideWriterContext& writers, std::string_view slide_id,
                                           bool or_as_read = false);

// Enters the layouts a writer placed, replacing entries with the same id.
void merge_layout_parts(SlideWriterContext& context, TextKeyedMap<std::string> placed);

// Whether the slide part's layout relationship no longer points at the part of
// the slide's layout (an external one always counts as stale). False when the
// layout is not indexed or the part has no layout relationship.
SaveResult<bool> layout_relationship_stale(const SaveContext& context, const SlideWriterContext& writers,
                                           std::string_view slide_part, const model::Slide& slide);

// Whether the colour map in force on the slide (its own, else its layout's)
// differs from the one it was read under; false without both decks.
bool color_map_changed(const SlideWriterContext& writers, const model::Slide& base, const model::Slide& slide);
// The slide's theme colours and colour map as saved, where they differ from
// those of the slide as read (a scheme colour its markup names reads back as
// another colour); none where they do not, or without both decks.
std::optional<SlideColors> slide_colors_changed(const SlideWriterContext& writers, const model::Slide& base,
                                                const model::Slide& slide);

// Rewrites an existing slide part (and what hangs off it) from the slide, given
// the slide as read from the source; claims what it stores.
SaveResult<void> patch_slide(SaveContext& context, const SlideWriterContext& writers, std::string_view slide_part,
                             const model::Slide& base, const model::Slide& slide);

// A slide written into a part of its own: the part, and the Id of the
// presentation part's relationship to it. An empty Id means the slide was left
// out of the package (and noted as unsaved).
struct NewSlidePart {
  std::string part;
  std::string relationship_id;
};

// Writes a slide that has no part yet under its name in the slide-part map and
// adds the presentation part's relationship to it.
SaveResult<NewSlidePart> write_new_slide(SaveContext& context, const SlideWriterContext& writers,
                                         std::string_view presentation_part, const model::Slide& slide);

}  // namespace slides::pptx
