#include "document/paste_ops.h"

#include <algorithm>
#include <memory>
#include <set>

#include "base/format.h"
#include "base/text.h"
#include "base/utf16.h"
#include "catalogue/color_maps.h"
#include "document/element_ops.h"
#include "document/element_snapshot.h"
#include "document/history.h"
#include "document/id_counters.h"
#include "document/binding.h"
#include "document/placeholder_boxes.h"
#include "document/run_level_flags.h"
#include "document/layout_keys.h"
#include "document/media_uploads.h"
#include "document/pasted_looks.h"
#include "document/record_reads.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/slide_order_ops.h"
#include "document/text_case.h"
#include "drawingml/preset_gallery.h"
#include "drawingml/preset_geometry.h"
#include "model/deck_json.h"
#include "model/deck_lookups.h"
#include "model/json_read.h"
#include "model/json_write.h"

namespace slides::document {

namespace {


std::string text_or_empty(const json::Value& object, std::string_view key) {
  const json::Value* value = object.get(key);
  return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// The checks every pasted element snapshot passes, in order. A paste takes
// what a session showed: a shape of any preset geometry a read gives, the
// gallery's or not, and a connector or line with the fill or text its file
// gave it (the shape keeps them as the session shows them).
std::optional<DocumentError> check_pasted_element(const json::Value& snapshot) {
  if (auto bad = check_element_snapshot(snapshot, SnapshotUse::Pasted)) return invalid_element(std::move(*bad));
  const std::string kind = text_or_empty(snapshot, "kind");
  const std::string preset = text_or_empty(snapshot, "preset");
  if (kind == "shape" && preset != "custGeom" && !drawingml::find_shape_preset(preset) &&
      drawingml::find_preset_geometry(preset) == nullptr) {
    return document_error("preset-not-found", fill("no shape preset {}", preset));
  }
  if (auto bad = check_transform_param(snapshot.get("transform"))) return invalid_element(std::move(*bad));
  if (auto bad = parse_element_fields(snapshot, SnapshotUse::Pasted)) return invalid_element(std::move(*bad));
  return std::nullopt;
}

// A media reference that neither the uploads nor the document know.
std::optional<DocumentError> unknown_media(const CoreDocument& document, const std::vector<MediaRef>& refs,
                                           const std::vector<MediaUpload>& uploads) {
  for (const MediaRef& ref : refs) {
    const bool uploaded = std::any_of(uploads.begin(), uploads.end(),
                                      [&ref](const MediaUpload& u) { return u.mediaId == ref.mediaId; });
    if (!uploaded && !document_has_media(document, ref.mediaId)) {
      return document_error("media-not-found", fill("the document holds no media of a package: {}", ref.mediaId));
    }
  }
  return std::nullopt;
}

std::string lowered(std::string_view text) {
  const std::string_view trimmed = text::trim(text);
  return change_text_case(trimmed, 0, utf16::length(trimmed), TextCase::Lower);
}

std::string_view kind_name(model::PlaceholderKind kind) {
  static constexpr std::string_view kNames[] = {"title", "subtitle", "body", "picture"};
  return kNames[static_cast<size_t>(kind)];
}

DocResult<std::vector<LayoutDescriptor>> parse_layout_descriptors(const json::Value* value) {
  std::vector<LayoutDescriptor> out;
  if (value == nullptr || value->is_null()) return out;
  static constexpr std::string_view kReason = "layouts must be a list of { id, name, layoutType? }";
  const json::Array* list = value->if_array();
  if (list == nullptr) return err(invalid_params(std::string(kReason)));
  for (const json::Value& item : *list) {
    const json::Value* id = item.get("id");
    const json::Value* name = item.get("name");
    const json::Value* type = item.get("layoutType");
    if (!item.is_object() || id == nullptr || !id->is_string() || name == nullptr || !name->is_string() ||
        (type != nullptr && !type->is_null() && !type->is_string())) {
      return err(invalid_params(std::string(kReason)));
    }
    LayoutDescriptor descriptor{id->as_string(), name->as_string(), std::nullopt};
    if (type != nullptr && type->is_string()) descriptor.layoutType = type->as_string();
    out.push_back(std::move(descriptor));
  }
  return out;
}

// The checks of one slide snapshot before any layout is looked at.
std::optional<DocumentError> check_slide_snapshot(const json::Value& snapshot) {
  if (!snapshot.is_object()) return invalid_params("a slide must be an object");
  const json::Value* layout = snapshot.get("layoutId");
  const json::Value* elements = snapshot.get("elements");
  const json::Value* notes = snapshot.get("notes");
  const json::Value* hidden = snapshot.get("hidden");
  const json::Value* transition = snapshot.get("transition");
  if (layout == nullptr || !layout->is_string() || elements == nullptr || !elements->is_array() || notes == nullptr ||
      !notes->is_string() || hidden == nullptr || !hidden->is_bool() || transition == nullptr || !transition->is_object()) {
    return invalid_params("a slide needs layoutId, elements, notes, hidden and transition");
  }
  if (const json::Value* spokes = transition->get("spokes")) {
    const bool ok = spokes->is_uint() && (spokes->as_uint() == 1 || spokes->as_uint() == 2 || spokes->as_uint() == 3 ||
                                          spokes->as_uint() == 4 || spokes->as_uint() == 8);
    if (!ok) return invalid_params("transition.spokes must be one of 1, 2, 3, 4, 8");
  }
  for (const json::Value& element : elements->as_array()) {
    if (auto refusal = check_pasted_element(element)) return refusal;
  }
  return std::nullopt;
}

// Whether the pasted snapshot of an opaque element is a copy of the frame its
// id names in this document: it shows that frame, and the paste carries no
// other picture under a name the frame shows than this document holds.
bool copies_frame_of_document(const CoreDocument& document, const json::Value& snapshot,
                              const std::set<std::string>& foreign_media) {
  return text_or_empty(snapshot, "kind") == "opaque" && !names_media_of(snapshot, foreign_media) &&
         pastes_frame_of_document(document, snapshot);
}

// The ids of the slide snapshot's graphic frames that are copies of the
// frames those ids name in this document.
std::set<std::string> copied_frames_of(const CoreDocument& document, const json::Value& snapshot,
                                       const std::set<std::string>& foreign_media) {
  std::set<std::string> ids;
  for (const json::Value& element : snapshot.get("elements")->as_array()) {
    if (copies_frame_of_document(document, element, foreign_media)) {
      ids.insert(element.get("id")->as_string());
    }
  }
  return ids;
}

// The cells of the tables among pasted element snapshots, as they read.
uint64_t snapshot_table_cells(const json::Array& snapshots) {
  uint64_t cells = 0;
  for (const json::Value& snapshot : snapshots) {
    const json::Value* rows = snapshot.get("rows");
    if (rows == nullptr || !rows->is_array()) continue;
    for (const json::Value& row : rows->as_array()) {
      const json::Value* row_cells = row.get("cells");
      if (row_cells != nullptr && row_cells->is_array()) cells += row_cells->as_array().size();
    }
  }
  return cells;
}

// Whether a slide of the layout and colour map inherits from the master and
// draws with the colour mapping that the slide does.
bool inherits_as(const model::Deck& deck, const model::Slide& slide, std::string_view layout_id,
                 const std::optional<model::ColorMapping>& color_map) {
  const model::Master* master = model::master_of_layout_id(deck, slide.layoutId);
  return master != nullptr && master == model::master_of_layout_id(deck, layout_id) &&
         catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap) ==
             catalogue::effective_color_map(deck, layout_id, color_map);
}

// An element as its JSON form gives it, without the id, group and place a
// paste gives it afresh.
model::Element without_place(model::Element element) {
  model::element_id(element).clear();
  model::element_group_id(element).reset();
  model::element_transform(element) = model::Transform{};
  return element;
}

// Puts the element of this document that a pasted element copies in place of
// what its snapshot read as, where the snapshot (`shown`, its JSON form read
// whole, which may be `element` itself) shows that element but for its id,
// group and place, and it goes to a slide of the same master and colour
// mapping. The copy is then the element itself: what its JSON form leaves out (links to the theme of lines,
// gradients and table runs, the look of text typed into an empty shape)
// comes along, a change of design turns it as it turns the origin, and a save
// carries the origin's markup over. Not for a placeholder that the paste makes
// a text of its own. Whether it did.
bool keep_origin(const CoreDocument& document, const model::Element& shown, std::string_view layout_id,
                 const std::optional<model::ColorMapping>& color_map, model::Element& element) {
  if (std::holds_alternative<model::OpaqueElement>(element)) return false;
  const DocumentElement origin = element_of_document(document, model::element_id(shown));
  if (origin.element == nullptr || !inherits_as(open_deck(document), *origin.slide, layout_id, color_map)) {
    return false;
  }
  const auto* origin_text = std::get_if<model::TextElement>(origin.element);
  const auto* text = std::get_if<model::TextElement>(&element);
  if (origin_text != nullptr && text != nullptr &&
      (origin_text->placeholder != text->placeholder || origin_text->placeholderIdx != text->placeholderIdx)) {
    return false;
  }
  auto origin_shown = model::from_json<model::Element>(model::to_json(*origin.element));
  if (!origin_shown.ok() || !(without_place(std::move(origin_shown).value()) == without_place(shown))) return false;
  model::Element kept = *origin.element;
  model::element_id(kept) = model::element_id(element);
  model::element_group_id(kept) = model::element_group_id(element);
  model::element_transform(kept) = model::element_transform(element);
  element = std::move(kept);
  return true;
}

// Whether a pasted slide is the slide of this document its id names: its
// snapshot names the slide's layout and shows the slide as it is, on whichever
// layout the paste puts it. The copy then keeps the slide's name and tags and
// goes back to the slide. A slide of another deck under the id names a layout
// of that deck, and shows what it shows.
bool pastes_slide_of_document(const CoreDocument& document, const model::Slide& pasted,
                              std::string_view snapshot_layout) {
  const model::Slide* origin = slide_of_document(document, pasted.id);
  if (origin == nullptr || origin->layoutId != snapshot_layout) return false;
  model::Slide laid = *origin;
  laid.layoutId = pasted.layoutId;
  return laid == pasted;
}

// What a save of the deck will not write of a pasted element, as pasted, that
// copies none of this document's elements: the whole frame where the model
// cannot make it (another chart than a column or bar chart, an OLE object, a
// diagram without shapes), as the save's note says ("opaque-origin"); the
// picture that showed an equation to those that draw no math, which an
// equation written anew shows as its text ("equation-fallback"); the style of
// a table that this deck does not define, which the table then draws without
// ("table-style"; a paste carries no deck's table styles). None where it
// writes it all.
std::optional<std::string_view> unwritten_of_pasted(const model::Deck& deck, const model::Element& element,
                                                    bool copied) {
  if (copied) return std::nullopt;
  if (const auto* table = std::get_if<model::TableElement>(&element)) {
    if (model::names_undefined_table_style(deck, *table)) return "table-style";
    return std::nullopt;
  }
  const auto* frame = std::get_if<model::OpaqueElement>(&element);
  if (frame == nullptr) return std::nullopt;
  if (!model::frame_made_from_model(*frame)) return "opaque-origin";
  if (frame->part == model::OpaqueKind::Equation && frame->preview) return "equation-fallback";
  return std::nullopt;
}

// The looks a copy of this document's placeholder (its id names it) takes
// otherwise on the layout it goes onto than on its origin's, where its
// paragraphs state none: those the placeholder binding it there gives
// otherwise at some list level than the one of the origin's layout (the
// layout records hold no bullets of their placeholders). None where it goes
// onto its origin's layout, or is no placeholder.
PastedLooks looks_on_other_levels(const CoreDocument& document, const model::Element& element,
                                  std::string_view layout_id) {
  const auto* text = std::get_if<model::TextElement>(&element);
  if (text == nullptr || !text->placeholder) return {};
  const DocumentElement origin = element_of_document(document, text->id);
  if (origin.element == nullptr || origin.slide->layoutId == layout_id) return {};
  const model::Deck& deck = open_deck(document);
  const model::Layout* was = model::layout_by_id(deck, origin.slide->layoutId);
  const model::Layout* now = model::layout_by_id(deck, layout_id);
  if (was == nullptr || now == nullptr) return {};
  const uint32_t idx = text->placeholderIdx.value_or(0);
  const model::Placeholder* before = layout_placeholder_of(*was, idx, *text->placeholder);
  const model::Placeholder* after = layout_placeholder_of(*now, idx, *text->placeholder);
  if (before == nullptr || after == nullptr) {
    // Bound on one of them alone: its levels there come from the master.
    PastedLooks looks;
    if (before == after) return looks;
    for (PastedLook look : {PastedLook::Margins, PastedLook::Spacing, PastedLook::Alignment, PastedLook::Letters}) {
      looks.add(look);
    }
    return looks;
  }
  return looks_of_other_levels(before->levels, after->levels);
}

// What a pasted text cannot keep of the looks it drew where it came from
// ("level-looks", docs/unsaved.md), look by look: for the snapshot of an
// element of another deck (it names the element's id), not for an element a
// client made, what unkept_looks_of_pasted names; for a copy of this deck's
// placeholder onto another layout, what that layout's levels give it
// otherwise. Nothing for a copy that keeps its levels.
PastedLooks unkept_looks(const CoreDocument& document, const model::Element& element, bool of_deck, bool copied,
                         std::string_view layout_id) {
  if (!of_deck) return {};
  if (copied) return looks_on_other_levels(document, element, layout_id);
  return unkept_looks_of_pasted(open_deck(document), element, layout_id);
}

void warn_unkept_looks(std::vector<std::string>& warnings, const PastedLooks& looks, std::string_view slide_id,
                       std::string_view element_id) {
  if (!looks.empty()) warnings.push_back(fill("unsaved {}: level-looks {} {}", slide_id, element_id, looks.names()));
}

// The paste says what a save will not write: "unsaved {slide}: {kind} {id}".
void warn_unwritten(std::vector<std::string>& warnings, const std::optional<std::string_view>& kind,
                    std::string_view slide_id, std::string_view element_id) {
  if (kind) warnings.push_back(fill("unsaved {}: {} {}", slide_id, *kind, element_id));
}

json::Object answer_with_warnings(json::Object answer, const std::vector<std::string>& warnings) {
  if (warnings.empty()) return answer;
  json::Array list;
  for (const std::string& warning : warnings) list.emplace_back(warning);
  answer.insert_or_assign("warnings", json::Value(std::move(list)));
  return answer;
}

}  // namespace

// ---- element_paste ---------------------------------------------------------------------------

DocResult<json::Object> handle_element_paste(CoreDocument& document, const ElementPasteParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const json::Array* snapshots = params.elements ? params.elements->if_array() : nullptr;
  if (snapshots == nullptr || snapshots->empty()) return err(invalid_params("elements must be a non-empty list"));
  std::vector<MediaRef> refs;
  for (const json::Value& snapshot : *snapshots) {
    for (MediaRef& ref : element_media_refs(snapshot)) refs.push_back(std::move(ref));
  }
  auto uploads = parse_media_uploads(given(params.media), refs);
  if (!uploads.ok()) return err(std::move(uploads).error());
  for (const json::Value& snapshot : *snapshots) {
    if (auto refusal = check_pasted_element(snapshot)) return err(std::move(*refusal));
    if (auto refusal = unknown_media(document, element_media_refs(snapshot), uploads.value())) {
      return err(std::move(*refusal));
    }
  }
  if (auto refusal = charge_copied_cells(document, snapshot_table_cells(*snapshots))) return err(std::move(*refusal));
  const std::set<std::string> foreign_media = media_of_other_decks(document, uploads.value());
  const auto renames = store_media_uploads(document, std::move(uploads).value());
  const std::string slide_id = open_deck(document).slides[slide_index.value()].id;
  IdCountersMark counters(document);
  counters.keep(document, slide_id);
  std::vector<std::pair<std::string, std::string>> groups;
  std::vector<model::Element> pasted;
  std::vector<std::string> warnings;
  for (const json::Value& snapshot : *snapshots) {
    auto id = new_element_id(document, slide_id, false);
    if (!id.ok()) {
      counters.restore(document);
      return err(std::move(id).error());
    }
    std::optional<std::string> group;
    if (const json::Value* source_group = snapshot.get("groupId"); source_group != nullptr && source_group->is_string()) {
      const size_t sharing = static_cast<size_t>(std::count_if(snapshots->begin(), snapshots->end(), [source_group](const json::Value& s) {
        const json::Value* g = s.get("groupId");
        return g != nullptr && *g == *source_group;
      }));
      if (sharing >= 2) {
        auto known = std::find_if(groups.begin(), groups.end(),
                                  [source_group](const auto& pair) { return pair.first == source_group->as_string(); });
        if (known == groups.end()) {
          auto group_id = new_element_id(document, slide_id, true);
          if (!group_id.ok()) {
            counters.restore(document);
            return err(std::move(group_id).error());
          }
          groups.emplace_back(source_group->as_string(), std::move(group_id).value());
          known = groups.end() - 1;
        }
        group = known->second;
      }
    }
    const bool copies_frame = copies_frame_of_document(document, snapshot, foreign_media);
    if (copies_frame) record_element_origin(document, id.value(), snapshot.get("id")->as_string());
    const model::Slide& target = open_deck(document).slides[slide_index.value()];
    model::Element element = parse_slide_snapshot(document, target, snapshot, std::move(id).value(), std::move(group));
    bool copies_element = false;
    PastedLooks unkept;
    const json::Value* source_id = snapshot.get("id");
    const bool of_deck = source_id != nullptr && source_id->is_string();
    if (auto shown = model::from_json<model::Element>(snapshot);
        shown.ok() && !names_media_of(snapshot, foreign_media) &&
        keep_origin(document, shown.value(), target.layoutId, target.colorMap, element)) {
      record_element_origin(document, model::element_id(element), model::element_id(shown.value()));
      copies_element = true;
      unkept = unkept_looks(document, shown.value(), of_deck, true, target.layoutId);
    } else if (!copies_frame) {
      unkept = unkept_looks(document, element, of_deck, false, target.layoutId);
      drop_picture_bullets(element);
    }
    warn_unwritten(warnings, unwritten_of_pasted(open_deck(document), element, copies_frame || copies_element),
                   slide_id, model::element_id(element));
    warn_unkept_looks(warnings, unkept, slide_id, model::element_id(element));
    if (auto* frame = std::get_if<model::OpaqueElement>(&element); frame && !copies_frame) show_frame_made_anew(*frame);
    rename_element_media(element, renames);
    if (!copies_frame) rename_frame_media(element, renames);
    pasted.push_back(std::move(element));
  }
  note_table_cells_made(document, pasted);
  const size_t first = open_deck(document).slides[slide_index.value()].elements.size();
  const uint64_t rev = commit_elements_append(document, slide_index.value(), std::move(pasted));
  const model::Slide& now = open_deck(document).slides[slide_index.value()];
  json::Array answered;
  for (size_t i = first; i < now.elements.size(); ++i) answered.push_back(element_value(now.elements[i]));
  json::Object answer;
  answer.insert_or_assign("elements", json::Value(std::move(answered)));
  return reply_with_rev(rev, json::Value(answer_with_warnings(std::move(answer), warnings)));
}

// ---- slide_paste -----------------------------------------------------------------------------

std::optional<std::string> match_pasted_layout(const model::Deck& deck, const std::optional<std::string>& anchor_master,
                                               const json::Value& snapshot, const LayoutDescriptor& descriptor) {
  std::vector<const model::Layout*> candidates;
  if (anchor_master) {
    for (const model::Layout& layout : deck.layouts) {
      if (layout.masterId == *anchor_master) candidates.push_back(&layout);
    }
  }
  if (candidates.empty()) {
    for (const model::Layout& layout : deck.layouts) candidates.push_back(&layout);
  }
  if (descriptor.layoutType && *descriptor.layoutType != "cust") {
    for (const model::Layout* layout : candidates) {
      if (layout->layoutType == descriptor.layoutType) return layout->id;
    }
  }
  const std::string name = lowered(descriptor.name);
  for (const model::Layout* layout : candidates) {
    if (lowered(layout->name) == name) return layout->id;
  }
  std::vector<std::string> wanted;
  if (const json::Value* elements = snapshot.get("elements"); elements != nullptr && elements->is_array()) {
    for (const json::Value& element : elements->as_array()) {
      const json::Value* kind = element.get("placeholder");
      if (kind == nullptr || !kind->is_string()) continue;
      const std::string& k = kind->as_string();
      if (k == "footer" || k == "number" || k == "date") continue;
      if (std::find(wanted.begin(), wanted.end(), k) == wanted.end()) wanted.push_back(k);
    }
  }
  const model::Layout* best = nullptr;
  size_t best_matches = 0;
  size_t best_extra = 0;
  for (const model::Layout* layout : candidates) {
    std::vector<std::string_view> kinds;
    for (const model::Placeholder& placeholder : layout->placeholders) {
      if (!placeholder.kind || !is_matched_kind(*placeholder.kind)) continue;
      std::string_view k = kind_name(*placeholder.kind);
      if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
    }
    size_t matches = 0;
    for (std::string_view k : kinds) matches += std::find(wanted.begin(), wanted.end(), k) != wanted.end() ? 1 : 0;
    const size_t extra = kinds.size() - matches;
    if (best == nullptr || matches > best_matches || (matches == best_matches && extra < best_extra)) {
      best = layout;
      best_matches = matches;
      best_extra = extra;
    }
  }
  if (best == nullptr) return std::nullopt;
  return best->id;
}

DocResult<json::Object> handle_slide_paste(CoreDocument& document, const SlidePasteParams& params) {
  const model::Deck& deck = open_deck(document);
  size_t at = deck.slides.size();
  if (params.after) {
    auto index = slide_index_of_value(deck, given(params.after));
    if (!index) return err(document_error("slide-not-found", fill("no slide {}", value_as_text(given(params.after)))));
    at = *index + 1;
  }
  const json::Array* snapshots = params.slides ? params.slides->if_array() : nullptr;
  if (snapshots == nullptr || snapshots->empty()) return err(invalid_params("slides must be a non-empty list"));
  std::vector<MediaRef> refs;
  for (const json::Value& snapshot : *snapshots) {
    for (MediaRef& ref : slide_snapshot_media_refs(snapshot)) refs.push_back(std::move(ref));
  }
  auto uploads = parse_media_uploads(given(params.media), refs);
  if (!uploads.ok()) return err(std::move(uploads).error());
  auto descriptors = parse_layout_descriptors(given(params.layouts));
  if (!descriptors.ok()) return err(std::move(descriptors).error());
  for (const json::Value& snapshot : *snapshots) {
    if (auto refusal = check_slide_snapshot(snapshot)) return err(std::move(*refusal));
  }
  std::optional<std::string> anchor_master;
  if (at > 0) {
    if (const model::Layout* layout = model::layout_by_id(deck, deck.slides[at - 1].layoutId)) anchor_master = layout->masterId;
  }
  std::vector<json::Value> placed;
  for (const json::Value& snapshot : *snapshots) {
    const std::string layout_id = snapshot.get("layoutId")->as_string();
    json::Value copy = snapshot;
    if (!params.layouts || params.layouts->is_null()) {
      if (model::layout_by_id(deck, layout_id) == nullptr) {
        return err(document_error("layout-not-found", fill("no layout {}", layout_id)));
      }
    } else {
      auto descriptor = std::find_if(descriptors->begin(), descriptors->end(),
                                     [&layout_id](const LayoutDescriptor& d) { return d.id == layout_id; });
      std::optional<std::string> chosen;
      if (descriptor != descriptors->end()) chosen = match_pasted_layout(deck, anchor_master, snapshot, *descriptor);
      if (!chosen) return err(document_error("layout-not-found", fill("no layout {}", layout_id)));
      copy.as_object().insert_or_assign("layoutId", json::Value(*chosen));
    }
    if (auto refusal = unknown_media(document, slide_snapshot_media_refs(snapshot), uploads.value())) {
      return err(std::move(*refusal));
    }
    placed.push_back(std::move(copy));
  }
  const std::set<std::string> foreign_media = media_of_other_decks(document, uploads.value());
  model::SlideList slides;
  std::vector<std::set<std::string>> copied;
  std::vector<bool> whole;
  for (size_t i = 0; i < placed.size(); ++i) {
    const json::Value& snapshot = placed[i];
    auto slide = model::from_json<model::Slide>(snapshot);
    if (!slide.ok()) return err(invalid_params(fill("not a slide snapshot: {}", slide.error().message)));
    copied.push_back(copied_frames_of(document, snapshot, foreign_media));
    const json::Array& shown = snapshot.get("elements")->as_array();
    for (size_t e = 0; e < slide.value().elements.size(); ++e) {
      model::Element& element = slide.value().elements[e];
      // Read whole through the JSON form already, the element is what its snapshot shows.
      const bool foreign = e < shown.size() && names_media_of(shown[e], foreign_media);
      if (!foreign && keep_origin(document, element, slide.value().layoutId, slide.value().colorMap, element)) {
        copied.back().insert(model::element_id(element));
      }
    }
    whole.push_back(!names_media_of(snapshot, foreign_media) &&
                    pastes_slide_of_document(document, slide.value(), (*snapshots)[i].get("layoutId")->as_string()));
    slides.push_back(std::move(slide).value());
  }
  uint64_t cells = 0;
  for (const model::Slide& slide : slides) cells += table_cells(slide.elements);
  if (auto refusal = charge_copied_cells(document, cells)) return err(std::move(*refusal));
  const auto renames = store_media_uploads(document, std::move(uploads).value());
  IdCountersMark counters(document);
  std::vector<SlidePtr> renumbered;
  std::vector<std::pair<std::string, std::string>> origins;
  std::vector<std::string> warnings;
  for (size_t i = 0; i < slides.size(); ++i) {
    model::Slide& slide = slides[i];
    std::vector<std::optional<std::string_view>> unwritten;
    std::vector<PastedLooks> unkept;
    for (model::Element& element : slide.elements) {
      const bool copies = copied[i].contains(model::element_id(element));
      unwritten.push_back(unwritten_of_pasted(open_deck(document), element, copies));
      unkept.push_back(unkept_looks(document, element, !model::element_id(element).empty(), copies, slide.layoutId));
      if (!copies) drop_picture_bullets(element);
      if (!copies) rename_frame_media(element, renames);
      // An empty placeholder text the paste makes afresh: its paragraph end
      // shows what its binding here gives, as a read of the save puts it.
      auto* text = std::get_if<model::TextElement>(&element);
      if (!copies && text != nullptr && text->placeholder && text->text.empty()) {
        pin_level_flags(*text, open_deck(document),
                        PlaceholderRef{slide.layoutId, text->placeholderIdx.value_or(0), text->placeholder});
      }
    }
    rename_media_ids(slide, renames);
    own_unpassed_boxes(open_deck(document), slide);
    catalogue::settle_slide_color_map(open_deck(document), slide);
    std::string source_id = slide.id;
    auto copy = renumber_slide(document, std::move(slide), counters, &copied[i]);
    if (!copy.ok()) {
      counters.restore(document);
      return err(std::move(copy).error());
    }
    for (size_t e = 0; e < copy.value().elements.size() && e < unwritten.size(); ++e) {
      warn_unwritten(warnings, unwritten[e], copy.value().id, model::element_id(copy.value().elements[e]));
      warn_unkept_looks(warnings, unkept[e], copy.value().id, model::element_id(copy.value().elements[e]));
    }
    renumbered.push_back(std::make_shared<const model::Slide>(std::move(copy).value()));
    // Only a copy of this document's slide goes back to it: a slide of
    // another deck that happens to have the id owes it nothing, not even what
    // its read left out.
    if (whole[i]) {
      record_element_origin(document, renumbered.back()->id, source_id);
      origins.emplace_back(renumbered.back()->id, std::move(source_id));
    }
    note_table_cells_made(document, renumbered.back()->elements);
  }
  for (const auto& [new_id, source_id] : origins) record_slide_origin(document, new_id, source_id);
  const model::Deck& now = open_deck(document);
  std::optional<std::string> anchor;
  if (at > 0) anchor = now.slides[at - 1].id;
  std::vector<Placement> placements;
  json::Array answered;
  for (const SlidePtr& slide : renumbered) {
    placements.push_back(Placement{slide->id, anchor});
    answered.push_back(model::serialize_slide(*slide));
  }
  const uint64_t rev =
      commit_slide_list_change(document, DeckChange{change::InsertSlides{at, std::move(renumbered)}}, placements);
  json::Object answer;
  answer.insert_or_assign("slides", json::Value(std::move(answered)));
  answer.insert_or_assign("slideIds", slide_ids_value(open_deck(document)));
  return reply_with_rev(rev, json::Value(answer_with_warnings(std::move(answer), warnings)));
}

void register_paste_ops(OperationTable& table) {
  table.add<handle_element_paste>("element_paste");
  table.add<handle_slide_paste>("slide_paste");
}

}  // namespace slides::document
