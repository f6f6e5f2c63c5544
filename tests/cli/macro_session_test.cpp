// The macro operations of a session: the project read when a package opens,
// macro_list, and macro_run with its gates, its replies and its one-step commit.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/macro_bridge.h"
#include "cli/macro_project.h"
#include "cli/session.h"
#include "opc/package.h"
#include "support/macro_deck.h"
#include "support/memory_budget_room.h"
#include "vba/host/macros.h"

namespace slides::cli {
namespace {

using testing::macro_deck;
using testing::macro_module;
using vba::fixture::ModulePlan;

// The code of the deck most tests open: every macro is named after what it does.
constexpr std::string_view kTools = R"(
Sub AddSlide()
  ActivePresentation.Slides.Add 1, ppLayoutBlank
End Sub

Sub Greet()
  MsgBox "Hello from VBA"
  MsgBox "Bye"
End Sub

Sub EditShape()
  ActivePresentation.Slides(1).Shapes(1).Left = 10.5
  ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = "Changed"
End Sub

Sub Everything()
  Dim s As Object
  Set s = ActivePresentation.Slides.Add(2, ppLayoutBlank)
  s.Shapes.AddShape 1, 10, 20, 100, 50
  ActivePresentation.Slides(1).Shapes(1).Left = 36
  ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = "Edited"
  MsgBox ActivePresentation.Slides.Count
End Sub

Sub DoNothing()
  Dim n As Long
  n = 1 + 1
End Sub

Sub AddThenFail()
  ActivePresentation.Slides.Add 1, ppLayoutBlank
  Err.Raise 5
End Sub

Sub DeleteTwice()
  ActivePresentation.Slides(1).Shapes(1).Delete
  ActivePresentation.Slides(1).Shapes(1).Delete
End Sub

Sub WithArgument(n As Long)
End Sub

Function Answer() As Long
  Answer = 42
End Function
)";

// Each macro reaches outside the deck: to a file, a process, or another program's object. They are
// listed and started like other macros, and the refusal comes while they run.
constexpr std::string_view kCapabilities = R"(
Sub WriteFile()
  Open "C:\Windows\notes.txt" For Output As #1
  Print #1, "x"
  Close #1
End Sub

Sub RunProcess()
  Shell "cmd.exe /c echo hi"
End Sub

Sub External()
  Dim app As Object
  Set app = CreateObject("Excel.Application")
End Sub
)";

// The order here is not the order of the listing, which answers Counter, Guarded, Tools. Counter
// is a class module, so its Bump appears under no macro name even though it is a Sub without
// parameters.
std::vector<ModulePlan> tool_modules() {
  return {macro_module("Tools", kTools), macro_module("Guarded", kCapabilities),
          macro_module("Counter", "Public Count As Long\nSub Bump()\nCount = Count + 1\nEnd Sub\n", "Class")};
}

// The package travels inside the request as base64, because a JSON string cannot carry its raw
// bytes.
std::string open_line(std::string_view bytes) {
  json::Object params{{"name", json::Value("macros.pptm")}, {"data", json::Value(base64::encode(bytes))}};
  return json::to_compact(
      json::Value(json::Object{{"op", json::Value("deck_open")}, {"params", json::Value(std::move(params))}}));
}

// The preview key is left out unless asked for, so committing runs rely on its default. A test
// that needs another value under that key has to write the line by hand.
std::string run_line(std::string_view macro, std::string_view grant, bool preview = false) {
  json::Object params{{"macro", json::Value(macro)}, {"grant", json::Value(grant)}};
  if (preview) params.insert_or_assign("preview", json::Value(true));
  return json::to_compact(
      json::Value(json::Object{{"op", json::Value("macro_run")}, {"params", json::Value(std::move(params))}}));
}

// A session driven by whole request lines.
struct MacroConversation {
  Session session = new_session();
  std::string sha;  // the open project's identity

  // Sets the switch before the first request, opens the package, then lists its macros to learn
  // the identity that run() sends as the grant. For a deck without a project sha stays empty.
  explicit MacroConversation(bool macros_on, const std::string& package = macro_deck(tool_modules())) {
    session.macros_enabled = macros_on;
    json::Value opened = send(open_line(package));
    // A fatal assertion returns from the function it stands in and cannot be used in a
    // constructor, so a failed open is recorded here and the test goes on.
    EXPECT_EQ(code(opened), "ok") << json::to_compact(opened);
    json::Value listed = send(R"({"op":"macro_list"})");
    const json::Value* project = listed.get("project");
    if (project != nullptr && project->is_object()) sha = project->get("sha256")->as_string();
  }

  // Adds the newline that ends a request. A line that gets no reply becomes a JSON null, so the
  // empty optional is never dereferenced.
  json::Value send(std::string_view line) {
    auto reply = reply_to_raw_line(std::string(line) + "\n", session);
    return reply ? json::Value(std::move(*reply)) : json::Value(nullptr);
  }
  // Sends the identity remembered in sha, which is not refreshed when a test opens another deck
  // through send(); such a test has to update sha itself before it runs a macro of the new
  // project.
  json::Value run(std::string_view macro, bool preview = false) { return send(run_line(macro, sha, preview)); }
  // Compares the whole snapshot, so it suits tests which expect that nothing was committed; after
  // an undo only slides() can be equal again.
  std::string deck() { return json::to_compact(*send(R"({"op":"deck_snapshot"})").get("deck")); }
  // The slides of the deck, which an undo gives back exactly (the revision moves on).
  std::string slides() { return json::to_compact(*send(R"({"op":"deck_snapshot"})").get("deck")->get("slides")); }
  uint64_t rev() { return send(R"({"op":"deck_snapshot"})").get("rev")->to_u64().value_or(0); }

  // A successful reply has no code key, and "ok" is put in its place here. A preview of a macro
  // that failed also reads as "ok", so its outcome has to be checked separately.
  static std::string code(const json::Value& reply) {
    const json::Value* value = reply.get("code");
    return value != nullptr ? value->as_string() : "ok";
  }
  static std::string reason(const json::Value& reply) {
    const json::Value* value = reply.get("reason");
    return value != nullptr ? value->as_string() : "";
  }
};

// A key that is absent gives "(none)" and a key holding JSON null gives "null", so an expected
// "null" also proves that the key was sent.
std::string compact(const json::Value* value) { return value != nullptr ? json::to_compact(*value) : "(none)"; }

