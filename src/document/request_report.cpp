#include "document/request_report.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/fatal.h"
#include "base/json/write.h"
#include "document/element_index.h"
#include "document/opened_slides.h"
#include "document/request.h"
#include "document/request_log.h"
#include "document/request_revisions.h"
#include "document/shown_table_styles.h"
#include "document/slide_stand_ins.h"
#include "document/slide_values.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

// The positions of ids in a list, for `asked` ids: searched along the list
// for a few, by a table of the list's ids for more.
class IdPositions {
 public:
  IdPositions(const SlideIdList& ids, size_t asked) : ids_(ids) {
    if (asked <= kFew) return;
    at_.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) at_[ids[i]].push_back(i);
  }
  // Of a list that shares with the one `other` searches its first ids and,
  // after those, its last (`shared_ends`): an id's positions are read from
  // `other`'s where the two share them, and searched only between.
  IdPositions(const SlideIdList& ids, const IdPositions& other, std::pair<size_t, size_t> shared_ends)
      : ids_(ids), other_(&other), shared_ends_(shared_ends) {}

  // Calls `visit` with each position of `id` in the list, in order.
  template <class F>
  void for_each(const std::string& id, const F& visit) const {
    for (size_t i : positions(id)) visit(i);
  }
  // Tells the positions of `id`, known without a search: those of a slide id
  // the request took afresh, or those the last request found, moved past its
  // step. A list searched through a table has no need.
  void know(const std::string& id, std::vector<size_t> at) {
    if (other_ != nullptr || !at_.empty()) return;
#ifdef SLIDES_CHECK_OPENED_SLIDES
    if (search(id, 0, ids_.size()) != at) fatal("известные места слайда разошлись с поиском");
#endif
    searched_.emplace_back(id, std::move(at));
  }
  // Calls `visit` with each id whose positions are known so far, and those.
  template <class F>
  void for_each_known(const F& visit) const {
    if (other_ != nullptr || !at_.empty()) return;
    for (const auto& [id, at] : searched_) visit(id, at);
  }
  // The first position of `id` in the list; none where it holds none.
  std::optional<size_t> first(const std::string& id) const {
    const std::vector<size_t>& at = positions(id);
    return at.empty() ? std::nullopt : std::optional<size_t>(at.front());
  }

 private:
  // The positions of an id, in order: from the table, or for a few ids
  // searched along the list once each and kept.
  const std::vector<size_t>& positions(const std::string& id) const {
    static const std::vector<size_t> kNone;
    if (other_ != nullptr) {
      for (const auto& [known, at] : searched_) {
        if (same_slide_id(known, id)) return at;
      }
      const auto [head, tail] = shared_ends_;
      const size_t others = other_->ids_.size();
      std::vector<size_t> at;
      const std::vector<size_t>& theirs = other_->positions(id);
      for (size_t i : theirs) {
        if (i < head) at.push_back(i);
      }
      for (size_t i : search(id, head, ids_.size() - tail)) at.push_back(i);
      for (size_t i : theirs) {
        if (i >= others - tail) at.push_back(i - (others - tail) + (ids_.size() - tail));
      }
#ifdef SLIDES_CHECK_OPENED_SLIDES
      if (search(id, 0, ids_.size()) != at) {
        fatal("места слайда, прочитанные по общим концам списков, разошлись с поиском");
      }
#endif
      return searched_.emplace_back(id, std::move(at)).second;
    }
    if (at_.empty()) {
      for (const auto& [known, at] : searched_) {
        if (same_slide_id(known, id)) return at;
      }
      return searched_.emplace_back(id, search(id, 0, ids_.size())).second;
    }
    auto found = at_.find(id);
    return found == at_.end() ? kNone : found->second;
  }

  // The positions of `id` from `from` to before `to`, searched along the list.
  std::vector<size_t> search(const std::string& id, size_t from, size_t to) const {
    std::vector<size_t> at;
    for (size_t i = from; i < to; ++i) {
      if (same_slide_id(ids_[i], id)) at.push_back(i);
    }
    return at;
  }

  static constexpr size_t kFew = 8;
  const SlideIdList& ids_;
  const IdPositions* other_ = nullptr;
  std::pair<size_t, size_t> shared_ends_{};
  std::unordered_map<std::string_view, std::vector<size_t>> at_;
  // Kept in a list whose items stay where they are as it grows.
  mutable std::deque<std::pair<std::string, std::vector<size_t>>> searched_;
};

