#include "pptx/write/save.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/format.h"
#include "base/memory_budget.h"
#include "base/texts.h"
#include "model/deck_lookups.h"
#include "opc/content_types.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/read/core_properties.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/notes_masters.h"
#include "pptx/read/presentation.h"
#include "pptx/write/core_title.h"
#include "pptx/write/inherited_boxes.h"
#include "pptx/write/master_list.h"
#include "pptx/write/notes_masters.h"
#include "pptx/write/pres_props.h"
#include "pptx/write/presentation_part.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/sections.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/slide_writer.h"
#include "pptx/write/table_styles_part.h"
#include "pptx/write/theme_layout_comment_writers.h"
#include "pptx/write/verify.h"

namespace slides::pptx {

namespace {

// The source read twice over: once as the base deck, once as the packages the
// writers work on. One opening serves both.
// The archive stays open for the parts copied as they are.
struct OpenedSource {
  LoadResult base;
  opc::PackageWithZip opened;
};

constexpr std::string_view kSavePastInflatedLimit =
    "the saved package's parts would hold {} bytes, more than the {} an open of it takes";

// The refusal of a save that the memory budget stopped, as the reading text gives it.
SaveError save_over_budget() {
  return SaveError::refused(fill(
      texts::kSaveOverBudget,
      fill(texts::kReadOverBudget, memory_budget_stop_held(), memory_budget(), texts::kMemoryBudgetVariable)));
}

// A read of the source that the memory budget stopped anywhere fails the save
// as the budget, not as a part that does not read.
SaveResult<OpenedSource> read_source(std::string_view bytes, std::string_view fallback_title) {
  const uint64_t budget_stops = memory_budget_stops();
  auto failed = [&](ReadError error) {
    return memory_budget_stops() != budget_stops ? save_over_budget() : SaveError::source(std::move(error));
  };
  auto opened = opc::open_package_with_zip(bytes);
  if (!opened.ok()) return err(failed(ReadError::package_failure(std::move(opened).error())));
  auto base = read_presentation(opened->package, fallback_title);
  if (!base.ok()) return err(failed(std::move(base).error()));
  return OpenedSource{std::move(base).value(), std::move(opened).value()};
}

SaveResult<std::string> find_presentation_part(const SaveContext& context) {
  auto target =
      SLIDES_TRY(package_step(opc::relationship_target_by_type(context.output, opc::PACKAGE_ROOT, "/officeDocument")));
  if (!target) return err(SaveError::source(ReadError::not_presentation("нет связи officeDocument")));
  return std::move(*target);
}

SaveResult<void> write_media(SaveContext& context, const std::vector<document::MediaItem>& media) {
  for (const document::MediaItem& item : media) {
    if (opc::has_part(context.output, item.id) || opc::has_part(context.source, item.id)) continue;
    opc::put_part(context.output, item.id, item.data ? *item.data : std::string());
    SLIDES_TRY(set_output_content_type(context, item.id, item.contentType));
    claim_part(context, item.id);
    claim_part(context, opc::CONTENT_TYPES_PART);
  }
  return {};
}

// The slide list as the source holds it, with the model id of each entry, and
// the base deck's slides by id.
struct SourceSlides {
  SlideList list;
  std::vector<std::string> ids;
  // The first entry of each id.
  std::map<std::string, size_t, std::less<>> first_entry;
  // The first slide of the base deck with each id.
  std::map<std::string, const model::Slide*, std::less<>> base_slides;

  const model::Slide* base_slide(std::string_view slide_id) const {
    auto at = base_slides.find(slide_id);
    return at == base_slides.end() ? nullptr : at->second;
  }

  // The position of the entry that holds the deck's slide with this id: its
  // id found first among the entries, the base deck has the slide and the
  // entry points at a part.
  std::optional<size_t> existing(std::string_view slide_id) const {
    auto at = first_entry.find(slide_id);
    if (at == first_entry.end()) return std::nullopt;
    const size_t index = at->second;
    if (index >= list.entries.size() || !list.entries[index].target || base_slide(slide_id) == nullptr) {
      return std::nullopt;
    }
    return index;
  }
};

// `base_slides`: the base deck's slides, where the source holds them apart from it.
SaveResult<SourceSlides> read_source_slides(const SaveContext& context, std::string_view presentation_part,
                                            const model::Deck& base,
                                            const std::vector<const model::Slide*>* base_slides) {
  SlideList list = SLIDES_TRY(read_slide_list_entries(context.output, context.relationships_read, presentation_part));
  std::vector<std::optional<uint64_t>> numbers;
  for (const markup::SourceSlideEntry& entry : list.entries) numbers.push_back(entry.id);
  std::vector<std::string> ids = slide_id_from_sld_id(numbers);
  SourceSlides source{std::move(list), std::move(ids), {}, {}};
  for (size_t i = 0; i < source.ids.size(); ++i) source.first_entry.emplace(source.ids[i], i);
  if (base_slides != nullptr) {
    for (const model::Slide* slide : *base_slides) source.base_slides.emplace(slide->id, slide);
  } else {
    for (const model::Slide& slide : base.slides) source.base_slides.emplace(slide.id, &slide);
  }
  return source;
}

// The source slide a slide of the deck is written against, and whether its
// part must be written: the slide differs from the slide read from it (with
// the pictures that the part places by their layout unpinned where those
// boxes moved), or its layout relationship is stale.
struct AgainstSource {
  std::optional<model::Slide> unpinned;
  const model::Slide* read = nullptr;
  bool changed = false;

