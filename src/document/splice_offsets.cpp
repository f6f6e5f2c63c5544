#include "document/splice_offsets.h"

#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "base/fatal.h"
#include "base/undo_log.h"
#include "base/utf16.h"
#include "document/history.h"

namespace slides::document {

namespace {

constexpr uint64_t kConflictOffset = 9223372036854775807ULL;

template <class F>
void for_each_splice(DeckChange& change, const F& visit) {
  if (auto* splice = std::get_if<change::TextSplice>(&change.kind)) {
    visit(*splice);
  } else if (auto* batch = std::get_if<change::Batch>(&change.kind)) {
    for (DeckChange& inner : batch->changes) for_each_splice(inner, visit);
  }
}

// The texts of a deck's elements by their slide's and their own id: the
// first slide of the id and its first element of the id, as a search along
// the lists finds them. For more than a few texts the slides' and elements'
// places are kept in tables, each made once, so that the texts of many
// slides are found without a pass over the deck for each.
class ElementTexts {
 public:
  explicit ElementTexts(const model::Deck* deck) : deck_(deck) {}

  const std::string* find(std::string_view slide_id, std::string_view element_id) {
    if (deck_ == nullptr) return nullptr;
    const model::Slide* slide = find_slide(slide_id);
    if (slide == nullptr) return nullptr;
    const model::Element* element = find_in(*slide, element_id);
    return element == nullptr ? nullptr : element_text(*element);
  }

 private:
  static constexpr size_t kFew = 8;

  const model::Slide* find_slide(std::string_view id) {
    if (++slide_asks_ <= kFew) {
      for (const model::Slide& slide : deck_->slides) {
        if (slide.id == id) return &slide;
      }
      return nullptr;
    }
    if (slides_.empty()) {
      slides_.reserve(deck_->slides.size());
      for (const model::Slide& slide : deck_->slides) slides_.try_emplace(slide.id, &slide);
    }
    auto found = slides_.find(id);
    return found == slides_.end() ? nullptr : found->second;
  }

  const model::Element* find_in(const model::Slide& slide, std::string_view id) {
    Elements& at = elements_[&slide];
    if (++at.asks <= kFew) return model::find_element(slide.elements, id);
    if (at.by_id.empty()) {
      at.by_id.reserve(slide.elements.size());
      for (const model::Element& element : slide.elements) at.by_id.try_emplace(model::element_id(element), &element);
    }
    auto found = at.by_id.find(id);
    return found == at.by_id.end() ? nullptr : found->second;
  }

