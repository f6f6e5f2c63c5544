/*
 * Holds the operations document to the program in three ways: the notes must match the params
 * records, the generated text must equal the stored file, and the example requests must be
 * answered with ok by a real session. The checkers are also run on small made-up operations and
 * codes, so that a checker which stopped finding faults would itself fail. Examples and recipes go
 * through the same request handler, on sessions that first replay the deck printed in the preface.
 * Shortened payloads in those lines are completed before they are sent. The tests share no
 * session, so they can run in any order.
 */
#include "tools/operations_doc/operations_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "protocol/catalogue.h"
#include "support/doc_text.h"
#include "support/media_bytes.h"
#include "support/test_support.h"

namespace slides::tools {
namespace {

// Ends each line with a newline, so text streamed after the list starts on a line of its own; an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Begins with a semicolon because it is appended to the end of other failure messages.
const std::string kRegenerateHint = fill("; run {} to write docs/operations.md again", kRegenerate);

TEST(OperationsDocument, NotesDescribeEveryOperationAndParameter) {
  const auto problems = check_notes(program_operations(), operation_notes());
  EXPECT_TRUE(problems.empty()) << "tools/operations_doc/operation_notes.cpp and the params records disagree:\n"
                                << joined(problems) << "mend the notes" << kRegenerateHint;
}

TEST(OperationsDocument, FileIsTheGeneratedText) {
  const std::string found = testing::read_file(SLIDES_SOURCE_DIR "/docs/operations.md");
  // Stops here on empty text, since comparing it would only report a difference at byte 0. A file
  // that exists but is empty gets the same message.
  ASSERT_FALSE(found.empty()) << "docs/operations.md is missing" << kRegenerateHint;
  const std::string expected = render_document(program_operations(), operation_notes());
  // A first difference in a few lines, not two whole documents.
  size_t at = 0;
  while (at < found.size() && at < expected.size() && found[at] == expected[at]) ++at;
  // Finds the start of the line that holds the first difference. The search begins at at - 1
  // because the differing byte may itself be a newline; at 0 that subtraction would wrap round and
  // search the whole file. With "ab\ncd" against "ab\ncx", at is 4, the newline is at 2 and the
  // excerpts start at 3, showing "cd" and "cx".
  const size_t line_start = at == 0 ? std::string::npos : found.rfind('\n', at - 1);
  // Both excerpts start at this one offset, which must lie within both texts because substr throws
  // when its start is past the end.
  const size_t from = std::min(line_start == std::string::npos ? 0 : line_start + 1, expected.size());
  EXPECT_TRUE(found == expected) << "docs/operations.md is not what the params records and notes give, from byte " << at
                                 << ":\n  file:      " << found.substr(from, 160)
                                 << "\n  generated: " << expected.substr(from, 160) << "\n"
                                 << kRegenerateHint;
}

TEST(OperationsDocument, CoversTheWholeCatalogueOnce) {
  const auto families = program_operations();
  // The two checks need each other: this one finds operations that no family lists, while the
  // count below finds ones listed too often. If a catalogue of a and b were listed as a, b, b,
  // there would be no gap, but 3 would not equal 2.
  EXPECT_TRUE(catalogue_gaps(families).empty()) << joined(catalogue_gaps(families));
  size_t listed = 0;
  for (const Family& family : families) listed += family.operations.size();
  EXPECT_EQ(listed, protocol::operation_catalogue().size());
}

// The checks on small made-up operations: each fault of the notes is named.
TEST(OperationsDocument, CheckNamesEachDisagreement) {
  // The empty second field of a parameter marks it as kept as given, so the notes below must
  // supply its type.
  const std::vector<Family> families{
      {"slide",
       {{"slide_hide", {{"slideId", "", false}, {"hidden", "", false}}, true, true},
        {"slide_remove", {{"slideId", "", false}}, true, true}}}};
  const FamilyNote family{"slide", "Slides", ""};
  const OperationNote hide{"slide_hide",
                           "Hides a slide.",
                           {{"slideId", "string", Need::Required, "the slide"},
                            {"hidden", "boolean", Need::Required, "true hides it"}},
                           "`slide`.",
                           R"({"op":"slide_hide","params":{"slideId":"slide2","hidden":true}})"};
  const OperationNote remove{"slide_remove", "Removes a slide.", {{"slideId", "string", Need::Required, "the slide"}},
                             "`slideIds`.", R"({"op":"slide_remove","params":{"slideId":"slide2"}})"};
  // The unchanged notes must pass first. Each case below then differs from a known good set by one
  // change, and the problem it expects can be put down to that change.
  ASSERT_TRUE(check_notes(families, Notes{"", {family}, {hide, remove}}).empty());

  struct Case {
    std::string name;
    Notes notes;
    std::string problem;
  };
  // Takes its note by value and pairs it with the untouched remove note, so that no case alters
  // what another one uses.
  auto with_hide = [&](OperationNote changed) { return Notes{"", {family}, {changed, remove}}; };
  OperationNote no_param = hide;
  // Drops hidden, the last parameter, while the record still has it.
  no_param.params.pop_back();
  OperationNote stale_param = hide;
  stale_param.params.push_back({"after", "string", Need::Optional, "gone"});
  OperationNote twice = hide;
  twice.params.push_back(hide.params[0]);
  OperationNote no_type = hide;
  no_type.params[1].type = "";
  OperationNote unread_example = hide;
  // Only the need changes; the example still sends hidden, and that contradiction is what must be
  // reported.
  unread_example.params[1].need = Need::Unread;
  OperationNote bad_json = hide;
  bad_json.example = R"({"op":"slide_hide","params":{)";
  OperationNote other_op = hide;
  other_op.example = R"({"op":"slide_show","params":{"slideId":"slide2"}})";
  OperationNote unknown_key = hide;
  // The key is hide where the record has hidden, so a near miss must not pass as a match.
  unknown_key.example = R"({"op":"slide_hide","params":{"slideId":"slide2","hide":true}})";
  OperationNote unknown_envelope = hide;
  // Here the misspelt key is parms, beside op at the top level of the request, not a key inside
  // the params.
  unknown_envelope.example = R"({"op":"slide_hide","parms":{}})";
  OperationNote no_answer = hide;
  no_answer.answers = "";
  const std::vector<Case> cases{
      {"operation without note", Notes{"", {family}, {remove}}, "slide_hide: the operation has no note"},
      {"note of no operation", Notes{"", {family}, {hide, remove, {"slide_show", "x", {}, "x", "{}"}}},
       "slide_show: a note of an operation no family has"},
      {"family without note", Notes{"", {}, {hide, remove}}, "the family slide has no note"},
      {"note of no family", Notes{"", {family, {"text", "Text", ""}}, {hide, remove}},
       "a note of the family text, which the program does not have"},
      {"parameter without note", with_hide(no_param), "slide_hide: the parameter hidden has no note"},
      {"note of a parameter the record lacks", with_hide(stale_param),
       "slide_hide: the note names the parameter after, which its params record does not have"},
      {"two notes of one parameter", with_hide(twice), "slide_hide: the parameter slideId has more than one note"},
      {"kept-as-given parameter without type", with_hide(no_type),
       "slide_hide: the parameter hidden is kept as given and its note gives no type"},
      {"example naming an unread parameter", with_hide(unread_example),
       "slide_hide: the example names the parameter hidden, which the operation does not read"},
      {"example that is no JSON", with_hide(bad_json), "slide_hide: the example is not JSON: "},
      {"example of another operation", with_hide(other_op), "slide_hide: the example does not name the operation"},
      {"example naming a parameter the record lacks", with_hide(unknown_key),
       "slide_hide: the example names the parameter hide, which its params record does not have"},
      {"example with a key no request has", with_hide(unknown_envelope),
       "slide_hide: the example has the key parms, which is no key of a request"},
      {"note without answer", with_hide(no_answer), "slide_hide: the note does not say what the operation answers"},
  };
  for (const Case& c : cases) {
    const auto problems = check_notes(families, c.notes);
    const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
      // Compares beginnings only, because the message for an example that is not JSON goes on
      // after the colon with text the case does not fix. Other problems may stand beside the
      // expected one, as one change can break several rules.
      return problem.starts_with(c.problem);
    });
    EXPECT_TRUE(named) << c.name << ": expected \"" << c.problem << "\" among:\n" << joined(problems);
  }
}