  const model::Slide& base() const { return unpinned ? *unpinned : *read; }
};

// A table on a slide whose theme colours or colour map changed: cell colours
// its markup names by scheme colours would read back as others than the
// session keeps (the table steps state those).
bool table_colors_moved(const SlideWriterContext& writers, const model::Slide& base, const model::Slide& slide) {
  const auto table = [](const model::Element& e) { return std::holds_alternative<model::TableElement>(e); };
  if (std::none_of(slide.elements.begin(), slide.elements.end(), table)) return false;
  return slide_colors_changed(writers, base, slide).has_value();
}

// Whether the slide's part would be written as it stands although the slide
// differs from the slide as read: it differs only in the shapes of the
// drawings its diagram frames keep (as a theme change moves them), which a
// slide's part does not hold. Under another colour map the part restates the
// scheme colours it names, and the slide is written.
bool written_as_read(const SlideWriterContext& writers, const model::Slide& base, const model::Slide& slide) {
  if (base.elements.size() != slide.elements.size()) return false;
  // The frames whose drawings differ.
  std::vector<size_t> redrawn_frames;
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    const auto* frame = std::get_if<model::OpaqueElement>(&slide.elements[i]);
    const auto* was = std::get_if<model::OpaqueElement>(&base.elements[i]);
    if (frame != nullptr && was != nullptr && !(frame->shapes == was->shapes)) redrawn_frames.push_back(i);
  }
  if (redrawn_frames.empty() || color_map_changed(writers, base, slide)) return false;
  model::Slide redrawn = base;
  for (size_t i : redrawn_frames) {
    std::get<model::OpaqueElement>(redrawn.elements[i]).shapes = std::get<model::OpaqueElement>(slide.elements[i]).shapes;
  }
  return redrawn == slide;
}

SaveResult<AgainstSource> against_source(const SaveContext& context, const SlideWriterContext& writers,
                                         const model::Deck& base, const model::Deck& deck,
                                         const model::Slide& base_slide, const model::Slide& slide,
                                         const std::string& part) {
  AgainstSource out;
  out.read = &base_slide;
  out.unpinned = SLIDES_TRY(with_inherited_boxes_unpinned(context, part, base, base_slide, deck, slide));
  out.changed = !(slide == out.base()) && !written_as_read(writers, out.base(), slide);
  if (!out.changed) out.changed = SLIDES_TRY(layout_relationship_stale(context, writers, part, slide));
  if (!out.changed) out.changed = table_colors_moved(writers, out.base(), slide);
  return out;
}

// What the save does with one slide of the deck.
struct SlidePlan {
  // The source entry the slide was read from, when it is the first slide of
  // the deck with that entry's id.
  std::optional<size_t> entry;
  // The slide keeps the entry's part, patched where it differs; otherwise it
  // gets a part of its own.
  bool keeps_part = false;
  // The part is known to stay as it is for this slide.
  bool left_alone = false;
};

// The plan of every slide of the deck, in deck order. A slide keeps the part
// of its entry; where the list names one part for several slides, each of
// them that is unchanged keeps it, left alone, and every changed one gets a
// part of its own, so that no slide's edit shows on another and an unchanged
// part stays shared, never copied; when all of them changed, the first keeps
// the part.
SaveResult<std::vector<SlidePlan>> plan_slides(const SaveContext& context, const SlideWriterContext& writers,
                                               const model::Deck& base, const model::Deck& deck,
                                               const SourceSlides& source) {
  std::vector<SlidePlan> plans(deck.slides.size());
  std::vector<bool> claimed(source.list.entries.size(), false);
  // The slides of each source part, in deck order.
  std::map<std::string_view, std::vector<size_t>> by_part;
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    const std::optional<size_t> index = source.existing(deck.slides[i].id);
    if (!index || claimed[*index]) continue;
    claimed[*index] = true;
    plans[i].entry = index;
    by_part[*source.list.entries[*index].target].push_back(i);
  }
  for (const auto& [part, slides] : by_part) {
    if (slides.size() == 1) {
      plans[slides.front()].keeps_part = true;
      continue;
    }
    bool any_left_alone = false;
    for (size_t i : slides) {
      const model::Slide& slide = deck.slides[i];
      const std::string& target = *source.list.entries[*plans[i].entry].target;
      const AgainstSource compared =
          SLIDES_TRY(against_source(context, writers, base, deck, *source.base_slide(slide.id), slide, target));
      if (compared.changed) continue;
      plans[i].keeps_part = plans[i].left_alone = true;
      any_left_alone = true;
    }
    if (!any_left_alone) plans[slides.front()].keeps_part = true;
  }
  return plans;
}

// The part of every slide of the deck: its source part where its plan keeps
// it, or a new one.
SlidePartMap assign_slide_parts(const SaveContext& context, const model::Deck& deck, const SourceSlides& source,
                                const std::vector<SlidePlan>& plans) {
  SlidePartMap parts;
  // The part names the map gives, each as often as it gives it; the search for
  // a new name goes on from the number it found last, unless a name has gone
  // from the map since (its slide's id came again), which may free a lower one.
  std::multiset<std::string, std::less<>> given;
  std::set<std::string, std::less<>> names;
  uint32_t from = 1;
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    const model::Slide& slide = deck.slides[i];
    std::string part = plans[i].keeps_part ? *source.list.entries[*plans[i].entry].target
                                           : new_slide_part_name(context.source, context.output, names, from);
    if (auto replaced = parts.find(slide.id); replaced != parts.end()) {
      given.erase(given.find(replaced->second));
      if (!given.contains(replaced->second)) {
        names.erase(replaced->second);
        from = 1;
      }
    }
    given.insert(part);
    names.insert(part);
    parts.insert_or_assign(slide.id, std::move(part));
  }
  return parts;
}

