#include "document/history.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/fatal.h"
#include "base/utf16.h"
#include "document/element_index.h"
#include "document/binding.h"
#include "document/placeholder_boxes.h"
#include "document/opened_slides.h"
#include "document/section_edits.h"
#include "document/shown_table_styles.h"
#include "document/theme_reapply.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

void check_index(size_t index, size_t limit) {
  if (index > limit) fatal("шаг истории указывает за пределы списка слайдов");
}

void insert_slide(model::Deck& deck, size_t index, const SlidePtr& slide) {
  check_index(index, deck.slides.size());
  model::Slide copy = *slide;
  deck.slides.insert(deck.slides.begin() + static_cast<std::ptrdiff_t>(index), std::move(copy));
}

void remove_slide(model::Deck& deck, size_t index) {
  check_index(index + 1, deck.slides.size());
  deck.slides.erase(deck.slides.begin() + static_cast<std::ptrdiff_t>(index));
}

void move_slide(model::Deck& deck, size_t from, size_t to) {
  check_index(from + 1, deck.slides.size());
  check_index(to + 1, deck.slides.size());
  deck.slides.move_to(from, to);
}

model::SlideList copy_slides(const std::vector<SlidePtr>& slides) {
  model::SlideList out;
  out.reserve(slides.size());
  for (const SlidePtr& slide : slides) out.push_back(*slide);
  return out;
}

void rebuild_in_order(model::Deck& deck, const std::vector<std::string>& order) {
  // The new positions are worked out before a slide moves, so that a failed
  // allocation leaves the list as it was.
  const size_t count = deck.slides.size();
  std::vector<bool> taken(count, false);
  std::vector<size_t> positions;
  positions.reserve(count);
  for (const std::string& id : order) {
    for (size_t i = 0; i < count; ++i) {
      if (!taken[i] && deck.slides[i].id == id) {
        taken[i] = true;
        positions.push_back(i);
        break;
      }
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (!taken[i]) positions.push_back(i);
  }
  model::SlideList out;
  out.reserve(count);
  for (size_t i : positions) out.push_back(std::move(deck.slides[i]));
  deck.slides = std::move(out);
}

model::Slide* find_slide(model::Deck& deck, std::string_view id) {
  for (model::Slide& slide : deck.slides) {
    if (slide.id == id) return &slide;
  }
  return nullptr;
}

const model::Slide* find_slide(const model::Deck& deck, std::string_view id) {
  for (const model::Slide& slide : deck.slides) {
    if (slide.id == id) return &slide;
  }
  return nullptr;
}

// One element put in place of the one element of its id, added at the end, or
// taken from the end: done in place, the index kept in step. False when the
// change is of another shape, which then takes the general path.
bool apply_one_in_place(const change::ElementChange& c, model::Slide& slide, bool forward, ElementIndex& index) {
  const auto& leaving = forward ? c.before : c.after;
  const auto& arriving = forward ? c.after : c.before;
  auto& elements = slide.elements;
  if (leaving && arriving) {
    const size_t at = leaving->index;
    if (arriving->index != at || at >= elements.size() || model::element_id(elements[at]) != c.elementId ||
        model::element_id(arriving->element.read()) != c.elementId || index.count(slide, c.elementId) != 1) {
      return false;
    }
    model::Element copy = arriving->element.value();
    elements[at] = std::move(copy);
    return true;
  }
  if (arriving) {
    if (arriving->index < elements.size() || model::element_id(arriving->element.read()) != c.elementId ||
        index.count(slide, c.elementId) != 0) {
      return false;
    }
    model::Element copy = arriving->element.value();
    if (elements.size() == elements.capacity()) elements.reserve(std::max<size_t>(16, 2 * elements.capacity()));
    elements.push_back(std::move(copy));
    index.appended(slide);
    return true;
  }
  if (leaving) {
    if (elements.empty() || model::element_id(elements.back()) != c.elementId ||
        index.count(slide, c.elementId) != 1) {
      return false;
    }
    elements.pop_back();
    index.removed_last(slide, c.elementId);
    return true;
  }
  return false;
}

// A list that a step left with most of its room unused (an undone paste of
// thousands of elements) gives that room back: it would stay held for as long
// as the slide lives, with nothing in it. Without the memory to move the rest,
// the list keeps its room.
template <class T>
void give_back_room(std::vector<T>& list) noexcept {
  if (list.capacity() <= 2 * list.size() + 16) return;
  try {
    list.shrink_to_fit();
  } catch (const std::bad_alloc&) {
  }
}

void apply_element_changes(const change::EditElements& edit, model::Deck& deck, bool forward, ElementIndex* index) {
  model::Slide* slide = find_slide(deck, edit.slideId);
  if (slide == nullptr || edit.changes.empty()) return;
  if (index != nullptr) {
    if (edit.changes.size() == 1 && apply_one_in_place(edit.changes.front(), *slide, forward, *index)) return;
    // Whatever the general path moves, the slide's entry is built again on its next use.
    index->forget(slide->id);
  }
  auto& elements = slide->elements;
  // The copies and the room they need come first: from the erase on nothing allocates.
  std::vector<const change::ElementState*> targets;
  for (const auto& c : edit.changes) {
    const auto& state = forward ? c.after : c.before;
    if (state) targets.push_back(&*state);
  }
  std::stable_sort(targets.begin(), targets.end(),
                   [](const change::ElementState* a, const change::ElementState* b) { return a->index < b->index; });
  std::vector<model::Element> copies;
  copies.reserve(targets.size());
  for (const change::ElementState* target : targets) copies.push_back(target->element.value());
  // Elements that arrive at positions that rise one after another are merged
  // with the others in one pass: inserting each in its place moved the
  // elements after it every time, which for a step of many elements in a
  // slide of many (an undone removal of thousands) took time of the square.
  const bool rising = std::adjacent_find(targets.begin(), targets.end(),
                                         [](const change::ElementState* a, const change::ElementState* b) {
                                           return a->index >= b->index;
                                         }) == targets.end();
  std::vector<model::Element> merged;
  if (rising && targets.size() > 1) {
    merged.reserve(elements.size() + copies.size());
  } else if (const size_t needed = elements.size() + copies.size(); needed > elements.capacity()) {
    // Room grows by doubling, as push_back would, so that a run of edits that
    // each add an element does not move the whole list every time.
    elements.reserve(std::max(needed, 2 * elements.capacity()));
  }
  // The ids the step changes, by a table: a step of many elements on a slide
  // of many takes time linear in them.
  std::unordered_set<std::string_view> changed;
  changed.reserve(edit.changes.size());
  for (const auto& c : edit.changes) changed.insert(c.elementId);
  elements.erase(std::remove_if(elements.begin(), elements.end(),
                                [&changed](const model::Element& e) { return changed.contains(model::element_id(e)); }),
                 elements.end());
  if (rising && targets.size() > 1) {
    // As the inserts below would place them: each at its position, or at the
    // end once the others run out.
    size_t next = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
      while (merged.size() < targets[i]->index && next < elements.size()) merged.push_back(std::move(elements[next++]));
      merged.push_back(std::move(copies[i]));
    }
    while (next < elements.size()) merged.push_back(std::move(elements[next++]));
    elements.swap(merged);
    return;
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    size_t at = std::min(targets[i]->index, elements.size());
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at), std::move(copies[i]));
  }
  give_back_room(elements);
}

