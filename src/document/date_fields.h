// The texts that date and time fields show for a local date and time given by
// the caller; the model reads no clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/deck.h"
#include "model/text.h"

namespace slides::document {

struct LocalDateTime {
  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// Exactly "YYYY-MM-DDTHH:MM:SS" naming a real date and time; none otherwise.
std::optional<LocalDateTime> parse_local_datetime(std::string_view text);

// The text a field of this type shows in this language; none for a type that is
// not a date field or a language without a table.
std::optional<std::string> date_field_text(std::string_view field_type, const std::optional<std::string>& lang,
                                           const LocalDateTime& now);

// Brings the date fields of one text up to the time; nothing changes when the
// runs do not spell the text.
void refresh_date_fields(std::string& text, std::vector<model::TextRun>& runs, const LocalDateTime& now);
// The same for every shape, text element and table cell of every slide.
void refresh_deck_date_fields(model::Deck& deck, const LocalDateTime& now);
// Whether a text of the slide (a shape's, a text element's or a table cell's)
// holds a field, which the refresh above may change.
bool shows_fields(const model::Slide& slide);

}  // namespace slides::document