// The slides written in this save, in deck order, with what the presentation
// part's list needs of each.
struct WrittenSlides {
  std::vector<SlideListItem> items;
  std::vector<std::string> slide_ids;  // one per item
  std::vector<CommentTarget> comments;
};

SaveResult<void> write_existing_slide(SaveContext& context, const SlideWriterContext& writers,
                                      const model::Deck& base, const model::Deck& deck,
                                      const model::Slide& base_slide, const model::Slide& slide,
                                      const std::string& part, size_t entry, WrittenSlides& written) {
  const AgainstSource compared = SLIDES_TRY(against_source(context, writers, base, deck, base_slide, slide, part));
  if (compared.changed) SLIDES_TRY(patch_slide(context, writers, part, compared.base(), slide));
  if (!(slide.comments == compared.base().comments)) written.comments.push_back(CommentTarget{part, &slide});
  written.items.push_back(SlideListItem{SlideListItem::Kept{entry}});
  written.slide_ids.push_back(slide.id);
  return {};
}

// `numbered_as`: the entry the slide was read from, when it keeps that
// entry's number in a part of its own.
SaveResult<void> write_added_slide(SaveContext& context, const SlideWriterContext& writers,
                                   std::string_view presentation_part, const model::Slide& slide,
                                   std::optional<size_t> numbered_as, WrittenSlides& written) {
  NewSlidePart written_to = SLIDES_TRY(write_new_slide(context, writers, presentation_part, slide));
  if (written_to.relationship_id.empty()) return {};
  // The relationship just added leads to the slide's part.
  if (!slide.comments.empty()) written.comments.push_back(CommentTarget{written_to.part, &slide});
  written.items.push_back(SlideListItem{
      SlideListItem::New{sld_id_from_slide_id(slide.id), std::move(written_to.relationship_id), numbered_as}});
  written.slide_ids.push_back(slide.id);
  return {};
}

// The names of the pictures of a source slide part that fill a placeholder.
std::set<std::string, std::less<>> placeholder_picture_names(const SaveContext& context, std::string_view part) {
  std::set<std::string, std::less<>> names;
  auto parsed = read_parsed_part(context.source, part);
  if (!parsed.ok()) return names;
  for (opc::XmlNode node : parsed->root().descendants()) {
    if (node.has_name(opc::ns::kPresentationML, "pic") && find_placeholder_element(node)) {
      names.insert(read_non_visual_properties(node).name);
    }
  }
  return names;
}

// What the read of the source left out of its slides, and the slides that
// copies go back to. A slide that keeps its part keeps the markup of what was
// left out; one written into a part of its own is written from the deck alone,
// so what the read left out of the slide it goes back to is declared unsaved
// for it, note for note.
class LeftOutOfSlides {
 public:
  LeftOutOfSlides(const std::vector<LoadNote>& skipped, const SlideOrigins& origins)
      : skipped_(skipped), origins_(origins) {}

  // `read_as_itself`: the slide was read from the source under its own id.
  void declare(SaveContext& context, const model::Slide& slide, bool read_as_itself) const {
    std::string_view origin = slide.id;
    if (!read_as_itself) {
      auto found = origins_.find(slide.id);
      if (found == origins_.end()) return;
      origin = found->second;
    }
    index();
    auto notes = by_slide_->find(origin);
    if (notes == by_slide_->end()) return;
    for (const LoadNote* note : notes->second) record_fallback_note(context, slide.id, note->kind, note->name);
  }

  // A slide that keeps its part on another layout: the placeholders the read
  // could not place (they bind to no one placeholder with a box), texts and
  // pictures alike, stay in its markup, where the new layout may place them;
  // the session does not show them, so they are declared unsaved. A picture
  // without a box that fills no placeholder no layout places.
  bool any_for(std::string_view slide_id) const {
    index();
    return by_slide_->contains(slide_id);
  }

  void declare_unplaced(SaveContext& context, const model::Slide& slide, std::string_view part) const {
    index();
    auto notes = by_slide_->find(slide.id);
    if (notes == by_slide_->end()) return;
    std::optional<std::set<std::string, std::less<>>> filling;
    for (const LoadNote* note : notes->second) {
      bool unplaced = note->kind == "placeholder-ambiguous" || note->kind == "placeholder-without-geometry" ||
                      note->kind == "picture-ambiguous";
      if (note->kind == "picture-without-geometry") {
        if (!filling) filling = placeholder_picture_names(context, part);
        unplaced = filling->contains(note->name);
      }
      if (unplaced) record_fallback_note(context, slide.id, note->kind, note->name);
    }
  }

 private:
  void index() const {
    if (by_slide_) return;
    by_slide_.emplace();
    for (const LoadNote& note : skipped_) (*by_slide_)[note.location].push_back(&note);
  }

  const std::vector<LoadNote>& skipped_;
  const SlideOrigins& origins_;
  mutable std::optional<std::map<std::string_view, std::vector<const LoadNote*>>> by_slide_;
};

// Whether the slide is on another layout than as read, or its layout's
// placeholders changed in what a read binds by: idx, kind, and a box or none.
bool layout_changed(const model::Deck& base, const model::Slide& was, const model::Deck& deck,
                    const model::Slide& slide) {
  if (was.layoutId != slide.layoutId) return true;
  const model::Layout* before = model::layout_by_id(base, slide.layoutId);
  const model::Layout* now = model::layout_by_id(deck, slide.layoutId);
  if (before == nullptr || now == nullptr || before->placeholders.size() != now->placeholders.size()) return true;
  for (size_t i = 0; i < now->placeholders.size(); ++i) {
    const model::Placeholder& a = before->placeholders[i];
    const model::Placeholder& b = now->placeholders[i];
    if (a.idx != b.idx || a.kind != b.kind || a.transform.has_value() != b.transform.has_value()) return true;
  }
  return false;
}