  struct Elements {
    size_t asks = 0;
    std::unordered_map<std::string_view, const model::Element*> by_id;
  };
  const model::Deck* deck_;
  size_t slide_asks_ = 0;
  std::unordered_map<std::string_view, const model::Slide*> slides_;
  std::unordered_map<const model::Slide*, Elements> elements_;
};

// Holds the text a splice names as it stands, where none is held yet.
void hold_text(CoreDocument::SpliceTexts& held, ElementTexts& texts, const change::TextSplice& splice) {
  auto [at, added] = held.slides[splice.slideId].try_emplace(splice.elementId);
  if (!added) return;
  if (const std::string* text = texts.find(splice.slideId, splice.elementId)) at->second = *text;
}

// Whether a step of the history that was there before the request (one of
// that revision or before) splices the text.
bool spliced_before(CoreDocument& document, const std::string& slide_id, const std::string& element_id,
                    uint64_t rev) {
  bool found = false;
  auto ask = [&](change::TextSplice& splice) {
    found = found || (splice.slideId == slide_id && splice.elementId == element_id);
  };
  for (auto* stack : {&document.undo, &document.redo}) {
    for (auto& entry : *stack) {
      if (entry.rev <= rev) for_each_splice(entry.change, ask);
      if (found) return true;
    }
  }
  return false;
}

}  // namespace

void note_splice_texts(CoreDocument& document) {
  CoreDocument::SpliceTexts& held = document.spliceTexts;
  const model::Deck* deck = document.deck ? &*document.deck : nullptr;
  if (!document.textSplicesRecorded || deck == nullptr) {
    if (held.held) held = CoreDocument::SpliceTexts{};
    return;
  }
  ElementTexts texts(deck);
  if (!held.held || held.deck != deck || held.rev != deck->rev) {
    held.slides.clear();
    held.held = true;
    held.deck = deck;
    held.rev = deck->rev;
    auto hold = [&held, &texts](change::TextSplice& splice) { hold_text(held, texts, splice); };
    for (auto& entry : document.undo) for_each_splice(entry.change, hold);
    for (auto& entry : document.redo) for_each_splice(entry.change, hold);
  }
#ifdef SLIDES_CHECK_OPENED_SLIDES
  for (const auto& [slide_id, elements] : held.slides) {
    for (const auto& [element_id, text] : elements) {
      const std::string* now = texts.find(slide_id, element_id);
      if (now != nullptr ? !text || *text != *now : text.has_value()) {
        fatal("текст, который правят шаги истории, разошёлся со своей копией");
      }
    }
  }
#endif
}

namespace {

// Moves the starts of the history's splices of one text that the request
// changed from `before` to `after`.
void shift_text_splices(CoreDocument& document, const std::string& slide_id, const std::string& element_id,
                        const std::string& before, const std::string& after,
                        std::shared_ptr<std::vector<std::pair<uint64_t*, uint64_t>>>& moved) {
  // Each offset is noted before it moves, for the log to put back.
  if (UndoLog* log = document.undo_log.get(); log != nullptr && !moved) {
    moved = std::make_shared<std::vector<std::pair<uint64_t*, uint64_t>>>();
    log->add([moved] {
      for (auto it = moved->rbegin(); it != moved->rend(); ++it) *it->first = it->second;
    });
  }
  utf16::DiffSpan span = utf16::text_diff_span(std::string_view(before), std::string_view(after));
  auto shift = [&](change::TextSplice& splice, bool on_undo) {
    if (splice.slideId != slide_id || splice.elementId != element_id) return;
    uint64_t len = utf16::length(on_undo ? splice.inserted : splice.removed);
    uint64_t& offset = splice.start;
    if (moved) moved->emplace_back(&offset, offset);
    if (offset >= span.old_end) {
      if (span.new_end >= span.old_end) {
        uint64_t delta = span.new_end - span.old_end;
        offset = offset > std::numeric_limits<uint64_t>::max() - delta ? std::numeric_limits<uint64_t>::max()
                                                                        : offset + delta;
      } else {
        offset -= span.old_end - span.new_end;
      }
    } else if (span.start >= offset + len) {
      // the edit lies after the step's text
    } else {
      offset = kConflictOffset;
    }
  };
  for (auto& entry : document.undo) {
    if (document.undoneTextStep && entry.rev == *document.undoneTextStep) continue;
    for_each_splice(entry.change, [&shift](change::TextSplice& s) { shift(s, true); });
  }
  for (auto& entry : document.redo) {
    if (document.undoneTextStep && entry.rev == *document.undoneTextStep) continue;
    for_each_splice(entry.change, [&shift](change::TextSplice& s) { shift(s, false); });
  }
}

}  // namespace

void shift_splice_offsets(CoreDocument& document, const TouchedSlides* touched) {
  CoreDocument::SpliceTexts& held = document.spliceTexts;
  if (!held.held) return;
  const model::Deck* deck = document.deck ? &*document.deck : nullptr;
  std::shared_ptr<std::vector<std::pair<uint64_t*, uint64_t>>> moved;
  ElementTexts texts(deck);
  // Every text held of a slide the request may have changed is brought up to
  // date; those that the history's splices named before it move them.
  auto visit = [&](const std::string& slide_id, std::unordered_map<std::string, std::optional<std::string>>& elements) {
    for (auto& [element_id, text] : elements) {
      const std::string* now = texts.find(slide_id, element_id);
      if (now != nullptr ? text && *text == *now : !text) continue;
      std::optional<std::string> before = std::move(text);
      text = now != nullptr ? std::optional<std::string>(*now) : std::nullopt;
      if (before && now != nullptr && spliced_before(document, slide_id, element_id, held.rev)) {
        shift_text_splices(document, slide_id, element_id, *before, *now, moved);
      }
    }
  };
  if (touched == nullptr || touched->all) {
    for (auto& [slide_id, elements] : held.slides) visit(slide_id, elements);
  } else {
    for (const std::string& slide_id : touched->ids) {
      auto found = held.slides.find(slide_id);
      if (found != held.slides.end()) visit(found->first, found->second);
    }
  }
  // The texts that the request's own steps splice are held from now on.
  auto hold = [&held, &texts](change::TextSplice& splice) { hold_text(held, texts, splice); };
  for (auto* stack : {&document.undo, &document.redo}) {
    for (auto entry = stack->rbegin(); entry != stack->rend() && entry->rev > held.rev; ++entry) {
      for_each_splice(entry->change, hold);
    }
  }
  held.deck = deck;
  held.rev = deck != nullptr ? deck->rev : 0;
}

}  // namespace slides::document
