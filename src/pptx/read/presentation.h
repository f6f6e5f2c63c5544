// The door of the package reader: a whole presentation package read into a
// typed deck with the notes of what was dropped or kept only approximately.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package.h"
#include "opc/relationships.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The default slide size when p:sldSz does not read, and the default notes page.
inline constexpr int64_t DEFAULT_SLIDE_WIDTH = 12192000;
inline constexpr int64_t DEFAULT_SLIDE_HEIGHT = 6858000;

// Reads a package already opened. `fallback_title` is the deck's title when the
// core properties give none. The package must stay unchanged during the call.
ReadResult<LoadResult> read_presentation(const opc::Package& package, std::string_view fallback_title);

// What a read may leave out. A read that only asks whether a package reads can
// pass over slides already known to read: a slide is read or fails from its
// own part and relationships part alone.
struct ReadOptions {
  // Slide parts not read; the deck then lacks their slides.
  std::function<bool(std::string_view slide_part)> skip_slide;
  // Slide parts read only as far as reading a slide can fail: the part and its
  // relationships part must parse, and nothing is made of them; the deck then
  // lacks their slides too.
  std::function<bool(std::string_view slide_part)> check_slide;
  // Parts that hold what a read that succeeded took them as (a save reading
  // back the package it wrote over a source it read): the document type
  // declarations that read refused are not looked for in them again.
  std::function<bool(std::string_view part)> read_before;
  // Shown each slide part read, as parsed, with the id of the slide read from
  // it and the part's relationships, for what a caller takes from the markup
  // beside the deck.
  std::function<void(std::string_view slide_part, std::string_view slide_id, const opc::XmlDocument& parsed,
                     const std::vector<opc::Relationship>& relationships)>
      parsed_slide;
  // Shown each slide part once the last entry of the slide list that names
  // it is read (or passed over).
  std::function<void(std::string_view slide_part)> slide_read;
  // Whether open_deck hands back the package whole. Without, each slide's
  // part and its relationships part hold no bytes from the moment its slide
  // is read (slide_read), for a caller that keeps the deck alone (a
  // snapshot): the package never holds the markup of every slide beside the
  // records made of it. read_presentation itself leaves the package as it is.
  bool keep_slide_parts = true;
  // The most bytes the slide list may read again: an entry that names a part
  // an entry before it named reads the part once more, as a slide of its own
  // that a save writes in a part of its own once it changes. A read beyond
  // it is refused. (A session gives the room its saves have beside the
  // package, so that no edit can make the deck one it cannot save.)
  uint64_t read_again_limit = UINT64_MAX;
  // Where the presentation part's relationships are read, when the caller
  // holds them read already (a save reading back the package it wrote): a
  // memo that parsed those bytes gives them without parsing them again.
  opc::RelationshipsMemo* relationships = nullptr;
};
ReadResult<LoadResult> read_presentation(const opc::Package& package, std::string_view fallback_title,
                                         const ReadOptions& options);

// Opens the file's bytes as a package and reads it; the package is dropped
// (each slide's markup as soon as its slide is read).
// Entries that opening leaves out (opc::LeftOutEntry) come first among the
// skipped notes: "part-name-invalid" or "part-name-duplicate" with the entry's
// name, at "presentation".
ReadResult<LoadResult> read_deck(std::string_view bytes, std::string_view fallback_title);

// The same, handing back the opened package beside the result; the package
// opens within the limits given, and the slide list reads again no more than
// the package leaves of what it may inflate to. With `keep_archive` the
// archive stays open beside it (for a save that copies entries from it), over
// `bytes`, which must then outlive it.
struct OpenedDeck {
  LoadResult result;
  opc::Package package;
  std::optional<opc::PackageZip> zip;
};
ReadResult<OpenedDeck> open_deck(std::string_view bytes, std::string_view fallback_title,
                                 const opc::OpenLimits& limits = {}, bool keep_archive = false,
                                 const ReadOptions& options = {});

}  // namespace slides::pptx