SaveResult<WrittenSlides> write_slides(SaveContext& context, const SlideWriterContext& writers,
                                       std::string_view presentation_part, const model::Deck& base,
                                       const model::Deck& deck, const SourceSlides& source,
                                       const std::vector<SlidePlan>& plans, const LeftOutOfSlides& left_out) {
  WrittenSlides written;
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    const model::Slide& slide = deck.slides[i];
    const SlidePlan& plan = plans[i];
    if (plan.left_alone) {
      written.items.push_back(SlideListItem{SlideListItem::Kept{*plan.entry}});
      written.slide_ids.push_back(slide.id);
    } else if (plan.keeps_part) {
      const std::string& part = *source.list.entries[*plan.entry].target;
      const model::Slide& was = *source.base_slide(slide.id);
      SLIDES_TRY(write_existing_slide(context, writers, base, deck, was, slide, part, *plan.entry, written));
      if (left_out.any_for(slide.id) && layout_changed(base, was, deck, slide)) {
        left_out.declare_unplaced(context, slide, part);
      }
    } else {
      // A slide read from an entry whose part other slides keep keeps the
      // entry's number, which its id comes from, in a part of its own.
      std::optional<size_t> numbered_as;
      if (plan.entry && source.list.entries[*plan.entry].id &&
          sld_id_from_slide_id(slide.id) == *source.list.entries[*plan.entry].id) {
        numbered_as = plan.entry;
      }
      SLIDES_TRY(write_added_slide(context, writers, presentation_part, slide, numbered_as, written));
      left_out.declare(context, slide, plan.entry.has_value());
    }
  }
  return written;
}

// The source's slide parts that no slide of the deck has, with the ids of
// their slides.
std::vector<RemovedSlide> removed_slides(const SourceSlides& source, const SlidePartMap& slide_parts) {
  std::set<std::string_view> kept;
  for (const auto& [slide_id, part] : slide_parts) kept.insert(part);
  std::vector<RemovedSlide> out;
  for (size_t i = 0; i < source.list.entries.size(); ++i) {
    const std::optional<std::string>& part = source.list.entries[i].target;
    if (part && !kept.contains(*part)) out.push_back(RemovedSlide{*part, source.ids[i]});
  }
  return out;
}

// The internal targets of a part's relationships, each once, in name order:
// a presentation's list thousands of slides long is kept as one block.
class Targets {
 public:
  explicit Targets(std::vector<std::string> names) : names_(std::move(names)) {
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
  }
  bool contains(std::string_view name) const {
    return std::binary_search(names_.begin(), names_.end(), name, std::less<>());
  }
  // Whether every target of the other is one of these.
  bool includes(const Targets& other) const {
    return std::includes(names_.begin(), names_.end(), other.names_.begin(), other.names_.end());
  }
  std::vector<std::string>::const_iterator begin() const { return names_.begin(); }
  std::vector<std::string>::const_iterator end() const { return names_.end(); }

 private:
  std::vector<std::string> names_;
};

// The internal targets of the part's relationships in the package; none when
// they cannot be read.
std::optional<Targets> internal_targets(const opc::Package& package, opc::RelationshipsMemo& relationships_read,
                                        std::string_view part) {
  auto relationships = relationships_read.read(package, part);
  if (!relationships.ok()) return std::nullopt;
  std::vector<std::string> targets;
  targets.reserve(relationships->size());
  for (opc::Relationship& r : relationships.value()) {
    if (r.target_mode == opc::TargetMode::Internal) targets.push_back(std::move(r.target));
  }
  return Targets(std::move(targets));
}

// The internal targets of parts' relationships, each read once.
class TargetsRead {
 public:
  explicit TargetsRead(opc::RelationshipsMemo& relationships_read) : relationships_read_(relationships_read) {}

  const std::optional<Targets>& of(const opc::Package& package, const std::string& part) {
    auto key = std::pair(&package, part);
    auto at = read_.find(key);
    if (at == read_.end()) {
      at = read_.emplace(std::move(key), internal_targets(package, relationships_read_, part)).first;
    }
    return at->second;
  }

 private:
  opc::RelationshipsMemo& relationships_read_;
  std::map<std::pair<const opc::Package*, std::string>, std::optional<Targets>> read_;
};

// Whether the output still has every part of the source.
bool keeps_every_part(const opc::Package& source, const opc::Package& output) {
  // Both part maps are in name order.
  auto in_output = output.parts.begin();
  for (const auto& [name, bytes] : source.parts) {
    while (in_output != output.parts.end() && in_output->first < name) ++in_output;
    if (in_output == output.parts.end() || in_output->first != name) return false;
  }
  return true;
}

