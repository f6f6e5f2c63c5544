// What a session remembers of past changes so that a request prepared against
// an older revision can be judged: the texts elements had (to shift a stale text
// edit over the edits made since) and the last revision that touched each part
// of the deck (to tell whether a stale request collides with later work).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/json/value.h"
#include "base/undo_log.h"
#include "base/utf16.h"
#include "document/core_document.h"

namespace slides::cli {

// ---- texts of elements ------------------------------------------------------------

// One text an element had, kept as the change that made it of the text before
// it: a run of small edits of a long text keeps the text once.
struct TextAtRevision {
  uint64_t revision = 0;
  // The change from the text before (nothing for the oldest): units
  // [start, old_end) of that text gave way to units [start, new_end) of this
  // one, which stand at bytes [at, at + length) here; `removed` is what the
  // text before held in their place.
  utf16::DiffSpan span;
  size_t at = 0;
  size_t length = 0;
  std::string removed;
};

// The texts of one element at the revisions where they changed, oldest first,
// and the newest of them whole.
struct ElementTexts {
  std::vector<TextAtRevision> entries;
  std::string text;
};

// Per element id, its texts at the revisions where they changed.
struct TextHistory {
  bool initialised = false;
  std::unordered_map<std::string, ElementTexts> texts;
  // Set when the history started from the slides the document was opened
  // with, as they stand in its opened slides (document::OpenedSlides): an
  // element's texts are made from its text there, at `revision`, when first
  // needed, but for the slides in `taken`, whose texts were taken whole.
  struct Opened {
    uint64_t revision = 0;
    std::unordered_set<std::string> taken;
  };
  std::optional<Opened> opened;
  // The bytes of earlier text that all elements' entries hold (their `removed`).
  uint64_t held = 0;
};

// The most texts kept per element.
inline constexpr size_t kTextHistoryDepth = 256;
// The most bytes of earlier texts the history holds, beside the current ones:
// far more than the edits of a host's stale requests need. Beyond it the
// oldest texts of the element just recorded go: a request based on a text no
// longer kept is judged by its change keys, as one based on a text older than
// the 256 kept.
inline constexpr uint64_t kTextHistoryBytes = uint64_t{64} << 20;

// The text at entry `index` of an element's texts.
std::string text_at(const ElementTexts& texts, size_t index);

// A text edit in UTF-16 units.
struct TextEdit {
  uint64_t at = 0;
  uint64_t remove = 0;
  std::string insert;
  bool operator==(const TextEdit&) const = default;
};

// (element id, text) of every shape and text element of the open deck's slides.
std::vector<std::pair<std::string, std::string>> element_texts(const document::CoreDocument& document);

void reset_text_history(TextHistory& history, const std::vector<std::pair<std::string, std::string>>& texts,
                        uint64_t revision);
// Starts the history at the revision from the document's opened slides: the
// texts of those slides the document changed already (as a refreshed date
// field changes one) are taken now, every other when first needed.
void start_text_history_from_opened(TextHistory& history, const document::CoreDocument& document,
                                    uint64_t revision);
// Records the texts of the elements that a reply's "changed" reports as put;
// `log`, when given, learns how to take the records back. `document`: the
// document, for a history started from its opened slides.
void record_element_texts(TextHistory& history, const json::Value& changed, uint64_t revision,
                          UndoLog* log = nullptr, const document::CoreDocument* document = nullptr);

// The edit moved over one change of the text, or none when the two overlap.
std::optional<TextEdit> shift_text_edit(const TextEdit& edit, const utf16::DiffSpan& span);

// What the merge makes of a stale text edit.
struct TextMerge {
  enum class Outcome {
    None,        // not a mergeable text edit: judge it by its change keys
    Merged,      // `params` is the edit rewritten against the current text
    Unrecorded,  // the element's text changed without being recorded: refuse it
  };
  Outcome outcome = Outcome::None;
  json::Value params;
};

// Rewrites a stale text_splice or element_update against the element's current
// text, shifting it over the text changes recorded since `base`. `current_text`
// is the element's text in the open deck (none when it has no text or is gone).
// `document`: as for record_element_texts, with the slide that holds the element
// (none when no slide does).
TextMerge merge_stale_text_edit(const TextHistory& history, std::string_view op, const json::Value& params,
                                uint64_t base, const std::optional<std::string>& current_text,
                                const document::CoreDocument* document = nullptr,
                                const std::optional<std::string>& slide_id = std::nullopt);

// ---- change keys ------------------------------------------------------------------

struct ChangeKey {
  std::string key;
  std::optional<std::string> slide;
  bool operator==(const ChangeKey&) const = default;
};

// For each change key and each slide id, the last revision that touched it.
struct ChangeHistory {
  std::unordered_map<std::string, uint64_t> keys;
  std::unordered_map<std::string, uint64_t> slides;
};

// The keys a reply's "changed" object names, in a fixed order (repeats possible).
std::vector<ChangeKey> change_keys(const json::Value& changed);
void record_change_keys(ChangeHistory& history, const json::Value& changed, uint64_t revision,
                        UndoLog* log = nullptr);
// Whether something the change names was touched after `base`. With
// `only_added_slides` the slide order does not count.
bool touched_since(const ChangeHistory& history, const json::Value& changed, uint64_t base, bool only_added_slides);

}  // namespace slides::cli
