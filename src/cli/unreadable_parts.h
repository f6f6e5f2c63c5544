// The parts of an opened package that its read found but could not read (a
// part that is not XML), where a save would have to write what an edit
// changes: a save keeps such a part as it is, so an edit whose result would
// go into one could never be saved, and is refused.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/reader_types.h"

namespace slides::cli {

struct UnreadableParts {
  // Slide id to the notes slide that holds its notes.
  std::map<std::string, std::string, std::less<>> notes_slides;
  std::optional<std::string> notes_master;
  std::optional<std::string> handout_master;
  // The presentation properties: the show settings, the read-only recommendation.
  std::optional<std::string> presentation_properties;
  // The comment authors, which every comment written names.
  std::optional<std::string> comment_authors;
  // Slide id to a comments part of the slide: a save that writes the slide's
  // comments writes them anew, in place of every comments part it had.
  std::map<std::string, std::string, std::less<>> slide_comments;
  // Where any of the above do not read, the comments of each slide as opened
  // (the first slide of an id): a save writes the comments of a slide that
  // differ from those.
  std::map<std::string, std::vector<model::Comment>, std::less<>> opened_comments;

  bool empty() const {
    return notes_slides.empty() && !notes_master && !handout_master && !presentation_properties && !comment_authors &&
           slide_comments.empty();
  }
};

// The unreadable parts of the package, as the read's notes name them, and the
// comments of the deck as read where its authors are among them. A
// relationship to a part the package lacks names no unreadable part: a save
// writes what goes there into a new part.
UnreadableParts unreadable_parts(const pptx::LoadResult& read, const opc::Package& package);

// What of `deck` a save would have to write into an unreadable part, against
// the deck as opened (`opened`, whose slides are not looked at): a sentence
// naming it and the part, or none when a save can write it all.
std::optional<std::string> written_into_unreadable_part(const UnreadableParts& parts, const model::Deck& opened,
                                                        const model::Deck& deck);

}  // namespace slides::cli