// A placeholder that follows its layout's box and that a step brings back
// (an undo of its removal, a redo of its insertion) takes the box the layout
// gives now: a deck-wide change since the step, such as a new page size, has
// moved the layout's boxes and every placeholder that follows them, and a
// saved slide holds no box of its own for such a placeholder. The step keeps
// the element as it brought it back, so that undoing or redoing it again
// finds it as it left it.
void follow_layout_boxes(change::EditElements& edit, const model::Slide& slide, const model::Deck& deck,
                         bool forward) {
  for (change::ElementChange& c : edit.changes) {
    auto& arriving = forward ? c.after : c.before;
    if (!arriving || !arriving->element) continue;
    const auto* text = std::get_if<model::TextElement>(&arriving->element.read());
    if (text == nullptr || !text->placeholder || !text->inherited) continue;
    const auto box = inherited_placeholder_box(deck, slide.layoutId, text->placeholderIdx.value_or(kNoIdx),
                                               *text->placeholder);
    if (!box || *box == text->transform) continue;
    model::Element moved = arriving->element.value();
    std::get<model::TextElement>(moved).transform = *box;
    arriving->element = ElementVersion::after(arriving->element, std::move(moved));
  }
}

// The looks the elements of one slide are shown in, made once for all but
// text elements, whose inherited looks differ. With `last`, a look equal to
// the one it holds is shared with it, and a new one takes its place.
class ShownLooks {
 public:
  ShownLooks(const model::Deck& deck, const model::Slide& slide,
             std::shared_ptr<const ElementThemeLook>* last = nullptr)
      : deck_(deck), slide_(slide), last_(last) {}

  std::shared_ptr<const ElementThemeLook> of(const model::Element& element) {
    const bool shared = !std::holds_alternative<model::TextElement>(element);
    if (shared && shared_) return shared_;
    std::optional<ElementThemeLook> shown = element_theme_look(deck_, slide_, element);
    if (!shown) return nullptr;
    std::shared_ptr<const ElementThemeLook> look;
    if (last_ != nullptr && *last_ && **last_ == *shown) {
      look = *last_;
    } else {
      look = std::make_shared<const ElementThemeLook>(std::move(*shown));
      if (last_ != nullptr) *last_ = look;
    }
    if (shared) shared_ = look;
    return look;
  }

 private:
  const model::Deck& deck_;
  const model::Slide& slide_;
  std::shared_ptr<const ElementThemeLook>* last_;
  std::shared_ptr<const ElementThemeLook> shared_;
};

// Copies a step brings back follow the theme changes made since they left the
// slide: a placeholder still showing the look it inherited then shows the one
// it inherits now, and theme fonts and theme-linked colours take the deck's
// current theme, as a saved slide reads them back. The step keeps the copies
// as it brought them back. Gives the look each leaving copy is shown in now,
// for the step to keep once it is applied.
std::vector<std::shared_ptr<const ElementThemeLook>> follow_theme_changes(change::EditElements& edit,
                                                                          const model::Slide& slide,
                                                                          const model::Deck& deck, bool forward) {
  std::vector<std::shared_ptr<const ElementThemeLook>> leaving_looks;
  leaving_looks.reserve(edit.changes.size());
  ShownLooks shown(deck, slide);
  for (change::ElementChange& c : edit.changes) {
    auto& arriving = forward ? c.after : c.before;
    if (c.leftIn && arriving && arriving->element) {
      model::Element followed = arriving->element.value();
      if (follow_theme_since(followed, *c.leftIn, deck, slide)) {
        arriving->element = ElementVersion::after(arriving->element, std::move(followed));
      }
    }
    const auto& leaving = forward ? c.before : c.after;
    leaving_looks.push_back(leaving && leaving->element ? shown.of(leaving->element.read()) : nullptr);
  }
  return leaving_looks;
}

bool holds_element(const model::Slide& slide, std::string_view id) {
  return model::find_element(slide.elements, id) != nullptr;
}

// Comments follow the elements a step takes away and brings back: a comment
// pinned to an element that a replayed step took away belongs to the slide,
// where it stood (or at the slide's origin), as a slide edit that removes the
// element leaves it and as the saved deck keeps it; replaying the step the
// other way brings the element back and pins the comment again, where nobody
// has moved it since.
void follow_comment_anchors(change::EditElements& edit, model::Slide& slide) {
  std::vector<change::UnpinnedComment> unpinned = std::move(edit.unpinned);
  edit.unpinned.clear();
  for (const change::UnpinnedComment& record : unpinned) {
    for (model::Comment& comment : slide.comments) {
      if (comment.id != record.commentId) continue;
      if (!comment.elementId && comment.position == record.position.value_or(model::SlidePoint{}) &&
          holds_element(slide, record.elementId)) {
        comment.elementId = record.elementId;
        comment.position = record.position;
      }
      break;
    }
  }
  for (model::Comment& comment : slide.comments) {
    if (!comment.elementId) continue;
    const bool taken_away = std::any_of(edit.changes.begin(), edit.changes.end(), [&](const change::ElementChange& c) {
      return c.elementId == *comment.elementId;
    });
    if (!taken_away || holds_element(slide, *comment.elementId)) continue;
    edit.unpinned.push_back(change::UnpinnedComment{comment.id, *comment.elementId, comment.position});
    unpin_comment(comment);
  }
}

// An element step undone or redone by a request: its elements go where the
// slide now holds them, and the step keeps where they were and where they went,
// so that redoing (or undoing) it again gives back the same order even when an
// older step of another author's has moved the slide's elements since.
void replay_element_changes(change::EditElements& edit, model::Deck& deck, bool forward, ElementIndex* index) {
  model::Slide* slide = find_slide(deck, edit.slideId);
  if (slide == nullptr) return;
  // A step of many elements finds each through an index of its own, made
  // here when the request has none: nothing else changes the deck meanwhile.
  std::optional<ElementIndex> own_index;
  if (index == nullptr && edit.changes.size() > 1) index = &own_index.emplace(deck);
  // Elements edited in place whose whole block moved by one distance (an older
  // step put elements in front of them or took some away) arrive moved by it.
  std::optional<std::ptrdiff_t> shift;
  bool uniform = true;
  for (change::ElementChange& c : edit.changes) {
    auto& leaving = forward ? c.before : c.after;
    if (!leaving) continue;
    const auto found = element_position(*slide, c.elementId, index);
    if (!found) continue;
    const std::ptrdiff_t moved = static_cast<std::ptrdiff_t>(*found) - static_cast<std::ptrdiff_t>(leaving->index);
    if (shift && *shift != moved) uniform = false;
    shift = moved;
    leaving->index = *found;
  }
  if (uniform && shift && *shift != 0) {
    for (change::ElementChange& c : edit.changes) {
      auto& arriving = forward ? c.after : c.before;
      if (!arriving) continue;
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(arriving->index) + *shift;
      arriving->index = static_cast<size_t>(std::max<std::ptrdiff_t>(at, 0));
    }
  }
  follow_layout_boxes(edit, *slide, deck, forward);
  std::vector<std::shared_ptr<const ElementThemeLook>> leaving_looks = follow_theme_changes(edit, *slide, deck, forward);
  apply_element_changes(edit, deck, forward, index);
  for (size_t i = 0; i < edit.changes.size(); ++i) edit.changes[i].leftIn = std::move(leaving_looks[i]);
  follow_comment_anchors(edit, *slide);
  for (change::ElementChange& c : edit.changes) {
    auto& arriving = forward ? c.after : c.before;
    if (!arriving) continue;
    if (const auto found = element_position(*slide, c.elementId, index)) arriving->index = *found;
  }
}

