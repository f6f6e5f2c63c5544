/*
 * Changes the order of slides, copies a slide, sets how a slide advances and edits the deck's show
 * settings. The handlers share a pattern: they check the parameters against the open deck, build
 * the new value on a local copy, commit it, and answer with the revision and the resulting state.
 * Moves and copies commit through commit_slide_list_change, so sections and custom shows follow
 * the new order. A copy first goes through renumber_slide, which draws ids from the document's
 * counters; the caller must mark those counters beforehand and restore them on a refusal.
 */
#include "document/slide_order_ops.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/fatal.h"
#include "base/format.h"
#include "document/history.h"
#include "document/resolved_style.h"
#include "document/slide_values.h"
#include "document/stated_looks.h"
#include "document/media_uploads.h"
#include "document/param_checks.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "model/deck_json.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

// In milliseconds: 86,399 seconds, one second short of 24 hours. It is the largest value
// handle_slide_advance accepts for `after`.
constexpr uint32_t kMaxAdvance = 86399000;

// Looks an old id up by linear scan and gives its new one, or null when the id was not renumbered.
// The pointer leads into the vector, so it must be used before the vector grows.
const std::string* mapped(const std::vector<std::pair<std::string, std::string>>& map, const std::string& id) {
  for (const auto& [from, to] : map) {
    if (from == id) return &to;
  }
  return nullptr;
}

// What a deck without stored show settings means. handle_show_settings both starts from these
// values and compares its result with them, so a change here alters how every deck with no stored
// settings reads.
model::ShowSettings default_show() {
  model::ShowSettings show;
  show.useTimings = true;
  show.loop = false;
  show.showNarration = true;
  show.showAnimation = true;
  show.showMediaControls = true;
  return show;
}

// A whole number of at least 1, or 0 for anything else.
double whole_at_least_one(const json::Value* value) {
  if (value == nullptr || !value->is_number()) return 0;
  const double d = *value->to_f64();
  // Infinity equals its own truncation and is above 1, so it needs the separate finiteness test. 3
  // gives 3, while 2.5, 0 and -1 give 0, which can mark a refusal because no valid result is 0.
  return std::isfinite(d) && d == std::trunc(d) && d >= 1 ? d : 0;
}

json::Object show_answer(uint64_t rev, const model::ShowSettings& show) {
  json::Object answer;
  answer.insert_or_assign("show", model::to_json(show));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

}  // namespace

json::Value slide_ids_value(const model::Deck& deck) {
  json::Array ids;
  ids.reserve(deck.slides.size());
  for (const model::Slide& slide : deck.slides) ids.emplace_back(slide.id);
  return json::Value(std::move(ids));
}

// Works in passes whose order matters: the slide's id comes first because element ids are made
// from it, then the elements, which fill the old-to-new map, then the animations and comments that
// look their targets up in it. An error can leave ids already drawn; giving them back is left to
// the caller.
DocResult<model::Slide> renumber_slide(CoreDocument& document, model::Slide slide, IdCountersMark& counters,
                                       const std::set<std::string>* copied) {
  auto slide_id = take_next_id(document, "slide");
  if (!slide_id.ok()) return err(std::move(slide_id).error());
  slide.id = std::move(slide_id).value();
  counters.keep(document, slide.id);
  std::vector<std::pair<std::string, std::string>> groups;
  std::vector<std::pair<std::string, std::string>> elements;
  for (model::Element& element : slide.elements) {
    std::optional<std::string>& group = model::element_group_id(element);
    if (group) {
      // The first element of a group draws the group's new id and later ones reuse it, so members
      // stay together: groups g1, g1, g2 take two new ids, not three.
      if (mapped(groups, *group) == nullptr) {
        auto id = new_element_id(document, slide.id, true, true);
        if (!id.ok()) return err(std::move(id).error());
        groups.emplace_back(*group, std::move(id).value());
      }
      group = *mapped(groups, *group);
    }
    auto id = new_element_id(document, slide.id, false, true);
    if (!id.ok()) return err(std::move(id).error());
    // The pair must be stored before the next line overwrites the old id, and it copies the new
    // one because that line moves it away.
    elements.emplace_back(model::element_id(element), id.value());
    model::element_id(element) = std::move(id).value();
  }
  // The elements carry their new ids by now, so each is found by the new id, while `copied` is
  // asked about the old one.
  for (const auto& [old_id, new_id] : elements) {
    model::Element* copy = model::find_element(slide.elements, new_id);
    auto* frame = copy != nullptr ? std::get_if<model::OpaqueElement>(copy) : nullptr;
    // Every element of a slide of the deck itself is a copy; of a pasted
    // slide, those that copy what this document holds.
    if (copied == nullptr || copied->contains(old_id)) {
      record_element_origin(document, new_id, old_id);
    } else if (frame != nullptr) {
      show_frame_made_anew(*frame);
    }
  }
  const model::Deck& deck = open_deck(document);
  for (model::Element& element : slide.elements) {
    auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr) continue;
    // The theme font its style reference names goes with its markup: it
    // follows the theme as it is, with no typeface of its own.
    const std::string font = referenced_font(deck, slide.layoutId, *text)
                                 .value_or(text->placeholder ? inherited_placeholder_font(
                                                                   deck, slide.layoutId,
                                                                   text->placeholderIdx.value_or(0), *text->placeholder)
                                                             : text->style.fontFamily);
    pin_text_font(*text, font);
  }
  for (model::Animation& animation : slide.animations) {
    auto id = take_next_id(document, "anim");
    if (!id.ok()) return err(std::move(id).error());
    animation.id = std::move(id).value();
    // A target that is not among the slide's elements keeps its old id, unlike a comment, which is
    // unpinned below.
    if (const std::string* to = mapped(elements, animation.elementId)) animation.elementId = *to;
    if (animation.triggeredBy) {
      if (const std::string* to = mapped(elements, *animation.triggeredBy)) animation.triggeredBy = *to;
    }
  }
  for (model::Comment& comment : slide.comments) {
    auto id = take_next_id(document, "cm");
    if (!id.ok()) return err(std::move(id).error());
    comment.id = std::move(id).value();
    if (comment.elementId) {
      if (const std::string* to = mapped(elements, *comment.elementId)) {
        comment.elementId = *to;
      } else {
        // Pinned to no element of the slide: the comment stays on the slide
        // where it stood, as it is saved.
        unpin_comment(comment);
      }
    }
    for (model::CommentReply& reply : comment.replies) {
      // Replies draw from the same "cm" sequence as the comments.
      auto reply_id = take_next_id(document, "cm");
      if (!reply_id.ok()) return err(std::move(reply_id).error());
      reply.id = std::move(reply_id).value();
    }
  }
  return slide;
}