// Every refusal code the program raises has a note, which the document lists.
TEST(OperationsDocument, EveryRefusalCodeIsExplained) {
  const auto problems = check_refusal_notes(protocol::refusal_codes(), operation_notes());
  EXPECT_TRUE(problems.empty()) << joined(problems) << "mend the refusal notes" << kRegenerateHint;
  const std::string text = render_document(program_operations(), operation_notes());
  // Looks for the start of a table row, so a code that is merely mentioned in running text does
  // not count as explained.
  for (std::string_view code : protocol::refusal_codes()) {
    EXPECT_NE(text.find(fill("| `{}` | ", code)), std::string::npos) << code;
  }
  // A made-up pair of codes keeps the cases below independent of the codes the protocol has.
  const std::string_view codes[] = {"no-deck", "last-slide"};
  struct Case {
    std::string name;
    std::vector<RefusalNote> notes;
    std::string problem;
  };
  const std::vector<Case> cases{
      {"code without note", {{"no-deck", "open one"}}, "the refusal code last-slide has no note"},
      {"two notes of one code", {{"no-deck", "a"}, {"no-deck", "b"}, {"last-slide", "c"}},
       "the refusal code no-deck has more than one note"},
      {"note of no code", {{"no-deck", "a"}, {"last-slide", "c"}, {"gone", "d"}},
       "a note of the refusal code gone, which the program does not have"},
      {"empty note", {{"no-deck", ""}, {"last-slide", "c"}}, "the note of the refusal code no-deck says nothing"},
  };
  for (const Case& c : cases) {
    Notes notes;
    notes.refusals = c.notes;
    const auto found = check_refusal_notes(codes, notes);
    // Needs the whole message to be equal, unlike the prefix match for operation notes, since
    // these messages are known to their last character.
    EXPECT_NE(std::find(found.begin(), found.end(), c.problem), found.end())
        << c.name << ": expected \"" << c.problem << "\" among:\n" << joined(found);
  }
}