// The ids after the request where its one applied step put one slide into
// the list or took one out of it (with the sections kept in step or not):
// the ids before with that one put in or taken out at its place (a list that
// reads the list before, which must stay as it is until the report is made),
// and the ids the two lists share at their start and then at their end. None
// for every other request, whose list after is read from the deck and compared.
struct ListAfterStep {
  SlideIdList ids;
  std::pair<size_t, size_t> shared_ends;
  // The place of the slide put in, where its id is one the request took
  // afresh: the list after holds it there alone, the list before nowhere.
  std::optional<size_t> fresh_at;
};

std::optional<ListAfterStep> list_after_step(const CoreDocument& document, const BeforeRequest& before) {
  const AppliedStep step = applied_step(document, before);
  const DeckChange* change = step.change;
  if (change == nullptr) return std::nullopt;
  if (const auto* sections = std::get_if<change::SetSections>(&change->kind)) change = sections->inner.get();
  if (change == nullptr) return std::nullopt;
  std::optional<size_t> put;
  std::optional<size_t> taken;
  if (const auto* insert = std::get_if<change::InsertSlide>(&change->kind)) {
    (step.forward ? put : taken) = insert->index;
  } else if (const auto* remove = std::get_if<change::RemoveSlide>(&change->kind)) {
    (step.forward ? taken : put) = remove->index;
  } else {
    return std::nullopt;
  }
  const SlideIdList& ids = before.slideIds;
  const model::Deck& deck = *document.deck;
  ListAfterStep out;
  if (put) {
    const size_t at = *put;
    if (at > ids.size() || deck.slides.size() != ids.size() + 1) return std::nullopt;
    out.ids = SlideIdList::put_into(ids, at, deck.slides[at].id);
    out.shared_ends = {at, ids.size() - at};
    if (step.forward && slide_id_taken_since(deck.slides[at].id, before.nextId)) out.fresh_at = at;
  } else {
    const size_t at = *taken;
    if (at >= ids.size() || deck.slides.size() + 1 != ids.size()) return std::nullopt;
    out.ids = SlideIdList::taken_from(ids, at);
    out.shared_ends = {at, ids.size() - 1 - at};
  }
#ifdef SLIDES_CHECK_OPENED_SLIDES
  // The checking build reads the list from the deck as well, and the ids
  // between the ends the lists share, which the report reads, must be those
  // between the longest ends the two share.
  if (out.ids != slide_id_list_of(deck.slides)) fatal("список слайдов после шага разошёлся с колодой");
  const auto [head, tail] = common_slide_id_ends(ids, out.ids);
  const auto between = [](const SlideIdList& list, size_t h, size_t t) {
    return std::vector<std::string>(list.begin() + static_cast<std::ptrdiff_t>(h),
                                    list.end() - static_cast<std::ptrdiff_t>(t));
  };
  const auto [h, t] = out.shared_ends;
  if (between(ids, head, tail) != between(ids, h, t) || between(out.ids, head, tail) != between(out.ids, h, t)) {
    fatal("концы списков слайдов после шага разошлись со сравнением");
  }
#endif
  return out;
}

// The touched slides' values on either side of a request, by id.
struct TouchedValues {
  std::map<std::string, json::Value> old_values;
  std::map<std::string, json::Value> new_values;
  // The touched slides whose values were never made: they are compared as
  // records below rather than made, with the slide as opened.
  std::map<std::string, const model::Slide*> unmade;
  // The touched slides the deck holds after the request, with their places.
  struct NowSlide {
    const model::Slide* slide = nullptr;
    size_t place = 0;
  };
  std::map<std::string, NowSlide> now_slides;
  // Whether the revision inputs of some slides changed, known without their
  // texts: those made from their values before by the request's step, and
  // those whose values before were never made (below).
  std::map<std::string, bool> unmade_changes;
  // The slides whose values after were made by the request's step, with the
  // report the step tells of them.
  std::map<std::string, SteppedSlideReport> stepped;
  // The touched slides that the applied step left alone: their values after
  // are those before.
  std::set<std::string> kept;
};

