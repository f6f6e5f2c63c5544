/*
 * Lets a request that was written against an older revision be judged, and where possible adapted,
 * against the current document. Two records serve this: a TextHistory with the recent texts of
 * elements, and a ChangeHistory with the revision that last touched each change key.
 * merge_stale_text_edit carries a text edit over the changes recorded since its base, while
 * touched_since tells whether a change meets anything newer than its base. Both records are fed
 * from the "changed" object of an applied request. Given an UndoLog, the recording functions add
 * steps that restore the old state; these must run in reverse order, since a later step builds on
 * what an earlier one left.
 */
#include "cli/rebase.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_map>

#include "base/fatal.h"
#include "base/format.h"
#include "cli/session_params.h"
#include "document/history.h"
#include "document/opened_slides.h"
#include "model/element.h"

namespace slides::cli {

namespace {

const json::Value* member(const json::Value& value, std::string_view key) { return value.get(key); }

const json::Array* array_member(const json::Value& value, std::string_view key) {
  const json::Value* found = value.get(key);
  return found != nullptr ? found->if_array() : nullptr;
}

const std::string* string_member(const json::Value& value, std::string_view key) {
  const json::Value* found = value.get(key);
  return found != nullptr ? found->if_string() : nullptr;
}

std::vector<std::string> string_items(const json::Array* array) {
  std::vector<std::string> out;
  if (array == nullptr) return out;
  for (const json::Value& item : *array) {
    if (const std::string* text = item.if_string()) out.push_back(*text);
  }
  return out;
}

// A non-negative whole number, none for anything else.
std::optional<uint64_t> whole_number(const json::Value& value) {
  if (!value.is_integer()) return std::nullopt;
  return value.to_u64();
}

// Whether an element_update sets nothing but the text of its element.
bool sets_only_text(const json::Object& params) {
  // One more key, such as a position sent beside the text, makes the answer false. Whether "text"
  // is there at all is not tested here; the caller looks for it.
  for (const auto& [key, value] : params) {
    if (key != "elementId" && key != "text" && key != "slideId") return false;
  }
  return true;
}

}  // namespace

// ---- texts of elements ------------------------------------------------------------

namespace {

// (element id, text) of every shape and text element of the slide, after `out`'s own.
void add_element_texts(const model::Slide& slide, std::vector<std::pair<std::string, std::string>>& out) {
  for (const model::Element& element : slide.elements) {
    if (const std::string* text = document::element_text(element)) out.emplace_back(model::element_id(element), *text);
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> element_texts(const document::CoreDocument& document) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!document.deck) return out;
  for (const model::Slide& slide : document.deck->slides) add_element_texts(slide, out);
  return out;
}

// Each element starts with one entry that has an empty change, since no earlier text exists to go
// back to. An ElementTexts holds just its newest text in full; its entries hold what is needed to
// step back from there. If an id occurs twice, the later text stays.
void reset_text_history(TextHistory& history, const std::vector<std::pair<std::string, std::string>>& texts,
                        uint64_t revision) {
  history.texts.clear();
  history.held = 0;
  for (const auto& [id, text] : texts) {
    history.texts.insert_or_assign(id, ElementTexts{{TextAtRevision{revision, {}, 0, 0, {}}}, text});
  }
  history.opened.reset();
  history.initialised = true;
}

void start_text_history_from_opened(TextHistory& history, const document::CoreDocument& document,
                                    uint64_t revision) {
  // Slides that the opened slides report as kept have their texts copied now and are marked as
  // taken. The texts of the other slides are looked up in the opened slides when an element is
  // first needed.
  TextHistory::Opened from{revision, {}};
  std::vector<std::pair<std::string, std::string>> taken;
  const document::OpenedSlides* opened = document.openedSlides.get();
  if (opened != nullptr && document.deck && opened->any_kept()) {
    for (const model::Slide& slide : document.deck->slides) {
      if (!opened->kept(slide.id)) continue;
      from.taken.insert(slide.id);
      add_element_texts(slide, taken);
    }
  }
  reset_text_history(history, taken, revision);
  // This must follow the reset, which clears `opened`.
  history.opened = std::move(from);
}

// Rebuilds an older text by undoing the changes from the newest down to the one after `index`.
// With three entries and index 0, entries 2 and 1 are undone in that order; with index 2 the text
// comes back as it is. For a change from "abcd" to "abXd" the entry has at 2, length 1 and removed
// "c", so the replacement gives "abcd" again. The order matters because each position counts in
// the text its own change produced.
std::string text_at(const ElementTexts& texts, size_t index) {
  std::string text = texts.text;
  for (size_t i = texts.entries.size(); i-- > index + 1;) {
    const TextAtRevision& entry = texts.entries[i];
    text.replace(entry.at, entry.length, entry.removed);
  }
  return text;
}

namespace {

// The texts of an element the history does not hold yet, as its opened slides
// give them: its text in the slide as opened, at the revision the history
// started from. None where they give none.
// The elements of one slide as opened by id, the first of each id: made for a
// reply that puts many elements on the slide, so that finding each is no pass
// over the slide.
using OpenedElements = std::unordered_map<std::string_view, const model::Element*>;

// The slide as opened that the texts of its elements come from, where the
// history takes them from there.
const model::Slide* opened_slide(const TextHistory& history, const document::CoreDocument* document,
                                 const std::optional<std::string>& slide_id) {
  // An element missing from the history on a taken slide was not among the texts copied at the
  // start, so no opened text is looked up for it.
  if (!history.opened || document == nullptr || !slide_id || history.opened->taken.contains(*slide_id)) {
    return nullptr;
  }
  const document::OpenedSlides* opened = document->openedSlides.get();
  if (opened == nullptr || !document->deck) return nullptr;
  return opened->find(*slide_id, *document->deck);
}

std::optional<ElementTexts> opened_texts(const TextHistory& history, const document::CoreDocument* document,
                                         const std::optional<std::string>& slide_id, const std::string& id,
                                         const OpenedElements* by_id = nullptr) {
  const model::Slide* slide = opened_slide(history, document, slide_id);
  const model::Element* element = nullptr;
  // With an index given, an id missing from it is final; the slide is not searched as well.
  if (slide != nullptr && by_id != nullptr) {
    const auto found = by_id->find(id);
    element = found != by_id->end() ? found->second : nullptr;
  } else if (slide != nullptr) {
    element = model::find_element(slide->elements, id);
  }
  const std::string* text = element != nullptr ? document::element_text(*element) : nullptr;
  if (text == nullptr) return std::nullopt;
  // The entry bears the revision at which the history started, not that of the request, so an edit
  // based on the opened text finds it. A slide was found, so `history.opened` is set.
  return ElementTexts{{TextAtRevision{history.opened->revision, {}, 0, 0, {}}}, *text};
}

// Undo steps look the element up again by its id when they run, so it must be present at that
// moment.
ElementTexts& texts_of(TextHistory& history, const std::string& id) {
  auto found = history.texts.find(id);
  if (found == history.texts.end()) fatal("история текстов потеряла элемент");
  return found->second;
}

// The element's oldest text goes; the next one, now the oldest, no longer
// needs the change that made it.
void drop_oldest_text(TextHistory& history, const std::string& id, ElementTexts& list, UndoLog* log) {
  // Needs at least two entries, which trim_text_history ensures. With entries at revisions 3, 5
  // and 8, the one at 3 goes and 5 becomes the oldest; an edit based on revision 4 then finds no
  // text to start from.
  struct Dropped {
    TextAtRevision oldest;
    TextAtRevision change;
  };
  std::shared_ptr<Dropped> dropped;
  // The undo step is added before anything changes, with a holder that is filled further down. If
  // memory runs out here, the list and the byte count are still untouched.
  if (log != nullptr) {
    dropped = std::make_shared<Dropped>();
    log->add([&history, id, dropped] {
      ElementTexts& restored = texts_of(history, id);
      // The present front entry gets its change back first, and then the dropped entry goes in
      // before it. The size is added to `held` before the string is moved away.
      TextAtRevision& next = restored.entries.front();
      history.held += dropped->change.removed.size();
      next.span = dropped->change.span;
      next.at = dropped->change.at;
      next.length = dropped->change.length;
      next.removed = std::move(dropped->change.removed);
      restored.entries.insert(restored.entries.begin(), std::move(dropped->oldest));
    });
  }
  TextAtRevision& next = list.entries[1];
  history.held -= next.removed.size();
  // The revision 0 is a filler: the undo step puts back the span, position, length and removed
  // text, and the entry keeps its own revision.
  TextAtRevision change{0, next.span, next.at, next.length, std::move(next.removed)};
  // A string that was moved from has no defined content, so it is emptied explicitly; the oldest
  // entry must hold no bytes that `held` does not count.
  next.removed = std::string();
  next.span = utf16::DiffSpan{};
  next.at = next.length = 0;
  if (dropped) {
    dropped->oldest = std::move(list.entries.front());
    dropped->change = std::move(change);
  }
  list.entries.erase(list.entries.begin());
}

// Keeps the element's list within its depth and the history within its bytes
// once the element's text was recorded: its own oldest texts go. (The history
// was within its bytes before, so the element's own are enough.)
void trim_text_history(TextHistory& history, const std::string& id, ElementTexts& list, UndoLog* log) {
  // The last entry stays whatever the limits say, because it dates the current text. A single
  // change that removes more than kTextHistoryBytes therefore leaves one entry with no removed
  // text, and `held` falls again.
  while (list.entries.size() > 1 &&
         (list.entries.size() > kTextHistoryDepth || history.held > kTextHistoryBytes)) {
    drop_oldest_text(history, id, list, log);
  }
}

// Records the element's text at the revision, when it differs from the last one.
void record_text(TextHistory& history, const std::string& id, const std::string& text, uint64_t revision,
                 UndoLog* log, const document::CoreDocument* document, const std::optional<std::string>& slide_id,
                 const OpenedElements* by_id = nullptr) {
  auto found = history.texts.find(id);
  if (found == history.texts.end()) {
    // The opened text goes in first and the new text is then recorded as a change to it. Without
    // this the element would start at the present revision, and an edit based on the opened text
    // could not be merged.
    if (std::optional<ElementTexts> opened = opened_texts(history, document, slide_id, id, by_id)) {
      // The step is added before the insertion; if the insertion fails, erasing an id that is not
      // there does nothing.
      if (log != nullptr) log->add([&history, id] { history.texts.erase(id); });
      found = history.texts.emplace(id, std::move(*opened)).first;
    }
  }
  // Nothing older is known, so the list starts at this revision and edits with an earlier base
  // find no entry.
  if (found == history.texts.end()) {
    ElementTexts fresh{{TextAtRevision{revision, {}, 0, 0, {}}}, text};
    if (log != nullptr) log->add([&history, id] { history.texts.erase(id); });
    history.texts.emplace(id, std::move(fresh));
    return;
  }
  ElementTexts& list = found->second;
  // No entry is needed for an equal text: a search by revision finds the last entry for later
  // revisions too.
  if (list.text == text) return;
  // The span counts UTF-16 units, as edits do, while `at` and `length` count bytes for the stored
  // string. From "aéb" to "aéXb" the span has start 2, old_end 2 and new_end 3; in bytes that is
  // at 3 and length 1, with nothing removed.
  TextAtRevision entry{revision, utf16::text_diff_span(std::string_view(list.text), std::string_view(text)), 0, 0, {}};
  const auto from = utf16::byte_offset(list.text, entry.span.start);
  const auto to = utf16::byte_offset(list.text, entry.span.old_end);
  const auto end = utf16::byte_offset(text, entry.span.new_end);
  if (!from || !to || !end) {
    // A change that cannot be placed (a text that is no valid UTF-8) starts
    // the element's list again from its new text.
    auto kept = std::make_shared<ElementTexts>();
    ElementTexts fresh{{TextAtRevision{revision, {}, 0, 0, {}}}, text};
    uint64_t freed = 0;
    // The whole list is replaced, so every byte that its entries held leaves the total, and the
    // undo step adds the same sum back.
    for (const TextAtRevision& old : list.entries) freed += old.removed.size();
    if (log != nullptr) {
      log->add([&history, id, kept, freed] {
        texts_of(history, id) = std::move(*kept);
        history.held += freed;
      });
    }
    *kept = std::move(list);
    list = std::move(fresh);
    history.held -= freed;
    return;
  }
  // The position and length describe the stretch in the new text, and `removed` is what stood
  // there in the old one. That is the form text_at needs to go back.
  entry.at = *from;
  entry.length = *end - *from;
  entry.removed = list.text.substr(*from, *to - *from);
  // The copy and the room for one more entry are obtained before anything changes, so that the
  // push and moves below need no memory and cannot stop halfway.
  std::string fresh = text;
  if (list.entries.size() == list.entries.capacity()) list.entries.reserve(2 * list.entries.size());
  const uint64_t added = entry.removed.size();
  auto old_text = std::make_shared<std::string>();
  if (log != nullptr) {
    // Takes back one recording: the entry, the text and the bytes. It expects its entry to be the
    // last, so the steps of the trimming that followed must have run before it.
    log->add([&history, id, old_text, added] {
      ElementTexts& restored = texts_of(history, id);
      restored.entries.pop_back();
      restored.text = std::move(*old_text);
      history.held -= added;
    });
  }
  list.entries.push_back(std::move(entry));
  *old_text = std::move(list.text);
  list.text = std::move(fresh);
  history.held += added;
  // Trimming comes last, when the new entry and its bytes are counted.
  trim_text_history(history, id, list, log);
}

}  // namespace

// Reads the "put" items that carry both an id and a text; other items leave the history alone.
// Elements named as removed keep their entries, so one that is put back later is compared with its
// last recorded text.
void record_element_texts(TextHistory& history, const json::Value& changed, uint64_t revision, UndoLog* log,
                          const document::CoreDocument* document) {
  const json::Array* elements = array_member(changed, "elements");
  if (elements == nullptr) return;
  for (const json::Value& entry : *elements) {
    const json::Array* put = array_member(entry, "put");
    if (put == nullptr) continue;
    const std::string* slide = string_member(entry, "slideId");
    const std::optional<std::string> slide_id = slide != nullptr ? std::optional<std::string>(*slide) : std::nullopt;
    std::optional<OpenedElements> by_id;
    // With up to 8 items each element is searched for in the slide; from 9 on an index is built
    // once. It points into the opened slide and is used for this entry alone.
    if (const model::Slide* opened = put->size() > 8 ? opened_slide(history, document, slide_id) : nullptr) {
      by_id.emplace();
      by_id->reserve(opened->elements.size());
      for (const model::Element& element : opened->elements) by_id->emplace(model::element_id(element), &element);
    }
    for (const json::Value& item : *put) {
      const std::string* id = string_member(item, "id");
      const std::string* text = string_member(item, "text");
      if (id == nullptr || text == nullptr) continue;
      record_text(history, *id, *text, revision, log, document, slide_id, by_id ? &*by_id : nullptr);
    }
  }
}

// Moves an edit from the text before a change to the text after it; both count UTF-16 units. An
// edit at 10 with a change of 2 to 5 that now ends at 3 moves to 10 - 5 + 3 = 8. An edit that
// starts exactly where the change ended goes behind the new text, also when both are insertions at
// the same place.
std::optional<TextEdit> shift_text_edit(const TextEdit& edit, const utf16::DiffSpan& span) {
  if (edit.at >= span.old_end) {
    // The change lies wholly before the edit.
    return TextEdit{edit.at - span.old_end + span.new_end, edit.remove, edit.insert};
  }
  // Guards the sum on the next line, since `at` and `remove` can come straight from a request.
  if (edit.remove > UINT64_MAX - edit.at) return std::nullopt;
  if (span.start >= edit.at + edit.remove) return edit;  // wholly after it
  // The two overlap, and no shift can keep both. An edit at 3 that removes 4 covers 3 to 7, so a
  // change of 5 to 6 ends here.
  return std::nullopt;
}

namespace {

// The edit that turns `base` into `wanted`, none when its inserted units are no valid text.
std::optional<TextEdit> edit_between(const std::string& base, const std::string& wanted) {
  // The comparison runs on UTF-16 units because a TextEdit counts in them. From "abc" to "abXc"
  // the edit has at 2, remove 0 and insert "X".
  std::u16string older = utf16::from_utf8(base);
  std::u16string newer = utf16::from_utf8(wanted);
  utf16::DiffSpan span = utf16::text_diff_span(std::u16string_view(older), std::u16string_view(newer));
  std::u16string_view inserted = std::u16string_view(newer).substr(span.start, span.new_end - span.start);
  // A surrogate pair must be whole within the inserted units, as half a pair has no UTF-8 form.
  // The extra step of `i` skips the low half that was just checked.
  for (size_t i = 0; i < inserted.size(); ++i) {
    char16_t unit = inserted[i];
    if (utf16::is_high_surrogate(unit)) {
      if (i + 1 >= inserted.size() || !utf16::is_low_surrogate(inserted[i + 1])) return std::nullopt;
      ++i;
    } else if (utf16::is_low_surrogate(unit)) {
      return std::nullopt;
    }
  }
  return TextEdit{span.start, span.old_end - span.start, utf16::to_utf8(inserted)};
}

}  // namespace

// Finds the element's text at the base revision, expresses the request as an edit of that text,
// shifts it over each later change and writes the result into a copy of the parameters. The
// history is read and not altered: an opened text found here is used for this call without being
// recorded. A default TextMerge means that no merge was possible.
TextMerge merge_stale_text_edit(const TextHistory& history, std::string_view op, const json::Value& params,
                                uint64_t base, const std::optional<std::string>& current_text,
                                const document::CoreDocument* document, const std::optional<std::string>& slide_id) {
  const TextMerge none;
  const bool update = op == "element_update";
  if (!update && op != "text_splice") return none;
  const json::Object* object = params.if_object();
  if (object == nullptr) return none;
  const auto given = read_session_params<StaleTextEditParams>(params);
  const std::string* element_id = string_param(given.elementId);
  if (element_id == nullptr || (history.texts.empty() && !history.opened)) return none;
  auto found = history.texts.find(*element_id);
  std::optional<ElementTexts> opened;
  if (found == history.texts.end()) opened = opened_texts(history, document, slide_id, *element_id);
  if (!opened && (found == history.texts.end() || found->second.entries.empty())) return none;
  // `list` may refer to the local `opened`, which therefore has to live until the end. The
  // iterator is not followed in that case.
  const ElementTexts& list = opened ? *opened : found->second;
  const std::vector<TextAtRevision>& entries = list.entries;

  // A text that moved on without a record cannot be merged against: shifting
  // over the recorded texts would place the edit in the wrong characters.
  if (current_text && *current_text != list.text) return TextMerge{TextMerge::Outcome::Unrecorded, {}};

  // The search goes from the newest entry to the first that is not later than the base. With
  // entries at 2, 5 and 9 and base 7 it stops at index 1, and just the change of 9 is shifted
  // over. The value entries.size() marks that nothing was found.
  size_t base_index = entries.size();
  for (size_t i = entries.size(); i-- > 0;) {
    if (entries[i].revision <= base) {
      base_index = i;
      break;
    }
  }
  if (base_index == entries.size()) return none;

  TextEdit edit;
  // An element_update brings a whole text, so its edit is worked out against the text its sender
  // saw. Take base "cat", current "a cat" and wanted "cats": the edit inserts "s" at 3, the change
  // put two units in at 0, so the edit moves to 5 and the result is "a cats".
  if (update) {
    if (!sets_only_text(*object)) return none;
    const std::string* wanted = string_param(given.text);
    if (wanted == nullptr) return none;
    auto built = edit_between(text_at(list, base_index), *wanted);
    if (!built) return none;
    edit = std::move(*built);
  } else {
    if (!given.at) return none;
    auto at_value = whole_number(*given.at);
    if (!at_value) return none;
    edit.at = *at_value;
    // A splice may leave out "remove" and "insert"; the edit then keeps its default values. One
    // that is present with the wrong type ends the merge.
    if (given.remove) {
      auto remove_value = whole_number(*given.remove);
      if (!remove_value) return none;
      edit.remove = *remove_value;
    }
    if (given.insert) {
      const std::string* insert = string_param(given.insert);
      if (insert == nullptr) return none;
      edit.insert = *insert;
    }
  }

  // Oldest change first: each span counts in the text that the one before it produced. One overlap
  // is enough to give up the merge.
  for (size_t i = base_index + 1; i < entries.size(); ++i) {
    auto shifted = shift_text_edit(edit, entries[i].span);
    if (!shifted) return none;
    edit = std::move(*shifted);
  }

  const std::string& current = list.text;
  // Starting from a copy keeps the other parameters. "insert" needs no rewriting, as a shift moves
  // an edit and leaves its inserted text alone.
  json::Object rewritten = *object;
  if (update) {
    if (edit.remove > UINT64_MAX - edit.at) return none;
    auto spliced = utf16::splice(current, static_cast<size_t>(edit.at), static_cast<size_t>(edit.at + edit.remove),
                                 edit.insert);
    if (!spliced) return none;
    rewritten.insert_or_assign("text", json::Value(std::move(*spliced)));
  } else {
    rewritten.insert_or_assign("at", json::Value(edit.at));
    rewritten.insert_or_assign("remove", json::Value(edit.remove));
  }
  const uint64_t length = utf16::length(current);
  // The first test makes the subtraction in the second one valid, and the subtraction avoids a sum
  // that could overflow.
  if (edit.at > length || edit.remove > length - edit.at) return none;
  return TextMerge{TextMerge::Outcome::Merged, json::Value(std::move(rewritten))};
}

// ---- change keys ------------------------------------------------------------------

std::vector<ChangeKey> change_keys(const json::Value& changed) {
  // Names what a change touches: "deck:" with a field, "order", "slide:" with an id, "element:"
  // with slide and element id, and "z:" with a slide for the order of its elements. Putting e4 on
  // s1 and giving that slide a new element order yields "element:s1/e4" and "z:s1". Keys that
  // belong to a slide carry its id beside the name, so that the slide as a whole can be dated as
  // well.
  std::vector<ChangeKey> keys;
  if (const json::Value* deck = member(changed, "deck")) {
    if (const json::Object* fields = deck->if_object()) {
      for (const auto& [key, value] : *fields) keys.push_back(ChangeKey{fill("deck:{}", key), std::nullopt});
    }
  }
  // A field that is unset gets the same key as one that is set, so the two meet in touched_since.
  for (const std::string& name : string_items(array_member(changed, "unset"))) {
    keys.push_back(ChangeKey{fill("deck:{}", name), std::nullopt});
  }
  std::vector<std::string> removed = string_items(array_member(changed, "removed"));
  const json::Value* order = member(changed, "order");
  // Removing a slide changes the order too, even when no "order" is given.
  if ((order != nullptr && !order->is_null()) || !removed.empty()) keys.push_back(ChangeKey{"order", std::nullopt});
  for (const std::string& id : removed) keys.push_back(ChangeKey{fill("slide:{}", id), id});
  if (const json::Array* slides = array_member(changed, "slides")) {
    for (const json::Value& slide : *slides) {
      if (const std::string* id = string_member(slide, "id")) keys.push_back(ChangeKey{fill("slide:{}", *id), *id});
    }
  }
  if (const json::Array* elements = array_member(changed, "elements")) {
    for (const json::Value& entry : *elements) {
      const std::string* slide_id = string_member(entry, "slideId");
      if (slide_id == nullptr) continue;
      if (const json::Array* put = array_member(entry, "put")) {
        for (const json::Value& item : *put) {
          if (const std::string* id = string_member(item, "id")) {
            keys.push_back(ChangeKey{fill("element:{}/{}", *slide_id, *id), *slide_id});
          }
        }
      }
      for (const std::string& id : string_items(array_member(entry, "removed"))) {
        keys.push_back(ChangeKey{fill("element:{}/{}", *slide_id, id), *slide_id});
      }
      const json::Value* element_order = member(entry, "order");
      if (element_order != nullptr && !element_order->is_null()) {
        keys.push_back(ChangeKey{fill("z:{}", *slide_id), *slide_id});
      }
    }
  }
  return keys;
}

void record_change_keys(ChangeHistory& history, const json::Value& changed, uint64_t revision, UndoLog* log) {
  std::vector<ChangeKey> keys = change_keys(changed);
  if (log != nullptr) {
    // The old revisions of every key and slide, put back newest first.
    using Old = std::pair<std::string, std::optional<uint64_t>>;
    auto kept = std::make_shared<std::pair<std::vector<Old>, std::vector<Old>>>();
    auto old_of = [](const std::unordered_map<std::string, uint64_t>& map, const std::string& key) {
      auto found = map.find(key);
      return found != map.end() ? std::optional<uint64_t>(found->second) : std::nullopt;
    };
    // All old revisions are read before the first new one is written, so a slide named by several
    // keys is kept with its true old revision each time.
    for (const ChangeKey& key : keys) {
      kept->first.emplace_back(key.key, old_of(history.keys, key.key));
      if (key.slide) kept->second.emplace_back(*key.slide, old_of(history.slides, *key.slide));
    }
    log->add([&history, kept] {
      auto put_back = [](std::unordered_map<std::string, uint64_t>& map, std::vector<Old>& olds) {
        for (auto it = olds.rbegin(); it != olds.rend(); ++it) {
          // No old revision means that the key was absent, so it is erased and not set to 0.
          if (it->second) map.insert_or_assign(it->first, *it->second);
          else map.erase(it->first);
        }
        // A request that put many keys and is taken back leaves no room for
        // them behind (a rehash that finds no room keeps the table as it is).
        try {
          // Shrinks a table that is mostly empty: with 100 keys left, that is from 465 buckets up.
          // The added 64 keeps small tables from being rebuilt.
          if (map.bucket_count() > 4 * map.size() + 64) map.rehash(0);
        } catch (const std::bad_alloc&) {
        }
      };
      put_back(history.keys, kept->first);
      put_back(history.slides, kept->second);
    });
  }
  for (ChangeKey& key : keys) {
    // Every key with a slide dates that slide, including those of single elements and of the
    // element order.
    if (key.slide) history.slides.insert_or_assign(*key.slide, revision);
    history.keys.insert_or_assign(std::move(key.key), revision);
  }
}

// Elements of one slide do not meet each other, but a change to the slide itself meets everything
// on it. With base 4 and "element:s1/e1" recorded at 6, a change to e2 of s1 gives false, while
// one to slide s1 gives true.
bool touched_since(const ChangeHistory& history, const json::Value& changed, uint64_t base, bool only_added_slides) {
  auto lookup = [](const std::unordered_map<std::string, uint64_t>& map,
                   const std::string& key) -> std::optional<uint64_t> {
    auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
  };
  auto larger = [](std::optional<uint64_t> a, std::optional<uint64_t> b) -> std::optional<uint64_t> {
    if (!a) return b;
    if (!b) return a;
    return std::max(*a, *b);
  };
  for (const ChangeKey& key : change_keys(changed)) {
    // Slides that are merely added need not meet another change of the order; the remaining keys
    // are still compared.
    if (only_added_slides && key.key == "order") continue;
    std::optional<uint64_t> touched = lookup(history.keys, key.key);
    if (key.slide) {
      // A slide key is compared with the latest change anywhere on the slide. An element or order
      // key is compared with its own last change and with the last one of the slide itself.
      if (key.key.starts_with("slide:")) {
        touched = larger(touched, lookup(history.slides, *key.slide));
      } else {
        touched = larger(touched, lookup(history.keys, "slide:" + *key.slide));
      }
    }
    // A change made at the base revision is already part of what the request was based on, so just
    // later ones count.
    if (touched && *touched > base) return true;
  }
  return false;
}

}  // namespace slides::cli
