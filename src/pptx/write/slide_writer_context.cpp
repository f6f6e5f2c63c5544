/*
 * Fills the lookup context that a save lends to its slide writers, and answers questions about
 * layouts, slides and colours from it. layout_index goes from the presentation part through the
 * slide masters to their layouts, then reads the default text style and indexes the deck's slides.
 * The context keeps pointers and string views into the deck, so the deck's slide list and slide
 * ids must stay as they are while the context is in use. layout_index sets the deck's side alone;
 * the comparisons with the slides as read report no change until base_deck is set too.
 */
#include "pptx/write/slide_writer.h"

#include "catalogue/color_maps.h"
#include "document/binding.h"
#include "document/resolved_style.h"
#include "document/shared.h"
#include "drawingml/character.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/read/part_access.h"
#include "pptx/read/shape_text_defaults.h"
#include "pptx/read/text_levels.h"
#include "pptx/write/relationship_lookups.h"

namespace slides::pptx {

namespace {

// The size, typeface and colour a slide placeholder bound to the layout's
// placeholder shows without ones of its own. Its alignment and anchor the
// writers ask of the deck itself.
LayoutPlaceholderEntry placeholder_entry(const model::Deck& deck, const model::Layout& layout,
                                         const model::Placeholder& placeholder) {
  LayoutPlaceholderEntry entry;
  entry.layout_id = layout.id;
  entry.idx = static_cast<int32_t>(placeholder.idx);
  // A placeholder that states no kind counts as body text. The lookup below gets this same value,
  // so the entry's kind and its look agree.
  entry.kind = placeholder.kind.value_or(model::PlaceholderKind::Body);
  model::TextStyle shown =
      document::resolve_text_style(deck, document::PlaceholderRef{layout.id, placeholder.idx, entry.kind});
  entry.font_size = shown.fontSize;
  entry.font = std::move(shown.fontFamily);
  entry.color = std::move(shown.color);
  entry.colorTheme = std::move(shown.colorTheme);
  return entry;
}

// The presentation's default text style, as a read gives it the text of text
// boxes and shapes that state nothing of their own: the level-1 alignment of
// text box paragraphs, and the run look of each level.
SaveResult<void> read_text_defaults(SlideWriterContext& context, const opc::Package& output,
                                    std::string_view presentation_part) {
  const std::string_view text = SLIDES_TRY(package_step(opc::part_text(output, presentation_part)));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(presentation_part, text));
  const opc::XmlNode style =
      opc::find_child(document.root_element(), opc::ns::kPresentationML, "defaultTextStyle");
  const TextStyleLevels levels = read_text_style_levels(style);
  context.text_box_align = levels.align.value_or(model::ParagraphAlign::Left);
  // Looks are appended in level order, so the entry at position 0 is that of the first level. A
  // second call on the same context would append the levels again.
  for (const drawingml::CharacterProperties& level : levels.levels) {
    const model::TextRun flags = level_flags_of(level);
    markup::DefaultRunLook look;
    look.bold = flags.bold == true;
    look.italic = flags.italic == true;
    look.underline = flags.underline == true;
    // Small capitals and full capitals both count as caps here; the look does not tell them apart.
    look.caps = flags.cap == model::TextCap::All || flags.cap == model::TextCap::Small;
    look.outline = drawingml::draws(level.line);
    context.default_run_looks.push_back(look);
  }
  return {};
}

}  // namespace

// Groups copies of the entries by layout id. deck_ stays null, which is how of_layout knows that
// there is nothing to work out for other ids.
LayoutPlaceholders::LayoutPlaceholders(const std::vector<LayoutPlaceholderEntry>& entries) {
  for (const LayoutPlaceholderEntry& entry : entries) by_layout_[entry.layout_id].push_back(entry);
}

// Stores just the address of the deck, so this costs nothing until of_layout is asked.
LayoutPlaceholders LayoutPlaceholders::of_deck(const model::Deck& deck) {
  LayoutPlaceholders out;
  out.deck_ = &deck;
  return out;
}

// Fills by_layout_ although it is const, so calls on one index must not run at the same time.
// Spans handed out stay valid when other layouts are added, since a std::map does not move its
// values. A change to the deck after a layout was first asked for is not seen for that layout.
std::span<const LayoutPlaceholderEntry> LayoutPlaceholders::of_layout(std::string_view layout_id) const {
  auto found = by_layout_.find(layout_id);
  if (found != by_layout_.end()) return found->second;
  if (deck_ == nullptr) return {};
  std::vector<LayoutPlaceholderEntry> entries;
  for (const model::Layout& layout : deck_->layouts) {
    // The loop goes on after a match, so layouts that share an id put their placeholders into one
    // list.
    if (layout.id != layout_id) continue;
    for (const model::Placeholder& placeholder : layout.placeholders) {
      entries.push_back(placeholder_entry(*deck_, layout, placeholder));
    }
  }
  // An empty list is stored as well, so an unknown id searches the deck's layouts once and is then
  // found in the map.
  return by_layout_.emplace(std::string(layout_id), std::move(entries)).first->second;
}

