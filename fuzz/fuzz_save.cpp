// Opens arbitrary bytes as a deck in a session, applies a few edits chosen from
// the bytes (operations that have handlers, with the ids of the deck's own
// slides and elements) and saves. The save either gives a package that reads
// back as a deck and holds together as a package (no fault the opened package
// had not: tests/support/package_faults.h), or fails with a save error that has
// a text; nothing else.
// The mutator is that of the snapshot target: it mutates one part of the package.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "model/element.h"
#include "opc/package.h"
#include "package_mutator.h"
#include "pptx/read/presentation.h"
#include "support/package_faults.h"

namespace {

using namespace slides;

// Traps in each build, unlike assert, which NDEBUG would remove.
void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A small generator seeded from the input, so that each input always makes the same edits.
struct Dice {
  uint64_t state;
  // Mixes in the length and at most 64 bytes spread over the input, so seeding stays cheap for
  // large packages. With 640 bytes the step is 1 + 10 = 11, which reads 59 bytes; below 64 bytes
  // the step is 1 and each byte counts. Inputs of equal length that differ only in skipped bytes
  // get the same draws.
  explicit Dice(std::string_view bytes) : state(0x9E3779B97F4A7C15ULL ^ bytes.size()) {
    for (size_t i = 0; i < bytes.size(); i += 1 + bytes.size() / 64) state = (state ^ static_cast<uint8_t>(bytes[i])) * 0x100000001B3ULL;
  }
  // The shifts change the stored state; the product is returned but not stored, so the next draw
  // goes on from the shifted value. The result depends on the order of calls, so an added or moved
  // draw changes the edits that a saved input leads to.
  uint64_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1DULL;
  }
  // Gives 0 to n - 1, so below(4) is 0, 1, 2 or 3. The case of n == 0 avoids a division by zero
  // and uses up no draw.
  size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }
};

// Elements of an initializer list are const, so each value is copied into the object, not moved.
// Calls nest to build inner objects.
json::Value object(std::initializer_list<std::pair<const std::string, json::Value>> members) {
  json::Object out;
  for (const auto& [key, value] : members) out.insert_or_assign(key, value);
  return json::Value(std::move(out));
}