// Takes the touched slides' values out of the document's, as the request found them.
void take_values_before(CoreDocument& document, const std::set<std::string>& touched, TouchedValues& values) {
  const model::Deck& deck = *document.deck;
  std::map<std::string, json::Value>& old_values = values.old_values;
  std::map<std::string, const model::Slide*>& unmade = values.unmade;
  const OpenedSlides* opened = document.openedSlides.get();
  for (const std::string& id : touched) {
    auto cached = document.slideValues->find(id);
    if (cached == document.slideValues->end()) continue;
    const model::Slide* was = cached->second.is_null() && opened != nullptr ? opened->find(id, deck) : nullptr;
    if (was != nullptr) unmade.emplace(id, was);
    else old_values.insert_or_assign(id, std::move(resolved_slide_value(document, id, cached->second)));
    document.slideValues->erase(cached);
  }
}

// Adds to the touched slides those of `after_ids` that the deck did not hold
// before: they are new whatever the history says; the slides the lists share
// at their ends were there (the cache holds every one).
void add_new_slides(const CoreDocument& document, const SlideIdList& before_ids,
                    const SlideIdList& after_ids,
                    const std::optional<std::pair<size_t, size_t>>& shared_ends, const TouchedValues& values,
                    std::set<std::string>& touched) {
  const std::map<std::string, json::Value>& old_values = values.old_values;
  const auto [head, tail] = shared_ends ? *shared_ends : common_slide_id_ends(before_ids, after_ids);
  for (size_t i = head; i < after_ids.size() - tail; ++i) {
    const std::string& id = after_ids[i];
    if (document.slideValues->count(id) == 0 && old_values.count(id) == 0) touched.insert(id);
  }
}