// A parameter that the operation does not read stays out of its table; one
// whose type the record knows shows that type.
TEST(OperationsDocument, TablesShowReadParametersWithTheirTypes) {
  // The parameters cover the different sources of a table row: slideId and animationId take their
  // type from the note, count takes it from the record, and duration is to have no row.
  const std::vector<Family> families{
      {"animation",
       {{"animation_remove",
         {{"slideId", "", false}, {"animationId", "", false}, {"duration", "", false}, {"count", "integer", true}},
         true,
         true}}}};
  const Notes notes{"Preface.",
                    {{"animation", "Animations", "About animations."}},
                    {{"animation_remove",
                      "Removes an animation.",
                      {{"slideId", "string", Need::Required, "the slide"},
                       {"animationId", "string", Need::Optional, "the animation"},
                       {"duration", {}, Need::Unread, {}},
                       {"count", {}, Need::Optional, "how many"}},
                      "`animations`.",
                      R"({"op":"animation_remove","params":{"slideId":"slide3","animationId":"anim4"}})"}}};
  // Also shows that an unread parameter may leave its type and meaning empty, and that count needs
  // no type in its note because the record gives one.
  ASSERT_TRUE(check_notes(families, notes).empty()) << joined(check_notes(families, notes));
  const std::string text = render_document(families, notes);
  EXPECT_NE(text.find("| `slideId` | string | required | the slide |"), std::string::npos) << text;
  EXPECT_NE(text.find("| `animationId` | string | optional | the animation |"), std::string::npos) << text;
  // The note calls count optional, but the record marks it as required, and the record wins in the
  // table.
  EXPECT_NE(text.find("| `count` | integer | required | how many |"), std::string::npos) << text;
  // Searches the whole document, not just the table, so the unread name must not appear in
  // backticks anywhere.
  EXPECT_EQ(text.find("`duration`"), std::string::npos) << text;
  EXPECT_NE(text.find("- [Animations](#animations): [animation_remove](#animation_remove)"), std::string::npos) << text;
}

