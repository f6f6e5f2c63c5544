#include "document/text_edit.h"

#include <algorithm>

#include "base/format.h"
#include "base/sequence_diff.h"
#include "base/utf8.h"
#include "base/utf16.h"
#include "document/element_ops.h"
#include "document/history.h"
#include "document/binding.h"
#include "document/new_text_looks.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/level_looks.h"
#include "document/opened_slides.h"
#include "document/paragraph_formats.h"
#include "document/paragraph_params.h"
#include "document/shared.h"
#include "document/text_case.h"
#include "document/text_params.h"
#include "document/text_runs.h"
#include "drawingml/preset_gallery.h"
#include "model/json_write.h"
#include "model/text_origins.h"
#include "pptx/read/text_body.h"
#include "pptx/read/text_style.h"

namespace slides::document {

namespace {

struct Target {
  size_t slide = 0;
  size_t element = 0;
};

DocResult<Target> find_target(const model::Deck& deck, const Param& slide_param, const Param& element_param) {
  const json::Value* slide_id = given(slide_param);
  auto slide = slide_index_of_value(deck, slide_id);
  if (!slide) return err(document_error("slide-not-found", fill("no slide {}", value_as_text(slide_id))));
  const json::Value* element_id = given(element_param);
  const auto& elements = deck.slides[*slide].elements;
  if (element_id != nullptr && element_id->is_string()) {
    for (size_t i = 0; i < elements.size(); ++i) {
      if (model::element_id(elements[i]) == element_id->as_string()) return Target{*slide, i};
    }
  }
  return err(document_error("element-not-found", fill("no element {}", value_as_text(element_id))));
}

DocumentError not_applicable(std::string reason) { return document_error("text-not-applicable", std::move(reason)); }

// A shape drawn as a stroke (a line or a connector) holds no text.
std::optional<DocumentError> stroke_only(const model::Element& element) {
  const auto* shape = std::get_if<model::ShapeElement>(&element);
  if (shape == nullptr) return std::nullopt;
  auto preset = drawingml::find_shape_preset(shape->preset);
  if (preset && preset->line_like) return not_applicable(fill("{} is stroke-only", shape->preset));
  return std::nullopt;
}

// Refusals of kinds without text, worded "{kind} has no text".
std::optional<DocumentError> refuse_textless(const model::Element& element) {
  if (std::holds_alternative<model::TableElement>(element)) return not_applicable("a table keeps its text in cells");
  if (std::holds_alternative<model::PictureElement>(element) || std::holds_alternative<model::InkElement>(element) ||
      std::holds_alternative<model::OpaqueElement>(element)) {
    return not_applicable(fill("{} has no text", model::element_kind(element)));
  }
  return std::nullopt;
}

// Puts the edited element into a copy of its slide and records one step.
uint64_t commit_element(CoreDocument& document, const Target& at, model::Element element) {
  model::Slide slide = open_deck(document).slides[at.slide];
  slide.elements[at.element] = std::move(element);
  return commit_slide_edit(document, at.slide, std::move(slide));
}

// Joins typing to the author's step at `index`: the step becomes `extended` (or
// goes, when it no longer changes anything), the element becomes `edited`, and
// the revision rises without a new step.
uint64_t join_typing(CoreDocument& document, size_t index, change::TextSplice extended, const Target& at,
                     model::Element edited) {
  model::Deck& deck = open_deck(document);
  // The element changes in place, outside a committed change.
  if (document.openedSlides) document.openedSlides->keep(deck, deck.slides[at.slide].id);
  const bool emptied = extended.inserted.empty() && extended.removed.empty();
  if (emptied || !extended.hasCopies) {
    extended.before = extended.after = ElementVersion();
  } else {
    extended.after = ElementVersion::after(extended.before, edited);
  }
  const uint64_t step_rev = document.undo[index].rev;
  struct Saved {
    HistoryEntry entry;
    model::Element element;
    std::vector<HistoryEntry> redo;
  };
  std::shared_ptr<Saved> saved;
  if (UndoLog* log = document.undo_log.get()) {
    saved = std::make_shared<Saved>(Saved{document.undo[index], deck.slides[at.slide].elements[at.element], {}});
    log->add([&document, saved, index, at, emptied, rev = deck.rev, undone = document.undoneTextStep] {
      model::Deck& open = open_deck(document);
      if (emptied) {
        document.undo.insert(document.undo.begin() + static_cast<std::ptrdiff_t>(index), std::move(saved->entry));
      } else {
        document.undo[index] = std::move(saved->entry);
      }
      open.slides[at.slide].elements[at.element] = std::move(saved->element);
      open.rev = rev;
      document.redo = std::move(saved->redo);
      document.undoneTextStep = undone;
    });
  }
  if (emptied) {
    document.undo.erase(document.undo.begin() + static_cast<std::ptrdiff_t>(index));
  } else {
    std::get<change::TextSplice>(document.undo[index].change.kind) = std::move(extended);
  }
  deck.slides[at.slide].elements[at.element] = std::move(edited);
  deck.rev += 1;
  if (saved) saved->redo = std::move(document.redo);
  document.redo.clear();
  document.undoneTextStep = step_rev;
  return deck.rev;
}

// The newest step of the request's author (both without an author count as the same).
std::optional<size_t> newest_entry_of_author(const CoreDocument& document) {
  for (size_t i = document.undo.size(); i-- > 0;) {
    if (document.undo[i].author == document.author) return i;
  }
  return std::nullopt;
}

// The text without its last `count` UTF-16 units.
std::string drop_last_units(const std::string& text, size_t count) {
  const size_t length = utf16::length(text);
  const size_t keep = count >= length ? 0 : length - count;
  if (auto cut = utf16::byte_offset(text, keep)) return text.substr(0, *cut);
  return units_text(utf16::from_utf8(text), 0, keep);
}

}  // namespace

// ---- element texts ----------------------------------------------------------------

namespace {

// How many bytes two texts share at their start, ending between characters.
size_t shared_head(std::string_view a, std::string_view b) {
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  while (head > 0 && head < a.size() && (static_cast<unsigned char>(a[head]) & 0xC0) == 0x80) --head;
  while (head > 0 && head < b.size() && (static_cast<unsigned char>(b[head]) & 0xC0) == 0x80) --head;
  return head;
}

// The same at their end, within the first `limit` bytes from it.
size_t shared_tail(std::string_view a, std::string_view b, size_t limit) {
  size_t tail = 0;
  while (tail < limit && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  // A tail that starts inside a character keeps that character's first byte out.
  while (tail > 0 && (static_cast<unsigned char>(a[a.size() - tail]) & 0xC0) == 0x80) --tail;
  return tail;
}

// A line that a line break the text as read holds goes on from the line
// before it is of that line's paragraph, and takes its format: from the line
// where a splice (of bytes [from, end) of the text as it is now) begins, where
// it begins right after the break, to the first paragraph break after the
// splice. A splice that joins a paragraph to the one before it thus joins the
// lines its line breaks go on to as well, and one that begins right after a
// line break stays in that break's paragraph; the writer keeps those line
// breaks as they were.
void follow_line_breaks(model::TextElement& element, size_t from, size_t end) {
  const model::TextOrigins& origins = *std::as_const(element.provenance)->origins;
  if (origins.lineBreaks.empty() || element.paragraphs.empty()) return;
  const std::string& text = element.text;
  std::vector<size_t> starts{0};
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) starts.push_back(at + 1);
  const size_t first = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
  std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(text, element.paragraphs);
  bool changed = false;
  for (size_t line = std::max<size_t>(first, 1); line < starts.size() && line < formats.size(); ++line) {
    if (line == first && starts[line] != from) continue;
    if (model::is_read_line_break(origins, starts[line] - 1)) {
      if (!(formats[line] == formats[line - 1])) {
        formats[line] = formats[line - 1];
        changed = true;
      }
    } else if (starts[line] > end) {
      break;
    }
  }
  if (changed) element.paragraphs = normalize_paragraph_formats(text, std::move(formats));
}

// The most insertions and deletions within a replaced stretch past which
// its letters are not paired (the work grows with their square).
constexpr size_t kReplacedEdits = 600;

// The origins of a text of `size` bytes once bytes [from, from +
// removed.size()) of it gave way to `inserted`. Where the splice replaces
// text with text, the letters it puts back among those it takes out stand as
// they stood, paired by their longest common subsequence, as a save pairs the
// letters between two edits: what a client sends as a stretch retyped keeps
// the markup of its letters. Line feeds pair with nothing: the breaks a
// splice takes out go, and those it puts in are new.
void splice_replaced_origins(model::Provenance<model::TextOrigins>& origins, size_t size, size_t from,
                             std::string_view removed, std::string_view inserted) {
  if (removed.empty() || inserted.empty()) {
    model::splice_origins(origins, size, from, from + removed.size(), inserted.size());
    return;
  }
  struct Letters {
    std::vector<char32_t> codes;
    std::vector<size_t> starts;  // the byte of each, and the end after the last
  };
  // A line feed of either side is a value the other never holds.
  const auto letters = [](std::string_view text, char32_t line_feed) {
    Letters out;
    for (size_t at = 0; at < text.size();) {
      out.starts.push_back(at);
      const char32_t code = utf8::decode_at(text, at);
      out.codes.push_back(code == U'\n' ? line_feed : code);
    }
    out.starts.push_back(text.size());
    return out;
  };
  const Letters was = letters(removed, 0x110000);
  const Letters now = letters(inserted, 0x110001);
  const diff::Alignment paired = diff::common_subsequence(was.codes, now.codes, kReplacedEdits);
  // Each stretch between two pairs is a splice of its own, made from the last
  // to the first, so that those before it stand where they stood.
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t j = 0; j < paired.old_of_new.size(); ++j) {
    if (paired.old_of_new[j]) pairs.emplace_back(*paired.old_of_new[j], j);
  }
  size_t was_end = was.codes.size();
  size_t now_end = now.codes.size();
  for (size_t k = pairs.size() + 1; k-- > 0;) {
    const size_t was_start = k == 0 ? 0 : pairs[k - 1].first + 1;
    const size_t now_start = k == 0 ? 0 : pairs[k - 1].second + 1;
    const size_t taken_from = from + was.starts[was_start];
    const size_t taken_to = from + was.starts[was_end];
    const size_t put = now.starts[now_end] - now.starts[now_start];
    model::splice_origins(origins, size, taken_from, taken_to, put);
    size = size - (taken_to - taken_from) + put;
    if (k > 0) {
      was_end = pairs[k - 1].first;
      now_end = pairs[k - 1].second;
    }
  }
}

// Runs kept apart, each with its own record, over a splice of their text:
// bytes [from, to) give way to `insert`, which joins the run before it, as
// typing does (the first run at the text's start). Runs left empty are dropped.
std::vector<model::TextRun> spliced_runs_apart(const std::vector<model::TextRun>& runs, size_t from, size_t to,
                                               std::string_view insert) {
  std::vector<model::TextRun> out;
  out.reserve(runs.size());
  size_t at = 0;
  bool placed = false;
  for (const model::TextRun& run : runs) {
    const size_t start = at;
    const size_t end = at + run.text.size();
    at = end;
    model::TextRun piece = run;
    piece.text.clear();
    if (start < from) piece.text.append(run.text, 0, std::min(end, from) - start);
    if (!placed && (from == 0 || (start < from && from <= end))) {
      piece.text.append(insert);
      placed = true;
    }
    if (end > to) piece.text.append(run.text, std::max(start, to) - start, std::string::npos);
    if (!piece.text.empty()) out.push_back(std::move(piece));
  }
  return out;
}

// The text of a shape or text element with its runs and paragraph formats
// carried over a splice of it: bytes [from, to) give way to `insert`, and the
// record of where its characters stand in the text as read follows.
template <class E>
std::optional<CarriedEnds> splice_text(E& element, model::Provenance<model::TextOrigins>& origins, size_t from,
                                       size_t to, std::string_view insert) {
  const std::string& text = element.text;
  // What the splice puts back of what it takes out, at its start and then at
  // its end, stays as it stands.
  const std::string_view removed = std::string_view(text).substr(from, to - from);
  const size_t head = shared_head(removed, insert);
  const size_t tail = shared_tail(removed.substr(head), insert.substr(head),
                                  std::min(removed.size(), insert.size()) - head);
  from += head;
  to -= tail;
  insert = insert.substr(head, insert.size() - head - tail);
  std::string next;
  next.reserve(text.size() - (to - from) + insert.size());
  next.append(text, 0, from).append(insert).append(text, to, std::string::npos);
  // The ends in UTF-16 units, counted only for the runs and paragraph
  // formats there are to carry over (a long text of one plain run has none).
  std::optional<CarriedEnds> ends;
  bool formats = false;
  // Runs a read joined and keeps apart follow the splice, so that they
  // still hold the text, and show it, for a later theme that parts them.
  bool apart = false;
  if constexpr (std::is_same_v<E, model::TextElement>) {
    formats = !element.paragraphs.empty();
    apart = pptx::shows_runs_apart(element);
  }
  if (formats || !element.runs.empty()) {
    ends = CarriedEnds{utf16::length(std::string_view(text).substr(0, from)),
                       utf16::length(std::string_view(text).substr(to))};
  }
  if constexpr (std::is_same_v<E, model::TextElement>) {
    if (formats) element.paragraphs = remap_paragraph_formats(text, element.paragraphs, next, ends->head, ends->tail);
  }
  if (!element.runs.empty()) element.runs = remap_runs(text, element.runs, next, *ends);
  if constexpr (std::is_same_v<E, model::TextElement>) {
    if (apart) {
      std::vector<model::TextRun> carried =
          spliced_runs_apart(std::as_const(element.provenance)->runsApart, from, to, insert);
      // Apart only while they join into the runs shown; forgotten otherwise.
      if (!next.empty() && normalize_runs(next, carried) == normalize_runs(next, element.runs)) {
        element.provenance->runsApart = std::move(carried);
      } else {
        element.provenance->runsApart.clear();
      }
    }
  }
  splice_replaced_origins(origins, text.size(), from, std::string_view(text).substr(from, to - from), insert);
  element.text = std::move(next);
  if constexpr (std::is_same_v<E, model::TextElement>) {
    if (from != to || !insert.empty()) follow_line_breaks(element, from, from + insert.size());
    hoist_element_paragraph_align(element);
  }
  return ends;
}

}  // namespace

