// History of the open document: changes applied forward and backward, commits,
// undo and redo per author.
#pragma once

#include <optional>
#include <string>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/text_runs.h"

namespace slides::document {

inline constexpr std::string_view kUndoConflictReason =
    "someone else has changed what this step changed: undoing it would overwrite their work";

class ElementIndex;

// With `index`, the index of that deck, kept in step with the change.
void apply_change(const DeckChange& change, model::Deck& deck, bool forward, ElementIndex* index = nullptr);

// Applies the change forward, raises the revision and records the step for the
// request's author; empties the redo stack. Gives the new revision.
uint64_t commit_change(CoreDocument& document, DeckChange change);
// Copies the opened slides a change can reach as they stand, before it is made
// on the document's deck by any way but commit_change and undo_redo, which do so.
void keep_opened_slides(CoreDocument& document, const DeckChange& change);

// Whether the deck still holds what the change left (undo) or found (redo).
// With `exact_only` false, kinds that cannot be tested precisely give false.
// With `index`, the deck's elements are found through it.
bool can_undo_without_conflict(const DeckChange& change, const model::Deck& deck, bool undo,
                               ElementIndex* index = nullptr);

DocResult<json::Object> undo_redo(CoreDocument& document, bool undo);

json::Object history_state_object(const CoreDocument& document);
json::Object reply_with_rev(uint64_t rev, json::Value answer);

// The text of a shape or text element; none for other kinds.
const std::string* element_text(const model::Element& element);
// Puts a new text into a shape or text element, carrying its runs and paragraph
// formats over to it (defined with the text operations).
void set_element_text(model::Element& element, const std::string& text);
// Splices the text of a shape or text element: bytes [from, to) give way to
// `insert`, its runs and paragraph formats carried over around the splice and
// the record of where its characters stand in the text as read kept (the
// break a splice removes or adds is the one at its place). The ends it left
// as they were (UTF-16 units), where it had runs or paragraph formats to carry
// over; none for a range outside the text, which changes nothing.
std::optional<CarriedEnds> splice_element_text(model::Element& element, size_t from, size_t to,
                                               std::string_view insert);

// Whether both slides hold an element with that id (the first of each) and the two are equal.
bool element_unchanged(const model::Slide& a, const model::Slide& b, const std::string& id);
// The state an element is in, when the newest step that may have changed it
// left it so and keeps that state: nothing has changed the element since, so
// the next step can share the state. None otherwise.
ElementVersion state_left_by_history(const CoreDocument& document, const std::string& slide_id,
                                     const model::Element& element);
// That state, or else a new one holding a copy of the element.
ElementVersion state_of_element(const CoreDocument& document, const std::string& slide_id,
                                const model::Element& element);

// A comment taken off its element belongs to the slide, where it stood (or at
// the slide's origin), as the saved deck keeps it.
void unpin_comment(model::Comment& comment);
// Unpins the comments of the slide pinned to an element it no longer holds.
void unpin_comments_of_missing_elements(model::Slide& slide);

// A history step that replaces one slide: element changes when only the element
// list differs, else the whole slide. Always records a step.
uint64_t commit_slide_edit(CoreDocument& document, size_t index, model::Slide edited);
// Commits the element added at the end of the slide at `index`: the step
// commit_slide_edit would record for the slide with the element appended,
// without copying the slide.
uint64_t commit_element_append(CoreDocument& document, size_t index, model::Element element);
// The same for elements appended in their order.
uint64_t commit_elements_append(CoreDocument& document, size_t index, std::vector<model::Element> elements);
// Commits `element` in place of the slide's element at `position`: the step
// commit_slide_edit would record for the slide so edited, without copying the
// slide.
uint64_t commit_element_replace(CoreDocument& document, size_t index, size_t position, model::Element element);

}  // namespace slides::document