// The shortened base64 payloads of the examples ("iVBORw0KGgo…") made whole:
// each prefix stands for bytes of its kind, whose base64 must start with it.
class Payloads {
 public:
  // Prepares one payload of each kind: a picture, a film and a saved deck. A shortened payload can
  // only be completed if its visible beginning matches one of these.
  Payloads() {
    using namespace slides::testing;
    add(png_bytes(64, 48));
    // The body of an MP4 ftyp box: the major brand, a four-byte minor version, then the compatible
    // brands as four-character codes with nothing between them.
    const std::string brands = std::string("isom") + be32(0x200) + "isomiso2avc1mp41";
    add(mp4_box("ftyp", brands) + mp4_box("moov", mp4_box("mvhd", mvhd0(1000, 8000))));
    // Lets the program write the deck, so its bytes are a package that this same program produced.
    cli::Session maker = cli::new_session();
    cli::handle_request_line(R"({"op":"deck_new"})", maker);
    const json::Object saved = cli::handle_request_line(R"({"op":"deck_save"})", maker);
    const json::Value* data = saved.find("data");
    // If saving gave no string, nothing is added here; a line that needs the deck then fails in
    // fill_in, which names the beginning it could not match.
    if (data != nullptr && data->is_string()) whole_.push_back(data->as_string());
  }
  // The line with each shortened payload filled in, or the text of what stays short.
  Result<std::string, std::string> fill_in(std::string line) const {
    // Works on its own copy of the line, which is filled in place; unknown receives the beginning
    // that matched no payload.
    std::string unknown;
    if (!testing::fill_shortened(line, whole_, unknown)) return err(fill("no payload begins {}", unknown));
    return line;
  }

 private:
  void add(const std::string& bytes) { whole_.push_back(base64::encode(bytes)); }
  std::vector<std::string> whole_;
};

// Each example runs as written on the example deck that the preface makes:
// the document and the examples agree with what the program answers.
TEST(OperationsDocument, ExamplesRunOnTheExampleDeck) {
  const Notes& notes = operation_notes();
  const std::vector<std::string> deck = testing::fenced_block_after(notes.preface, "**The example deck.**");
  ASSERT_FALSE(deck.empty()) << "the preface shows no example deck";
  const Payloads payloads;
  // What must run before an example, by the preface's word; macro_run needs a
  // macro-enabled package and the macro switch, which no example deck has.
  const std::map<std::string_view, std::string_view> before{{"history_redo", "history_undo"},
                                                            {"element_ungroup", "element_group"}};
  // Gives empty text for a name that has no note.
  auto example_of = [&](std::string_view name) {
    auto note = std::find_if(notes.operations.begin(), notes.operations.end(),
                             [&](const OperationNote& candidate) { return candidate.name == name; });
    return note != notes.operations.end() ? std::string(note->example) : std::string();
  };
  // Returns an empty string on success and otherwise the start of the line with the reason. The
  // return type is deduced, so each return must yield std::string; a bare "" would not compile.
  auto run = [&](cli::Session& session, const std::string& line) {
    auto filled = payloads.fill_in(line);
    if (!filled.ok()) return fill("{}: {}", line.substr(0, 80), filled.error());
    const json::Object reply = cli::handle_request_line(filled.value(), session);
    const json::Value* ok = reply.find("ok");
    // Only a boolean true counts as success; a reply where ok is absent or of another type is
    // reported in full.
    if (ok != nullptr && ok->is_bool() && ok->as_bool()) return std::string();
    return fill("{}: {}", line.substr(0, 80), json::to_compact(json::Value(reply)));
  };
  for (const Family& family : program_operations()) {
    for (const OperationEntry& operation : family.operations) {
      if (operation.name == "macro_run") continue;
      // Builds the deck anew for each operation, so an example that removes or changes something
      // cannot affect the next one.
      cli::Session session = cli::new_session();
      std::string failure;
      for (const std::string& line : deck) {
        // Once a line fails, the rest are skipped, which keeps the first failure from being
        // overwritten by its consequences.
        if (failure.empty()) failure = run(session, line);
      }
      ASSERT_EQ(failure, "") << "the example deck does not build";
      // A failure of the preparing example is kept and reported under the name of the operation it
      // prepares for, whose own example is then not run.
      if (auto first = before.find(operation.name); first != before.end()) {
        failure = run(session, example_of(first->second));
      }
      if (failure.empty()) failure = run(session, example_of(operation.name));
      EXPECT_EQ(failure, "") << operation.name << "'s example is refused" << kRegenerateHint;
    }
  }
}