// Makes the value after the request of each touched slide the deck holds:
// from its value before by the request's step where that can, else whole.
void make_values_after(CoreDocument& document, const BeforeRequest& before, const IdPositions& in_after,
                       TouchedValues& values) {
  model::Deck& deck = *document.deck;
  std::map<std::string, json::Value>& old_values = values.old_values;
  std::map<std::string, json::Value>& new_values = values.new_values;
  auto& now_slides = values.now_slides;
  std::map<std::string, bool>& unmade_changes = values.unmade_changes;
  const AppliedStep step = applied_step(document, before);
  ElementIndex* index = element_index_of(document);
  // The slides the applied step changed: a slide that the history might have
  // had the request change (the one the step before it added, say), that
  // the step left alone and whose revision text is known keeps its value.
  std::optional<TouchedSlides> by_step;
  if (step.change != nullptr) add_touched_by_step(*step.change, &deck, by_step.emplace());
  const RevisionSnapshot* texts = document.revisions ? &document.revisions->snapshot : nullptr;
  std::vector<size_t> places;
  for (const std::string& id : before.touched.ids) {
    places.clear();
    in_after.for_each(id, [&](size_t i) { places.push_back(i); });
    for (const size_t i : places) {
      model::Slide& slide = deck.slides[i];
      auto was = old_values.find(id);
      if (by_step && !by_step->all && by_step->ids.count(id) == 0 && places.size() == 1 && was != old_values.end() &&
          texts != nullptr && texts->slides.count(id) != 0) {
#ifdef SLIDES_CHECK_OPENED_SLIDES
        if (!(was->second == slide_value(slide))) {
          fatal("слайд, которого шаг не менял, разошёлся со своим значением");
        }
#endif
        new_values.insert_or_assign(id, was->second);
        now_slides.insert_or_assign(id, TouchedValues::NowSlide{&slide, i});
        values.kept.insert(id);
        continue;
      }
      // A slide that stands once, whose element ids the index tells and
      // stand once each, is reported from the step: its value before is then
      // read no more, and the value after takes its elements list over.
      const bool told = places.size() == 1 && index != nullptr && !index->has_repeated_ids(slide);
#ifdef SLIDES_CHECK_OPENED_SLIDES
      // The checking build keeps the value before whole, to compare with.
      const bool take = false;
#else
      const bool take = told;
#endif
      std::optional<size_t> spliced_at;
      if (const auto* splice = step.change != nullptr ? std::get_if<change::TextSplice>(&step.change->kind) : nullptr;
          splice != nullptr && told && splice->slideId == id) {
        spliced_at = index->find(slide, splice->elementId);
      }
      std::optional<SteppedValue> stepped =
          was != old_values.end() ? value_after_step(slide, was->second, step, take, spliced_at) : std::nullopt;
      if (stepped) {
        const bool elements_same_text = stepped->kind == SteppedValue::Kind::Put && stepped->item_same_text;
        unmade_changes.insert_or_assign(id, !(stepped->fields_same_revision_input && elements_same_text));
      }
#ifdef SLIDES_CHECK_OPENED_SLIDES
      // The checking build makes the value whole as well and compares.
      if (stepped) {
        RevisionState x;
        RevisionState y;
        complete_revision_text(x, id, was->second);
        complete_revision_text(y, id, stepped->value);
        if (!(stepped->value == slide_value(slide)) ||
            (x.snapshot.slides != y.snapshot.slides) != unmade_changes.at(id) ||
            same_revision_input(was->second, stepped->value) == unmade_changes.at(id)) {
          fatal("значение слайда после шага разошлось со значением");
        }
      }
#endif
      json::Value& after =
          new_values.insert_or_assign(id, stepped ? std::move(stepped->value) : new_slide_value(document, slide))
              .first->second;
      now_slides.insert_or_assign(id, TouchedValues::NowSlide{&slide, i});
      if (!stepped || !told) continue;
      SteppedSlideReport& report = values.stepped[id];
      report.before = &was->second;
      report.after = &after;
      using Outcome = SteppedSlideReport::Outcome;
      if (!stepped->fields_equal) {
        report.outcome = Outcome::Whole;
        continue;
      }
      if (stepped->kind == SteppedValue::Kind::Put && stepped->item_equal) {
        report.outcome = Outcome::Same;
        continue;
      }
      // What comparing the lists gives where neither holds an id twice: the
      // element put or added, the one taken away, and the new order where
      // an element was added.
      report.outcome = Outcome::Elements;
      json::Object& entry = report.entry;
      const json::Value* slide_id = after.get("id");
      entry.insert_or_assign("slideId", slide_id != nullptr && slide_id->is_string() ? *slide_id : json::Value(""));
      json::Array put;
      if (stepped->kind != SteppedValue::Kind::Removed) put.push_back(std::move(stepped->item));
      entry.insert_or_assign("put", json::Value(std::move(put)));
      json::Array removed;
      if (stepped->kind == SteppedValue::Kind::Removed) {
        removed.emplace_back(std::get<change::EditElements>(step.change->kind).changes.front().elementId);
      }
      entry.insert_or_assign("removed", json::Value(std::move(removed)));
      if (stepped->kind == SteppedValue::Kind::Added) entry.insert_or_assign("order", index->order(slide));
    }
  }
}

// Gives each touched slide whose value before was never made a value before:
// a stand-in made from the two records, its id for a slide the deck no longer
// holds, the value itself where ids repeat.
void stand_in_unmade(TouchedValues& values) {
  std::map<std::string, json::Value>& old_values = values.old_values;
  const std::map<std::string, json::Value>& new_values = values.new_values;
  const std::map<std::string, const model::Slide*>& unmade = values.unmade;
  const auto& now_slides = values.now_slides;
  std::map<std::string, bool>& unmade_changes = values.unmade_changes;
  for (const auto& [id, was] : unmade) {
    auto now = new_values.find(id);
    std::optional<BeforeStandIn> made =
        now != new_values.end() ? stand_in_before(*was, *now_slides.at(id).slide, now->second) : std::nullopt;
    if (now == new_values.end()) {
      // Gone from the deck: only its id is asked for.
      old_values.insert_or_assign(id, stand_in(id));
      unmade_changes.emplace(id, true);
      continue;
    }
    if (!made) {
      // Of repeated ids: the value before itself.
      old_values.insert_or_assign(id, slide_value(*was));
      continue;
    }
#ifdef SLIDES_CHECK_OPENED_SLIDES
    check_stand_in(*was, now->second, *made);
#endif
    old_values.insert_or_assign(id, std::move(made->value));
    unmade_changes.emplace(id, made->revision_changed);
  }
}