// Keeps the order in which the steps were answered. The reply must hold steps, as the pointer is
// followed without a check; callers therefore assert the code first.
std::vector<std::string> step_ops(const json::Value& reply) {
  std::vector<std::string> ops;
  for (const json::Value& step : reply.get("steps")->as_array()) ops.push_back(step.get("op")->as_string());
  return ops;
}

// ---- the project read at open ---------------------------------------------------------

MacroProjectState project_state(const testing::PartMap& parts) {
  // The parts go through a real zip and are opened again, so the reader finds the project by the
  // package's relationships and not from the map.
  auto package = opc::open_package(testing::zip_parts(parts));
  EXPECT_TRUE(package.ok());
  return package.ok() ? read_macro_project(package.value()) : MacroProjectState{};
}

// Replaces the first match only. When there is none the test is marked as failed, because the
// unchanged text would make the altered case equal to the good one.
std::string replace_once(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(MacroProjectRead, FindsTheProjectOnlyThroughInternalRelationships) {
  const std::string project = testing::macro_project({macro_module("Tools", "Sub Main()\nEnd Sub\n")});
  const testing::PartMap good = testing::macro_deck_parts(project);

  // The unaltered deck is read first: the external cases below differ from it by a single edit, so
  // their result can only come from that edit.
  const auto loaded = project_state(good);
  ASSERT_TRUE(std::holds_alternative<vba::MacroProject>(loaded));
  EXPECT_EQ(std::get<vba::MacroProject>(loaded).identity, vba::project_identity(project));

  EXPECT_TRUE(std::holds_alternative<ProjectAbsent>(project_state(testing::plain_deck_parts())));

  // The project part itself stays in the package; only the relationship now points outside. The
  // answer is an absent project, not an unreadable one, and the stored part is not picked up by
  // its name.
  testing::PartMap external_project = good;
  external_project["/ppt/_rels/presentation.xml.rels"] =
      replace_once(good.at("/ppt/_rels/presentation.xml.rels"), R"(Target="vbaProject.bin")",
                   R"(Target="http://example.com/vbaProject.bin" TargetMode="External")");
  EXPECT_TRUE(std::holds_alternative<ProjectAbsent>(project_state(external_project)));

  // Only the first officeDocument relationship counts, even when it is external.
  testing::PartMap external_main = good;
  // The external relationship is put in front of the good one, which stays in place. A reader that
  // skipped external entries and went on to the next would find the project and fail this check.
  external_main["/_rels/.rels"] = replace_once(
      good.at("/_rels/.rels"), "<Relationship ",
      R"(<Relationship Id="rId0" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="http://example.com/p.xml" TargetMode="External"/><Relationship )");
  EXPECT_TRUE(std::holds_alternative<ProjectAbsent>(project_state(external_main)));
}

TEST(MacroProjectRead, AMissingOrDamagedPartIsUnreadableWithTheReason) {
  // Only the part is taken out; the relationship to it remains. That is what separates unreadable
  // from absent: the package promises a project and does not deliver it.
  testing::PartMap missing = testing::macro_deck_parts("");
  missing.erase(std::string(testing::kVbaProjectPart));
  const auto gone = project_state(missing);
  ASSERT_TRUE(std::holds_alternative<ProjectUnreadable>(gone));
  EXPECT_EQ(std::get<ProjectUnreadable>(gone).reason, "части /ppt/vbaProject.bin в пакете нет");

  const auto damaged = project_state(testing::macro_deck_parts("not a compound file"));
  ASSERT_TRUE(std::holds_alternative<ProjectUnreadable>(damaged));
  // Only the part's name is looked for, since the rest of the reason is the wording of whichever
  // reader met the damage.
  EXPECT_NE(std::get<ProjectUnreadable>(damaged).reason.find("ppt/vbaProject.bin"), std::string::npos)
      << std::get<ProjectUnreadable>(damaged).reason;
}

// ---- macro_list ---------------------------------------------------------------------

TEST(MacroList, ShowsIdentityModulesAndMacrosWhateverTheSwitch) {
  const std::string package = macro_deck(tool_modules());
  for (bool on : {false, true}) {
    MacroConversation c(on, package);
    json::Value listed = c.send(R"({"op":"macro_list"})");
    ASSERT_EQ(MacroConversation::code(listed), "ok") << json::to_compact(listed);
    const json::Value& project = *listed.get("project");
    // A digest of 256 bits written in hexadecimal takes 64 digits. Lower case matters, because a
    // grant is compared letter for letter: the same digits in upper case are refused.
    EXPECT_EQ(c.sha.size(), 64u);
    EXPECT_EQ(c.sha.find_first_not_of("0123456789abcdef"), std::string::npos) << c.sha;
    EXPECT_EQ(
        compact(project.get("modules")),
        R"([{"name":"Counter","role":"class"},{"name":"Guarded","role":"standard"},{"name":"Tools","role":"standard"}])");
    // Modules come in the order of the list above, but within a module the macros keep their
    // source order, as WriteFile before RunProcess shows. WithArgument takes a parameter, Answer
    // is a function and Bump sits in a class, so none of them is listed.
    EXPECT_EQ(compact(project.get("macros")),
              R"(["Guarded.WriteFile","Guarded.RunProcess","Guarded.External","Tools.AddSlide","Tools.Greet",)"
              R"("Tools.EditShape","Tools.Everything","Tools.DoNothing","Tools.AddThenFail","Tools.DeleteTwice"])");
    EXPECT_EQ(listed.get("rev")->to_u64().value_or(0), c.rev());
  }
}

TEST(MacroList, WithoutAProjectAnswersNullAndWithoutADeckNoDeck) {
  MacroConversation plain(true, testing::zip_parts(testing::plain_deck_parts()));
  EXPECT_EQ(compact(plain.send(R"({"op":"macro_list"})").get("project")), "null");

  // The conversation opens a deck with a project first, so the null below shows that deck_new
  // dropped it. The run still sends the old identity as its grant, and the refusal speaks of the
  // project that is gone.
  MacroConversation made(true);
  EXPECT_EQ(MacroConversation::code(made.send(R"({"op":"deck_new"})")), "ok");
  EXPECT_EQ(compact(made.send(R"({"op":"macro_list"})").get("project")), "null");
  EXPECT_EQ(MacroConversation::reason(made.run("Tools.AddSlide")), "the open document carries no VBA project");

  // Built without MacroConversation, whose constructor would open a deck. With no deck at all the
  // operation is refused, while a deck without a project gets a normal reply with null.
  Session empty = new_session();
  auto reply = reply_to_raw_line("{\"op\":\"macro_list\"}\n", empty);
  ASSERT_TRUE(reply);
  EXPECT_EQ(compact(reply->find("code")), R"("no-deck")");
}

// The listing is made once per project and kept with the document: asked
// again it is the same, and another deck's project lists its own macros.
TEST(MacroList, TheListingIsKeptWithTheDocumentItWasMadeFor) {
  MacroConversation c(true, macro_deck({macro_module("Tools", "Sub First()\nEnd Sub\n")}));
  // The second pass asks for a listing that already exists and must give the same answer; the run
  // after it shows that the macro still works once listed.
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(compact(c.send(R"({"op":"macro_list"})").get("project")->get("macros")), R"(["Tools.First"])");
  }
  EXPECT_EQ(compact(c.run("Tools.First").get("outcome")), R"({"kind":"completed"})");

  // Opening a second deck in the same session must replace the kept listing along with the
  // document, or the first deck's macros would be answered for the second.
  json::Value opened = c.send(open_line(macro_deck({macro_module("Other", "Sub Second()\nEnd Sub\n")})));
  ASSERT_EQ(MacroConversation::code(opened), "ok");
  json::Value listed = c.send(R"({"op":"macro_list"})");
  EXPECT_EQ(compact(listed.get("project")->get("macros")), R"(["Other.Second"])");
  // The second deck has another identity. With the old one as grant, Other.Second would be refused
  // as granted for another project.
  c.sha = listed.get("project")->get("sha256")->as_string();
  EXPECT_EQ(MacroConversation::reason(c.run("Tools.First")), "Tools.First: the project has Other.Second");
  EXPECT_EQ(compact(c.run("Other.Second").get("outcome")), R"({"kind":"completed"})");

  EXPECT_EQ(MacroConversation::code(c.send(R"({"op":"deck_new"})")), "ok");
  EXPECT_EQ(compact(c.send(R"({"op":"macro_list"})").get("project")), "null");
}

// The part of a project of one module and the extra items, damaged through
// its image.
std::string damaged_project(uint16_t version, std::vector<vba::fixture::CompoundItem> extra_items,
                            const std::function<void(vba::fixture::CompoundImage&)>& damage) {
  // A well-formed file is written first and then altered in its image, so the chosen damage is the
  // only thing wrong with it. Version 4 files have sectors of 4096 bytes, version 3 files sectors
  // of 512.
  vba::fixture::ProjectPlan plan;
  plan.modules = {macro_module("Tools", "Sub Main()\nEnd Sub\n")};
  plan.extra_items = std::move(extra_items);
  vba::fixture::CompoundImage image = vba::fixture::write_compound_file(vba::fixture::project_items(plan), version);
  damage(image);
  return image.bytes;
}

// A project that is missing or cannot be held is unreadable: the deck opens,
// takes an edit and saves, and both macro operations say why.
TEST(MacroList, AnUnreadableProjectRefusesBothOperationsButTheDeckStillWorks) {
  constexpr uint64_t kTop = ~uint64_t{0};
  // 2^64 - 1 bytes divided by 4096 and rounded up is 2^52, or 4503599627370496 sectors. Rounding
  // up by first adding 4095 would wrap in 64 bits to 4094 and ask for 0 sectors, so the size would
  // seem to fit.
  const std::string cannot_hold = "io failure at \"ppt/vbaProject.bin\": a stream of 18446744073709551615 bytes needs "
                                  "4503599627370496 sectors, the file has ";
  // In a version 4 file the header fills the first 4096 bytes and is not counted as a sector: a
  // file of 40960 bytes has 10 - 1 = 9.
  auto sectors = [](const std::string& bytes) { return std::to_string(bytes.size() / 4096 - 1); };
  const std::string dir_near_top =
      damaged_project(4, {}, [](auto& image) { vba::fixture::set_stream_size(image, "/VBA/dir", kTop); });
  // The root entry's stream is the mini stream, which holds the small streams, so its size is
  // checked on another path than that of the dir stream.
  const std::string root_near_top =
      damaged_project(4, {}, [](auto& image) { vba::fixture::set_stream_size(image, "/", kTop); });
  // Two form designers whose f and o streams all name the sectors of one stream.
  const std::string aliased_designers = damaged_project(
      3, {{"/Form0/f", std::string(20000, 'f')}, {"/Form0/o", "o"}, {"/Form1/f", "f"}, {"/Form1/o", "o"}},
      [](auto& image) {
        for (const char* path : {"/Form0/o", "/Form1/f", "/Form1/o"}) vba::fixture::alias_stream(image, path, "/Form0/f");
      });
  struct Case {
    const char* what;
    std::optional<std::string> project;  // none: the relationship names a missing part
    std::string reason;
  };
  const Case cases[] = {
      {"missing part", std::nullopt, "части /ppt/vbaProject.bin в пакете нет"},
      {"dir stream of a size near 2^64", dir_near_top, cannot_hold + sectors(dir_near_top)},
      {"mini stream of a size near 2^64", root_near_top, cannot_hold + sectors(root_near_top)},
      {"designer streams naming the sectors of one stream", aliased_designers,
       "vba project parse failure in ppt/vbaProject.bin#/Form0/o: the designer storages name more stream bytes than "
       "the part holds"},
  };
  for (const Case& c : cases) {
    testing::PartMap parts = testing::macro_deck_parts(c.project.value_or(""));
    // The empty text stood in only so that the deck and its relationship could be built; with the
    // part erased the relationship leads nowhere.
    if (!c.project) parts.erase(std::string(testing::kVbaProjectPart));
    MacroConversation session(true, testing::zip_parts(parts));
    // The last two lines have absent or malformed parameters. With a readable project they would
    // be invalid-params, so the answer no-macros shows that the unreadable project is reported
    // before the parameters are looked at.
    for (std::string_view line :
         {R"({"op":"macro_list"})", R"({"op":"macro_run"})", R"({"op":"macro_run","params":7})"}) {
      json::Value reply = session.send(line);
      EXPECT_EQ(MacroConversation::code(reply), "no-macros") << c.what << ": " << line;
      EXPECT_EQ(MacroConversation::reason(reply), "the VBA project of the document could not be read: " + c.reason)
          << c.what << ": " << line;
    }
    // The damage stays confined to the macro operations: the session takes an edit and writes the
    // deck even though the project inside it cannot be read.
    EXPECT_EQ(MacroConversation::code(session.send(R"({"op":"slide_add"})")), "ok") << c.what;
    EXPECT_EQ(MacroConversation::code(session.send(R"({"op":"deck_save"})")), "ok") << c.what;
  }
}

// ---- the gates of macro_run, in their order --------------------------------------------

TEST(MacroRunGates, RefuseInTheirOrder) {
  // Both open the same modules, so the identity of one serves as the grant for the other, and the
  // case with the switch off fails on the switch alone.
  MacroConversation off(false);
  MacroConversation on(true);
  const std::string upper = [&] {
    std::string text = on.sha;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char may hold.
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
  }();
  struct Case {
    const char* what;
    MacroConversation* conversation;
    std::string line;
    const char* code;
    std::string reason;
  };
  const std::string names =
      "Guarded.WriteFile, Guarded.RunProcess, Guarded.External, Tools.AddSlide, Tools.Greet, Tools.EditShape, "
      "Tools.Everything, Tools.DoNothing, Tools.AddThenFail, Tools.DeleteTwice";
  // The first case breaks two gates, a missing grant and the switch off, and is answered for the
  // parameters; so they are checked before the switch. The second pairs a macro that is not a
  // string with an empty grant and again hears about the parameters, so the grant is compared
  // later.
  const std::vector<Case> cases = {
      {"no grant, switch off", &off, R"({"op":"macro_run","params":{"macro":"Tools.AddSlide"}})", "invalid-params",
       "macro and grant are required strings"},
      {"macro not a string", &on, R"({"op":"macro_run","params":{"macro":1,"grant":""}})", "invalid-params",
       "macro and grant are required strings"},
      {"params not an object", &on, R"({"op":"macro_run","params":[]})", "invalid-params",
       "macro and grant are required strings"},
      {"grant a number", &on, R"({"op":"macro_run","params":{"macro":"Tools.AddSlide","grant":5}})", "invalid-params",
       "macro and grant are required strings"},
      {"grant null", &on, R"({"op":"macro_run","params":{"macro":"Tools.AddSlide","grant":null}})",
       "invalid-params", "macro and grant are required strings"},
      {"no macro", &on, R"({"op":"macro_run","params":{"grant":")" + on.sha + R"("}})", "invalid-params",
       "macro and grant are required strings"},
      {"macro an array", &on, R"({"op":"macro_run","params":{"macro":["Tools.AddSlide"],"grant":")" + on.sha + R"("}})",
       "invalid-params", "macro and grant are required strings"},
      {"switch off", &off, run_line("Tools.AddSlide", on.sha), "macro-not-granted",
       "macro execution is off in this core; a person enables it on the host with VELLUMARK_MACROS=on"},
      {"empty grant", &on, run_line("Tools.AddSlide", ""), "macro-not-granted",
       "the grant is for another project; this one is " + on.sha},
      {"upper-case grant", &on, run_line("Tools.AddSlide", upper), "macro-not-granted",
       "the grant is for another project; this one is " + on.sha},
      {"unknown macro", &on, run_line("Tools.Missing", on.sha), "macro-not-found",
       "Tools.Missing: the project has " + names},
      {"macro with a parameter", &on, run_line("Tools.WithArgument", on.sha), "macro-not-found",
       "Tools.WithArgument: the project has " + names},
      {"a function", &on, run_line("Tools.Answer", on.sha), "macro-not-found",
       "Tools.Answer: the project has " + names},
      {"a class module's sub", &on, run_line("Counter.Bump", on.sha), "macro-not-found",
       "Counter.Bump: the project has " + names},
  };
  for (const Case& test : cases) {
    // Read before each request, because the refused request must not move it; the refusal itself
    // carries no revision, so a second snapshot is needed to see that.
    const uint64_t rev = test.conversation->rev();
    json::Value reply = test.conversation->send(test.line);
    EXPECT_EQ(MacroConversation::code(reply), test.code) << test.what;
    EXPECT_EQ(MacroConversation::reason(reply), test.reason) << test.what;
    EXPECT_EQ(reply.get("rev"), nullptr) << test.what;
    EXPECT_EQ(test.conversation->rev(), rev) << test.what;
  }
}

TEST(MacroRunGates, WithoutAProjectEveryGrantIsRefused) {
  MacroConversation plain(true, testing::zip_parts(testing::plain_deck_parts()));
  // The grant has the length and the letters of a real identity, so it cannot be refused for its
  // form; the answer is about the project that is not there.
  json::Value reply = plain.send(run_line("Tools.AddSlide", std::string(64, 'a')));
  EXPECT_EQ(MacroConversation::code(reply), "no-macros");
  EXPECT_EQ(MacroConversation::reason(reply), "the open document carries no VBA project");
}

TEST(MacroRunGates, TheMacroNameIsMatchedWithoutLetterCase) {
  MacroConversation c(true);
  json::Value reply = c.run("tools.ADDSLIDE");
  ASSERT_EQ(MacroConversation::code(reply), "ok") << json::to_compact(reply);
  // Slides.Add with index 1 puts the slide in front, which takes two deck operations: one adds,
  // one moves. Adding at index 2 of a deck with one slide, as Everything does, needs only
  // slide_add.
  EXPECT_EQ(step_ops(reply), (std::vector<std::string>{"slide_add", "slide_reorder"}));
}

// ---- runs, commits and previews ----------------------------------------------------------

TEST(MacroRun, MessagesAreAnsweredAndNothingIsCommitted) {
  MacroConversation c(true);
  const uint64_t rev = c.rev();
  json::Value reply = c.run("Tools.Greet");
  ASSERT_EQ(MacroConversation::code(reply), "ok") << json::to_compact(reply);
  EXPECT_EQ(compact(reply.get("messages")), R"(["Hello from VBA","Bye"])");
  EXPECT_EQ(compact(reply.get("outcome")), R"({"kind":"completed"})");
  EXPECT_EQ(compact(reply.get("steps")), "[]");
  EXPECT_EQ(reply.get("rev")->to_u64().value_or(0), rev);
  EXPECT_EQ(reply.get("changed"), nullptr);
  // Nothing to undo right after a run also means that opening the deck was not recorded as a step,
  // which the later undo checks rely on.
  EXPECT_EQ(MacroConversation::code(c.send(R"({"op":"history_undo"})")), "nothing-to-undo");
}

TEST(MacroRun, ACompletedRunIsOneHistoryStepThatOneUndoTakesBack) {
  MacroConversation c(true);
  const std::string before = c.slides();
  const uint64_t rev = c.rev();
  json::Value reply = c.run("Tools.Everything");
  ASSERT_EQ(MacroConversation::code(reply), "ok") << json::to_compact(reply);
  EXPECT_EQ(step_ops(reply),
            (std::vector<std::string>{"slide_add", "element_insert", "element_update", "element_update"}));
  // The message box shows the slide count read inside the macro, 1 + 1 = 2: a running macro sees
  // its own edits before they are committed.
  EXPECT_EQ(compact(reply.get("messages")), R"(["2"])");
  // Four steps move the revision by one, since the run is committed as a single batch.
  EXPECT_EQ(reply.get("rev")->to_u64().value_or(0), rev + 1);
  EXPECT_NE(reply.get("changed"), nullptr);
  EXPECT_NE(reply.get("history"), nullptr);
  EXPECT_EQ(compact(reply.get("preview")), "false");

  // The parsed value is kept in a variable because slides, edited and added all refer into it; a
  // temporary would be gone at the end of the statement.
  json::Value deck = json::parse(c.deck()).value();
  const json::Array& slides = deck.get("slides")->as_array();
  ASSERT_EQ(slides.size(), 2u);
  const json::Value& edited = slides[0].get("elements")->as_array().at(0);
  EXPECT_EQ(edited.get("text")->as_string(), "Edited");
  // The macro counts in points and the deck in units of 12700 to the point, so Left = 36 is stored
  // as 457200.
  EXPECT_EQ(edited.get("transform")->get("x")->to_i64().value_or(0), int64_t{36} * 12700);
  const json::Value& added = slides[1].get("elements")->as_array().back();
  // AddShape was given 10, 20, 100, 50 as left, top, width and height: 10 x 12700 = 127000, 20 x
  // 12700 = 254000, 100 x 12700 = 1270000 and 50 x 12700 = 635000. The new shape is taken from the
  // end of the list, behind whatever the slide held before.
  EXPECT_EQ(compact(added.get("transform")),
            R"({"height":635000,"rotation":0.0,"width":1270000,"x":127000,"y":254000})");

  EXPECT_EQ(MacroConversation::code(c.send(R"({"op":"history_undo"})")), "ok");
  EXPECT_EQ(c.slides(), before);
  // The second undo finds nothing, so the first one took back all four steps together.
  EXPECT_EQ(MacroConversation::code(c.send(R"({"op":"history_undo"})")), "nothing-to-undo");
}

TEST(MacroRun, APreviewAnswersTheSameStepsAndLeavesTheDocument) {
  MacroConversation c(true);
  const std::string before = c.deck();
  const uint64_t rev = c.rev();
  json::Value preview = c.run("Tools.EditShape", true);
  ASSERT_EQ(MacroConversation::code(preview), "ok") << json::to_compact(preview);
  EXPECT_EQ(compact(preview.get("preview")), "true");
  EXPECT_EQ(preview.get("rev")->to_u64().value_or(0), rev);
  EXPECT_EQ(preview.get("changed"), nullptr);
  EXPECT_EQ(c.deck(), before);

  // Runs after the preview on the same document. Equal steps show both that the preview reports
  // what a commit does and that it left nothing behind to change the second run.
  json::Value committed = c.run("Tools.EditShape");
  ASSERT_EQ(MacroConversation::code(committed), "ok") << json::to_compact(committed);
  EXPECT_EQ(compact(preview.get("steps")), compact(committed.get("steps")));
  const json::Array& steps = committed.get("steps")->as_array();
  ASSERT_EQ(steps.size(), 2u);
  // 10.5 points x 12700 = 133350. The transform names x alone, because the macro set only Left;
  // the other sides are not written back.
  EXPECT_EQ(compact(steps[0].get("params")->get("transform")), R"({"x":133350})");
  EXPECT_EQ(compact(steps[1].get("params")->get("text")), R"("Changed")");
  EXPECT_EQ(committed.get("rev")->to_u64().value_or(0), rev + 1);
}

TEST(MacroRun, OnlyTheJsonValueTrueMakesAPreview) {
  MacroConversation c(true);
  // The values look true in other languages or are of the wrong type, yet they are neither refused
  // nor taken as a preview: each run commits and moves the revision by one.
  for (std::string_view preview : {R"("true")", "1", "null", "{}", "false"}) {
    const uint64_t rev = c.rev();
    const std::string line = R"({"op":"macro_run","params":{"macro":"Tools.AddSlide","grant":")" + c.sha +
                             R"(","preview":)" + std::string(preview) + "}}";
    json::Value reply = c.send(line);
    ASSERT_EQ(MacroConversation::code(reply), "ok") << preview << json::to_compact(reply);
    EXPECT_EQ(compact(reply.get("preview")), "false") << preview;
    EXPECT_EQ(reply.get("rev")->to_u64().value_or(0), rev + 1) << preview;
    EXPECT_EQ(c.rev(), rev + 1) << preview;
  }
}