// Whether every part reachable in the source is reachable in the output
// without walking either: the output still has every source part
// (`keeps_parts`, as keeps_every_part tells), and every relationships part
// that is new or changed (`touched`, as changed_parts gives it) still leads
// to every part it led to in the source, so that each path of the source's
// walk is one of the output's too. Relationships only added, as for new
// slides, take nothing out of reach. `read` keeps the targets read for the
// search that follows when this cannot be told.
bool reach_unchanged(const opc::Package& source, const opc::Package& output, bool keeps_parts,
                     const std::vector<std::string>& touched, TargetsRead& read) {
  if (!keeps_parts) return false;
  for (const std::string& name : touched) {
    if (!name.ends_with(".rels") || !opc::has_part(source, name)) continue;
    const std::optional<std::string> part = opc::part_of_relationships(name);
    if (!part) return false;
    const auto& before = read.of(source, *part);
    const auto& after = read.of(output, *part);
    if (!before || !after || !after->includes(*before)) return false;
  }
  return true;
}

// Whether a relationship of one of the package's relationships parts leads to
// the part: each part whose relationships may name its file is read.
bool named_in(const opc::Package& package, const std::string& part, TargetsRead& read) {
  const FileNameSearch file(part.substr(part.rfind('/') + 1));
  for (const auto& [name, bytes] : package.parts) {
    if (!name.ends_with(".rels") || !file.may_name(bytes)) continue;
    const std::optional<std::string> owner = opc::part_of_relationships(name);
    if (!owner) continue;
    const auto& targets = read.of(package, *owner);
    if (!targets || targets->contains(part)) return true;
  }
  return false;
}

// Whether the part is in the source's reach: a chain of parts that lead to
// one another goes back from it to the package root. None when the chain is
// not found within a few steps (a walk decides then).
std::optional<bool> in_reach_going_back(const opc::Package& package, const std::string& part, TargetsRead& read) {
  constexpr size_t kSteps = 16;
  if (part == opc::PACKAGE_ROOT) return true;
  if (!opc::has_part(package, part)) return false;
  std::vector<std::string> queue{part};
  std::set<std::string> seen{part};
  for (size_t at = 0; at < queue.size(); ++at) {
    if (at == kSteps) return std::nullopt;
    const FileNameSearch file(queue[at].substr(queue[at].rfind('/') + 1));
    for (const auto& [name, bytes] : package.parts) {
      if (!name.ends_with(".rels") || !file.may_name(bytes)) continue;
      std::optional<std::string> owner = opc::part_of_relationships(name);
      if (!owner || (*owner != opc::PACKAGE_ROOT && !opc::has_part(package, *owner))) continue;
      const auto& targets = read.of(package, *owner);
      if (!targets) return std::nullopt;
      if (!targets->contains(queue[at])) continue;
      if (*owner == opc::PACKAGE_ROOT) return true;
      if (seen.insert(*owner).second) queue.push_back(std::move(*owner));
    }
  }
  return false;
}

// The parts that left the reach of the package root, found without walking
// either package where that can be told: the output still has every source
// part (`keeps_parts`), and each part that a changed relationships part no
// longer leads to has no relationships of its own and is led to by no
// relationship of the output. Then only those parts left the output's reach
// (no path of the source went on through them), each one that was in the
// source's reach (through a part that led to it there); in name order. None
// where this cannot be told.
std::optional<std::vector<std::string>> parts_out_of_reach(const opc::Package& source, const opc::Package& output,
                                                           bool keeps_parts, const std::vector<std::string>& touched,
                                                           TargetsRead& read) {
  if (!keeps_parts) return std::nullopt;
  // Each part no longer led to, with the parts that led to it.
  std::map<std::string, std::vector<std::string>> dropped;
  for (const std::string& name : touched) {
    if (!name.ends_with(".rels") || !opc::has_part(source, name)) continue;
    const std::optional<std::string> part = opc::part_of_relationships(name);
    if (!part) return std::nullopt;
    const auto& before = read.of(source, *part);
    const auto& after = read.of(output, *part);
    if (!before || !after) return std::nullopt;
    for (const std::string& target : *before) {
      if (!after->contains(target) && opc::has_part(source, target)) dropped[target].push_back(*part);
    }
  }
  std::vector<std::string> out;
  for (const auto& [part, leading] : dropped) {
    const std::string rels = opc::rels_part_name(part);
    if (opc::has_part(source, rels) || opc::has_part(output, rels) || named_in(output, part, read)) return std::nullopt;
    bool reached = false;
    for (const std::string& from : leading) {
      const std::optional<bool> in_reach = in_reach_going_back(source, from, read);
      if (!in_reach) return std::nullopt;
      reached = reached || *in_reach;
    }
    if (reached) out.push_back(part);
  }
  return out;
}

// The parts changed_parts gives once remove_unreachable_parts has run, told
// from those it gave before: the removal only takes parts out of the output
// and changes the content types, so the rest keep their bytes.
std::vector<std::string> changed_after_removals(const SaveContext& context, const std::vector<std::string>& before) {
  std::vector<std::string> out;
  out.reserve(before.size() + 1);
  for (const std::string& name : before) {
    if (name != opc::CONTENT_TYPES_PART && opc::has_part(context.output, name)) out.push_back(name);
  }
  if (opc::has_part(context.output, opc::CONTENT_TYPES_PART) &&
      !opc::same_part(context.source, context.output, opc::CONTENT_TYPES_PART)) {
    const auto at = std::lower_bound(out.begin(), out.end(), opc::CONTENT_TYPES_PART,
                                     [](const std::string& name, std::string_view part) { return name < part; });
    out.insert(at, std::string(opc::CONTENT_TYPES_PART));
  }
  return out;
}

