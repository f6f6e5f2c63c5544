/*
 * Builds one model slide from its part, drawing on the layouts, masters, themes and lookup tables
 * that ReadState must already hold. The part and its relationships are parsed first, and only
 * these two steps can return an error, so a failed read appends nothing. The layout then decides
 * the master, theme and colour map, which the background and shape readers share. Timing and
 * comments come last because they work on the finished element list.
 */
#include "pptx/read/slides.h"

#include "model/animation.h"
#include "opc/xml_lookup.h"
#include "pptx/read/backgrounds.h"
#include "pptx/read/comments.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/part_access.h"
#include "pptx/read/part_color_map.h"
#include "pptx/read/timing.h"
#include "pptx/read/transitions.h"

namespace slides::pptx {

// Makes the same two reads in the same order as build_slide and discards the results. An error
// return added to build_slide has to be added here too, or the two will disagree.
ReadResult<void> check_slide_reads(ReadState& state, std::string_view slide_part) {
  auto doc = read_part_xml(state.package, slide_part);
  if (!doc.ok()) return err(std::move(doc).error());
  auto rels = opc::read_relationships(state.package, slide_part);
  if (!rels.ok()) return err(ReadError::package_failure(std::move(rels).error()));
  return {};
}

ReadResult<void> build_slide(ReadState& state, std::string_view slide_part, std::string_view slide_id,
                             model::SlideList& slides) {
  const std::string part(slide_part);
  const std::string id(slide_id);
  auto doc = read_part_xml(state.package, part);
  if (!doc.ok()) return err(std::move(doc).error());
  auto rels = opc::read_relationships(state.package, part);
  if (!rels.ok()) return err(ReadError::package_failure(std::move(rels).error()));
  // The hook, when set, sees the parsed part only after both reads have succeeded and before any
  // of the slide is built.
  if (state.parsed_slide) (*state.parsed_slide)(part, id, *doc, *rels);

  // The master is reached only through the layout, so a slide whose layout is absent or not in the
  // index has neither, and the deck-wide defaults below apply.
  const LayoutEntry* layout = nullptr;
  const MasterEntry* master = nullptr;
  if (auto target = relationship_target_in_list(*rels, "/slideLayout")) {
    auto it = state.layout_index.find(*target);
    if (it != state.layout_index.end()) {
      layout = state.layouts[it->second].get();
      master = state.masters[layout->master_index].get();
    }
  }
  if (!layout) record_fidelity_note(state.notes, id, "slide-without-layout", "");

  const std::string& theme_part = master ? master->theme_part : state.first_theme_part;
  // The themes must have been loaded before any slide: the lookup expects an entry for this part.
  const ThemeCacheEntry& theme = *state.themes.at(theme_part);
  // Kept in a local because both the background context and the read context point to it.
  drawingml::ColorMap color_map = part_color_map(*doc, layout ? layout->color_map : state.default_color_map);

  model::Slide slide;
  slide.id = id;
  // A plain theme colour stays the slot it names, as a master's background
  // does and as the background operations store it.
  BackgroundContext bg{&theme.parsed, &color_map, &*rels, &theme.relationships, true};
  ParsedBackground background = read_background(*doc, bg, id, state.notes);
  // At most one of these notes is recorded. An approximated layout background matters only when
  // the slide gives no colour itself.
  if (background.unresolved) {
    record_fidelity_note(state.notes, id, "background-slide", "");
  } else if (!background.color && layout && layout->background_approximated) {
    record_fidelity_note(state.notes, id, "background-layout", layout->layout.id);
  }
  slide.background = background.color;
  if (background.colorTheme) slide.provenance->backgroundTheme = std::move(background.colorTheme);
  if (auto reference = background_reference(*doc)) slide.provenance->backgroundRef = std::move(reference);
  // The background's members are moved out from here on, so any check on them belongs above.
  slide.backgroundGradient = std::move(background.gradient);
  slide.backgroundAlpha = background.alpha;
  slide.backgroundPicture = std::move(background.picture);

  // The context borrows: its pointers lead to locals of this function and to the state, so it must
  // not outlive this call.
  ReadContext context;
  context.owner_id = id;
  context.theme = &theme.parsed;
  context.default_text_style = &state.default_text_style;
  context.relationships = &*rels;
  context.package = &state.package;
  context.theme_colors = &theme.parsed.colors;
  context.main_theme_colors = &state.themes.at(state.first_theme_part)->parsed.colors;
  context.slide_index = &state.slide_targets;
  context.theme_effect_styles = theme.effect_styles;
  context.color_map = &color_map;
  context.layout = layout;
  context.master = master;
  context.default_align = state.default_text_style.align;
  // A plain theme colour of a slide's shapes stays the slot it names, the form
  // the editing operations store, so what a session sets reads back unchanged.
  context.keep_slots = true;
  // Without a layout, theme_part is first_theme_part itself, so this is true.
  context.uses_main_theme = theme_part == state.first_theme_part;
  // Every condition the level looks depend on is set: the memo's number for
  // them serves each text of the slide.
  context.level_looks = {&state.level_looks, state.level_looks.context_of(context)};
  context.table_styles = state.table_styles;
  context.table_style_notes = state.table_style_notes;
  // Placeholders are kept, as on a slide they hold its own content. A part without a shape tree
  // gives a slide with no elements.
  if (opc::XmlNode tree = find_sp_tree(*doc)) {
    slide.elements = read_shape_tree(context, tree, PlaceholderMode::Keep, state.notes);
  }

  if (auto notes_part = relationship_target_in_list(*rels, "/notesSlide")) {
    auto notes_doc = read_part_xml(state.package, *notes_part);
    // Unlike the slide part, unreadable notes do not end the read; the slide is kept without them
    // and a note names the part.
    if (notes_doc.ok()) {
      slide.notes = read_notes_text(*notes_doc);
    } else {
      record_fidelity_note(state.notes, id, "notes-unreadable", *notes_part);
    }
  }

  opc::XmlNode root = doc->root_element();
  // The markup says what is shown and the model what is hidden, so this switch and showMasterSp
  // below are both inverted.
  slide.hidden = !switch_attribute(root, "show");
  slide.transition = read_transition(root, id, state.notes);
  // This and the next two calls take slide.elements, so they must follow read_shape_tree and
  // precede the move into the list.
  slide.animations = read_timing(root, id, slide.elements, state.notes);
  apply_media_timing(read_media_timing(root), id, slide.elements);
  slide.comments = read_comments(state.package, *rels, id, slide.elements, state.comment_authors, state.notes);
  if (!slide.comments.empty()) state.add_part_kind("comments");
  slide.colorMap = read_color_map_override(*doc);
  // Empty when the slide has no layout.
  slide.layoutId = layout ? layout->layout.id : std::string();
  slide.hidesMasterShapes = !switch_attribute(root, "showMasterSp");
  slides.push_back(std::move(slide));
  state.add_part_kind("slide");
  return {};
}

}  // namespace slides::pptx
