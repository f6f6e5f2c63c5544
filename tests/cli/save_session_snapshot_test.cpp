// Saving from a session (deck_save) a deck whose snapshot holds null for a float
// that is not finite: the save writes what the snapshot reads back as, as the
// save of the snapshot's deck does.
#include <gtest/gtest.h>

#include <limits>

#include "cli/save_fixtures.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "model/deck_json.h"

namespace slides::cli {
namespace {

using saving::code_of;
using saving::open_fixture;

// A deck whose snapshot holds null for a float that is not finite saves what
// the snapshot reads back as, as the save of the snapshot's deck does; any
// other deck is saved as the session holds it, with the same outcome.
TEST(DeckSave, SavesWhatTheDeckOfASnapshotReadsBackAs) {
  for (bool finite : {true, false}) {
    SCOPED_TRACE(finite);
    Session session = open_fixture();
    ASSERT_EQ(code_of(saving::reply(session, R"({"op":"notes_set","params":{"slideId":"slide1","notes":"n"}})")), "ok");
    model::Placeholder placeholder;
    placeholder.kind = model::PlaceholderKind::Body;
    placeholder.fontSize = finite ? 31.5 : std::numeric_limits<double>::quiet_NaN();
    session.document.deck->layouts.at(0).placeholders.push_back(placeholder);
    auto from_snapshot = save_snapshot_deck(session, model::serialize_deck(*session.document.deck));
    auto saved = save_session_deck(session);
    ASSERT_TRUE(saved.ok() && from_snapshot.ok());
    EXPECT_TRUE(saved->bytes == from_snapshot->bytes);
    EXPECT_EQ(saved->touched, from_snapshot->touched);
    EXPECT_EQ(saved->unsaved, from_snapshot->unsaved);
  }
}

}  // namespace
}  // namespace slides::cli