// `out_of_reach`: the parts that left the reach, where they are known; else
// both packages are walked.
SaveResult<void> remove_unreachable_parts(SaveContext& context, std::vector<std::string>& removed,
                                          const std::optional<std::vector<std::string>>& out_of_reach) {
  std::set<std::string, std::less<>> before;
  std::set<std::string, std::less<>> after;
  if (out_of_reach) {
    before.insert(out_of_reach->begin(), out_of_reach->end());
  } else {
    std::tie(before, after) = opc::reachable_parts(context.source, context.output);
  }
  for (const std::string& part : before) {
    if (after.contains(part)) continue;
    const std::string rels = opc::rels_part_name(part);
    bool rels_removed = false;
    for (const std::string& name : {part, rels}) {
      if (!opc::remove_part(context.output, name)) continue;
      removed.push_back(name);
      rels_removed = name == rels;
    }
    if (opc::has_part(context.output, opc::CONTENT_TYPES_PART)) {
      claim_part(context, opc::CONTENT_TYPES_PART);
      SLIDES_TRY(remove_output_content_type(context, part));
      // A package that declares its relationships parts by name declares the
      // removed one no longer.
      if (rels_removed) SLIDES_TRY(remove_output_content_type(context, rels));
    }
  }
  return {};
}

// Every part this save made has a content type. The writers declare the
// parts they store; the relationships parts that adding a relationship to a
// part without any makes, and the copies of source relationships parts, are
// declared here, where no Default gives their extension one: a package may
// declare every part by name, with no Default for "rels" or "xml". Gives
// whether the content types changed.
SaveResult<bool> declare_new_relationships_parts(SaveContext& context, const std::vector<std::string>& touched) {
  bool declared = false;
  for (const std::string& name : touched) {
    if (!opc::part_of_relationships(name) || opc::has_part(context.source, name)) continue;
    if (!context.content_types || !context.content_types->current(context.output)) {
      if (!opc::has_part(context.output, opc::CONTENT_TYPES_PART)) return false;
      context.content_types = SLIDES_TRY(package_step(opc::ContentTypesEditor::open(context.output)));
    }
    if (context.content_types->gives_type(name)) continue;
    claim_part(context, opc::CONTENT_TYPES_PART);
    SLIDES_TRY(set_output_content_type(context, name, opc::RELATIONSHIPS_CONTENT_TYPE));
    declared = true;
  }
  return declared;
}

// What a reader of the saved bytes finds as the main part's content type:
// the content types as the writers left them are read again only where no
// writer changed them.
std::optional<std::string> main_content_type(const SaveContext& context) {
  auto main = opc::relationship_target_by_type(context.output, opc::PACKAGE_ROOT, "/officeDocument");
  if (!main.ok() || !*main) return std::nullopt;
  if (context.content_types && context.content_types->current(context.output)) {
    return context.content_types->content_type(**main);
  }
  auto type = opc::default_content_type(context.output, **main);
  if (!type.ok()) return std::nullopt;
  return std::move(type).value();
}

// Whether the core properties give the deck a title of their own.
bool has_core_title(const opc::Package& package) {
  LoadNotes ignored;
  return read_core_title(package, ignored).has_value();
}

// The notes and handout masters the presentation relates. One that the
// package lacks counts as none: a master the save has to create takes over
// its relationship.
SaveResult<void> find_page_masters(SaveContext& context, std::string_view presentation) {
  for (const auto& [suffix, part, relationship] :
       {std::tuple{"/notesMaster", &context.notes_master_part, &context.notes_master_relationship},
        std::tuple{"/handoutMaster", &context.handout_master_part, &context.handout_master_relationship}}) {
    const std::optional<RelatedPart> master = SLIDES_TRY(related_part(context, presentation, suffix));
    if (!master) continue;
    if (master->present) {
      *part = master->target;
    } else {
      *relationship = master->relationship_id;
    }
  }
  return {};
}

model::PageSize notes_page_of(const model::Deck& deck) {
  return deck.notesSize.value_or(model::PageSize{NOTES_PAGE_WIDTH, NOTES_PAGE_HEIGHT});
}

// The check of every verified save; see set_save_check.
SaveCheck g_save_check = nullptr;

// The presentation part's text without its slide list.
std::string without_slide_list(std::string_view text) {
  const size_t start = text.find("<p:sldIdLst");
  const size_t end = text.find("</p:sldIdLst>");
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return std::string(text);
  return std::string(text.substr(0, start)) + std::string(text.substr(end));
}

// Whether a slide part that the save left as it was (with its relationships)
// reads back as the read of the source read it: every part the save changed
// is new (no part left as it was leads to it), a slide part or its
// relationships, the presentation part where only its slide list changed, its
// relationships, the content types or the document properties. A change to
// anything else a slide's read draws on (a layout, master or theme, a notes
// slide, a chart or a comments part) has every slide read again.
bool slides_read_as_before(const opc::Package& source, const opc::Package& saved, std::string_view presentation,
                           const std::vector<std::string>& touched) {
  for (const std::string& name : touched) {
    if (!opc::has_part(source, name) || name == opc::CONTENT_TYPES_PART || name == opc::rels_part_name(presentation) ||
        name.starts_with("/ppt/slides/") || name.starts_with("/docProps/")) {
      continue;
    }
    if (name != presentation) return false;
    if (without_slide_list(source.parts.find(name)->second) != without_slide_list(saved.parts.find(name)->second)) {
      return false;
    }
  }
  return true;
}

// Which of the deck's tables the source held as they stand: the tables of the
// base deck's parts, by their part's id and their own, naming the same style.
model::TableAsRead tables_as_read(const model::Deck& base, const SourceSlides& source) {
  return [&base, &source](model::TableOwner owner, std::string_view id, const model::TableElement& table) {
    const model::Slide* slide = owner == model::TableOwner::Slide ? source.base_slide(id) : nullptr;
    return model::holds_table_as_read(base, slide, owner, id, table);
  };
}