// One edit of an existing operation with ids taken from the deck.
std::pair<std::string, json::Value> edit(const model::Deck& deck, Dice& dice) {
  // The other operations name a slide, so an empty deck can only be given one. This also lets a
  // run go on after slide_remove took the last slide: the next edit adds one, and later edits have
  // a target again.
  if (deck.slides.empty()) return {"slide_add", object({})};
  const model::Slide& slide = deck.slides[dice.below(deck.slides.size())];
  const json::Value slide_id(slide.id);
  std::string element_id;
  std::string other_id;
  // On a slide without elements both ids stay empty and the element operations are sent all the
  // same; the caller accepts a refusal.
  if (!slide.elements.empty()) {
    element_id = model::element_id(slide.elements[dice.below(slide.elements.size())]);
    // A separate draw that may hit the same element, so element_group is sometimes asked to group
    // an element with itself.
    other_id = model::element_id(slide.elements[dice.below(slide.elements.size())]);
  }
  // Serves as text position, range end or slide index, and is not fitted to the text or deck, so
  // it may lie past the end. It is drawn before the switch, and so takes up a draw in each case.
  const json::Value at(static_cast<uint64_t>(dice.below(4)));
  // Draws 0 to 22 have their own case and 23 falls to the default. A new case needs a higher bound
  // here, or it takes the place of the default, the only source of element_insert.
  switch (dice.below(24)) {
    case 0:
      return {"text_splice", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}, {"at", at},
                                     {"remove", json::Value(static_cast<uint64_t>(dice.below(3)))},
                                     {"insert", json::Value("x\ny")}})};
    case 1:
      return {"text_format",
              object({{"slideId", slide_id}, {"elementId", json::Value(element_id)},
                      {"range", object({{"start", json::Value(uint64_t{0})}, {"end", at}})},
                      {"format", object({{"bold", json::Value(true)}})}})};
    case 2:
      return {"paragraph_format", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)},
                                          {"format", object({{"align", json::Value("center")}})}})};
    case 3:
      // The ampersand and angle brackets must be escaped on the way into XML; the alt text "a<b"
      // below does the same for its field.
      return {"notes_set", object({{"slideId", slide_id}, {"notes", json::Value("notes & <more>")}})};
    case 4:
      return {"slide_add", object({{"after", slide_id}})};
    case 5:
      return {"slide_remove", object({{"slideId", slide_id}})};
    case 6:
      return {"slide_hide", object({{"slideId", slide_id}, {"hidden", json::Value(dice.below(2) == 0)}})};
    case 7:
      return {"slide_reset", object({{"slideId", slide_id}})};
    case 8:
      return {"section_add", object({{"name", json::Value("S")}, {"slideId", slide_id}})};
    // The braces keep ids in a scope of its own; without them the jumps to later cases would cross
    // its initialization, which does not compile.
    case 9: {
      json::Array ids{json::Value(element_id), json::Value(other_id)};
      return {"element_group", object({{"slideId", slide_id}, {"elementIds", json::Value(std::move(ids))}})};
    }
    case 10:
      // The id is that of whichever element was drawn, group or not.
      return {"element_ungroup", object({{"slideId", slide_id}, {"groupId", json::Value(element_id)}})};
    case 11:
      return {"element_update", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)},
                                        {"transform", object({{"x", json::Value(uint64_t{12700})}})},
                                        {"fill", json::Value("#123456")}})};
    case 12:
      return {"element_remove", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}})};
    case 13:
      return {"element_arrange", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}, {"to", json::Value("front")}})};
    case 14:
      return {"element_alt_text", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}, {"altText", json::Value("a<b")}})};
    case 15:
      return {"element_visibility", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}, {"hidden", json::Value(true)}})};
    case 16:
      return {"element_lock", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}, {"noSelect", json::Value(true)}})};
    case 17:
      return {"slide_duplicate", object({{"slideId", slide_id}})};
    case 18:
      return {"slide_reorder", object({{"slideId", slide_id}, {"index", at}})};
    case 19:
      return {"shape_fill_alpha", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}, {"transparency", json::Value(uint64_t{40})}})};
    case 20:
      return {"shape_geometry", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}, {"preset", json::Value("ellipse")}})};
    case 21:
      return {"text_body_set", object({{"slideId", slide_id}, {"elementIds", json::Value(json::Array{json::Value(element_id)})},
                                       {"body", object({{"wrap", json::Value(false)}})}})};
    case 22:
      return {"field_insert", object({{"slideId", slide_id}, {"elementId", json::Value(element_id)}, {"field", json::Value("slidenum")}, {"at", at}})};
    default: {
      // Needs only a slide, so it can also put a first element on an empty one.
      json::Value box = object({{"kind", json::Value("text")}, {"text", json::Value("new")},
                                {"transform", object({{"x", json::Value(uint64_t{0})}, {"y", json::Value(uint64_t{0})},
                                                      {"width", json::Value(uint64_t{914400})}, {"height", json::Value(uint64_t{457200})},
                                                      {"rotation", json::Value(uint64_t{0})}})}});
      return {"element_insert", object({{"slideId", slide_id}, {"element", std::move(box)}})};
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Bytes that do not open as a deck end the run without a failure, since this target is about
  // saving.
  auto opened = cli::open_session(std::string(bytes), "fuzz", std::nullopt);
  if (!opened.ok()) return 0;
  cli::Session session = std::move(opened).value();
  Dice dice(bytes);
  const size_t edits = 1 + dice.below(4);
  // The deck is looked up afresh on each pass, so the ids come from the deck as the earlier edits
  // left it. The loop condition guards the dereference of the optional deck, and the reply is
  // dropped because a refused edit is a valid outcome.
  for (size_t i = 0; i < edits && session.document.deck; ++i) {
    auto [op, params] = edit(*session.document.deck, dice);
    (void)cli::dispatch_with_rebase(session, op, params);
  }
  // The snapshot must succeed whatever the edits did, refused ones included.
  auto snapshot = cli::dispatch_with_rebase(session, "deck_snapshot", json::Value(json::Object{}));
  check(snapshot.ok());
  // Points into the snapshot's value, so the snapshot has to stay alive until the save is done.
  const json::Value* deck = snapshot.value().find("deck");
  check(deck != nullptr);
  auto saved = cli::save_snapshot_deck(session, *deck);
  if (!saved.ok()) {
    check(!saved.error().empty());
    return 0;
  }
  check(pptx::read_deck(saved->bytes, "saved").ok());
  // Opened from the input bytes, not from the edited session, so that faults the input already had
  // can be told from those the save brought in.
  auto source = opc::open_package(bytes);
  auto written = opc::open_package(saved->bytes);
  check(source.ok() && written.ok());
  check(testing::new_package_faults(source.value(), written.value()).empty());
  return 0;
}

// libFuzzer calls this in place of its own mutations; the data is changed in the buffer and the
// new size returned. Plain byte changes tend to spoil a ZIP's compressed data or checksums, and
// such inputs would end at open_session without reaching a save.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  return slides::fuzzing::mutate_package_part(data, size, max_size, seed);
}