std::optional<CarriedEnds> splice_element_text(model::Element& element, size_t from, size_t to,
                                               std::string_view insert) {
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
    if (from <= to && to <= shape->text.size()) {
      return splice_text(*shape, shape->provenance->origins, from, to, insert);
    }
  } else if (auto* text_element = std::get_if<model::TextElement>(&element)) {
    if (from <= to && to <= text_element->text.size()) {
      return splice_text(*text_element, text_element->provenance->origins, from, to, insert);
    }
  }
  return std::nullopt;
}

void set_element_text(model::Element& element, const std::string& text) {
  const std::string* current = element_text(element);
  if (current == nullptr) return;
  // The change lies between the longest ends the two texts share, as a
  // splice of the text would put it.
  const std::u16string o = utf16::from_utf8(*current);
  const std::u16string n = utf16::from_utf8(text);
  const CarriedEnds ends = carried_ends(o, n);
  const std::optional<size_t> from = utf16::byte_offset(*current, ends.head);
  const std::optional<size_t> to = utf16::byte_offset(*current, o.size() - ends.tail);
  const std::optional<size_t> put_from = utf16::byte_offset(text, ends.head);
  const std::optional<size_t> put_to = utf16::byte_offset(text, n.size() - ends.tail);
  if (!from || !to || !put_from || !put_to) return;
  splice_element_text(element, *from, *to, std::string_view(text).substr(*put_from, *put_to - *put_from));
}