// Hands the verified save to the check that is set, with the saved parts read
// as the verification reads them, every slide read: a slide part left as it
// was, where it reads as before, is taken as the read of the source gave it
// rather than read again. A read that fails here failed the verification
// already.
void run_save_check(const model::Deck& deck, const model::Deck& base, const opc::Package& source,
                    const opc::Package& saved, const SaveOutcome& outcome, std::string_view presentation,
                    const SlidePartMap& slide_parts, const SourceSlides& source_slides,
                    const std::vector<std::string>& source_slide_parts) {
  std::set<std::string_view> kept;
  if (slides_read_as_before(source, saved, presentation, outcome.touched)) {
    const std::set<std::string_view> read_before(source_slide_parts.begin(), source_slide_parts.end());
    const std::set<std::string_view> touched(outcome.touched.begin(), outcome.touched.end());
    for (const auto& [slide_id, part] : slide_parts) {
      if (read_before.contains(part) && !touched.contains(part) && !touched.contains(opc::rels_part_name(part)) &&
          source_slides.base_slide(slide_id) != nullptr) {
        kept.insert(part);
      }
    }
  }
  ReadOptions options;
  if (!kept.empty()) options.skip_slide = [&](std::string_view part) { return kept.contains(part); };
  auto read = read_presentation(saved, deck.title, options);
  if (!read.ok()) return;
  if (!kept.empty()) {
    // The slides as the deck lists them: each kept one as read before, the others as read now.
    model::SlideList slides;
    size_t next = 0;
    for (const model::Slide& slide : deck.slides) {
      auto part = slide_parts.find(slide.id);
      if (part != slide_parts.end() && kept.contains(part->second)) {
        slides.push_back(*source_slides.base_slide(slide.id));
      } else if (next < read->deck.slides.size()) {
        slides.push_back(std::move(read->deck.slides[next++]));
      }
    }
    // A read that gave other slides than those asked is taken whole.
    if (next != read->deck.slides.size() || slides.size() != deck.slides.size()) {
      read = read_presentation(saved, deck.title);
      if (!read.ok()) return;
    } else {
      read->deck.slides = std::move(slides);
    }
  }
  const model::TableAsRead as_read = tables_as_read(base, source_slides);
  g_save_check(VerifiedSave{deck, source, saved, read.value(), outcome, as_read});
}

}  // namespace

void set_save_check(SaveCheck check) { g_save_check = check; }

SaveResult<SaveOutcome> save_deck(std::string_view source_bytes, const model::Deck& deck,
                                  const std::vector<document::MediaItem>& media, const ElementOrigins& origins,
                                  const SlideOrigins& slide_origins, const opc::OpenLimits& limits) {
  const OpenedSource source = SLIDES_TRY(read_source(source_bytes, deck.title));
  return save_deck(OpenSource{source.opened.package, source.base, source_bytes, &source.opened.zip, nullptr, nullptr,
                              limits},
                   deck, media, origins, slide_origins);
}