// A change undone or redone by a request: element steps, alone or in a batch,
// through `replay_element_changes`; every other kind as it is.
void replay_change(DeckChange& change, model::Deck& deck, bool forward, ElementIndex* index) {
  if (auto* edit = std::get_if<change::EditElements>(&change.kind)) {
    replay_element_changes(*edit, deck, forward, index);
  } else if (auto* batch = std::get_if<change::Batch>(&change.kind)) {
    if (forward) {
      for (DeckChange& inner : batch->changes) replay_change(inner, deck, true, index);
    } else {
      for (auto it = batch->changes.rbegin(); it != batch->changes.rend(); ++it) {
        replay_change(*it, deck, false, index);
      }
    }
  } else {
    apply_change(change, deck, forward, index);
  }
}

model::Element* find_splice_element(model::Deck& deck, const change::TextSplice& splice, ElementIndex* index) {
  model::Slide* slide = find_slide(deck, splice.slideId);
  if (slide == nullptr) return nullptr;
  const std::optional<size_t> at = element_position(*slide, splice.elementId, index);
  return at ? &slide->elements[*at] : nullptr;
}

void apply_text_splice(const change::TextSplice& splice, model::Deck& deck, bool forward, ElementIndex* index) {
  model::Element* element = find_splice_element(deck, splice, index);
  if (element == nullptr) return;
  if (splice.hasCopies) {
    const ElementVersion& expected = forward ? splice.before : splice.after;
    const ElementVersion& other = forward ? splice.after : splice.before;
    if (expected && other && expected.equals(*element)) {
      model::Element copy = other.value();
      *element = std::move(copy);
      return;
    }
  }
  const std::string* current = element_text(*element);
  if (current == nullptr) return;
  const std::string& old_text = forward ? splice.removed : splice.inserted;
  const std::string& new_text = forward ? splice.inserted : splice.removed;
  size_t old_len = utf16::length(old_text);
  if (splice.start > current->size() * 2 + 2) return;
  const std::optional<size_t> from = utf16::byte_offset(*current, static_cast<size_t>(splice.start));
  const std::optional<size_t> to = utf16::byte_offset(*current, static_cast<size_t>(splice.start) + old_len);
  if (!from || !to || *from > *to) return;
  model::Element edited = *element;
  splice_element_text(edited, *from, *to, new_text);
  *element = std::move(edited);
}

void apply_theme_state(const std::shared_ptr<const ThemeState>& state, model::Deck& deck) {
  if (state) restore_theme_state(*state, deck);
}

// `from`: the state the deck holds now.
void apply_layouts_state(const std::shared_ptr<const LayoutsState>& state, const std::shared_ptr<const LayoutsState>& from,
                         model::Deck& deck) {
  if (state) restore_layouts_state(*state, deck, from.get());
}

// Assigns a copy made first, so that a failed copy leaves the target as it was.
template <class T>
void assign_copy(T& target, const T& source) {
  T copy = source;
  target = std::move(copy);
}

// One change that is not a batch. Each kind either applies whole or, when an
// allocation fails, leaves the deck as it was: what it puts in place is copied
// before anything is moved.
void apply_single(const DeckChange& change, model::Deck& deck, bool forward, ElementIndex* index) {
  // Changes beyond one slide's elements may replace or move whole slides: the
  // index starts again from what they leave.
  if (index != nullptr && !std::holds_alternative<change::EditElements>(change.kind) &&
      !std::holds_alternative<change::TextSplice>(change.kind) &&
      !std::holds_alternative<change::SetNotes>(change.kind)) {
    index->clear();
    index = nullptr;
  }
  std::visit(
      Overloaded{
          [&](const change::InsertSlide& c) {
            if (forward) insert_slide(deck, c.index, c.slide);
            else remove_slide(deck, c.index);
          },
          [&](const change::RemoveSlide& c) {
            if (forward) remove_slide(deck, c.index);
            else insert_slide(deck, c.index, c.slide);
          },
          [&](const change::MoveSlide& c) {
            if (forward) move_slide(deck, c.from, c.to);
            else move_slide(deck, c.to, c.from);
          },
          [&](const change::ReplaceSlide& c) {
            check_index(c.index + 1, deck.slides.size());
            assign_copy(deck.slides[c.index], forward ? *c.after : *c.before);
          },
          [&](const change::SetPageSize& c) { deck.pageSize = forward ? c.after : c.before; },
          [&](const change::SetFirstSlideNumber& c) { deck.firstSlideNumber = forward ? c.after : c.before; },
          [&](const change::SetReadOnlyRecommended& c) {
            deck.readOnlyRecommended = forward ? c.after : c.before;
          },
          [&](const change::SetNotesSize& c) { deck.notesSize = forward ? c.after : c.before; },
          [&](const change::SetShow& c) { assign_copy(deck.show, forward ? c.after : c.before); },
          [&](const change::SetCustomShows& c) { assign_copy(deck.customShows, forward ? c.after : c.before); },
          [&](const change::SetNotesHeaderFooter& c) {
            assign_copy(deck.notesHeaderFooter, forward ? c.after : c.before);
          },
          [&](const change::SetMasterPlaceholders& c) {
            auto& target = c.handout ? deck.handoutMaster : deck.notesMaster;
            assign_copy(target, forward ? c.after : c.before);
          },
          [&](const change::ApplyTransitionToAll& c) {
            size_t n = std::min(c.before.size(), deck.slides.size());
            std::vector<model::Transition> copies;
            copies.reserve(n);
            for (size_t i = 0; i < n; ++i) copies.push_back(forward ? c.after : c.before[i]);
            for (size_t i = 0; i < n; ++i) deck.slides[i].transition = std::move(copies[i]);
          },
          [&](const change::SetThemeState& c) { apply_theme_state(forward ? c.after : c.before, deck); },
          [&](const change::ClearComments& c) {
            if (forward) {
              for (const auto& [index, comments] : c.slides) {
                if (index < deck.slides.size()) deck.slides[index].comments.clear();
              }
              return;
            }
            std::vector<std::vector<model::Comment>> copies;
            copies.reserve(c.slides.size());
            for (const auto& entry : c.slides) copies.push_back(entry.second);
            for (size_t i = 0; i < c.slides.size(); ++i) {
              const size_t index = c.slides[i].first;
              if (index < deck.slides.size()) deck.slides[index].comments = std::move(copies[i]);
            }
          },
          [&](const change::ReplaceSlideList& c) {
            replace_slides(deck, forward ? c.before : c.after, forward ? c.after : c.before);
          },
          [&](const change::InsertSlides& c) {
            if (forward) {
              check_index(c.index, deck.slides.size());
              auto copies = copy_slides(c.slides);
              deck.slides.insert(deck.slides.begin() + static_cast<std::ptrdiff_t>(c.index),
                                 std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
            } else {
              check_index(c.index + c.slides.size(), deck.slides.size());
              auto first = deck.slides.begin() + static_cast<std::ptrdiff_t>(c.index);
              deck.slides.erase(first, first + static_cast<std::ptrdiff_t>(c.slides.size()));
            }
          },
          [&](const change::SetSections& c) {
            PreparedSectionEdits edits(c, deck.sections, forward);
            if (c.inner) apply_change(*c.inner, deck, forward);
            edits.make();
          },
          [&](const change::ReorderSlides& c) {
            std::vector<model::Section> sections = forward ? c.after : c.before;
            const auto& order = forward ? c.afterOrder : c.beforeOrder;
            if (c.beforeOrder && c.afterOrder && order) rebuild_in_order(deck, *order);
            deck.sections = std::move(sections);
          },
          [&](const change::EditElements& c) { apply_element_changes(c, deck, forward, index); },
          [&](const change::Batch&) { fatal("пакет применяется по шагам"); },
          [&](const change::TextSplice& c) { apply_text_splice(c, deck, forward, index); },
          [&](const change::SetLayoutsState& c) {
            apply_layouts_state(forward ? c.after : c.before, forward ? c.before : c.after, deck);
          },
          [&](const change::SetNotes& c) {
            if (model::Slide* slide = find_slide(deck, c.slideId)) slide->notes = forward ? c.after : c.before;
          },
      },
      change.kind);
}

}  // namespace