// ---- text_splice ------------------------------------------------------------------

DocResult<json::Object> handle_text_splice(CoreDocument& document, const TextSpliceParams& params) {
  model::Deck& deck = open_deck(document);
  auto target = find_target(deck, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  const Target at = target.value();
  const model::Slide& slide = deck.slides[at.slide];
  const model::Element& element = slide.elements[at.element];
  if (std::holds_alternative<model::TableElement>(element)) return err(not_applicable("a table keeps its text in cells"));
  const std::string* text = element_text(element);
  if (text == nullptr) return err(not_applicable("this element has no text"));

  const json::Value* at_value = given(params.at);
  const json::Value* remove_value = given(params.remove);
  if (at_value == nullptr || !at_value->is_uint() || (remove_value != nullptr && !remove_value->is_uint())) {
    return err(invalid_params("at and remove are non-negative integers"));
  }
  const json::Value* insert_value = given(params.insert);
  if (insert_value != nullptr && !insert_value->is_string()) return err(invalid_params("insert must be a string"));
  const uint64_t start = at_value->as_uint();
  const uint64_t remove = remove_value != nullptr ? remove_value->as_uint() : 0;
  static const std::string kNothing;
  const std::string& insert = insert_value != nullptr ? insert_value->as_string() : kNothing;
  if (remove == 0 && insert.empty()) return err(invalid_params("the splice changes nothing"));
  const json::Value* fresh_value = given(params.fresh);
  if (fresh_value != nullptr && !fresh_value->is_null() && !fresh_value->is_bool()) {
    return err(invalid_params("fresh must be a boolean"));
  }
  const bool fresh = fresh_value != nullptr && fresh_value->is_bool() && fresh_value->as_bool();

  const uint64_t length = utf16::length(*text);
  std::optional<size_t> from;
  std::optional<size_t> to;
  if (remove <= length && start <= length - remove) {
    from = utf16::byte_offset(*text, static_cast<size_t>(start));
    if (from) {
      auto span = utf16::byte_offset(std::string_view(*text).substr(*from), static_cast<size_t>(remove));
      if (span) to = *from + *span;
    }
  }
  if (!from || !to) {
    return err(invalid_params(fill("the splice at {} removing {} is outside the text or splits a character", start, remove)));
  }
  std::string removed = text->substr(*from, *to - *from);

  model::Element edited = element;
  const std::optional<CarriedEnds> ends = splice_element_text(edited, *from, *to, insert);
  show_new_shape_text_as_read(deck, slide, element, edited, ends ? &*ends : nullptr);

  // Typing that continues the author's last splice of this element joins its
  // step, unless that step is older than the batch the typing is a step of.
  std::optional<size_t> joined;
  change::TextSplice extended;
  if (!fresh) {
    if (auto newest = newest_entry_of_author(document); newest && *newest >= document.batchFloor.value_or(0)) {
      const HistoryEntry& entry = document.undo[*newest];
      const auto* step = std::get_if<change::TextSplice>(&entry.change.kind);
      if (step != nullptr && step->slideId == slide.id && step->elementId == model::element_id(element)) {
        const uint64_t end = step->start + utf16::length(step->inserted);
        if (remove == 0 && start == end) {
          extended = *step;
          extended.inserted += insert;
          joined = *newest;
        } else if (insert.empty() && start + remove == end && start >= step->start) {
          extended = *step;
          extended.inserted = drop_last_units(step->inserted, static_cast<size_t>(remove));
          joined = *newest;
        }
        if (joined && !step->after.equals(element)) extended.hasCopies = false;
      }
    }
  }

  uint64_t rev = 0;
  if (joined) {
    rev = join_typing(document, *joined, std::move(extended), at, std::move(edited));
  } else {
    change::TextSplice step;
    step.hasCopies = true;
    step.start = start;
    step.before = state_of_element(document, slide.id, element);
    step.after = ElementVersion::after(step.before, std::move(edited));
    step.slideId = slide.id;
    step.elementId = model::element_id(element);
    step.removed = std::move(removed);
    step.inserted = insert;
    rev = commit_change(document, DeckChange{std::move(step)});
    document.undoneTextStep = rev;
  }
  json::Object splice;
  splice.insert_or_assign("at", *at_value);
  splice.insert_or_assign("insert", json::Value(insert));
  splice.insert_or_assign("remove", remove_value != nullptr ? *remove_value : json::Value(uint64_t{0}));
  json::Object answer = element_answer(rev, open_deck(document).slides[at.slide].elements[at.element]);
  answer.insert_or_assign("splice", json::Value(std::move(splice)));
  return answer;
}

// ---- text_format ------------------------------------------------------------------

DocResult<json::Object> handle_text_format(CoreDocument& document, const TextFormatParams& params) {
  const model::Deck& deck = open_deck(document);
  auto target = find_target(deck, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  const Target at = target.value();
  const model::Element& element = deck.slides[at.slide].elements[at.element];
  if (auto refusal = refuse_textless(element)) return err(std::move(*refusal));
  if (auto refusal = stroke_only(element)) return err(std::move(*refusal));
  // A text element grows from its own style's size, a shape from the size it inherits.
  const auto* text_element = std::get_if<model::TextElement>(&element);
  double base_size = text_element != nullptr
                         ? text_element->style.fontSize
                         : resolve_text_style(deck, PlaceholderRef{deck.slides[at.slide].layoutId}).fontSize;
  if (base_size <= 0) base_size = pptx::kDefaultFontSize;
  auto format = apply_run_format(given(params.format));
  if (!format.ok()) return err(std::move(format).error());
  const std::string& text = *element_text(element);
  CharRange range{0, utf16::length(text)};
  if (const json::Value* range_value = given(params.range)) {
    auto read = parse_range_param(range_value, text);
    if (!read.ok()) return err(std::move(read).error());
    range = read.value();
  }
  if (format->link && *format->link) {
    if (const auto* link = std::get_if<model::SlideLink>(&**format->link)) {
      json::Value id(link->slideId);
      if (!slide_index_of_value(deck, &id)) return err(document_error("slide-not-found", fill("no slide {}", link->slideId)));
    }
  }
  const std::vector<model::TextRun>& runs = std::holds_alternative<model::ShapeElement>(element)
                                                ? std::get<model::ShapeElement>(element).runs
                                                : std::get<model::TextElement>(element).runs;
  // The paragraph marks ahead of the text's first character take no link: an
  // empty paragraph holds no run a save could link, so a read finds none.
  const size_t first_character = std::min(text.find_first_not_of('\n'), text.size());
  FormattedText result;
  if (format->link && *format->link && range.start < first_character) {
    RunFormat rest = format.value();
    rest.link.reset();
    result = apply_text_format(text, runs, range.start, range.end, rest, base_size);
    if (first_character < range.end) {
      RunFormat link;
      link.link = format->link;
      result = apply_text_format(result.text, result.runs, first_character, range.end, link, base_size);
    }
  } else {
    result = apply_text_format(text, runs, range.start, range.end, format.value(), base_size);
  }
  if (result.text == text && result.runs == runs) return element_answer(deck.rev, element);
  model::Element edited = element;
  // A change of case can change the text itself, character by character,
  // which says nothing of where its line feeds went.
  const bool text_changed = result.text != text;
  if (auto* shape = std::get_if<model::ShapeElement>(&edited)) {
    if (text_changed) model::lose_origins(shape->provenance->origins);
    shape->text = std::move(result.text);
    shape->runs = std::move(result.runs);
  } else {
    auto& text_element = std::get<model::TextElement>(edited);
    if (text_changed) model::lose_origins(text_element.provenance->origins);
    text_element.text = std::move(result.text);
    text_element.runs = std::move(result.runs);
    // A flag set on the whole text is the text's own: it stays when the
    // text's binding changes; one cleared there is what the binding gives.
    if (range.start == 0 && range.end == utf16::length(text)) {
      const auto record = [&](const auto& entry, model::TextLook look) {
        if (entry) record_stated_look(text_element, look, entry->has_value());
      };
      record(format->bold, model::TextLook::Bold);
      record(format->italic, model::TextLook::Italic);
      record(format->cap, model::TextLook::Caps);
      record(format->underline, model::TextLook::Underline);
    }
    // Runs given a typeface or colour of their own, or made to state none, no
    // longer all state the one the markup read.
    if (format->font) record_stated_look(text_element, model::TextLook::RunsTypeface, false);
    if (format->color || format->fillNone || format->colorAlpha) {
      record_stated_look(text_element, model::TextLook::RunsColor, false);
    }
  }
  const uint64_t rev = commit_element(document, at, edited);
  return element_answer(rev, edited);
}

// ---- field_insert -----------------------------------------------------------------

DocResult<json::Object> handle_field_insert(CoreDocument& document, const FieldInsertParams& params) {
  const model::Deck& deck = open_deck(document);
  auto target = find_target(deck, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  const Target at = target.value();
  const model::Element& element = deck.slides[at.slide].elements[at.element];
  if (!std::holds_alternative<model::ShapeElement>(element) && !std::holds_alternative<model::TextElement>(element)) {
    return err(not_applicable(fill("{} takes no field", model::element_kind(element))));
  }
  if (auto refusal = stroke_only(element)) return err(std::move(*refusal));
  static constexpr std::string_view kFieldKinds = "slidenum";
  const json::Value* field = given(params.field);
  if (field == nullptr || !field->is_string() || field->as_string() != kFieldKinds) {
    return err(invalid_params(fill("field must be one of {}", kFieldKinds)));
  }
  const std::string& text = *element_text(element);
  const json::Value* at_value = given(params.at);
  json::Object caret;
  if (at_value != nullptr) {
    caret.insert_or_assign("start", *at_value);
    caret.insert_or_assign("end", *at_value);
  }
  const json::Value caret_value(std::move(caret));
  auto position = parse_range_param(&caret_value, text);
  if (!position.ok()) {
    if (position.error().code == "index-out-of-range") {
      return err(document_error("index-out-of-range", fill("at {} is past the text length {}", value_as_text(at_value),
                                                           utf16::length(text))));
    }
    return err(invalid_params("at must be a whole position between characters"));
  }
  const size_t caret_at = position->start;
  const std::string number = std::to_string(at.slide + 1);
  const size_t byte = *utf16::byte_offset(text, caret_at);
  std::string new_text = text.substr(0, byte) + number + text.substr(byte);

  model::Element edited = element;
  std::vector<model::TextRun>& runs = std::holds_alternative<model::ShapeElement>(edited)
                                          ? std::get<model::ShapeElement>(edited).runs
                                          : std::get<model::TextElement>(edited).runs;
  runs = normalize_runs(new_text, insert_field_run(runs_of_text(text, runs), caret_at, number, kFieldKinds));
  if (auto* shape = std::get_if<model::ShapeElement>(&edited)) {
    model::splice_origins(shape->provenance->origins, shape->text.size(), byte, byte, number.size());
    shape->text = std::move(new_text);
  } else {
    auto& text_element = std::get<model::TextElement>(edited);
    model::splice_origins(text_element.provenance->origins, text_element.text.size(), byte, byte, number.size());
    text_element.text = std::move(new_text);
  }
  show_new_shape_text_as_read(deck, deck.slides[at.slide], element, edited);
  const uint64_t rev = commit_element(document, at, edited);
  return element_answer(rev, edited);
}

// ---- paragraph_format -------------------------------------------------------------

DocResult<json::Object> handle_paragraph_format(CoreDocument& document, const ParagraphFormatParams& params) {
  const model::Deck& deck = open_deck(document);
  auto target = find_target(deck, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  const Target at = target.value();
  const model::Slide& slide = deck.slides[at.slide];
  const model::Element& element = slide.elements[at.element];
  if (std::holds_alternative<model::ShapeElement>(element)) {
    return err(document_error("paragraph-not-modelled", "the model carries no alignment of shape text yet"));
  }
  if (auto refusal = refuse_textless(element)) return err(std::move(*refusal));
  const auto& current = std::get<model::TextElement>(element);

  const ParagraphPatchParams& p = params.patch;
  const Param* properties[] = {&params.align,     &params.anchor,      &p.level,     &p.bullet,
                               &p.lineSpacing,    &p.spaceBefore,      &p.spaceAfter};
  if (std::none_of(std::begin(properties), std::end(properties), [](const Param* given) { return given->has_value(); })) {
    return err(invalid_params("names no paragraph property"));
  }
  const auto look = inherited_placeholder_look(
      deck, PlaceholderRef{slide.layoutId, current.placeholderIdx.value_or(0), current.placeholder});
  std::optional<model::ParagraphAlign> align;
  if (const json::Value* value = given(params.align)) {
    static constexpr std::pair<std::string_view, model::ParagraphAlign> kAligns[] = {
        {"left", model::ParagraphAlign::Left},
        {"center", model::ParagraphAlign::Center},
        {"right", model::ParagraphAlign::Right},
        {"justify", model::ParagraphAlign::Justify}};
    if (value->is_null()) align = look.first;
    for (const auto& [name, a] : kAligns) {
      if (value->is_string() && value->as_string() == name) align = a;
    }
    if (!align) return err(invalid_params("align must be one of left, center, right, justify or null"));
  }
  std::optional<model::TextAnchor> anchor;
  if (const json::Value* value = given(params.anchor)) {
    static constexpr std::pair<std::string_view, model::TextAnchor> kAnchors[] = {
        {"top", model::TextAnchor::Top}, {"middle", model::TextAnchor::Middle}, {"bottom", model::TextAnchor::Bottom}};
    if (value->is_null()) anchor = look.second;
    for (const auto& [name, a] : kAnchors) {
      if (value->is_string() && value->as_string() == name) anchor = a;
    }
    if (!anchor) return err(invalid_params("anchor must be one of top, middle, bottom or null"));
  }
  auto patch = parse_paragraph_patch_param(params.patch);
  if (!patch.ok()) return err(invalid_params(std::move(patch).error()));
  std::optional<std::pair<size_t, size_t>> range;
  if (const json::Value* range_value = given(params.range)) {
    auto read = parse_range_param(range_value, current.text);
    if (!read.ok()) return err(std::move(read).error());
    range = std::pair{read->start, read->end};
  }

  model::TextElement edited = current;
  // A range picks whole paragraphs: a line break within one is no boundary.
  const std::vector<uint32_t> line_breaks = model::line_break_lines(*std::as_const(current.provenance)->origins,
                                                                    current.text);
  if (!patch->empty()) {
    edited.paragraphs = apply_paragraph_patch(edited.text, edited.paragraphs, range, *patch, line_breaks);
    follow_level_look_changes(edited, current, deck, slide.layoutId, slide.colorMap);
    follow_paragraph_levels(edited, current.paragraphs, element_right_to_left(deck, slide.layoutId, edited));
    follow_paragraph_level_aligns(edited, current.paragraphs, current.align,
                                  element_level_aligns(deck, slide.layoutId, edited));
  }
  if (align) {
    if (range) {
      edited.paragraphs =
          set_paragraph_align_in_range(edited.text, edited.paragraphs, range->first, range->second, align, line_breaks);
    } else {
      edited.align = *align;
      edited.paragraphs = clear_paragraph_aligns(edited.text, edited.paragraphs);
      // null gives the alignment back to the binding.
      record_stated_look(edited, model::TextLook::Align, !given(params.align)->is_null());
    }
  }
  hoist_element_paragraph_align(edited);
  if (anchor) {
    edited.anchor = *anchor;
    record_stated_look(edited, model::TextLook::Anchor, !given(params.anchor)->is_null());
  }
  if (edited == current) return element_answer(deck.rev, element);
  model::Element result = std::move(edited);
  const uint64_t rev = commit_element(document, at, result);
  return element_answer(rev, result);
}

// ---- registration ---------------------------------------------------------------

void register_text_ops(OperationTable& table) {
  table.add<handle_text_splice>("text_splice");
  table.add<handle_text_format>("text_format");
  table.add<handle_paragraph_format>("paragraph_format");
  table.add<handle_field_insert>("field_insert");
}

}  // namespace slides::document
