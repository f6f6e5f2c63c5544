// The working copy that one macro run changes, made as the run changes it.
//
// A run must see every operation it sent, yet most runs read a few shapes or
// change one slide of a deck of hundreds. The copy therefore starts as the open
// document itself, read in place, and copies only what the run changes. An
// element operation (element_insert, element_update, element_remove) works on a
// private document that holds the deck without its slide list and, of the
// slides, only those the run has edited, each copied from the document the
// first time the run changes it; those operations read and change nothing but
// their own slide, its element counter and the revision. Any other operation
// may change what many slides share (the slide list, sections, layouts): the
// copy then becomes a whole copy of the document, with the edited slides and
// their counters in it, and serves the rest of the run.
//
// Operations go through the document's dispatcher, as the history batch of a
// commit replays them, without the bookkeeping of revisions, reported changes
// and history that a run's copy never shows: the accepted operations, their
// replies and refusals are those of the whole document. The document must
// outlive the copy and stay unchanged while the run lasts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/element_index.h"

namespace slides::vba {

class WorkingDeck {
 public:
  explicit WorkingDeck(const document::CoreDocument& document);

  // Applies one deck operation: the reply with "ok": true, or {"ok": false,
  // "code", "reason"} for a refusal, which changes nothing.
  json::Object apply(std::string_view op, const json::Value& params);

  // What the run sees, every operation applied so far included. The pointers
  // hold until the next operation.
  bool has_deck() const;
  size_t slide_count() const;
  const model::Slide* slide_at(size_t index);
  // The slide of that id; null when the deck has none.
  const model::Slide* find_slide(std::string_view id);
  // The element of that id among the slide's own; null when either is missing.
  const model::Element* find_element(std::string_view slide_id, std::string_view element_id);
  const std::vector<model::Layout>& layouts() const;

  // The whole deck as the run left it (a copy).
  model::Deck deck() const;

  // Whether the copy became a whole copy of the document.
  bool whole() const { return whole_; }

 private:
  // The deck that holds the slide list: the document's until the copy is whole.
  const model::Deck& listed_deck() const;
  // The position of a slide in the listed deck, found once and remembered.
  std::optional<size_t> listed_position(std::string_view id);
  // The edited copy of a slide of the document, when the run has changed it.
  const model::Slide* edited(std::string_view id) const;

  // The private document of element operations, made on the first of them.
  document::CoreDocument& partial();
  // Copies the document's slide of that id into the partial document, unless
  // it is there already or the document has no such slide.
  void take_slide(const std::string& id);
  void become_whole();

  const document::CoreDocument& source_;
  std::optional<document::CoreDocument> copy_;
  bool whole_ = false;
  // Partial copy: the position of each edited slide in the copy's slide list.
  std::unordered_map<std::string, size_t> edited_;
  // Positions of slides in the listed deck by id, checked before each use.
  std::unordered_map<std::string, size_t> positions_;
  // Where the elements of the document's own slides stand, for reads of the
  // slides the run has not changed (the copy keeps its own index).
  std::optional<document::ElementIndex> source_index_;
};

}  // namespace slides::vba