void apply_change(const DeckChange& change, model::Deck& deck, bool forward, ElementIndex* index) {
  if (index != nullptr && !index->describes(deck)) index = nullptr;
  const auto* batch = std::get_if<change::Batch>(&change.kind);
  if (batch == nullptr) {
    apply_single(change, deck, forward, index);
    return;
  }
  // The nested changes run in order; when one fails, those already applied are
  // taken back, so that the batch too applies whole or not at all.
  const size_t count = batch->changes.size();
  auto nth = [&](size_t i) -> const DeckChange& { return batch->changes[forward ? i : count - 1 - i]; };
  size_t done = 0;
  try {
    for (; done < count; ++done) apply_change(nth(done), deck, forward, index);
  } catch (...) {
    try {
      while (done-- > 0) apply_change(nth(done), deck, !forward, index);
    } catch (...) {
      fatal("пакет не удалось ни применить, ни откатить");
    }
    throw;
  }
}

namespace {

bool holds_text_splice(const DeckChange& change) {
  if (std::holds_alternative<change::TextSplice>(change.kind)) return true;
  const auto* batch = std::get_if<change::Batch>(&change.kind);
  return batch != nullptr && std::any_of(batch->changes.begin(), batch->changes.end(), holds_text_splice);
}

}  // namespace

namespace {

// Room for one more entry, taken before a change is made so that the push cannot fail.
void make_room(std::vector<HistoryEntry>& stack) {
  if (stack.size() == stack.capacity()) stack.reserve(stack.empty() ? 16 : 2 * stack.size());
}

}  // namespace

namespace {

// The element steps of a change learn the look each copy they take off a
// slide is shown in, so that an undo bringing it back can follow a theme
// change made since. A step of its own, not yet applied, finds its copies on
// the slide as they stand (reading them there spares its states the walk to
// their value); those of a batch are read from their states.
void note_leaving_looks(DeckChange& change, const model::Deck& deck, std::shared_ptr<const ElementThemeLook>& last,
                        bool on_slide = true) {
  if (auto* batch = std::get_if<change::Batch>(&change.kind)) {
    for (DeckChange& inner : batch->changes) note_leaving_looks(inner, deck, last, false);
    return;
  }
  auto* edit = std::get_if<change::EditElements>(&change.kind);
  if (edit == nullptr) return;
  const model::Slide* slide = find_slide(deck, edit->slideId);
  if (slide == nullptr) return;
  ShownLooks shown(deck, *slide, &last);
  for (change::ElementChange& c : edit->changes) {
    if (!c.before || !c.before->element) continue;
    const size_t at = c.before->index;
    const bool standing = on_slide && at < slide->elements.size() && model::element_id(slide->elements[at]) == c.elementId;
    c.leftIn = shown.of(standing ? slide->elements[at] : c.before->element.read());
  }
}

}  // namespace

namespace {

// The slides of either list that the other does not share, or every slide
// when the lists do not run in step with the deck (see replace_slides).
void keep_replaced(OpenedSlides& opened, const model::Deck& deck, const std::vector<SlidePtr>& before,
                   const std::vector<SlidePtr>& after) {
  if (before.size() != after.size() || after.size() != deck.slides.size()) {
    opened.keep_all(deck);
    return;
  }
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    // A step's list before is a copy of the slides the deck holds as it is
    // put in place: its record is kept where it equals the slide.
    opened.keep(deck, before[i]->id, before[i]);
    opened.keep(deck, after[i]->id, before[i]);
  }
}

// Before a change reaches the document's deck: the opened slides it can change,
// or give the deck another slide of the id of, are copied as they stand. Each
// kind names the slides it reaches by id (an index of a step in a batch may
// point elsewhere by the time it runs); kinds that can reach any slide keep
// every one, and so does any kind this walk does not know.
void keep_reached(OpenedSlides& opened, const model::Deck& deck, const DeckChange& change) {
  auto by = [&](const SlidePtr& slide) {
    if (slide) opened.keep(deck, slide->id);
    else opened.keep_all(deck);
  };
  std::visit(Overloaded{
                 [&](const change::InsertSlide& c) { by(c.slide); },
                 [&](const change::RemoveSlide& c) { by(c.slide); },
                 [&](const change::ReplaceSlide& c) {
                   by(c.before);
                   by(c.after);
                 },
                 [&](const change::InsertSlides& c) {
                   for (const SlidePtr& slide : c.slides) by(slide);
                 },
                 [&](const change::SetSections& c) {
                   if (c.inner) keep_reached(opened, deck, *c.inner);
                 },
                 [&](const change::EditElements& c) { opened.keep(deck, c.slideId); },
                 [&](const change::TextSplice& c) { opened.keep(deck, c.slideId); },
                 [&](const change::SetNotes& c) { opened.keep(deck, c.slideId); },
                 [&](const change::Batch& c) {
                   for (const DeckChange& inner : c.changes) keep_reached(opened, deck, inner);
                 },
                 // A whole slide list put in place changes the slides it does
                 // not share with the list it replaces.
                 [&](const change::ReplaceSlideList& c) { keep_replaced(opened, deck, c.before, c.after); },
                 [&](const change::SetLayoutsState& c) {
                   if (c.before && c.after) keep_replaced(opened, deck, c.before->slides, c.after->slides);
                   else opened.keep_all(deck);
                 },
                 // Of the slides, a theme state holds the text styles only.
                 [&](const change::SetThemeState& c) {
                   if (!c.before || !c.after || !c.before->textStyles.empty() || !c.after->textStyles.empty()) {
                     opened.keep_all(deck);
                   }
                 },
                 // The order of the slides, or fields of the deck's own.
                 [](const change::MoveSlide&) {}, [](const change::ReorderSlides&) {},
                 [](const change::SetPageSize&) {}, [](const change::SetFirstSlideNumber&) {},
                 [](const change::SetReadOnlyRecommended&) {}, [](const change::SetNotesSize&) {},
                 [](const change::SetShow&) {}, [](const change::SetCustomShows&) {},
                 [](const change::SetNotesHeaderFooter&) {}, [](const change::SetMasterPlaceholders&) {},
                 [&](const auto&) { opened.keep_all(deck); },
             },
             change.kind);
}

}  // namespace