TEST(MacroRun, AFailingRunLeavesDeckAndRevisionAndAPreviewShowsTheOutcome) {
  MacroConversation c(true);
  const std::string before = c.deck();
  const uint64_t rev = c.rev();
  json::Value failed = c.run("Tools.AddThenFail");
  EXPECT_EQ(MacroConversation::code(failed), "macro-failed");
  const std::string reason = MacroConversation::reason(failed);
  // Checks only the start, up to the opening of the description; the next check takes the end of
  // the outcome. The wording of the error between them is left free.
  EXPECT_EQ(reason.rfind("Tools.AddThenFail did not finish, the document is unchanged: {\"description\":", 0), 0u)
      << reason;
  EXPECT_NE(reason.find(R"("kind":"error","number":5})"), std::string::npos) << reason;
  EXPECT_EQ(failed.get("rev"), nullptr);
  EXPECT_EQ(c.deck(), before);
  EXPECT_EQ(c.rev(), rev);

  // A preview replies "ok" even though the macro failed, and puts the failure into the outcome. It
  // also shows the steps taken before the error, which the committing run throws away.
  json::Value preview = c.run("Tools.AddThenFail", true);
  ASSERT_EQ(MacroConversation::code(preview), "ok") << json::to_compact(preview);
  EXPECT_EQ(compact(preview.get("outcome")->get("kind")), R"("error")");
  EXPECT_EQ(step_ops(preview), (std::vector<std::string>{"slide_add", "slide_reorder"}));
  EXPECT_EQ(preview.get("rev")->to_u64().value_or(0), rev);
  EXPECT_EQ(c.deck(), before);
}