SaveResult<SlideWriterContext> layout_index(const opc::Package& output, opc::RelationshipsMemo& relationships_read,
                                            std::string_view presentation_part, const model::Deck& deck) {
  SlideWriterContext context;
  context.presentation_part = std::string(presentation_part);
  auto relationships = SLIDES_TRY(package_step(relationships_read.read(output, presentation_part)));
  for (const std::string& master : slide_master_targets(relationships)) {
    auto layouts = SLIDES_TRY(package_step(opc::read_relationships(output, master)));
    for (const opc::Relationship& r : layouts) {
      // Matching the end of the type accepts both the transitional and the strict relationship
      // namespaces. An external target names no part of the package, so it is left out.
      if (r.target_mode != opc::TargetMode::Internal || !r.type.ends_with("/slideLayout")) continue;
      // The first layout with a base name wins; a later one under another master does not replace
      // it.
      context.layout_parts.try_emplace(part_base_name(r.target), r.target);
    }
  }
  context.layout_placeholders = LayoutPlaceholders::of_deck(deck);
  SLIDES_TRY(read_text_defaults(context, output, presentation_part));
  context.deck = &deck;
  context.slides.reserve(deck.slides.size());
  // The keys view the ids inside the deck's slides rather than copies. emplace keeps the first
  // slide where two share an id.
  for (const model::Slide& slide : deck.slides) context.slides.emplace(slide.id, &slide);
  return context;
}

const model::Slide* deck_slide(const SlideWriterContext& writers, std::string_view slide_id) {
  const auto found = writers.slides.find(slide_id);
  return found != writers.slides.end() ? found->second : nullptr;
}

const model::Slide* read_slide(const SlideWriterContext& writers, std::string_view slide_id) {
  const auto found = writers.base_slides.find(slide_id);
  return found != writers.base_slides.end() ? found->second : nullptr;
}

std::optional<SlideLinks> deck_slide_links(const SlideWriterContext& writers, std::string_view slide_id,
                                           bool or_as_read) {
  // Both the slide and the deck are needed here; with either one absent, the outcome depends on
  // or_as_read.
  if (const model::Slide* slide = deck_slide(writers, slide_id); slide != nullptr && writers.deck != nullptr) {
    return links_of_slide(*writers.deck, *slide);
  }
  if (!or_as_read) return std::nullopt;
  return slide_links(writers.base_deck, slide_id);
}

bool color_map_changed(const SlideWriterContext& writers, const model::Slide& base, const model::Slide& slide) {
  if (writers.deck == nullptr || writers.base_deck == nullptr) return false;
  // Each map is worked out within its own deck, so a move to another layout or a changed layout
  // map counts, even where the slide's own map is the same.
  return !(catalogue::effective_color_map(*writers.base_deck, base.layoutId, base.colorMap) ==
           catalogue::effective_color_map(*writers.deck, slide.layoutId, slide.colorMap));
}

std::optional<SlideColors> slide_colors_changed(const SlideWriterContext& writers, const model::Slide& base,
                                                const model::Slide& slide) {
  if (writers.deck == nullptr || writers.base_deck == nullptr) return std::nullopt;
  // The themes compared where they stand, their fonts left out.
  const SlideTheme now = theme_of_slide(*writers.deck, slide);
  const SlideTheme was = theme_of_slide(*writers.base_deck, base);
  if (was.map == now.map && was.theme->colors == now.theme->colors) return std::nullopt;
  // Colours and map go back together, even where just one of them differs.
  return SlideColors{now.theme->colors, now.map};
}

void merge_layout_parts(SlideWriterContext& context, TextKeyedMap<std::string> placed) {
  // Unlike the first-wins rule in layout_index, a placed layout replaces the indexed one. The id
  // is a const map key and is copied; the part name is moved.
  for (auto& [id, part] : placed) context.layout_parts.insert_or_assign(id, std::move(part));
}

SaveResult<bool> layout_relationship_stale(const SaveContext& context, const SlideWriterContext& writers,
                                           std::string_view slide_part, const model::Slide& slide) {
  // Layouts placed during the save have to be merged in first, or a slide on one of them finds no
  // entry and is reported as not stale.
  auto indexed = writers.layout_parts.find(slide.layoutId);
  if (indexed == writers.layout_parts.end()) return false;
  auto layouts = SLIDES_TRY(package_step(opc::read_relationships_of_type(
      context.output, slide_part, [](std::string_view type) { return type.ends_with("/slideLayout"); })));
  if (layouts.empty()) return false;
  const opc::Relationship& first = layouts.front();
  // Just the first layout relationship is compared, by exact text, so the index must hold part
  // names in the form in which relationship targets are read.
  return first.target_mode != opc::TargetMode::Internal || first.target != indexed->second;
}

}  // namespace slides::pptx