// Gives a side the value of each of its slides among `values`, by id, in the
// order of their places.
void place_values(const std::map<std::string, json::Value>& values, const IdPositions& at, SlideValues& side) {
  for (const auto& entry : values) {
    at.for_each(entry.first, [&](size_t i) { side.given.push_back({i, &entry.second}); });
  }
  std::sort(side.given.begin(), side.given.end(),
            [](const SlideValues::Given& a, const SlideValues::Given& b) { return a.place < b.place; });
}

// The element ids of each slide the request touched, as the slide holds
// them now, where the index tells that none stands twice: the report reads
// them from there rather than out of the slide's value.
void add_known_element_ids(CoreDocument& document, const TouchedValues& values, SlideValues& after_list,
                           std::vector<KnownElementIds>& known_ids) {
  const SlideIdList& after_ids = after_list.ids;
  const std::map<std::string, json::Value>& new_values = values.new_values;
  const auto& now_slides = values.now_slides;
  if (ElementIndex* index = element_index_of(document)) {
    known_ids.reserve(now_slides.size());
    for (const auto& entry : now_slides) {
      const model::Slide* slide = entry.second.slide;
      const size_t i = entry.second.place;
      auto value = new_values.find(entry.first);
      const SlideValues::Given* given = after_list.find(i);
      if (i >= after_ids.size() || value == new_values.end() || given == nullptr || given->value != &value->second ||
          index->has_repeated_ids(*slide)) {
        continue;
      }
      KnownElementIds& known = known_ids.emplace_back();
      known.ids = index->order(*slide);
      known.position = [index, slide](std::string_view id) { return index->find(*slide, id); };
      after_list.at(i).known = &known;
    }
  }
}

// Whether `known` still watches the object `held` holds (a null one never).
template <class T>
bool same_holding(const std::weak_ptr<const T>& known, const std::shared_ptr<const T>& held) {
  return held != nullptr && !known.expired() && !known.owner_before(held) && !held.owner_before(known);
}

// Points each slide of the side after at the report its step told, by id.
void place_stepped(const TouchedValues& values, const IdPositions& at, SlideValues& side) {
  for (const auto& entry : values.stepped) {
    const SteppedSlideReport* report = &entry.second;
    at.for_each(entry.first, [&](size_t i) { side.at(i).stepped = report; });
  }
}

// The document's text list of slide ids where it lists `after_ids`, the ids
// after the request: the list the request left alone, of the revision the
// request found, or the one a step of the request's own (no batch, whose
// steps' revisions fold into one) put in step; null where neither.
const json::Value* known_id_list(const CoreDocument& document, const BeforeRequest& before, bool same_list,
                                 const SlideIdList& after_ids) {
  const json::TextList* list = document.slideIdList.if_text_list();
  if (list == nullptr || list->size() != after_ids.size()) return nullptr;
  const uint64_t rev = document.deck->rev;
  const uint64_t rev_before = before.fields.rev();
  bool known = same_list && document.slideIdListRev == rev_before;
  if (!same_list && document.slideIdListRev == rev && rev != rev_before) {
    const AppliedStep step = applied_step(document, before);
    known = step.change != nullptr && step.forward && !std::holds_alternative<change::Batch>(step.change->kind);
  }
  if (!known) return nullptr;
#ifdef SLIDES_CHECK_OPENED_SLIDES
  json::Array ids;
  for (const std::string& id : after_ids) ids.emplace_back(id);
  if (list->compact() != json::to_compact(json::Value(std::move(ids)))) fatal("список слайдов разошёлся с колодой");
#endif
  return &document.slideIdList;
}