TEST(MacroRun, ARefusedDeckOperationIsAnErrorInTheMacro) {
  MacroConversation c(true);
  const std::string before = c.deck();
  json::Value preview = c.run("Tools.DeleteTwice", true);
  ASSERT_EQ(MacroConversation::code(preview), "ok") << json::to_compact(preview);
  // Only the first delete was accepted, so it is the only step; the second ends the macro with
  // error 438. Operations that were refused do not appear among the steps.
  EXPECT_EQ(step_ops(preview), std::vector<std::string>{"element_remove"});
  EXPECT_EQ(compact(preview.get("outcome")->get("number")), "438");
  EXPECT_EQ(MacroConversation::code(c.run("Tools.DeleteTwice")), "macro-failed");
  EXPECT_EQ(c.deck(), before);
}

TEST(MacroRun, ACompletedRunWithoutStepsAddsNoHistory) {
  MacroConversation c(true);
  const uint64_t rev = c.rev();
  json::Value reply = c.run("Tools.DoNothing");
  ASSERT_EQ(MacroConversation::code(reply), "ok") << json::to_compact(reply);
  // The macro computes but never touches the deck. An empty batch must not become a history step,
  // or an undo would appear to do nothing.
  EXPECT_EQ(compact(reply.get("steps")), "[]");
  EXPECT_EQ(reply.get("rev")->to_u64().value_or(0), rev);
  EXPECT_EQ(MacroConversation::code(c.send(R"({"op":"history_undo"})")), "nothing-to-undo");
}

