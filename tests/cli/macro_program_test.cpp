// Macros outside a single conversation: the macro-enabled decks of the corpus,
// and the replay of a save command's conversation that runs a macro.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "support/macro_deck.h"
#include "support/test_support.h"
#include "vba/host/macros.h"

namespace slides::cli {
namespace {

// The comparison minds letter case, so a corpus deck ending in ".PPTM" would be passed over.
bool macro_enabled_name(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return extension == ".pptm" || extension == ".ppsm" || extension == ".potm";
}

TEST(MacroCorpus, EveryMacroEnabledDeckListsItsMacros) {
  const auto decks = testing::corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no corpus";
  // Counts the decks that went through the whole body, so that a corpus without a macro-enabled
  // deck fails at the end instead of passing with nothing checked.
  size_t listed = 0;
  for (const std::string& path : decks) {
    if (!macro_enabled_name(path)) continue;
    const std::string bytes = testing::read_file(path);
    Session session = new_session();
    json::Object params{{"name", json::Value(path)}, {"data", json::Value(base64::encode(bytes))}};
    ASSERT_TRUE(handle_session_operation(session, "deck_open", json::Value(std::move(params))).ok()) << path;
    auto reply = handle_session_operation(session, "macro_list", json::Value(json::Object{}));
    ASSERT_TRUE(reply.ok()) << path << ": " << reply.error().reason;
    const json::Value& project = *reply.value().find("project");
    ASSERT_TRUE(project.is_object()) << path;

    // The identity is the digest of the part the presentation relates to.
    auto package = opc::open_package(bytes);
    ASSERT_TRUE(package.ok());
    auto part = opc::relationship_target_by_type(package.value(), "/ppt/presentation.xml", "/vbaProject");
    ASSERT_TRUE(part.ok() && part.value()) << path;
    EXPECT_EQ(project.get("sha256")->as_string(),
              vba::project_identity(opc::part_bytes(package.value(), *part.value()).value()))
        << path;

    // Every macro names a standard module of the project.
    std::vector<std::string> standard;
    for (const json::Value& module : project.get("modules")->as_array()) {
      // The dot belongs to the prefix: without it a module "Tool" would also match the macro
      // "Tools.Main".
      if (module.get("role")->as_string() == "standard") standard.push_back(module.get("name")->as_string() + ".");
    }
    for (const json::Value& macro : project.get("macros")->as_array()) {
      const std::string& name = macro.as_string();
      EXPECT_TRUE(std::any_of(standard.begin(), standard.end(),
                              [&](const std::string& prefix) { return name.rfind(prefix, 0) == 0; }))
          << path << ": " << name;
    }
    ++listed;
  }
  EXPECT_GT(listed, 0u);
}

// A scratch folder that lives as long as the object. write() stores bytes and returns their path;
// file() only builds a path, for output that the program under test is to create.
struct MacroFolder {
  std::filesystem::path dir;
  // Named by the process too, so that test runs side by side never share a folder.
  explicit MacroFolder(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    // An earlier process with the same number may have ended without its destructor, so leftovers
    // are cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~MacroFolder() {
    // The overload that takes an error code reports a failed removal instead of throwing; an
    // exception leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // With a copy, the first of the two destructors would delete the folder the other still uses.
  MacroFolder(const MacroFolder&) = delete;
  MacroFolder& operator=(const MacroFolder&) = delete;
  std::string write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the path is handed on.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  std::string file(const std::string& name) const { return (dir / name).string(); }
};

// Counts the slide id elements in the presentation part. The space at the end of the searched text
// keeps the enclosing list element out of the count. An unreadable package or part gives 0, so
// callers compare with a number above 0.
size_t slide_count(const std::string& path) {
  auto package = opc::open_package(testing::read_file(path));
  if (!package.ok()) return 0;
  auto text = opc::part_text(package.value(), "/ppt/presentation.xml");
  if (!text.ok()) return 0;
  size_t count = 0;
  for (size_t at = text.value().find("<p:sldId "); at != std::string_view::npos;
       at = text.value().find("<p:sldId ", at + 1)) {
    ++count;
  }
  return count;
}

TEST(MacroSaveReplay, AConversationThatRunsAMacroReplaysOnlyWithTheSwitchOn) {
  const std::string project = testing::macro_project(
      {testing::macro_module("Tools", "Sub AddSlide()\n  ActivePresentation.Slides.Add 2, ppLayoutBlank\nEnd Sub\n")});
  MacroFolder folder("slides_macro_save_replay");
  const std::string deck = folder.write("in.pptm", testing::zip_parts(testing::macro_deck_parts(project)));
  // The grant is the digest of the very project bytes packed into the deck, so the switch is the
  // one thing that differs between the two runs below.
  json::Object params{{"macro", json::Value("Tools.AddSlide")}, {"grant", json::Value(vba::project_identity(project))}};
  const std::string ops =
      folder.write("ops.jsonl", json::to_compact(json::Value(json::Object{
                                    {"op", json::Value("macro_run")}, {"params", json::Value(std::move(params))}})) +
                                    "\n");

  auto on = testing::run_slides({"save", deck, folder.file("on.pptm"), "--ops", ops}, "", {"VELLUMARK_MACROS=on"});
  EXPECT_EQ(on.exit_code, 0) << on.err;
  EXPECT_EQ(slide_count(folder.file("on.pptm")), 2u);

  auto off = testing::run_slides({"save", deck, folder.file("off.pptm"), "--ops", ops}, "", {"VELLUMARK_MACROS=off"});
  EXPECT_NE(off.exit_code, 0);
  EXPECT_NE(off.err.find("macro-not-granted"), std::string::npos) << off.err;
  // A refused replay must leave no output at all, not even a copy of the deck without the new
  // slide.
  EXPECT_FALSE(std::filesystem::exists(folder.file("off.pptm")));
}

TEST(MacroSessionCommand, APackageOpenedFromTheCommandLineCarriesItsProject) {
  const std::string project =
      testing::macro_project({testing::macro_module("Tools", "Sub Greet()\n  MsgBox \"Hi\"\nEnd Sub\n")});
  MacroFolder folder("slides_macro_session_command");
  const std::string deck = folder.write("in.pptm", testing::zip_parts(testing::macro_deck_parts(project)));
  const std::string run =
      R"({"op":"macro_run","params":{"macro":"Tools.Greet","grant":")" + vba::project_identity(project) + R"("}})";
  auto session = testing::run_slides({"session", "--open", deck}, run + "\n", {"VELLUMARK_MACROS=on"});
  EXPECT_EQ(session.exit_code, 0) << session.err;
  // The expected text spans three neighbouring keys of the compact reply, so it also depends on
  // their order and on nothing standing between them.
  EXPECT_NE(session.out.find(R"("messages":["Hi"],"ok":true,"outcome":{"kind":"completed"})"), std::string::npos)
      << session.out;
}

}  // namespace
}  // namespace slides::cli
