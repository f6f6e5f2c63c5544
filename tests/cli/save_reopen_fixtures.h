// The helpers of the single-edit save tests (save_reopen_*): new decks and
// elements put on them, the session a save reopens as, decks of the shared
// corpus, and what the elements of a deck's first slide show.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/value.h"
#include "cli/session.h"

namespace slides::cli::save_reopen {

// Inserts the element (its JSON) on the slide; the id it was given.
std::string insert_element(Session& session, const std::string& slide, std::string_view element);

// A session on the package a save of the session writes; the save must note
// nothing, or the unsaved notes given (their compact JSON). None when the
// saved deck does not reopen.
std::optional<Session> saved_session(Session& session, std::string_view unsaved_notes = "[]");

// The deck a save of the session reads back as; the save must note nothing,
// or the unsaved notes given.
json::Value saved_and_reopened(Session& session, std::string_view unsaved_notes = "[]");

// A session on a new deck with a slide added to it.
Session new_deck();

// The bytes of a deck of the shared corpus; none where the corpus is absent.
std::optional<std::string> corpus_deck(const std::string& name);

// The deck's first slide.
const json::Value& first_slide(const json::Value& deck);

// The first slide's elements as the session shows them and as the deck it
// saves reads them back; none when the saved deck does not reopen.
std::pair<json::Array, json::Array> first_slide_elements_shown_and_saved(Session& session);

// The id of the deck's first slide.
std::string slide_id(const json::Value& deck);

// The slide's element with that id; null when it has none.
json::Value element_of(const json::Value& deck, const std::string& id);

// A member of the value as compact JSON; "-" where absent or where the value is no object.
std::string field(const json::Value& value, std::string_view key);

// What each character of a text shows, whichever of its runs and its style
// states it: size, font, colour with the theme colour it follows, bold,
// italic and capitals. An empty text shows the look its first run keeps for
// what is typed into it.
std::vector<std::string> character_looks(const json::Value& element);

}  // namespace slides::cli::save_reopen
