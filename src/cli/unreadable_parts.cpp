#include "cli/unreadable_parts.h"

#include <tuple>

#include "base/format.h"
#include "pptx/write/notes_masters.h"

namespace slides::cli {

namespace {

// The sentence of a refusal: what a save would have to write, and into which part.
std::string goes_into(std::string_view what, std::string_view part) {
  return fill("{} would go into {}, which is not XML and which a save keeps as it is", what, part);
}

// The sentence of a refusal: what a save would write in place of a part.
std::string replaces(std::string_view what, std::string_view part) {
  return fill("{} would take the place of {}, which is not XML and which a save would lose", what, part);
}

}  // namespace

UnreadableParts unreadable_parts(const pptx::LoadResult& read, const opc::Package& package) {
  UnreadableParts parts;
  const auto held = [&](std::string_view part) { return opc::has_part(package, part); };
  for (const pptx::LoadNote& note : read.approximated) {
    if (note.kind == "notes-unreadable" && held(note.name)) {
      parts.notes_slides.emplace(note.location, note.name);
    } else if (note.kind == "notes-master-unreadable" && held(note.location)) {
      parts.notes_master = note.location;
    } else if (note.kind == "handout-master-unreadable" && held(note.location)) {
      parts.handout_master = note.location;
    } else if (note.kind == "show-settings-unreadable" && held(note.location)) {
      parts.presentation_properties = note.location;
    }
  }
  for (const pptx::LoadNote& note : read.skipped) {
    // The authors parts the presentation relates, and the comments parts of
    // the slides, skipped as they do not read.
    if (note.kind != "comment-part" || !held(note.name)) continue;
    if (note.location == "presentation") {
      parts.comment_authors = note.name;
    } else {
      parts.slide_comments.emplace(note.location, note.name);
    }
  }
  if (parts.comment_authors || !parts.slide_comments.empty()) {
    for (const model::Slide& slide : read.deck.slides) parts.opened_comments.emplace(slide.id, slide.comments);
  }
  return parts;
}

std::optional<std::string> written_into_unreadable_part(const UnreadableParts& parts, const model::Deck& opened,
                                                        const model::Deck& deck) {
  if (parts.empty()) return std::nullopt;
  // Each test is the one the save's writer makes before it writes the part.
  if (!parts.notes_slides.empty()) {
    for (const model::Slide& slide : deck.slides) {
      auto found = parts.notes_slides.find(slide.id);
      // The notes of a slide whose notes slide does not read read as none.
      if (found != parts.notes_slides.end() && !slide.notes.empty()) {
        return goes_into(fill("the notes of slide {}", slide.id), found->second);
      }
    }
  }
  const bool header_footer = !(opened.notesHeaderFooter == deck.notesHeaderFooter);
  for (const auto& [part, kind, name] :
       {std::tuple{&parts.notes_master, pptx::MasterKind::Notes, "notes master"},
        std::tuple{&parts.handout_master, pptx::MasterKind::Handout, "handout master"}}) {
    if (!*part) continue;
    if (pptx::page_master_changes(opened, deck, kind)) {
      return goes_into(fill("the placeholders of the {}", name), **part);
    }
    if (header_footer) return goes_into("the header and footer of the notes pages", **part);
  }
  if (parts.presentation_properties) {
    if (!(opened.show == deck.show)) return goes_into("the show settings", *parts.presentation_properties);
    if (opened.readOnlyRecommended != deck.readOnlyRecommended) {
      return goes_into("the read-only recommendation", *parts.presentation_properties);
    }
  }
  if (parts.comment_authors || !parts.slide_comments.empty()) {
    // A save writes the comments of a slide of the source whose comments
    // changed, and of a new slide that has any; each names its authors.
    for (const model::Slide& slide : deck.slides) {
      auto found = parts.opened_comments.find(slide.id);
      const bool written = found != parts.opened_comments.end() ? !(found->second == slide.comments)
                                                                 : !slide.comments.empty();
      if (!written) continue;
      if (auto own = parts.slide_comments.find(slide.id); own != parts.slide_comments.end()) {
        return replaces(fill("the comments of slide {}", slide.id), own->second);
      }
      if (parts.comment_authors) {
        return goes_into(fill("the authors of the comments of slide {}", slide.id), *parts.comment_authors);
      }
    }
  }
  return std::nullopt;
}

}  // namespace slides::cli
