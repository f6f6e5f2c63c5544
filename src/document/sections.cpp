/*
 * Adds a section to a deck's section list and moves one to another place in it. Both handlers
 * check their parameters first, then edit a copy of the list and hand the whole copy to
 * commit_sections_edit, which pairs it with the list as it stood and commits the two as one
 * change. A move also passes the slide order that follows from the new section order, while an add
 * leaves the order out. The answers are built after the commit, from the document as it then
 * stands.
 */
#include "document/sections.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "document/history.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "model/json_write.h"

namespace slides::document {

std::vector<std::string> section_slide_order(const std::vector<model::Section>& sections) {
  std::vector<std::string> order;
  for (const model::Section& section : sections) {
    order.insert(order.end(), section.slideIds.begin(), section.slideIds.end());
  }
  return order;
}

// `order` is given only when slides change places; without it the change carries neither a before
// nor an after order. The old sections and old order are copied out of the document ahead of
// commit_change, so they hold the state before the edit.
uint64_t commit_sections_edit(CoreDocument& document, std::vector<model::Section> sections,
                              std::optional<std::vector<std::string>> order) {
  const model::Deck& deck = open_deck(document);
  change::ReorderSlides edit;
  edit.before = deck.sections;
  edit.after = std::move(sections);
  if (order) {
    edit.beforeOrder = document_slide_ids(document);
    edit.afterOrder = std::move(order);
  }
  return commit_change(document, DeckChange{std::move(edit)});
}

namespace {

json::Value sections_value(const CoreDocument& document) { return model::to_json(open_deck(document).sections); }

}  // namespace

DocResult<json::Object> handle_section_add(CoreDocument& document, const SectionAddParams& params) {
  const json::Value* name = given(params.name);
  const json::Value* first_name = given(params.firstName);
  if ((name != nullptr && !name->is_string()) || (first_name != nullptr && !first_name->is_string())) {
    return err(document_error("invalid-params", "name and firstName must be strings"));
  }
  const json::Value* slide_id = given(params.slideId);
  std::optional<size_t> at;
  if (slide_id != nullptr) {
    // The slide is looked up before an id is taken, so an unknown slide is refused with next_id
    // untouched.
    auto index = find_slide_index(document, slide_id);
    if (!index.ok()) return err(std::move(index).error());
    at = index.value();
  }
  const model::Deck& deck = open_deck(document);
  std::vector<model::Section> sections = deck.sections;
  // A refusal of the second id gives the first one back: a refused request uses up no number.
  const uint64_t saved_next_id = document.next_id;
  auto take = [&document, saved_next_id](std::string_view prefix) {
    auto id = take_next_id(document, prefix);
    if (!id.ok()) document.next_id = saved_next_id;
    return id;
  };
  // In a deck without sections, a first section takes all slides unless the new one starts at
  // slide 0. With slides a, b, c and a split at b, it gets [a, b, c] and the split below leaves it
  // [a] and the new one [b, c].
  if (sections.empty() && !(at && *at == 0)) {
    auto id = take("sec");
    if (!id.ok()) return err(std::move(id).error());
    sections.push_back(model::Section{std::move(id).value(),
                                      first_name ? first_name->as_string() : std::string("Default Section"),
                                      document_slide_ids(document)});
  }
  auto id = take("sec");
  if (!id.ok()) return err(std::move(id).error());
  model::Section added{std::move(id).value(), name ? name->as_string() : std::string("Untitled Section"), {}};
  // Reached only for a split at slide 0 of a deck without sections: the new section takes every
  // slide.
  if (sections.empty()) {
    added.slideIds = document_slide_ids(document);
    sections.push_back(added);
  } else if (at) {
    const std::string& first = deck.slides[*at].id;
    size_t j = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
      const auto& ids = sections[i].slideIds;
      if (std::find(ids.begin(), ids.end(), first) != ids.end()) {
        j = i;
        break;
      }
    }
    auto& ids = sections[j].slideIds;
    auto split = std::find(ids.begin(), ids.end(), first);
    if (split == ids.end()) split = ids.begin();
    // The tail is copied before the erase, which invalidates `split`, and the insert comes last
    // because it can move the sections that `ids` refers to. A split at a section's first slide
    // leaves that section in place, empty.
    added.slideIds.assign(split, ids.end());
    ids.erase(split, ids.end());
    sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(j + 1), added);
  } else {
    sections.push_back(added);
  }
  // Cutting one list into two neighbours, or appending an empty section, keeps the slides in
  // sequence, so no order is passed.
  uint64_t rev = commit_sections_edit(document, std::move(sections), std::nullopt);
  json::Object answer;
  answer.insert_or_assign("section", model::to_json(added));
  answer.insert_or_assign("sections", sections_value(document));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

DocResult<json::Object> handle_section_move(CoreDocument& document, const SectionMoveParams& params) {
  const model::Deck& deck = open_deck(document);
  const json::Value* section_id = given(params.sectionId);
  size_t from = deck.sections.size();
  if (section_id != nullptr && section_id->is_string()) {
    for (size_t i = 0; i < deck.sections.size(); ++i) {
      if (deck.sections[i].id == section_id->as_string()) {
        from = i;
        break;
      }
    }
  }
  if (from == deck.sections.size()) {
    return err(document_error("section-not-found", fill("no section {}", value_as_text(section_id))));
  }
  // A whole number, written with or without a fraction part of zero.
  const json::Value* index = given(params.index);
  // At least 1 here, since a section was found, so `count - 1` in the refusal cannot wrap.
  const size_t count = deck.sections.size();
  std::optional<size_t> to;
  if (index != nullptr) {
    if (auto n = index->to_u64(); n && *n < count) {
      to = static_cast<size_t>(*n);
    } else if (index->is_float()) {
      double v = index->as_float();
      // 2.0 passes and 2.5 does not; the bound is checked before the cast, which keeps the cast in
      // range.
      if (std::isfinite(v) && v >= 0 && v == std::floor(v) && v < static_cast<double>(count)) {
        to = static_cast<size_t>(v);
      }
    }
  }
  if (!to) {
    return err(document_error("index-out-of-range", fill("index {} outside 0..{}", value_as_text(index), count - 1)));
  }
  uint64_t rev = deck.rev;
  // A move to its own place commits nothing and answers with the current revision.
  if (*to != from) {
    std::vector<model::Section> sections = deck.sections;
    model::Section moving = std::move(sections[from]);
    sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(from));
    // `to` counts places after the removal: moving A in [A, B, C] to 2 gives [B, C], then [B, C,
    // A].
    sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(*to), std::move(moving));
    std::vector<std::string> order = section_slide_order(sections);
    rev = commit_sections_edit(document, std::move(sections), std::move(order));
  }
  json::Object answer;
  answer.insert_or_assign("sections", sections_value(document));
  answer.insert_or_assign("slideIds", model::to_json(document_slide_ids(document)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

void register_section_ops(OperationTable& table) {
  table.add<handle_section_add>("section_add");
  table.add<handle_section_move>("section_move");
}

}  // namespace slides::document