void keep_opened_slides(CoreDocument& document, const DeckChange& change) {
  if (document.openedSlides && document.deck) keep_reached(*document.openedSlides, *document.deck, change);
}

uint64_t commit_change(CoreDocument& document, DeckChange change) {
  model::Deck& deck = open_deck(document);
  keep_opened_slides(document, change);
  note_leaving_looks(change, deck, document.lastShownLook);
  const bool splices = holds_text_splice(change);
  HistoryEntry entry{document.author, std::move(change), deck.rev + 1, document.table_cells_copying};
  make_room(document.undo);
  UndoLog* log = document.undo_log.get();
  const size_t mark = log != nullptr ? log->size() : 0;
  std::shared_ptr<std::vector<HistoryEntry>> parked;
  if (log != nullptr) {
    parked = std::make_shared<std::vector<HistoryEntry>>();
    log->add([&document, parked, rev = deck.rev, recorded = document.textSplicesRecorded] {
      model::Deck& open = open_deck(document);
      apply_change(document.undo.back().change, open, false, element_index_of(document));
      document.undo.pop_back();
      open.rev = rev;
      document.redo = std::move(*parked);
      document.textSplicesRecorded = recorded;
    });
  }
  try {
    apply_change(entry.change, deck, true, element_index_of(document));
  } catch (...) {
    if (log != nullptr) log->forget_since(mark);
    throw;
  }
  if (splices) document.textSplicesRecorded = true;
  deck.rev += 1;
  document.undo.push_back(std::move(entry));
  // The counters are put back by the request's own log (note_counters).
  document.table_cells_copying = 0;
  if (parked) {
    for (const HistoryEntry& undone : document.redo) document.redoLetGo += undone.heldBytes;
    *parked = std::move(document.redo);
  }
  document.redo.clear();
  return deck.rev;
}

namespace {

// The state test of one change against the deck: does the deck hold what the
// change left (undo) or what it found (redo)? `exact_only` limits the test to
// the kinds whose ownership of a part can be told apart from later edits of
// others (element edits, text splices and batches of them); the other kinds
// then give false.
// With `index`, the index of that deck.
bool state_matches(const DeckChange& change, const model::Deck& deck, bool undo, bool exact_only,
                   ElementIndex* index = nullptr);

// The element of that id on the slide, through the index when there is one.
const model::Element* element_on(const model::Slide& slide, const std::string& id, ElementIndex* index) {
  const std::optional<size_t> at = element_position(slide, id, index);
  return at ? &slide.elements[*at] : nullptr;
}

bool text_splice_matches(const change::TextSplice& c, const model::Deck& deck, bool undo, ElementIndex* index) {
  const model::Slide* slide = find_slide(deck, c.slideId);
  if (slide == nullptr) return false;
  const model::Element* element = element_on(*slide, c.elementId, index);
  if (element == nullptr) return false;
  if (c.hasCopies) {
    const ElementVersion& expected = undo ? c.after : c.before;
    if (expected.equals(*element)) return true;
  }
  const std::string* text = element_text(*element);
  if (text == nullptr) return false;
  const std::string& expected = undo ? c.inserted : c.removed;
  size_t len = utf16::length(expected);
  size_t total = utf16::length(*text);
  if (c.start > total || len > total - c.start) return false;
  auto from = utf16::byte_offset(*text, static_cast<size_t>(c.start));
  auto to = utf16::byte_offset(*text, static_cast<size_t>(c.start) + len);
  if (!from || !to) return false;
  return std::string_view(*text).substr(*from, *to - *from) == expected;
}

bool edit_elements_match(const change::EditElements& c, const model::Deck& deck, bool undo, ElementIndex* index) {
  const model::Slide* slide = find_slide(deck, c.slideId);
  if (slide == nullptr) return false;
  for (const auto& element_change : c.changes) {
    const model::Element* found = element_on(*slide, element_change.elementId, index);
    const auto& expected = undo ? element_change.after : element_change.before;
    if (found != nullptr) {
      if (!expected || !expected->element.equals(*found)) return false;
    } else if (expected) {
      return false;
    }
  }
  return true;
}

// Whether the records from `from` on begin with the expected ones.
template <class Records, class Record>
bool records_equal_from(const Records& records, size_t from,
                        const std::vector<std::shared_ptr<const Record>>& expected) {
  if (from > records.size() || expected.size() > records.size() - from) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!(records[from + i] == *expected[i])) return false;
  }
  return true;
}

// Whether the records are the expected ones, the whole list.
template <class Records, class Record>
bool records_equal(const Records& records, const std::vector<std::shared_ptr<const Record>>& expected) {
  return records.size() == expected.size() && records_equal_from(records, 0, expected);
}

std::vector<std::string> slide_order(const model::Deck& deck) {
  std::vector<std::string> ids;
  for (const auto& slide : deck.slides) ids.push_back(slide.id);
  return ids;
}

// Adds the ids of the slides a change edits to `ids`; false when the change may
// reach beyond the slides it names (another kind than an element, text or notes edit).
bool add_edited_slides(const DeckChange& change, std::vector<std::string_view>& ids) {
  if (const auto* edit = std::get_if<change::EditElements>(&change.kind)) {
    ids.push_back(edit->slideId);
  } else if (const auto* splice = std::get_if<change::TextSplice>(&change.kind)) {
    ids.push_back(splice->slideId);
  } else if (const auto* notes = std::get_if<change::SetNotes>(&change.kind)) {
    ids.push_back(notes->slideId);
  } else if (const auto* batch = std::get_if<change::Batch>(&change.kind)) {
    for (const DeckChange& inner : batch->changes) {
      if (!add_edited_slides(inner, ids)) return false;
    }
  } else {
    return false;
  }
  return true;
}

