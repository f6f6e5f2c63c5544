// Saving a deck into the package it was opened from: the source is read back
// into a base deck (or taken as the caller holds it read), every writer changes
// only what differs from it by splicing the parts' text, unreachable parts go,
// and the result is verified before its bytes are handed out. Nothing is
// written to any file here.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core_document.h"
#include "model/deck.h"
#include "pptx/read/reader_types.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// What a successful save gives.
struct SaveOutcome {
  std::string bytes;
  // Parts whose bytes changed or that are new, in part-name order.
  std::vector<std::string> touched;
  // Parts removed because nothing reaches them any more, in the order removed.
  std::vector<std::string> removed;
  // What the writers could not write.
  std::vector<LoadNote> unsaved;
  // The content type of the saved package's main part (the target of its
  // officeDocument relationship); none when it has none.
  std::optional<std::string> main_content_type;
  // The bytes its parts hold, all together: what an open of it inflates.
  uint64_t inflated = 0;
};

// Pasted or duplicated element id to the id of the element it was first copied from.
using ElementOrigins = std::map<std::string, std::string>;
// Pasted or duplicated slide id to the id of the slide it was first copied
// from. A slide written into a part of its own is written from the deck alone:
// what the read of the slide it goes back to (or of itself) left out of the
// deck is declared unsaved for it.
using SlideOrigins = std::map<std::string, std::string>;

// `limits` are those of the opens the saved package is for (OpenSource::limits).
SaveResult<SaveOutcome> save_deck(std::string_view source_bytes, const model::Deck& deck,
                                  const std::vector<document::MediaItem>& media, const ElementOrigins& origins,
                                  const SlideOrigins& slide_origins = {}, const opc::OpenLimits& limits = {});

// A source that the caller holds open already: the package opened from the
// source bytes and what reading it gave (under any fallback title). The save
// then neither opens nor reads the source again; its outcome is the same.
// `zip` is the bytes the package was opened from: the parts the save leaves as
// they are keep their compressed data from there.
struct OpenSource {
  const opc::Package& package;
  const LoadResult& read;
  std::string_view zip;
  // `zip` held open already, when the caller holds it; the save opens it otherwise.
  const opc::PackageZip* opened_zip = nullptr;
  // The slides as read, where the caller holds them apart from `read`, whose
  // deck then holds none (a session keeps them so: see document::OpenedSlides).
  const std::vector<const model::Slide*>* read_slides = nullptr;
  // What the read found of the slide parts' image relationships, when the caller kept it.
  const UnusedImageRelationships* unused_images = nullptr;
  // The limits of the opens the saved package is for: a save whose parts
  // inflate past their bound is refused, and the verification opens the
  // package within them, so that a save hands out only what they accept.
  opc::OpenLimits limits{};
};
SaveResult<SaveOutcome> save_deck(const OpenSource& source, const model::Deck& deck,
                                  const std::vector<document::MediaItem>& media, const ElementOrigins& origins,
                                  const SlideOrigins& slide_origins = {});

// A save that passed its verification, as a check that the test build makes
// of every save sees it. The program itself sets no check, and a save without
// one does no more than it would.
struct VerifiedSave {
  const model::Deck& deck;             // the deck saved
  const opc::Package& source;          // the package it was saved over
  const opc::Package& saved;           // the saved package: the parts its bytes hold
  const LoadResult& read_back;         // the saved package read as the verification reads it, every slide read
  const SaveOutcome& outcome;
  // Which of the deck's tables the source held as they stand (whose built-in
  // styles the save does not define).
  const model::TableAsRead& tables_as_read;
};
using SaveCheck = void (*)(const VerifiedSave& save);
// The check every later save calls once it is verified; none stops the calls.
void set_save_check(SaveCheck check);

// Saves a deck that has no source package into a new one, for opens within `limits`.
SaveResult<SaveOutcome> save_new_deck(const model::Deck& deck, const std::vector<document::MediaItem>& media,
                                      const ElementOrigins& origins, const opc::OpenLimits& limits = {});

}  // namespace slides::pptx