TEST(MacroRun, CapabilitiesBeyondTheDeckAreDenied) {
  MacroConversation c(true);
  const std::string before = c.deck();
  for (std::string_view macro : {"Guarded.WriteFile", "Guarded.RunProcess", "Guarded.External"}) {
    json::Value preview = c.run(macro, true);
    ASSERT_EQ(MacroConversation::code(preview), "ok") << macro << json::to_compact(preview);
    // The kind is "stopped" and not "error", which is what a fault in the macro's own code gives.
    // Without preview the same run is reported as macro-failed, so the tag is read from the
    // preview.
    EXPECT_EQ(compact(preview.get("outcome")->get("kind")), R"("stopped")") << macro << compact(preview.get("outcome"));
    EXPECT_EQ(compact(preview.get("outcome")->get("tag")), R"("capability-denied")") << macro;
    EXPECT_EQ(MacroConversation::code(c.run(macro)), "macro-failed") << macro;
  }
  EXPECT_EQ(c.deck(), before);
}

TEST(MacroRun, TheDocumentKeepsTheProjectUntilANewDeckReplacesIt) {
  MacroConversation c(true);
  // A previewed deck_new leaves the document in place, and its project with it, so the macro still
  // runs; the deck_new that is carried out takes the project away.
  EXPECT_EQ(MacroConversation::code(c.send(R"({"op":"deck_new","params":{"preview":true}})")), "ok");
  EXPECT_EQ(MacroConversation::code(c.run("Tools.AddSlide")), "ok");
  EXPECT_EQ(MacroConversation::code(c.send(R"({"op":"deck_new"})")), "ok");
  EXPECT_EQ(MacroConversation::code(c.run("Tools.AddSlide")), "no-macros");
}