// The deck a batch is tested on: when its changes only edit slides they name by
// id, a deck holding just the first slide of each such id (which is all those
// changes look at), else a copy of the whole deck.
model::Deck scratch_for(const change::Batch& c, const model::Deck& deck) {
  std::vector<std::string_view> ids;
  for (const DeckChange& inner : c.changes) {
    if (!add_edited_slides(inner, ids)) return deck;
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  model::Deck scratch;
  for (std::string_view id : ids) {
    if (const model::Slide* slide = find_slide(deck, id)) scratch.slides.push_back(*slide);
  }
  return scratch;
}

bool batch_matches(const change::Batch& c, const model::Deck& deck, bool undo, bool exact_only, ElementIndex* index) {
  // Each nested change is tested against the deck as the changes after it (for
  // an undo) or before it (for a redo) leave it, on a scratch copy.
  if (c.changes.empty()) return true;
  if (c.changes.size() == 1) return state_matches(c.changes.front(), deck, undo, exact_only, index);
  model::Deck scratch = scratch_for(c, deck);
  // The scratch deck is indexed as the changes go, so that a batch of many
  // edits of one slide is tested in time linear in its steps.
  ElementIndex scratch_index(scratch);
  if (undo) {
    for (auto it = c.changes.rbegin(); it != c.changes.rend(); ++it) {
      if (!state_matches(*it, scratch, true, exact_only, &scratch_index)) return false;
      apply_change(*it, scratch, false, &scratch_index);
    }
  } else {
    for (const DeckChange& inner : c.changes) {
      if (!state_matches(inner, scratch, false, exact_only, &scratch_index)) return false;
      apply_change(inner, scratch, true, &scratch_index);
    }
  }
  return true;
}

bool state_matches(const DeckChange& change, const model::Deck& deck, bool undo, bool exact_only, ElementIndex* index) {
  if (index != nullptr && !index->describes(deck)) index = nullptr;
  if (const auto* splice = std::get_if<change::TextSplice>(&change.kind)) {
    return text_splice_matches(*splice, deck, undo, index);
  }
  if (const auto* edit = std::get_if<change::EditElements>(&change.kind)) {
    return edit_elements_match(*edit, deck, undo, index);
  }
  if (const auto* batch = std::get_if<change::Batch>(&change.kind)) {
    return batch_matches(*batch, deck, undo, exact_only, index);
  }
  if (const auto* notes = std::get_if<change::SetNotes>(&change.kind)) {
    const model::Slide* slide = find_slide(deck, notes->slideId);
    return slide != nullptr && slide->notes == (undo ? notes->after : notes->before);
  }
  if (exact_only) return false;
  const size_t count = deck.slides.size();
  return std::visit(
      Overloaded{
          [&](const change::InsertSlide& c) {
            if (undo) return c.index < count && deck.slides[c.index] == *c.slide;
            return c.index <= count;
          },
          [&](const change::RemoveSlide& c) {
            if (undo) return c.index <= count;
            return c.index < count && deck.slides[c.index] == *c.slide;
          },
          [&](const change::MoveSlide& c) { return c.from < count && c.to < count; },
          [&](const change::ReplaceSlide& c) {
            return c.index < count && deck.slides[c.index] == *(undo ? c.after : c.before);
          },
          [&](const change::SetPageSize& c) { return deck.pageSize == (undo ? c.after : c.before); },
          [&](const change::SetFirstSlideNumber& c) { return deck.firstSlideNumber == (undo ? c.after : c.before); },
          [&](const change::SetReadOnlyRecommended& c) {
            return deck.readOnlyRecommended == (undo ? c.after : c.before);
          },
          [&](const change::SetNotesSize& c) { return deck.notesSize == (undo ? c.after : c.before); },
          [&](const change::SetShow& c) { return deck.show == (undo ? c.after : c.before); },
          [&](const change::SetCustomShows& c) { return deck.customShows == (undo ? c.after : c.before); },
          [&](const change::SetNotesHeaderFooter& c) {
            return deck.notesHeaderFooter == (undo ? c.after : c.before);
          },
          [&](const change::SetMasterPlaceholders& c) {
            const auto& target = c.handout ? deck.handoutMaster : deck.notesMaster;
            return target == (undo ? c.after : c.before);
          },
          [&](const change::ApplyTransitionToAll& c) {
            size_t n = std::min(c.before.size(), count);
            for (size_t i = 0; i < n; ++i) {
              if (!(deck.slides[i].transition == (undo ? c.after : c.before[i]))) return false;
            }
            return true;
          },
          [&](const change::SetThemeState& c) {
            const auto& expected = undo ? c.after : c.before;
            return expected && capture_theme_state(deck, expected->withLooks, expected->withStyles) == *expected;
          },
          [&](const change::ClearComments& c) {
            for (const auto& [index, comments] : c.slides) {
              if (index >= count) return false;
              if (undo ? !deck.slides[index].comments.empty() : !(deck.slides[index].comments == comments)) {
                return false;
              }
            }
            return true;
          },
          [&](const change::ReplaceSlideList& c) {
            const auto& expected = undo ? c.after : c.before;
            return records_equal(deck.slides, expected);
          },
          [&](const change::InsertSlides& c) {
            if (undo) return records_equal_from(deck.slides, c.index, c.slides);
            return c.index <= count;
          },
          [&](const change::SetSections& c) {
            if (!sections_hold(c, deck.sections, undo)) return false;
            return !c.inner || state_matches(*c.inner, deck, undo, false);
          },
          [&](const change::ReorderSlides& c) {
            if (deck.sections != (undo ? c.after : c.before)) return false;
            const auto& order = undo ? c.afterOrder : c.beforeOrder;
            return !order || slide_order(deck) == *order;
          },
          [&](const change::SetLayoutsState& c) {
            const auto& expected = undo ? c.after : c.before;
            return expected && records_equal(deck.layouts, expected->layouts) &&
                   records_equal(deck.masters, expected->masters) && records_equal(deck.slides, expected->slides);
          },
          [&](const auto&) { return false; },
      },
      change.kind);
}

}  // namespace

bool can_undo_without_conflict(const DeckChange& change, const model::Deck& deck, bool undo, ElementIndex* index) {
  return state_matches(change, deck, undo, true, index);
}

DocResult<json::Object> undo_redo(CoreDocument& document, bool undo) {
  model::Deck& deck = open_deck(document);
  // A step of many element edits (a macro's, a batch's) finds its elements through an index.
  ElementIndexScope indexed(document);
  ElementIndex* index = element_index_of(document);
  auto& stack = undo ? document.undo : document.redo;
  auto& other = undo ? document.redo : document.undo;
  std::optional<size_t> chosen;
  for (size_t i = stack.size(); i-- > 0;) {
    if (!document.author || (stack[i].author && *stack[i].author == *document.author)) {
      chosen = i;
      break;
    }
  }
  if (!chosen) {
    return err(undo ? document_error("nothing-to-undo", "undo stack is empty")
                    : document_error("nothing-to-redo", "redo stack is empty"));
  }
  const HistoryEntry& entry = stack[*chosen];
  const bool newest = *chosen + 1 == stack.size();
  // A step below another author's step is tested for exactly what it owns; the
  // newest step is tested against the whole state it left, since an undo of an
  // older step or a merged edit may have changed that state without a newer entry.
  const bool passes = newest ? state_matches(entry.change, deck, undo, false, index)
                             : can_undo_without_conflict(entry.change, deck, undo, index);
  if (!passes) return err(document_error("undo-conflict", std::string(kUndoConflictReason)));
  make_room(other);
  UndoLog* log = document.undo_log.get();
  const size_t mark = log != nullptr ? log->size() : 0;
  if (log != nullptr) {
    log->add([&document, undo, at = *chosen, rev = deck.rev, undone = document.undoneTextStep] {
      auto& from = undo ? document.undo : document.redo;
      auto& to = undo ? document.redo : document.undo;
      HistoryEntry back = std::move(to.back());
      to.pop_back();
      model::Deck& open = open_deck(document);
      replay_change(back.change, open, undo, element_index_of(document));
      from.insert(from.begin() + static_cast<std::ptrdiff_t>(at), std::move(back));
      open.rev = rev;
      document.undoneTextStep = undone;
    });
  }
  keep_opened_slides(document, entry.change);
  HistoryEntry moved = std::move(stack[*chosen]);
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(*chosen));
  try {
    replay_change(moved.change, deck, !undo, index);
  } catch (...) {
    // Nothing was applied: the entry goes back where it was.
    stack.insert(stack.begin() + static_cast<std::ptrdiff_t>(*chosen), std::move(moved));
    if (log != nullptr) log->forget_since(mark);
    throw;
  }
  if (std::holds_alternative<change::TextSplice>(moved.change.kind)) document.undoneTextStep = moved.rev;
  deck.rev += 1;
  other.push_back(std::move(moved));
  json::Object answer;
  answer.insert_or_assign("deck", document.deckAnswerDeferred ? json::Value() : deck_shown_value(document));
  answer.insert_or_assign("history", history_state_object(document));
  return reply_with_rev(deck.rev, json::Value(std::move(answer)));
}