namespace {

SaveResult<SaveOutcome> save_held_deck(const OpenSource& held, const model::Deck& deck,
                                       const std::vector<document::MediaItem>& media, const ElementOrigins& origins,
                                       const SlideOrigins& slide_origins, uint64_t budget_stops) {
  // The base deck is the source read with the deck's own title as the title a
  // package without one gets.
  std::optional<model::Deck> retitled;
  if (held.read.deck.title != deck.title && !has_core_title(held.package)) {
    retitled = held.read.deck;
    retitled->title = deck.title;
  }
  const model::Deck& base = retitled ? *retitled : held.read.deck;
  SaveContext context;
  context.source = SourcePackage::lent(held.package);
  context.output = held.package;
  context.unused_images = held.unused_images;
  const std::string presentation = SLIDES_TRY(find_presentation_part(context));

  // The media go first: master and layout backgrounds, like slides, may show
  // a picture that only the document's media store holds.
  SLIDES_TRY(write_media(context, media));
  SLIDES_TRY(write_theme(context, presentation, base, deck));
  TextKeyedMap<std::string> placed_layouts = SLIDES_TRY(write_layouts(context, presentation, base, deck));
  SLIDES_TRY(write_master_list(context, presentation, base, deck));

  SlideWriterContext writers = SLIDES_TRY(layout_index(context.output, context.relationships_read, presentation, deck));
  merge_layout_parts(writers, std::move(placed_layouts));
  writers.base_deck = &base;
  writers.element_origins = TextKeyedMap<std::string>(origins.begin(), origins.end());
  writers.default_runs = held.read.shape_run_templates;
  writers.base_runs = held.read.paragraph_run_defaults;

  SLIDES_TRY(find_page_masters(context, presentation));
  SLIDES_TRY(write_page_master(context, presentation, MasterKind::Notes, base, deck));
  SLIDES_TRY(write_page_master(context, presentation, MasterKind::Handout, base, deck));
  SLIDES_TRY(write_notes_header_footer(context, presentation, base, deck));

  const SourceSlides source = SLIDES_TRY(read_source_slides(context, presentation, base, held.read_slides));
  writers.base_slides = source.base_slides;
  for (const auto& [slide_id, entry] : source.first_entry) {
    if (const std::optional<std::string>& target = source.list.entries[entry].target) {
      writers.source_slide_parts.emplace(slide_id, *target);
    }
  }
  const std::vector<SlidePlan> plans = SLIDES_TRY(plan_slides(context, writers, base, deck, source));
  writers.slide_parts = assign_slide_parts(context, deck, source, plans);
  const LeftOutOfSlides left_out{held.read.skipped, slide_origins};
  WrittenSlides written =
      SLIDES_TRY(write_slides(context, writers, presentation, base, deck, source, plans, left_out));
  SLIDES_TRY(drop_links_to_removed_slides(context, presentation, writers.slide_parts,
                                          removed_slides(source, writers.slide_parts)));
  // Each part once, however many slides share it.
  std::set<std::string_view> pruned;
  for (const auto& [slide_id, part] : writers.slide_parts) {
    if (pruned.insert(part).second) SLIDES_TRY(drop_unused_image_relationships(context, part));
  }

  const std::vector<uint64_t> numbers = SLIDES_TRY(write_presentation_part(
      context, presentation, source.list, written.items, {base.pageSize, deck.pageSize},
      {base.firstSlideNumber, deck.firstSlideNumber}, {notes_page_of(base), notes_page_of(deck)}));
  SlideIdMap slide_numbers;
  SlideRelationshipMap slide_relationships;
  for (size_t i = 0; i < written.items.size(); ++i) {
    slide_numbers.emplace_back(written.slide_ids[i], numbers[i]);
    const auto* kept = std::get_if<SlideListItem::Kept>(&written.items[i].item);
    slide_relationships.emplace_back(written.slide_ids[i],
                                     kept ? source.list.entries[kept->entry].relationship_id
                                          : std::get<SlideListItem::New>(written.items[i].item).relationship_id);
  }
  SLIDES_TRY(write_sections_ext(context, presentation, base.sections, deck.sections, slide_numbers));
  SLIDES_TRY(write_custom_show_list(context, presentation, base.customShows, deck.customShows, slide_relationships));
  SLIDES_TRY(write_core_title(context, base.title, deck.title));
  SLIDES_TRY(write_show_settings(context, presentation, base.show, deck.show));
  SLIDES_TRY(write_pres_props(context, presentation, base.readOnlyRecommended, deck.readOnlyRecommended));
  SLIDES_TRY(write_comments(context, presentation, written.comments));
  SLIDES_TRY(write_table_styles(context, presentation, deck, tables_as_read(base, source)));

  SaveOutcome outcome;
  outcome.touched = changed_parts(context.source, context.output);
  TargetsRead targets_read(context.relationships_read);
  const bool keeps_parts = keeps_every_part(context.source, context.output);
  if (!reach_unchanged(context.source, context.output, keeps_parts, outcome.touched, targets_read)) {
    SLIDES_TRY(remove_unreachable_parts(
        context, outcome.removed,
        parts_out_of_reach(context.source, context.output, keeps_parts, outcome.touched, targets_read)));
    outcome.touched = changed_after_removals(context, outcome.touched);
  }
  if (SLIDES_TRY(declare_new_relationships_parts(context, outcome.touched))) {
    outcome.touched = changed_parts(context.source, context.output);
  }
  // A part whose tree did not fit the memory budget stops the save, whichever
  // writer asked for it and took it for a part it could do without.
  if (memory_budget_stops() != budget_stops) return err(save_over_budget());
  // The source's archive, opened once for the parts copied from it and for
  // checking them afterwards.
  std::optional<opc::PackageZip> opened_here;
  const opc::PackageZip* zip = held.opened_zip;
  if (zip == nullptr) {
    if (auto opened = opc::PackageZip::open(held.zip); opened.ok()) zip = &opened_here.emplace(std::move(opened).value());
  }
  outcome.bytes = SLIDES_TRY(package_step(
      opc::package_to_zip(context.output, opc::OpenedFrom{held.package, held.zip, zip, &outcome.touched})));
  SLIDES_TRY(check_claims(outcome.touched, context.claimed));
  outcome.main_content_type = main_content_type(context);
  // What the package inflates to is refused here, naming the bound, rather
  // than by the verification's open of it.
  for (const auto& [name, part] : context.output.parts) outcome.inflated += part.size();
  if (outcome.inflated > held.limits.max_inflated_bytes) {
    return err(SaveError::refused(fill(kSavePastInflatedLimit, outcome.inflated, held.limits.max_inflated_bytes)));
  }
  // The parts the bytes hold, kept for the check: the verification takes them over.
  std::optional<opc::Package> checked;
  if (g_save_check != nullptr) checked = context.output;
  SLIDES_TRY(verify_saved_package(
      SavedPackage{held.package, held.read.slide_parts, std::move(context.output), outcome.bytes, zip, &outcome.touched,
                   &context.relationships_read, held.limits},
      context.claimed, outcome.removed));
  outcome.unsaved = std::move(context.notes);
  if (checked) {
    run_save_check(deck, base, held.package, *checked, outcome, presentation, writers.slide_parts, source,
                   held.read.slide_parts);
  }
  return outcome;
}

}  // namespace

SaveResult<SaveOutcome> save_deck(const OpenSource& held, const model::Deck& deck,
                                  const std::vector<document::MediaItem>& media, const ElementOrigins& origins,
                                  const SlideOrigins& slide_origins) {
  const uint64_t budget_stops = memory_budget_stops();
  auto saved = save_held_deck(held, deck, media, origins, slide_origins, budget_stops);
  // A step the budget stopped fails the save as the budget, whatever failure
  // it then met (a relationships part that "does not parse", a part the save
  // "would lose"), unless that failure already said so.
  if (!saved.ok() && saved.error().kind != SaveError::Kind::Refused && memory_budget_stops() != budget_stops) {
    return err(save_over_budget());
  }
  return saved;
}

}  // namespace slides::pptx