// The request lines of each ```jsonl block of the text, block by block.
std::vector<std::vector<std::string>> jsonl_blocks(std::string_view text) {
  std::vector<std::vector<std::string>> blocks;
  constexpr std::string_view kOpen = "```jsonl\n";
  // Each round resumes from at, which the body has moved past the block just read.
  for (size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, at)) {
    at += kOpen.size();
    const size_t end = text.find("```", at);
    // A block without a closing fence is dropped and ends the search.
    if (end == std::string_view::npos) break;
    std::vector<std::string> lines;
    for (size_t line = at; line < end;) {
      // The bound covers a last line with no newline before the fence, where find gives a later
      // position or npos. Empty lines are skipped: "{a}\n\n{b}\n" yields two requests, not three.
      const size_t stop = std::min(text.find('\n', line), end);
      if (stop > line) lines.emplace_back(text.substr(line, stop - line));
      line = stop + 1;
    }
    blocks.push_back(std::move(lines));
    // Steps over the closing fence, which is three characters long.
    at = end + 3;
  }
  return blocks;
}

// Each block of the recipes runs as written, line by line, on the example deck.
TEST(OperationsDocument, RecipesRunOnTheExampleDeck) {
  const Notes& notes = operation_notes();
  const std::vector<std::string> deck = testing::fenced_block_after(notes.preface, "**The example deck.**");
  const auto blocks = jsonl_blocks(notes.recipes);
  // Without this, recipes with no blocks would pass the loop below without checking anything.
  ASSERT_FALSE(blocks.empty()) << "the recipes show no requests";
  const Payloads payloads;
  for (const std::vector<std::string>& block : blocks) {
    // One session serves a whole block, so later lines can build on what earlier ones did, while
    // blocks do not see each other's changes.
    cli::Session session = cli::new_session();
    for (const std::string& line : deck) {
      auto filled = payloads.fill_in(line);
      ASSERT_TRUE(filled.ok()) << filled.error();
      // The replies to the deck lines are not looked at here; ExamplesRunOnTheExampleDeck is the
      // test that requires each of them to succeed.
      cli::handle_request_line(filled.value(), session);
    }
    for (const std::string& line : block) {
      // Recipe lines are sent as they stand, without passing through fill_in, so a recipe cannot
      // use a shortened payload.
      const json::Object reply = cli::handle_request_line(line, session);
      const json::Value* ok = reply.find("ok");
      // Expects rather than asserts, so the remaining lines still run after a refusal; failures
      // further down a block may only follow from the first.
      EXPECT_TRUE(ok != nullptr && ok->is_bool() && ok->as_bool())
          << line.substr(0, 120) << ": " << json::to_compact(json::Value(reply)).substr(0, 400) << kRegenerateHint;
    }
  }
}

}  // namespace
}  // namespace slides::tools