json::Object history_state_object(const CoreDocument& document) {
  auto depth = [&document](const std::vector<HistoryEntry>& stack) -> uint64_t {
    if (!document.author) return stack.size();
    uint64_t n = 0;
    for (const auto& entry : stack) {
      if (entry.author && *entry.author == *document.author) ++n;
    }
    return n;
  };
  json::Object out;
  out.insert_or_assign("mark", json::Value(document.undo.empty() ? uint64_t{0} : document.undo.back().rev));
  out.insert_or_assign("redoDepth", json::Value(depth(document.redo)));
  out.insert_or_assign("undoDepth", json::Value(depth(document.undo)));
  return out;
}

json::Object reply_with_rev(uint64_t rev, json::Value answer) {
  json::Object out;
  out.insert_or_assign("rev", json::Value(rev));
  if (json::Object* object = answer.if_object()) {
    for (auto& [key, value] : *object) out.insert_or_assign(key, std::move(value));
  }
  return out;
}

const std::string* element_text(const model::Element& element) {
  if (const auto* shape = std::get_if<model::ShapeElement>(&element)) return &shape->text;
  if (const auto* text = std::get_if<model::TextElement>(&element)) return &text->text;
  return nullptr;
}

bool element_unchanged(const model::Slide& a, const model::Slide& b, const std::string& id) {
  const model::Element* x = model::find_element(a.elements, id);
  const model::Element* y = model::find_element(b.elements, id);
  return x != nullptr && y != nullptr && *x == *y;
}

namespace {

// Where each id first stands in a list of elements.
using FirstIndexes = std::unordered_map<std::string_view, size_t>;

FirstIndexes first_indexes(const std::vector<model::Element>& elements) {
  FirstIndexes indexes;
  indexes.reserve(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) indexes.try_emplace(model::element_id(elements[i]), i);
  return indexes;
}

std::optional<size_t> index_in(const FirstIndexes& indexes, std::string_view id) {
  auto it = indexes.find(id);
  if (it == indexes.end()) return std::nullopt;
  return it->second;
}

}  // namespace

namespace {

// How far down the undo stack a new step looks for the state its element is in.
constexpr size_t kStateSearchDepth = 256;

// Whether a change may have changed the element (any kind this does not follow
// counts as one that may); sets `left` to the state the change left the
// element in, when it keeps one.
bool may_touch(const DeckChange& change, const std::string& slide_id, const std::string& element_id,
               const ElementVersion*& left) {
  const auto& kind = change.kind;
  if (const auto* c = std::get_if<change::TextSplice>(&kind)) {
    if (c->slideId != slide_id || c->elementId != element_id) return false;
    if (c->hasCopies) left = &c->after;
    return true;
  }
  if (const auto* c = std::get_if<change::EditElements>(&kind)) {
    if (c->slideId != slide_id) return false;
    for (const change::ElementChange& e : c->changes) {
      if (e.elementId != element_id) continue;
      if (e.after) left = &e.after->element;
      return true;
    }
    return false;
  }
  if (const auto* c = std::get_if<change::Batch>(&kind)) {
    for (auto it = c->changes.rbegin(); it != c->changes.rend(); ++it) {
      if (may_touch(*it, slide_id, element_id, left)) return true;
    }
    return false;
  }
  if (std::holds_alternative<change::SetNotes>(kind)) return false;
  if (const auto* c = std::get_if<change::InsertSlide>(&kind)) return c->slide == nullptr || c->slide->id == slide_id;
  if (const auto* c = std::get_if<change::RemoveSlide>(&kind)) return c->slide == nullptr || c->slide->id == slide_id;
  return !(std::holds_alternative<change::MoveSlide>(kind) || std::holds_alternative<change::SetFirstSlideNumber>(kind) ||
           std::holds_alternative<change::SetReadOnlyRecommended>(kind) ||
           std::holds_alternative<change::SetNotesSize>(kind) || std::holds_alternative<change::SetShow>(kind) ||
           std::holds_alternative<change::SetCustomShows>(kind) ||
           std::holds_alternative<change::SetNotesHeaderFooter>(kind) ||
           std::holds_alternative<change::SetMasterPlaceholders>(kind) ||
           std::holds_alternative<change::ApplyTransitionToAll>(kind) ||
           std::holds_alternative<change::ClearComments>(kind));
}

}  // namespace

ElementVersion state_left_by_history(const CoreDocument& document, const std::string& slide_id,
                                     const model::Element& element) {
  const std::string& element_id = model::element_id(element);
  const size_t lowest = document.undo.size() > kStateSearchDepth ? document.undo.size() - kStateSearchDepth : 0;
  for (size_t i = document.undo.size(); i-- > lowest;) {
    const ElementVersion* left = nullptr;
    if (!may_touch(document.undo[i].change, slide_id, element_id, left)) continue;
    if (left != nullptr && *left && left->holds_exactly(element)) return *left;
    return ElementVersion();
  }
  return ElementVersion();
}

ElementVersion state_of_element(const CoreDocument& document, const std::string& slide_id,
                                const model::Element& element) {
  ElementVersion kept = state_left_by_history(document, slide_id, element);
  return kept ? kept : ElementVersion::of(element);
}