// Puts the report of the two sides in the answer, with the deck's fields
// where they changed; the document keeps a copy of the fields as they are now.
void report_changed(CoreDocument& document, const DeckFieldsCopy& fields, bool fields_unchanged,
                    const SlideValues& before_list, const SlideValues& after_list, json::Object delta,
                    json::Object& answer) {
  model::Deck& deck = *document.deck;
  // Deck fields that did not change are reported from their revision alone.
  json::Value before_fields;
  json::Value after_fields;
  if (fields_unchanged) {
    json::Object rev_only;
    rev_only.insert_or_assign("rev", json::Value(fields.rev()));
    before_fields = json::Value(std::move(rev_only));
    document.deckFields = fields.fields();
  } else {
    before_fields = fields.value();
    after_fields = deck_fields_value(deck);
    document.deckFields = copy_deck_fields(deck);
  }
  static const json::Object kNone;
  const json::Object* before_object = before_fields.if_object();
  const json::Object* after_object = after_fields.is_null() ? before_object : after_fields.if_object();
  if (auto changed = changed_report(before_object ? *before_object : kNone, after_object ? *after_object : kNone,
                                    before_list, after_list, std::move(delta))) {
    answer.insert_or_assign("changed", std::move(*changed));
  }
}

// Tells `in_after` the places of the ids this request touches whose every
// place in the list before the last request found: the same where the list
// stayed, else moved past the one slide the request's step put in or took
// out, with the place of the one put in where it is that id.
void know_places_after(const BeforeRequest& before, bool same_list,
                       const std::optional<std::pair<size_t, size_t>>& shared_ends,
                       const SlideIdList& after_ids, std::optional<size_t> fresh_at,
                       IdPositions& in_after) {
  const SlideIdList& before_ids = before.slideIds;
  if (!same_list && !shared_ends) return;
  const bool put = after_ids.size() == before_ids.size() + 1;
  const size_t at = shared_ends ? shared_ends->first : 0;
  for (const auto& [id, places] : before.slideIdPlaces) {
    // Only the slides this request touches are looked for: the places it
    // leaves for the next are of those alone.
    if (before.touched.ids.count(id) == 0) continue;
    if (fresh_at && same_slide_id(after_ids[*fresh_at], id)) continue;
    std::vector<size_t> now;
    now.reserve(places.size() + 1);
    bool stands = true;
    for (size_t p : places) stands = stands && p < before_ids.size() && same_slide_id(before_ids[p], id);
    if (!stands) continue;
    for (size_t p : places) {
      if (same_list || p < at) {
        now.push_back(p);
      } else if (put) {
        now.push_back(p + 1);
      } else if (p > at) {
        now.push_back(p - 1);
      }
    }
    if (!same_list && put && same_slide_id(after_ids[at], id)) {
      now.insert(std::lower_bound(now.begin(), now.end(), at), at);
    }
    in_after.know(id, std::move(now));
  }
}

}  // namespace