// ---- slide_reorder and slide_duplicate ---------------------------------------------------

DocResult<json::Object> handle_slide_reorder(CoreDocument& document, const SlideReorderParams& params) {
  auto from = find_slide_index(document, given(params.slideId));
  if (!from.ok()) return err(std::move(from).error());
  const model::Deck& deck = open_deck(document);
  const size_t count = deck.slides.size();
  auto value = params.index && params.index->is_number() ? params.index->to_f64() : std::nullopt;
  // Checked as a double before the cast below, since converting a negative, non-finite or too
  // large double to size_t is undefined. The slide was found, so the deck is not empty and count -
  // 1 cannot wrap.
  if (!value || !std::isfinite(*value) || *value != std::floor(*value) || *value < 0 ||
      *value >= static_cast<double>(count)) {
    return err(document_error("index-out-of-range",
                              fill("index {} outside 0..{}", value_as_text(given(params.index)), count - 1)));
  }
  const size_t to = static_cast<size_t>(*value);
  std::vector<Placement> placements;
  // The moved slide joins the section of the slide now standing at the target: in A B C D, moving
  // A to index 2 gives the anchor C. A move to its own place names no placement, so the slide
  // keeps its section.
  if (to != from.value()) placements.push_back(Placement{deck.slides[from.value()].id, deck.slides[to].id});
  const uint64_t rev =
      commit_slide_list_change(document, DeckChange{change::MoveSlide{from.value(), to}}, placements);
  json::Object answer;
  answer.insert_or_assign("slideIds", slide_ids_value(open_deck(document)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

DocResult<json::Object> handle_slide_duplicate(CoreDocument& document, const SlideDuplicateParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  // Must be made before the first id is drawn, so that both refusals below can give the ids back.
  IdCountersMark counters(document);
  const std::string source_id = open_deck(document).slides[index.value()].id;
  auto copy = renumber_slide(document, open_deck(document).slides[index.value()], counters);
  if (!copy.ok()) {
    counters.restore(document);
    return err(std::move(copy).error());
  }
  if (auto refusal = charge_copied_cells(document, table_cells(copy.value().elements))) {
    counters.restore(document);
    return err(std::move(*refusal));
  }
  // Nothing refuses from here on, so the origins and the cell count are noted only for a copy that
  // will be inserted.
  auto slide = std::make_shared<const model::Slide>(std::move(copy).value());
  record_slide_origin(document, slide->id, source_id);
  // The copy keeps what the markup of its origin holds beside its elements.
  record_element_origin(document, slide->id, source_id);
  note_table_cells_made(document, slide->elements);
  json::Value slide_value = answered_slide_value(document, slide);
  // The copy lands right behind its source and in the same section: a duplicate of the slide at
  // index 2 is inserted at 3.
  const Placement placement{slide->id, source_id};
  const uint64_t rev =
      commit_slide_list_change(document, DeckChange{change::InsertSlide{index.value() + 1, slide}}, {placement});
  json::Object answer;
  answer.insert_or_assign("slide", std::move(slide_value));
  answer.insert_or_assign("slideIds", slide_id_list_after_insert(document, index.value() + 1));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// ---- slide_advance ------------------------------------------------------------------------

json::Object commit_transition(CoreDocument& document, size_t index, model::Transition transition) {
  const model::Slide& slide = open_deck(document).slides[index];
  uint64_t rev = open_deck(document).rev;
  // An equal transition makes no commit, and the answer then carries the deck's current revision.
  if (!(slide.transition == transition)) {
    model::Slide edited = slide;
    edited.transition = transition;
    rev = commit_slide_edit(document, index, std::move(edited));
  }
  json::Object answer;
  answer.insert_or_assign("transition", model::to_json(transition));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

DocResult<json::Object> handle_slide_advance(CoreDocument& document, const SlideAdvanceParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  // Starting from the slide's present transition leaves whatever the request omits as it was. Both
  // parameters are checked before the commit, so a bad `after` also discards a valid `onClick`.
  model::Transition transition = open_deck(document).slides[index.value()].transition;
  if (params.onClick) {
    if (!params.onClick->is_bool()) return err(document_error("invalid-params", "onClick must be true or false"));
    transition.advanceOnClick = params.onClick->as_bool();
  }
  if (params.after) {
    // Null clears the automatic advance, an absent parameter keeps it, and 0 is stored as a time
    // of its own, distinct from none.
    if (params.after->is_null()) {
      transition.advanceAfter.reset();
    } else {
      auto millis = parse_millis_param(given(params.after), "after", 0, kMaxAdvance);
      if (!millis.ok()) return err(std::move(millis).error());
      transition.advanceAfter = millis.value();
    }
  }
  return commit_transition(document, index.value(), std::move(transition));
}

// ---- show_settings -------------------------------------------------------------------------

DocResult<json::Object> handle_show_settings(CoreDocument& document, const ShowSettingsParams& params) {
  const model::Deck& deck = open_deck(document);
  model::ShowSettings show = deck.show ? *deck.show : default_show();
  // Paired by position with kFlagNames: a flag added or moved in one list must be in the other
  // too, or a refusal names the wrong parameter.
  const std::pair<const Param*, bool model::ShowSettings::*> flags[] = {
      {&params.useTimings, &model::ShowSettings::useTimings},
      {&params.loop, &model::ShowSettings::loop},
      {&params.showNarration, &model::ShowSettings::showNarration},
      {&params.showAnimation, &model::ShowSettings::showAnimation},
      {&params.showMediaControls, &model::ShowSettings::showMediaControls}};
  static constexpr std::string_view kFlagNames[] = {"useTimings", "loop", "showNarration", "showAnimation",
                                                    "showMediaControls"};
  for (size_t i = 0; i < std::size(flags); ++i) {
    const Param& value = *flags[i].first;
    if (!value) continue;
    if (!value->is_bool()) return err(document_error("invalid-params", fill("{} must be true or false", kFlagNames[i])));
    // Only the local copy changes, so a later refusal leaves the deck as it was.
    show.*flags[i].second = value->as_bool();
  }
  if (params.customShow) {
    if (params.customShow->is_null()) {
      show.customShow.reset();
    } else if (params.customShow->is_uint()) {
      const uint64_t id = params.customShow->as_uint();
      const bool known = std::any_of(deck.customShows.begin(), deck.customShows.end(),
                                     [id](const model::CustomShow& s) { return s.id == id; });
      if (!known) return err(document_error("invalid-params", fill("no custom show {}", id)));
      show.customShow = id;
    } else {
      return err(document_error("invalid-params", "customShow must be a custom show id or null"));
    }
  }
  if (params.range) {
    if (params.range->is_null()) {
      show.range.reset();
    } else {
      const size_t count = deck.slides.size();
      const double from = whole_at_least_one(params.range->get("from"));
      const double to = whole_at_least_one(params.range->get("to"));
      // Slide numbers count from 1 and both ends are included: with 5 slides, 2 to 5 passes, while
      // 3 to 2 and 1 to 6 are refused. The bound also makes the casts below exact.
      if (from == 0 || to == 0 || from > to || to > static_cast<double>(count)) {
        return err(document_error("invalid-params",
                                  fill("range must name slides 1\u2026{} with from \u2264 to", count)));
      }
      show.range = model::ShowRange{static_cast<uint64_t>(from), static_cast<uint64_t>(to)};
    }
  }
  std::optional<model::ShowSettings> stored;
  // Settings equal to the defaults are stored as none, so turning `loop` on and off again brings a
  // deck without settings back to having none.
  if (!(show == default_show())) stored = show;
  // No difference means no commit. A deck that holds the defaults explicitly does differ from
  // none, so it is committed once to clear them.
  if (stored == deck.show) return show_answer(deck.rev, show);
  const uint64_t rev = commit_change(document, DeckChange{change::SetShow{deck.show, stored}});
  return show_answer(rev, show);
}

void register_slide_order_ops(OperationTable& table) {
  table.add<handle_slide_reorder>("slide_reorder");
  table.add<handle_slide_duplicate>("slide_duplicate");
  table.add<handle_slide_advance>("slide_advance");
  table.add<handle_show_settings>("show_settings");
}

}  // namespace slides::document