// The place and text of every element, slide by slide: what a macro edits.
std::string placed_texts(const json::Value& deck) {
  // Leaves out the other fields of the snapshot, so that a saved and reopened deck can be compared
  // with the edited one. An element without text or transform shows as "(none)", which keeps it in
  // the comparison.
  std::string out;
  for (const json::Value& slide : deck.get("slides")->as_array()) {
    out += slide.get("id")->as_string() + ":";
    for (const json::Value& element : slide.get("elements")->as_array()) {
      out += " [" + element.get("id")->as_string() + " " + compact(element.get("transform")) + " " +
             compact(element.get("text")) + "]";
    }
    out += "\n";
  }
  return out;
}

// Macros of the kinds people write, each committed, saved and opened again:
// the saved deck holds what the run did, and the project comes back the same.
TEST(MacroRun, EditsOfEverydayMacrosSurviveASave) {
  // Tidy divides positions by 3 and writes an ampersand and angle brackets, so rounding to whole
  // units and XML escaping both have to survive the save. Tidy and Sweep walk downwards through
  // the shapes, as deleting upwards would shift the indexes still to come.
  constexpr std::string_view kEveryday = R"(
Sub Agenda()
  Dim s As Object, i As Long, body As String
  Set s = ActivePresentation.Slides.Add(1, ppLayoutBlank)
  With s.Shapes.AddShape(msoShapeRectangle, 36, 110, 648, 380)
    For i = 1 To 3
      body = body & Format(i, "00") & "  Item " & i & vbCr
    Next i
    .TextFrame.TextRange.Text = Left$(body, Len(body) - 1)
    MsgBox .TextFrame.TextRange.Text
  End With
  s.Shapes.AddShape(msoShapeOval, 600, 20, 40, 40).TextFrame.TextRange.Text = ActivePresentation.Slides.Count
End Sub

Sub Tidy()
  Dim i As Long, j As Long
  For i = ActivePresentation.Slides.Count To 1 Step -1
    With ActivePresentation.Slides(i)
      For j = .Shapes.Count To 1 Step -1
        With .Shapes(j)
          .Left = 36.5: .Top = .Top / 3
          .TextFrame.TextRange.Text = UCase(Replace(.TextFrame.TextRange.Text, "l", "L")) & " & <more>"
        End With
      Next j
    End With
  Next i
End Sub

Sub Totals()
  Dim total As Double, price As Currency, i As Long
  For i = 1 To 3
    total = total + 0.1
  Next i
  price = 12.5
  With ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange
    .Text = total
    MsgBox .Text
  End With
  ActivePresentation.Slides(1).Shapes.AddShape(1, 0, 0, 72, 72).TextFrame.TextRange.Text = price
End Sub

Sub Sweep()
  Dim k As Long
  ActivePresentation.Slides.Add 2, ppLayoutBlank
  ActivePresentation.Slides(2).Shapes.AddShape 1, 10, 10, 20, 20
  For k = ActivePresentation.Slides(1).Shapes.Count To 1 Step -1
    ActivePresentation.Slides(1).Shapes(k).Delete
  Next k
  MsgBox ActivePresentation.Slides(1).Shapes.Count & " " & ActivePresentation.Slides(2).Shapes.Count
End Sub
)";
  struct Case {
    const char* macro;
    const char* messages;
  };
  // Agenda cuts the last carriage return, so the text ends at Item 3. Totals adds 0.1 three times,
  // which in binary is slightly more than 0.3, but text conversion rounds to 15 digits and gives
  // "0.3". Sweep empties slide 1 and leaves the one shape it put on slide 2: "0 1".
  const Case cases[] = {
      {"Everyday.Agenda", "[\"01  Item 1\\r02  Item 2\\r03  Item 3\"]"},
      {"Everyday.Tidy", "[]"},
      {"Everyday.Totals", "[\"0.3\"]"},
      {"Everyday.Sweep", "[\"0 1\"]"},
  };
  const std::string package = macro_deck({macro_module("Everyday", kEveryday)});
  for (const Case& c : cases) {
    // Each macro gets a session of its own, so the edits of one do not become the starting point
    // of the next.
    MacroConversation edited(true, package);
    json::Value reply = edited.run(c.macro);
    ASSERT_EQ(MacroConversation::code(reply), "ok") << c.macro << json::to_compact(reply);
    EXPECT_EQ(compact(reply.get("messages")), c.messages) << c.macro;
    // Taken before the save, so that it describes what the macro did and not what the save made of
    // it.
    const std::string after = placed_texts(json::parse(edited.deck()).value());
    const json::Value saved = edited.send(R"({"op":"deck_save"})");
    ASSERT_EQ(MacroConversation::code(saved), "ok") << c.macro << json::to_compact(saved);

    MacroConversation reopened(true, base64::decode(saved.get("data")->as_string()).value());
    EXPECT_EQ(placed_texts(json::parse(reopened.deck()).value()), after) << c.macro;
    // The identity is a digest of the project part, so an equal one after reopening means that the
    // save carried the part over unchanged.
    EXPECT_EQ(reopened.sha, edited.sha) << c.macro;
  }
}