void report_touched_slides(CoreDocument& document, BeforeRequest& before, json::Object& answer) {
  model::Deck& deck = *document.deck;
  TouchedValues values;
  take_values_before(document, before.touched.ids, values);
  // The ids after the request: the list from before unless a change may have altered it.
  const SlideIdList& before_ids = before.slideIds;
  SlideIdList listed_after;
  std::optional<std::pair<size_t, size_t>> shared_ends;
  std::optional<size_t> fresh_at;
  const bool same_list = !before.touched.listChanged && before_ids.size() == deck.slides.size();
  if (!same_list) {
    if (std::optional<ListAfterStep> told = list_after_step(document, before)) {
      listed_after = std::move(told->ids);
      shared_ends = told->shared_ends;
      fresh_at = told->fresh_at;
    } else {
      listed_after = slide_id_list_of(deck.slides);
    }
  }
  const SlideIdList& after_ids = same_list ? before_ids : listed_after;
  add_new_slides(document, before_ids, after_ids, shared_ends, values, before.touched.ids);
  IdPositions in_after(after_ids, before.touched.ids.size());
  if (fresh_at) in_after.know(after_ids[*fresh_at], {*fresh_at});
  know_places_after(before, same_list, shared_ends, after_ids, fresh_at, in_after);
  make_values_after(document, before, in_after, values);
  stand_in_unmade(values);
  // The list before is searched as the list after where the two are one.
  std::optional<IdPositions> own_before;
  const IdPositions& in_before = same_list     ? in_after
                                 : shared_ends ? own_before.emplace(before_ids, in_after, *shared_ends)
                                               : own_before.emplace(before_ids, values.old_values.size());
  SlideValues before_list{before_ids};
  place_values(values.old_values, in_before, before_list);
  before_list.first_position = [&in_before](const std::string& id) { return in_before.first(id); };
  SlideValues after_list{after_ids};
  after_list.shared_ends = shared_ends;
  after_list.id_list = known_id_list(document, before, same_list, after_ids);
  if (after_list.id_list == nullptr) forget_slide_id_list(document);
  place_values(values.new_values, in_after, after_list);
  std::vector<KnownElementIds> known_ids;
  add_known_element_ids(document, values, after_list, known_ids);
  place_stepped(values, in_after, after_list);
  // Deck fields equal to the copy the revisions' shared inputs were last
  // known to be made from give those inputs: they need no comparison.
  const bool fields_unchanged = before.fields.unchanged_in(deck);
  RevisionState& revisions = *document.revisions;
  const bool inputs_known = fields_unchanged && same_holding(revisions.inputsKnownFor, before.fields.fields()) &&
                            same_holding(revisions.inputsKnown, revisions.snapshot.sharedInputs);
  bool inputs_of_deck = false;
  json::Object delta =
      update_touched_slide_revisions(document, before.touched.ids, before_ids, after_ids, values.old_values,
                                     values.new_values, values.unmade_changes, values.kept, inputs_known,
                                     inputs_of_deck);
  report_changed(document, before.fields, fields_unchanged, before_list, after_list, std::move(delta), answer);
  revisions.inputsKnownFor.reset();
  revisions.inputsKnown.reset();
  if (inputs_of_deck && document.deckFields && revisions.snapshot.sharedInputs) {
    revisions.inputsKnownFor = document.deckFields;
    revisions.inputsKnown = revisions.snapshot.sharedInputs;
  }
  for (auto& [id, value] : values.new_values) document.slideValues->insert_or_assign(id, std::move(value));
  document.slideIds =
      same_list ? std::move(before.slideIds) : std::move(listed_after).applied_to(std::move(before.slideIds));
  document.slideIdListRev = deck.rev;
  document.slideIdPlaces.clear();
  in_after.for_each_known([&document](const std::string& id, const std::vector<size_t>& at) {
    document.slideIdPlaces.emplace_back(id, at);
  });
  document.slideIdPlacesRev = deck.rev;
  if (json::Value* value = answer.find("deck")) {
    if (value->is_null()) *value = deck_value_from(document, deck, *document.slideValues);
    add_slide_revisions(*document.revisions, deck, *value);
  }
}

void report_whole_deck(CoreDocument& document, std::string_view op, bool tracked, std::optional<json::Value>& before,
                       BeforeRequest* partial, json::Object& answer) {
  document.deckFields.reset();
  forget_slide_id_list(document);
  if (partial) {
    before = partial_deck_value(document, partial->fields.value(), partial->slideIds, *document.slideValues,
                                json::Value(revisions_of(*document.revisions, partial->slideIds)));
    // Every slide's revision text before the request, for the update below.
    for (auto& [id, value] : *document.slideValues) complete_revision_text(*document.revisions, id, value);
  }
  // The deck's value after the request, made once where the report or the
  // answer asks for it: the slides' revision texts come from it too.
  json::Value* deck_answer = answer.find("deck");
  std::optional<json::Value> after;
  if (before || (deck_answer != nullptr && deck_answer->is_null())) after = deck_shown_value(document);
  if (op == "deck_new") {
    reset_revisions(*document.revisions, *document.deck);
  } else if (tracked) {
    note_revisions(document, nullptr);
    update_revisions(*document.revisions, *document.deck, after ? &*after : nullptr);
  }
  if (after) {
    add_slide_revisions(*document.revisions, *document.deck, *after);
    if (before) after = json::Value::shared(std::move(*after));
  }
  if (deck_answer != nullptr) {
    if (deck_answer->is_null()) {
      *deck_answer = before ? *after : std::move(*after);
    } else {
      add_slide_revisions(*document.revisions, *document.deck, *deck_answer);
    }
  }
  if (before) {
    if (auto changed = changed_parts_reply(*before, *after)) answer.insert_or_assign("changed", std::move(*changed));
    if (partial) {
      if (!document.slideValues) document.slideValues.emplace();
      fill_slide_values(*document.slideValues, *after);
      document.slideIds = slide_id_list_of(document.deck->slides);
      forget_slide_id_list(document);
    }
  }
}

}  // namespace slides::document