namespace {

// The element-level changes between two states of a slide: the removed, added
// and changed elements, or every element when the unchanged ones changed
// their relative order. The lists are indexed once, so that a change of one
// element of a long slide costs a pass over the slide, not a search per
// element. The state an element leaves is shared with the step that left it
// so, when the history holds one.
std::vector<change::ElementChange> element_changes(const CoreDocument& document, const model::Slide& before,
                                                   const model::Slide& after) {
  const FirstIndexes in_before = first_indexes(before.elements);
  const FirstIndexes in_after = first_indexes(after.elements);
  auto unchanged = [&](std::string_view id) {
    std::optional<size_t> x = index_in(in_before, id);
    std::optional<size_t> y = index_in(in_after, id);
    return x && y && before.elements[*x] == after.elements[*y];
  };
  auto unchanged_ids = [&](const std::vector<model::Element>& list) {
    std::vector<std::string_view> ids;
    for (const model::Element& element : list) {
      std::string_view id = model::element_id(element);
      if (unchanged(id)) ids.push_back(id);
    }
    return ids;
  };
  const bool reordered = unchanged_ids(before.elements) != unchanged_ids(after.elements);
  std::vector<std::string_view> ids;
  std::unordered_set<std::string_view> listed;
  for (const model::Element& element : before.elements) {
    ids.push_back(model::element_id(element));
    listed.insert(ids.back());
  }
  for (const model::Element& element : after.elements) {
    std::string_view id = model::element_id(element);
    if (listed.insert(id).second) ids.push_back(id);
  }
  std::vector<change::ElementChange> changes;
  for (std::string_view id : ids) {
    if (!reordered && unchanged(id)) continue;
    change::ElementChange change;
    change.elementId = std::string(id);
    ElementVersion left;
    if (auto i = index_in(in_before, id)) {
      left = state_of_element(document, before.id, before.elements[*i]);
      change.before = change::ElementState{*i, left};
    }
    if (auto i = index_in(in_after, id)) {
      const model::Element& element = after.elements[*i];
      // An element the slide keeps as it was (moved in the order) shares its one state.
      const bool kept = left && left.holds_exactly(element);
      change.after = change::ElementState{*i, kept ? left : ElementVersion::after(left, element)};
    }
    changes.push_back(std::move(change));
  }
  return changes;
}

}  // namespace

uint64_t commit_element_append(CoreDocument& document, size_t index, model::Element element) {
  std::vector<model::Element> elements;
  elements.push_back(std::move(element));
  return commit_elements_append(document, index, std::move(elements));
}

uint64_t commit_elements_append(CoreDocument& document, size_t index, std::vector<model::Element> elements) {
  model::Deck& deck = open_deck(document);
  if (index >= deck.slides.size()) fatal("правка слайда за пределами списка слайдов");
  const model::Slide& current = deck.slides[index];
  // Many elements are looked for on the slide through an index, the
  // request's or one made here for them.
  ElementIndex* ids = element_index_of(document);
  std::optional<ElementIndex> own_index;
  if (ids == nullptr && elements.size() > 1) ids = &own_index.emplace(deck);
  bool repeated = ids != nullptr ? ids->has_repeated_ids(current) : model::has_repeated_ids(current.elements);
  std::unordered_set<std::string_view> added_ids;
  for (model::Element& element : elements) {
    own_layout_outline(deck, current.layoutId, element);
    const std::string_view id = model::element_id(element);
    repeated = repeated || !added_ids.insert(id).second || element_position(current, id, ids).has_value();
  }
  if (repeated) {
    model::Slide edited = current;
    for (model::Element& element : elements) edited.elements.push_back(std::move(element));
    return commit_slide_edit(document, index, std::move(edited));
  }
  std::vector<change::ElementChange> changes;
  changes.reserve(elements.size());
  for (model::Element& element : elements) {
    change::ElementChange added;
    added.elementId = std::string(model::element_id(element));
    added.after = change::ElementState{current.elements.size() + changes.size(), ElementVersion::of(std::move(element))};
    changes.push_back(std::move(added));
  }
  return commit_change(document, DeckChange{change::EditElements{current.id, std::move(changes)}});
}

uint64_t commit_element_replace(CoreDocument& document, size_t index, size_t position, model::Element element) {
  model::Deck& deck = open_deck(document);
  if (index >= deck.slides.size() || position >= deck.slides[index].elements.size()) {
    fatal("правка элемента за пределами списка элементов");
  }
  const model::Slide& current = deck.slides[index];
  const model::Element& before = current.elements[position];
  own_layout_outline(deck, current.layoutId, element);
  // A new id or a slide holding one id twice take the general path.
  ElementIndex* ids = element_index_of(document);
  if (model::element_id(element) != model::element_id(before) ||
      (ids != nullptr ? ids->has_repeated_ids(current) : model::has_repeated_ids(current.elements))) {
    model::Slide edited = current;
    edited.elements[position] = std::move(element);
    return commit_slide_edit(document, index, std::move(edited));
  }
  // An unchanged element: the step changes nothing, as the general path would record it.
  if (element == before) return commit_change(document, DeckChange{change::EditElements{current.id, {}}});
  change::ElementChange replaced;
  replaced.elementId = model::element_id(before);
  ElementVersion left = state_of_element(document, current.id, before);
  replaced.after = change::ElementState{position, ElementVersion::after(left, std::move(element))};
  replaced.before = change::ElementState{position, std::move(left)};
  return commit_change(document, DeckChange{change::EditElements{current.id, {std::move(replaced)}}});
}

// A comment stays pinned to an element only while its slide holds that
// element; once the element is gone the comment belongs to the slide, where
// it stood (or at the slide's origin), as the saved deck keeps it. The same
// step that removed the element unpins the comment, so an undo pins it again.
void unpin_comments_of_missing_elements(model::Slide& slide) {
  const auto pinned = [](const model::Comment& comment) { return comment.elementId.has_value(); };
  if (std::none_of(slide.comments.begin(), slide.comments.end(), pinned)) return;
  std::unordered_set<std::string_view> ids;
  for (const model::Element& element : slide.elements) ids.insert(model::element_id(element));
  for (model::Comment& comment : slide.comments) {
    if (!comment.elementId || ids.contains(*comment.elementId)) continue;
    unpin_comment(comment);
  }
}

void unpin_comment(model::Comment& comment) {
  comment.elementId.reset();
  if (!comment.position) comment.position = model::SlidePoint{};
}

uint64_t commit_slide_edit(CoreDocument& document, size_t index, model::Slide edited) {
  unpin_comments_of_missing_elements(edited);
  model::Deck& deck = open_deck(document);
  own_layout_outlines(deck, edited);
  if (index >= deck.slides.size()) fatal("правка слайда за пределами списка слайдов");
  const model::Slide& current = deck.slides[index];
  if (current.id == edited.id && current.notes != edited.notes) {
    // A change of the notes alone is recorded as the two texts, not as two copies of the slide.
    std::string notes = std::move(edited.notes);
    edited.notes = current.notes;
    const bool notes_only = edited == current;
    edited.notes = std::move(notes);
    if (notes_only) {
      return commit_change(document, DeckChange{change::SetNotes{current.id, current.notes, edited.notes}});
    }
  }
  // The slides are compared without their elements by setting the element lists
  // aside for the comparison, not by copying both slides.
  std::vector<model::Element> current_elements = std::move(deck.slides[index].elements);
  std::vector<model::Element> edited_elements = std::move(edited.elements);
  deck.slides[index].elements.clear();
  edited.elements.clear();
  const bool elements_only = current == edited;
  deck.slides[index].elements = std::move(current_elements);
  edited.elements = std::move(edited_elements);
  // Repeated ids are beyond element-level changes: those fall back to the whole slide.
  if (elements_only && !model::has_repeated_ids(current.elements) && !model::has_repeated_ids(edited.elements)) {
    change::EditElements edit{current.id, element_changes(document, current, edited)};
    return commit_change(document, DeckChange{std::move(edit)});
  }
  change::ReplaceSlide replace{index, std::make_shared<const model::Slide>(current),
                               std::make_shared<const model::Slide>(std::move(edited))};
  return commit_change(document, DeckChange{std::move(replace)});
}

}  // namespace slides::document