// A stale macro_run is rebased like any writing request: the change keys of the
// committed batch decide whether it still fits the current document.
TEST(MacroRun, AStaleRunIsRebasedUnlessWhatItChangesWasTouchedSince) {
  // The expected revision 0 is the one right after opening; any edit made before this request is
  // sent makes it stale.
  const auto stale_run = [](const std::string& sha) {
    return R"({"op":"macro_run","expectedRevision":0,"params":{"macro":"Tools.EditShape","grant":")" + sha + R"("}})";
  };
  // The edit adds another slide and makes revision 1. The macro changes a shape on the first
  // slide, so nothing overlaps, and the rebased run becomes revision 2.
  MacroConversation elsewhere(true);
  ASSERT_EQ(MacroConversation::code(elsewhere.send(R"({"op":"slide_add"})")), "ok");
  json::Value rebased = elsewhere.send(stale_run(elsewhere.sha));
  ASSERT_EQ(MacroConversation::code(rebased), "ok") << json::to_compact(rebased);
  EXPECT_EQ(compact(rebased.get("rebased")), "true");
  EXPECT_EQ(rebased.get("rev")->to_u64().value_or(0), 2u);

  MacroConversation same(true);
  // This edit changes the text of the very element whose text EditShape sets, so the stale run can
  // no longer be placed and the user's text must stay.
  ASSERT_EQ(MacroConversation::code(same.send(
                R"({"op":"element_update","params":{"slideId":"slide1","elementId":"slide1-2","text":"Mine"}})")),
            "ok");
  const std::string before = same.deck();
  json::Value refused = same.send(stale_run(same.sha));
  EXPECT_EQ(MacroConversation::code(refused), "stale-revision") << json::to_compact(refused);
  EXPECT_NE(MacroConversation::reason(refused).find("what it touches was changed since"), std::string::npos);
  EXPECT_EQ(same.deck(), before);
}

// ---- the bounds of a run ------------------------------------------------------------------

TEST(MacroRunBounds, StepsAndMessagesCountAgainstTheRunsSizeBudget) {
  const std::string code = R"(
Sub ManySteps()
  Dim i As Long
  For i = 1 To 200
    ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = String(20000, "x")
  Next i
End Sub

Sub ManyMessages()
  Dim i As Long
  For i = 1 To 200
    MsgBox String(20000, "x")
  Next i
End Sub
)";
  for (std::string_view macro : {"Loops.ManySteps", "Loops.ManyMessages"}) {
    MacroConversation c(true, macro_deck({macro_module("Loops", code)}));
    // 1 MiB is 1048576 bytes, while each macro asks for 200 x 20000 = 4000000 characters. Each
    // text replaces the one before, so the shape stays small; what grows is the list of steps or
    // messages, and that must be counted.
    c.session.macro_limits.size_budget = uint64_t{1} << 20;
    const std::string before = c.deck();
    json::Value preview = c.run(macro, true);
    ASSERT_EQ(MacroConversation::code(preview), "ok") << macro;
    EXPECT_EQ(compact(preview.get("outcome")->get("number")), "7") << macro << compact(preview.get("outcome"));
    EXPECT_LT(json::to_compact(preview).size(), size_t{1} << 20) << macro;
    EXPECT_EQ(MacroConversation::code(c.run(macro)), "macro-failed") << macro;
    EXPECT_EQ(c.deck(), before);
  }
}

TEST(MacroRunBounds, TheInstructionBudgetStopsAnEndlessMacro) {
  MacroConversation c(true, macro_deck({macro_module("Loops", "Sub Forever()\nDo\nLoop\nEnd Sub\n")}));
  // The empty loop makes no steps, messages or text, so no size bound can end it; counting
  // instructions is what does.
  c.session.macro_limits.instruction_budget = 10000;
  json::Value preview = c.run("Loops.Forever", true);
  ASSERT_EQ(MacroConversation::code(preview), "ok");
  EXPECT_EQ(compact(preview.get("outcome")->get("kind")), R"("stopped")") << compact(preview.get("outcome"));
}

// Macros that would take the machine: each ends on the bound it reaches, with
// the exact outcome, a reply within the session's bound, the document as it
// was, and a session that goes on serving.
TEST(MacroRunBounds, HostileMacrosEndOnTheirBoundsAndTheSessionGoesOn) {
  const std::string code = R"(
Sub InStrLoop()
  Dim s As String, n As Long
  s = String(2000000, "a") & "b"
  Do
    n = n + InStr(s, "b") + InStr(1, s, "B", vbTextCompare)
  Loop
End Sub

Sub ReplaceHuge()
  Dim s As String
  s = Replace(String(3000000, "a"), "a", "aaaa")
End Sub

Sub SplitHuge()
  Dim parts
  parts = Split(String(3000000, ","), ",")
End Sub

Sub FormatHuge()
  Dim s As String
  s = Format(1, String(1000000, "0"))
End Sub

Sub AddShapes()
  Set s = ActivePresentation.Slides(1).Shapes
  Do
    s.AddShape 1, 0, 0, 10, 10
  Loop
End Sub

Sub LongTexts()
  Do
    ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = String(20000, "x")
  Loop
End Sub

Sub LongMessages()
  Do
    MsgBox String(20000, ChrW(1))
  Loop
End Sub

Sub LongError()
  Err.Raise 5, , String(100000, "x")
End Sub

Sub Fine()
  MsgBox "still here"
End Sub
)";
  // Compared as whole text, so neither extra keys nor another error number would pass.
  constexpr std::string_view kOutOfMemory = R"({"description":"Out of memory","kind":"error","number":7})";
  struct Case {
    std::string_view macro;
    std::string_view outcome;
    // Cases that name no limit get a million instructions and the session's usual reply size. The
    // cases with a small reply limit are meant to reach that limit before the others.
    uint64_t instruction_budget = 1000000;
    uint64_t reply_limit = kSessionSizeLimit;
  };
  // InStrLoop searches two million characters twice in every pass, so its instruction budget is
  // small to keep the test short. ReplaceHuge would turn 3000000 characters into 12000000, past
  // the 8388608 bytes allowed. In LongMessages each character of code 1 takes six bytes in JSON,
  // so one message is about 120000 bytes and a reply of 262144 has room for two. LongError's
  // description of 100000 characters alone exceeds 65536, so the outcome becomes the short
  // out-of-memory error.
  const Case cases[] = {
      {"Loops.InStrLoop", R"({"kind":"stopped","reason":"instruction-budget: 50000","tag":"instruction-budget"})",
       50000},
      {"Loops.ReplaceHuge", kOutOfMemory},
      {"Loops.SplitHuge", kOutOfMemory},
      {"Loops.FormatHuge", kOutOfMemory},
      {"Loops.AddShapes", kOutOfMemory, 1000000, 64 << 10},
      {"Loops.LongTexts", kOutOfMemory, 1000000, 256 << 10},
      {"Loops.LongMessages", kOutOfMemory, 1000000, 256 << 10},
      {"Loops.LongError", kOutOfMemory, 1000000, 64 << 10},
  };
  for (const Case& c : cases) {
    MacroConversation session(true, macro_deck({macro_module("Loops", code)}));
    // The limits are set after the deck is open and before the run; the snapshot below is taken
    // under the same reply limit and has to fit in it.
    session.session.macro_limits.size_budget = uint64_t{8} << 20;
    session.session.macro_limits.instruction_budget = c.instruction_budget;
    session.session.size_limit = c.reply_limit;
    const std::string before = session.deck();
    json::Value preview = session.run(c.macro, true);
    ASSERT_EQ(MacroConversation::code(preview), "ok") << c.macro;
    EXPECT_EQ(compact(preview.get("outcome")), c.outcome) << c.macro;
    EXPECT_LE(json::to_compact(preview).size(), c.reply_limit) << c.macro;
    // The committing run must be refused within the same reply limit, since its reason repeats the
    // outcome and could otherwise grow with it.
    json::Value committed = session.run(c.macro);
    EXPECT_EQ(MacroConversation::code(committed), "macro-failed") << c.macro;
    EXPECT_LE(json::to_compact(committed).size(), c.reply_limit) << c.macro;
    EXPECT_EQ(session.deck(), before) << c.macro;
    // Runs in the same session under the same limits: a run that ended on its bound must not have
    // used up anything of the next one.
    json::Value fine = session.run("Loops.Fine");
    EXPECT_EQ(compact(fine.get("outcome")), R"({"kind":"completed"})") << c.macro;
    EXPECT_EQ(compact(fine.get("messages")), R"(["still here"])") << c.macro;
  }
}

// A macro is held to the program's memory budget as well as to its run's own
// allowance: what it would make past the budget fails as memory that runs out
// does (error 7, which it may trap), however much its allowance has left, the
// document stays as it was and the session goes on.
TEST(MacroRunBounds, AMacroIsHeldToTheProgramsMemoryBudget) {
  // Without a counted heap the reduced room below would have no effect and the macros would not
  // fail as expected.
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  // The macros ask for far more than the 4 MiB left to them: 16000000 characters at once, or
  // 4000001 doubles of 8 bytes, about 32 MB. GrowingText gets there in small pieces, past 4194304
  // after at most 42 passes of 100000. Trapped goes on after the failed assignment, so it
  // completes and shows the error number.
  const std::string code = R"(
Sub LongText()
  Dim s As String
  s = String(16000000, "a")
End Sub

Sub LargeArray()
  Dim a() As Double
  ReDim a(4000000)
End Sub

Sub GrowingText()
  Dim s As String
  Do
    s = s & String(100000, "a")
  Loop
End Sub

Sub Trapped()
  Dim s As String
  On Error Resume Next
  s = String(16000000, "a")
  MsgBox Err.Number
End Sub

Sub Fine()
  MsgBox "still here"
End Sub
)";
  constexpr std::string_view kOutOfMemory = R"({"description":"Out of memory","kind":"error","number":7})";
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Loops.LongText", kOutOfMemory},
      {"Loops.LargeArray", kOutOfMemory},
      {"Loops.GrowingText", kOutOfMemory},
      {"Loops.Trapped", R"({"kind":"completed"})"},
  };
  for (const auto& entry : cases) {
    // Named apart: the preview's lambda takes the macro's name.
    const std::string_view macro = entry.first;
    const std::string_view outcome = entry.second;
    SCOPED_TRACE(macro);
    // Opened before the room is made small, so that only the macro's run is squeezed and not the
    // reading of the deck.
    MacroConversation session(true, macro_deck({macro_module("Loops", code)}));
    const std::string before = session.deck();
    json::Value preview = [&] {
      // The object lives only inside the lambda, so the checks that follow, which take snapshots
      // and run another macro, are outside its scope.
      testing::MemoryBudgetRoom room(uint64_t{4} << 20);
      return session.run(macro, true);
    }();
    ASSERT_EQ(MacroConversation::code(preview), "ok") << MacroConversation::reason(preview);
    EXPECT_EQ(compact(preview.get("outcome")), outcome);
    if (macro == "Loops.Trapped") {
      // The macro caught the error itself, so its number shows in the message and not in the
      // outcome.
      EXPECT_EQ(compact(preview.get("messages")), R"(["7"])");
    }
    EXPECT_EQ(session.deck(), before);
    // The failed allocation must not spoil the session: with the room gone, another macro runs to
    // its end.
    json::Value fine = session.run("Loops.Fine");
    EXPECT_EQ(compact(fine.get("outcome")), R"({"kind":"completed"})");
  }
}

}  // namespace
}  // namespace slides::cli
