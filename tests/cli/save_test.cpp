// Saving from a session (deck_save), the replay of a recorded conversation and
// the save command with its report and its destination file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/io.h"
#include "cli/load_report.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "model/deck_json.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"
#include "raster/png.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;

std::string zip_of(const DeckFixture& fixture) {
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

const std::string kSource = zip_of(DeckFixture());
const char* const kMasterRels = "/ppt/slideMasters/_rels/slideMaster1.xml.rels";
const char* const kLayoutRels = "/ppt/slideLayouts/_rels/slideLayout1.xml.rels";

json::Value reply(Session& session, std::string_view line) {
  auto answer = reply_to_raw_line(std::string(line) + "\n", session);
  return answer ? json::Value(*answer) : json::Value(nullptr);
}

std::string code_of(const json::Value& answer) {
  const json::Value* code = answer.get("code");
  return code != nullptr ? code->as_string() : "ok";
}

opc::Package opened(std::string_view bytes) {
  auto package = opc::open_package(bytes);
  EXPECT_TRUE(package.ok());
  return package.ok() ? std::move(package).value() : opc::Package{};
}

Session open_fixture(const std::string& bytes = kSource) {
  auto session = open_session(bytes, "deck", std::nullopt);
  EXPECT_TRUE(session.ok());
  return std::move(session).value();
}

TEST(DeckSave, AnswersThePackageAndLeavesTheSessionAsItWas) {
  Session session = open_fixture();
  ASSERT_EQ(code_of(reply(session, R"({"op":"notes_set","params":{"slideId":"slide1","notes":"n"}})")), "ok");
  const uint64_t rev = session.document.deck->rev;
  const size_t undo = session.document.undo.size();
  json::Value first = reply(session, R"({"op":"deck_save","requestId":7})");
  ASSERT_EQ(code_of(first), "ok") << json::to_compact(first);
  EXPECT_EQ(first.get("rev")->as_uint(), rev);
  EXPECT_EQ(first.get("extension")->as_string(), "pptx");
  EXPECT_EQ(first.get("contentType")->as_string(),
            "application/vnd.openxmlformats-officedocument.presentationml.presentation");
  // The notes reach a new notes slide; nothing is left unsaved.
  EXPECT_EQ(json::to_compact(*first.get("unsaved")), "[]");
  EXPECT_EQ(first.get("touched"), nullptr);
  auto bytes = base64::decode(first.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  auto reread = pptx::read_deck(bytes.value(), "deck");
  ASSERT_TRUE(reread.ok());
  EXPECT_EQ(reread->deck.slides.at(0).notes, "n");
  EXPECT_EQ(session.document.deck->rev, rev);
  EXPECT_EQ(session.document.undo.size(), undo);
  json::Value second = reply(session, R"({"op":"deck_save"})");
  EXPECT_EQ(second.get("data")->as_string(), first.get("data")->as_string());
}

// Three slides whose parts relate one notes slide, its notes "Shared".
std::string slides_sharing_notes() {
  DeckFixture fixture;
  fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(
      R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/><p:sldId id="258" r:id="rId5"/>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels",
                   {{"rId4", "slide", "slides/slide2.xml"}, {"rId5", "slide", "slides/slide3.xml"}});
  for (const std::string n : {"1", "2", "3"}) {
    fixture.parts["/ppt/slides/slide" + n + ".xml"] = pptx::testing::slide_xml();
    fixture.parts["/ppt/slides/_rels/slide" + n + ".xml.rels"] =
        pptx::testing::rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                             {"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"}});
  }
  fixture.parts["/ppt/notesSlides/notesSlide1.xml"] =
      "<p:notes" + pptx::testing::kNs +
      R"(><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>)"
      R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Notes"/><p:cNvSpPr/><p:nvPr><p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr>)"
      R"(<p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>Shared</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:notes>)";
  fixture.parts["/ppt/notesSlides/_rels/notesSlide1.xml.rels"] =
      pptx::testing::rels({{"rId1", "slide", "../slides/slide1.xml"}});
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Override PartName="/ppt/notesSlides/notesSlide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml"/></Types>)");
  return zip_of(fixture);
}

// Notes that three slides share stay the others' when the second slide's
// notes are set or cleared: the saved deck reads back what the session shows.
TEST(DeckSave, NotesSharedBySlidesStayTheOthersWhenOneSlidesNotesChange) {
  const std::string source = slides_sharing_notes();
  for (const std::string notes : {"Mine", ""}) {
    Session session = open_fixture(source);
    const std::vector<model::Slide>& slides = session.document.deck->slides;
    ASSERT_EQ(slides.size(), 3u);
    for (const model::Slide& slide : slides) ASSERT_EQ(slide.notes, "Shared");
    const std::string set = R"({"op":"notes_set","params":{"slideId":")" + slides[1].id + R"(","notes":")" + notes + R"("}})";
    ASSERT_EQ(code_of(reply(session, set)), "ok") << notes;
    const json::Value saved = reply(session, R"({"op":"deck_save"})");
    ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
    EXPECT_EQ(json::to_compact(*saved.get("unsaved")), "[]");
    auto bytes = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(bytes.ok());
    auto reread = pptx::read_deck(bytes.value(), "deck");
    ASSERT_TRUE(reread.ok());
    ASSERT_EQ(reread->deck.slides.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(reread->deck.slides[i].notes, slides[i].notes) << notes << " " << i;
    EXPECT_EQ(reread->deck.slides[1].notes, notes);
  }
}

// The fixture whose master and content layout show one picture as their backgrounds.
std::string picture_backgrounds() {
  DeckFixture fixture;
  const std::string picture =
      R"(<p:bg><p:bgPr><a:blipFill rotWithShape="1"><a:blip r:embed="rId9"/><a:stretch><a:fillRect/></a:stretch>)"
      R"(</a:blipFill><a:effectLst/></p:bgPr></p:bg>)";
  fixture.replace("/ppt/slideMasters/slideMaster1.xml",
                  R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)", picture);
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("Title and Content");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title")", R"( type="obj")");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "<p:spTree>", picture + "<p:spTree>");
  for (const char* rels : {kMasterRels, kLayoutRels}) fixture.add_rels(rels, {{"rId9", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = raster::encode_png(raster::RgbaRaster{raster::PixelBytes(16), 2, 2}).value();
  return zip_of(fixture);
}

TEST(DeckSave, APictureBackgroundOfALayoutSurvivesANewDesign) {
  Session session = open_fixture(picture_backgrounds());
  ASSERT_TRUE(session.document.deck->layouts.at(0).backgroundPicture);
  // The design rewrites the layout whole, which keeps its picture, and gives
  // the master a plain background, which lets its picture go.
  ASSERT_EQ(code_of(reply(session, R"({"op":"theme_apply","params":{"themeId":"berlin"}})")), "ok");
  ASSERT_TRUE(session.document.deck->layouts.at(0).backgroundPicture);
  const json::Value snapshot = reply(session, R"({"op":"deck_snapshot"})");
  json::Value saved = reply(session, R"({"op":"deck_save"})");
  ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
  EXPECT_EQ(json::to_compact(*saved.get("unsaved")).find("picture"), std::string::npos)
      << json::to_compact(*saved.get("unsaved"));
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  const opc::Package package = opened(bytes.value());
  EXPECT_TRUE(package.parts.contains("/ppt/media/image1.png"));
  EXPECT_NE(package.parts.at(kLayoutRels).str().find("image1.png"), std::string::npos);
  EXPECT_EQ(package.parts.at(kMasterRels).str().find("image1.png"), std::string::npos);
  Session reread = open_fixture(bytes.value());
  // The colour beside a picture is what the reader works out from the colour
  // map in force, which the new design changed; the rest reads back as it was.
  auto layouts_of = [](const json::Value& answer) {
    json::Value layouts = *answer.get("deck")->get("layouts");
    for (json::Value& layout : layouts.as_array()) layout.as_object().erase("background");
    return json::to_compact(layouts);
  };
  EXPECT_EQ(layouts_of(reply(reread, R"({"op":"deck_snapshot"})")), layouts_of(snapshot));
}

TEST(DeckSave, RefusalsOfTheSave) {
  Session empty = new_session();
  EXPECT_EQ(code_of(reply(empty, R"({"op":"deck_save"})")), "no-deck");

  Session small = open_fixture();
  small.size_limit = 100;
  json::Value too_large = reply(small, R"({"op":"deck_save"})");
  EXPECT_EQ(code_of(too_large), "save-too-large");
  EXPECT_EQ(too_large.get("reason")->as_string().rfind("the saved package is ", 0), 0u);
  EXPECT_NE(too_large.get("reason")->as_string().find(" bytes, the session gives at most 100"), std::string::npos);

  // A deck whose snapshot does not read back: the reader's message, nothing changed.
  Session broken = open_fixture();
  broken.document.deck->layouts.at(0).placeholders.push_back(model::Placeholder{});
  json::Value refused = reply(broken, R"({"op":"deck_save"})");
  EXPECT_EQ(code_of(refused), "save-failed");
  EXPECT_EQ(refused.get("reason")->as_string(), "invalid type: null, expected string or map");
}

// A deck whose snapshot holds null for a float that is not finite saves what
// the snapshot reads back as, as the save of the snapshot's deck does; any
// other deck is saved as the session holds it, with the same outcome.
TEST(DeckSave, SavesWhatTheDeckOfASnapshotReadsBackAs) {
  for (bool finite : {true, false}) {
    SCOPED_TRACE(finite);
    Session session = open_fixture();
    ASSERT_EQ(code_of(reply(session, R"({"op":"notes_set","params":{"slideId":"slide1","notes":"n"}})")), "ok");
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

// A deck made with deck_new saves into a new package that opens again as a
// session whose snapshot is the one it was saved from.
TEST(DeckSave, NewDecksSaveIntoANewPackage) {
  for (std::string_view create : {R"({"op":"deck_new","params":{"title":"Plan <\"A\"> & B"}})",
                                  R"({"op":"deck_new","params":{"themeId":"facet"}})"}) {
    Session fresh = new_session();
    ASSERT_EQ(code_of(reply(fresh, create)), "ok") << create;
    json::Value saved = reply(fresh, R"({"op":"deck_save"})");
    ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
    auto bytes = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(bytes.ok());
    Session reopened = open_fixture(bytes.value());
    json::Value before = reply(fresh, R"({"op":"deck_snapshot"})");
    json::Value after = reply(reopened, R"({"op":"deck_snapshot"})");
    ASSERT_NE(before.get("deck"), nullptr);
    ASSERT_NE(after.get("deck"), nullptr);
    const json::Value* title_before = before.get("deck")->get("title");
    const json::Value* title_after = after.get("deck")->get("title");
    ASSERT_NE(title_after, nullptr);
    EXPECT_EQ(json::to_compact(*title_after), json::to_compact(*title_before));
    EXPECT_EQ(json::to_compact(*after.get("deck")->get("theme")), json::to_compact(*before.get("deck")->get("theme")));
    EXPECT_EQ(json::to_compact(*after.get("deck")->get("layouts")),
              json::to_compact(*before.get("deck")->get("layouts")));
  }
}

TEST(DeckSave, AMacroEnabledPackageIsReportedAsSuch) {
  DeckFixture fixture;
  fixture.replace("/[Content_Types].xml", "presentationml.presentation.main+xml",
                  "ms-powerpoint.presentation.macroEnabled.main+xml");
  fixture.replace("/[Content_Types].xml", "application/vnd.openxmlformats-officedocument.ms-powerpoint",
                  "application/vnd.ms-powerpoint");
  Session session = open_fixture(zip_of(fixture));
  json::Value saved = reply(session, R"({"op":"deck_save"})");
  ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
  EXPECT_EQ(saved.get("extension")->as_string(), "pptm");
}

TEST(Replay, MessagesOfAFailingConversation) {
  struct Case {
    std::string source;
    std::string conversation;
    std::string message;
  };
  const Case cases[] = {
      {kSource, "{\"op\":\"deck_snapshot\"}\n\n{\"op\":\"slide_remove\",\"params\":{\"slideId\":\"nope\"}}\n{x\n",
       "строка 3: slide-not-found "},
      {kSource, "  \r\n{x}\r\n", "строка 2: invalid-request строка запроса не JSON: "},
      {"not a package", "", "пакет не читается как zip: "},
  };
  for (const Case& c : cases) {
    auto saved = replay_conversation(c.source, "deck", c.conversation);
    ASSERT_FALSE(saved.ok()) << c.conversation;
    EXPECT_EQ(saved.error().rfind(c.message, 0), 0u) << saved.error();
  }
}

TEST(Replay, AConversationThatBeginsWithANewDeckSavesANewPackage) {
  auto saved = replay_conversation(kSource, "deck", R"({"op":"deck_new","params":{"title":"Fresh & new"}})");
  ASSERT_TRUE(saved.ok()) << saved.error();
  opc::Package package = opened(saved->bytes);
  EXPECT_FALSE(opened(kSource) == package);
  ASSERT_TRUE(package.parts.contains("/docProps/core.xml"));
  EXPECT_NE(package.parts.at("/docProps/core.xml").str().find("Fresh &amp; new"), std::string::npos);
}

TEST(Replay, LineEndsDoNotMatterAndAnOpenedPackageIsTheOneSaved) {
  const std::string lines[] = {R"({"op":"section_add","params":{"name":"S","slideId":"slide1"}})",
                               R"({"op":"deck_snapshot"})"};
  auto lf = replay_conversation(kSource, "deck", lines[0] + "\n" + lines[1] + "\n");
  auto crlf = replay_conversation(kSource, "deck", lines[0] + "\r\n\r\n" + lines[1]);
  ASSERT_TRUE(lf.ok()) << lf.error();
  ASSERT_TRUE(crlf.ok()) << crlf.error();
  EXPECT_EQ(lf->bytes, crlf->bytes);
  EXPECT_EQ(lf->touched, std::vector<std::string>{"/ppt/presentation.xml"});

  // A conversation that opens another package saves into that one.
  DeckFixture other;
  other.parts["/ppt/other.xml"] = "<other/>";
  json::Object params{{"name", json::Value("other.pptx")}, {"data", json::Value(base64::encode(zip_of(other)))}};
  std::string open = json::to_compact(json::Value(json::Object{{"op", json::Value("deck_open")},
                                                               {"params", json::Value(std::move(params))}}));
  auto reopened = replay_conversation(kSource, "deck", open);
  ASSERT_TRUE(reopened.ok()) << reopened.error();
  EXPECT_TRUE(opened(reopened->bytes) == other.package());
}

// The save command's replay and a session's deck_save after the same requests
// save the same package and note the same unsaved things, on the fixture and on
// every corpus deck.
TEST(Replay, SavesWhatDeckSaveAnswersAfterTheSameRequests) {
  struct Case {
    std::string source;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases = {
      {kSource, {}},
      {kSource,
       {R"({"op":"section_add","params":{"name":"S","slideId":"slide1"}})",
        R"({"op":"notes_set","params":{"slideId":"slide1","notes":"n"}})", R"({"op":"history_undo"})"}},
      {kSource, {R"({"op":"deck_new","params":{"title":"Fresh"}})"}},
  };
  for (const std::string& path : slides::testing::corpus_decks()) {
    cases.push_back({slides::testing::read_file(path), {}});
  }
  for (const Case& c : cases) {
    std::string conversation;
    for (const std::string& line : c.lines) conversation += line + "\n";
    auto replayed = replay_conversation(c.source, "deck", conversation);
    auto opened_session = open_session(c.source, "deck", std::nullopt);
    ASSERT_EQ(replayed.ok(), opened_session.ok()) << conversation;
    if (!replayed.ok()) continue;
    Session session = std::move(opened_session).value();
    for (const std::string& line : c.lines) ASSERT_EQ(code_of(reply(session, line)), "ok") << line;
    json::Value saved = reply(session, R"({"op":"deck_save"})");
    ASSERT_EQ(code_of(saved), "ok") << conversation;
    auto data = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(data.ok());
    EXPECT_TRUE(data.value() == replayed->bytes) << conversation;
    EXPECT_EQ(json::to_compact(*saved.get("unsaved")), json::to_compact(load_notes_to_value(replayed->unsaved)));
    // The report of the save command too: what the save touched and removed.
    auto session_saved = save_session_deck(session);
    ASSERT_TRUE(session_saved.ok());
    EXPECT_EQ(json::to_compact(save_report(session_saved.value())), json::to_compact(save_report(replayed.value())));
  }
}

// A folder of its own for each test, removed at the end.
struct Folder {
  std::string path;
  Folder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/slides-save-XXXXXX";
    path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string file(std::string_view name) const { return path + "/" + std::string(name); }
  size_t entries() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path),
                                             std::filesystem::directory_iterator()));
  }
};

void write(const std::string& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST(AtomicWrite, AFailedWriteLeavesNothingBehind) {
  Folder folder;
  write(folder.file("deck.pptx"), "old");
  ASSERT_TRUE(write_file_atomically(folder.file("deck.pptx"), "new").ok());
  EXPECT_EQ(slides::testing::read_file(folder.file("deck.pptx")), "new");
  // A folder in the way: it is refused, it stays, and no temporary file is left.
  std::filesystem::create_directory(folder.file("taken"));
  write(folder.file("taken/inside"), "x");
  auto failed = write_file_atomically(folder.file("taken"), "bytes");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(),
            "not a regular file but a directory: a save replaces only regular files and leaves this one as it is");
  EXPECT_EQ(slides::testing::read_file(folder.file("taken/inside")), "x");
  EXPECT_EQ(folder.entries(), 2u);
  // A folder that cannot take the temporary file: the destination stays as it was.
  write(folder.file("taken/deck.pptx"), "old");
  ::chmod(folder.file("taken").c_str(), 0500);
  if (::access(folder.file("taken").c_str(), W_OK) != 0) {  // a privileged user writes anyway
    auto unwritable = write_file_atomically(folder.file("taken/deck.pptx"), "new");
    ASSERT_FALSE(unwritable.ok());
    EXPECT_EQ(unwritable.error(), "Permission denied (os error 13)");
    EXPECT_EQ(slides::testing::read_file(folder.file("taken/deck.pptx")), "old");
  }
  ::chmod(folder.file("taken").c_str(), 0700);
}

// The file types of a path without following a final symbolic link.
mode_t type_at(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

mode_t permissions_at(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// A socket bound at the path; its descriptor is closed, the file stays.
bool make_socket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    ::close(fd);
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

TEST(AtomicWrite, WhatIsNoRegularFileIsRefusedAndLeftAlone) {
  struct Case {
    std::string label;
    std::function<bool(const Folder&, const std::string& at)> make;
    std::string kind;
  };
  const std::vector<Case> cases = {
      {"folder", [](const Folder&, const std::string& at) { return ::mkdir(at.c_str(), 0755) == 0; }, "a directory"},
      {"fifo", [](const Folder&, const std::string& at) { return ::mkfifo(at.c_str(), 0644) == 0; }, "a FIFO"},
      {"socket", [](const Folder&, const std::string& at) { return make_socket(at); }, "a socket"},
      {"link to a character device",
       [](const Folder&, const std::string& at) { return ::symlink("/dev/null", at.c_str()) == 0; },
       "a character device"},
      {"link to a fifo",
       [](const Folder& folder, const std::string& at) {
         return ::mkfifo(folder.file("fifo").c_str(), 0644) == 0 && ::symlink("fifo", at.c_str()) == 0;
       },
       "a FIFO"},
  };
  for (const Case& c : cases) {
    Folder folder;
    const std::string at = folder.file("out.pptx");
    ASSERT_TRUE(c.make(folder, at)) << c.label << ": " << std::strerror(errno);
    const mode_t type = type_at(at);
    const size_t entries = folder.entries();
    auto written = write_file_atomically(at, "bytes");
    ASSERT_FALSE(written.ok()) << c.label;
    EXPECT_EQ(written.error(), "not a regular file but " + c.kind +
                                   ": a save replaces only regular files and leaves this one as it is")
        << c.label;
    EXPECT_EQ(type_at(at), type) << c.label;
    EXPECT_EQ(folder.entries(), entries) << c.label << ": a temporary file was left";
  }
  struct stat null_device {};
  ASSERT_EQ(::stat("/dev/null", &null_device), 0);
  EXPECT_TRUE(S_ISCHR(null_device.st_mode));
}

TEST(AtomicWrite, ReplacedFilesKeepTheirPermissionBitsAndLinksStayLinks) {
  const mode_t mask = ::umask(022);
  struct Case {
    std::string label;
    std::function<bool(const Folder&)> make;  // makes "out.pptx" (and what it needs)
    std::string written;                      // the file that gets the new bytes
    mode_t permissions;
  };
  auto file_with = [](const std::string& path, mode_t mode) {
    write(path, "old");
    return ::chmod(path.c_str(), mode) == 0;
  };
  const std::vector<Case> cases = {
      {"new file", [](const Folder&) { return true; }, "out.pptx", 0644},
      {"plain file", [&](const Folder& f) { return file_with(f.file("out.pptx"), 0640); }, "out.pptx", 0640},
      {"set-user-ID file", [&](const Folder& f) { return file_with(f.file("out.pptx"), 04755); }, "out.pptx", 0755},
      {"set-group-ID and sticky file", [&](const Folder& f) { return file_with(f.file("out.pptx"), 03775); },
       "out.pptx", 0775},
      {"link to a file",
       [&](const Folder& f) {
         return file_with(f.file("deck.pptx"), 0604) && ::symlink("deck.pptx", f.file("out.pptx").c_str()) == 0;
       },
       "deck.pptx", 0604},
      {"link to a link to a file in another folder",
       [&](const Folder& f) {
         return ::mkdir(f.file("decks").c_str(), 0755) == 0 && file_with(f.file("decks/deck.pptx"), 0600) &&
                ::symlink("deck.pptx", f.file("decks/current").c_str()) == 0 &&
                ::symlink(f.file("decks/current").c_str(), f.file("out.pptx").c_str()) == 0;
       },
       "decks/deck.pptx", 0600},
      {"link that leads nowhere",
       [](const Folder& f) { return ::symlink("made.pptx", f.file("out.pptx").c_str()) == 0; }, "made.pptx", 0644},
  };
  for (const Case& c : cases) {
    Folder folder;
    ASSERT_TRUE(c.make(folder)) << c.label << ": " << std::strerror(errno);
    const mode_t type = type_at(folder.file("out.pptx"));
    const size_t entries = folder.entries() + (std::filesystem::exists(folder.file(c.written)) ? 0 : 1);
    auto written = write_file_atomically(folder.file("out.pptx"), "new");
    ASSERT_TRUE(written.ok()) << c.label << ": " << written.error();
    EXPECT_EQ(slides::testing::read_file(folder.file(c.written)), "new") << c.label;
    EXPECT_EQ(permissions_at(folder.file(c.written)), c.permissions) << c.label;
    if (type != 0) {
      EXPECT_EQ(type_at(folder.file("out.pptx")), type) << c.label;
    }
    EXPECT_EQ(folder.entries(), entries) << c.label << ": a temporary file was left";
  }
  ::umask(mask);
}

// In a sticky folder that anyone may write to, a link is followed only when it
// is the user's own or the folder owner's, as the kernel follows protected
// links; elsewhere links are followed whoever owns them. A link that is not
// followed is refused: it, the file it leads to and the folder stay as they were.
TEST(AtomicWrite, LinksPlantedInSharedStickyFoldersAreNotFollowed) {
  const uid_t me = ::geteuid();
  const uid_t other = me + 4242;
  const std::string refusal =
      "a symbolic link that another user owns in a sticky folder anyone may write to: a save does not follow it, "
      "and leaves the link and the file it leads to as they are (Permission denied (os error 13))";
  struct Case {
    const char* label;
    mode_t shared_mode;      // of the folder that holds out.pptx
    uid_t shared_owner;      // of that folder
    uid_t link_owner;        // of out.pptx, a link to ../target/deck.pptx
    uid_t second_link_owner; // 0: that link leads to the file; else to a link of this owner beside it
    bool followed;
  };
  const std::vector<Case> cases = {
      {"another user's link in a sticky world-writable folder", 01777, me, other, 0, false},
      {"the user's own link there", 01777, me, me, 0, true},
      {"the folder owner's link there", 01777, other, other, 0, true},
      {"another user's link in a folder the user does not own", 01777, other + 1, other, 0, false},
      {"another user's link in a world-writable folder that is not sticky", 0777, me, other, 0, true},
      {"another user's link in a sticky folder only its owner may write to", 01755, me, other, 0, true},
      {"the user's link to another user's link there", 01777, me, me, other, false},
  };
  for (const Case& c : cases) {
    Folder folder;
    const std::string shared = folder.file("shared");
    const std::string target = folder.file("target");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    write(target + "/deck.pptx", "old");
    const std::string out = shared + "/out.pptx";
    std::string leads_to = "../target/deck.pptx";
    if (c.second_link_owner != 0) {
      ASSERT_EQ(::symlink("../target/deck.pptx", (shared + "/next").c_str()), 0);
      leads_to = "next";
    }
    ASSERT_EQ(::symlink(leads_to.c_str(), out.c_str()), 0);
    if (::lchown(out.c_str(), c.link_owner, static_cast<gid_t>(-1)) != 0 ||
        (c.second_link_owner != 0 &&
         ::lchown((shared + "/next").c_str(), c.second_link_owner, static_cast<gid_t>(-1)) != 0) ||
        ::chown(shared.c_str(), c.shared_owner, static_cast<gid_t>(-1)) != 0) {
      GTEST_SKIP() << "files cannot be given to another user here";
    }
    ASSERT_EQ(::chmod(shared.c_str(), c.shared_mode), 0);
    auto written = write_file_atomically(out, "new");
    const auto entries = [](const std::string& path) {
      return std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator());
    };
    EXPECT_EQ(written.ok(), c.followed) << c.label;
    if (!written.ok()) {
      EXPECT_EQ(written.error(), refusal) << c.label;
    }
    EXPECT_EQ(slides::testing::read_file(target + "/deck.pptx"), c.followed ? "new" : "old") << c.label;
    EXPECT_EQ(type_at(out), S_IFLNK) << c.label;
    EXPECT_EQ(entries(target), 1) << c.label << ": a temporary file was left";
    EXPECT_EQ(entries(shared), c.second_link_owner != 0 ? 2 : 1) << c.label;
    ::chmod(shared.c_str(), 0755);
  }
  // The save command names the destination and the refusal, and exits 1.
  Folder folder;
  write(folder.file("in.pptx"), kSource);
  write(folder.file("deck.pptx"), "old");
  ASSERT_EQ(::mkdir(folder.file("shared").c_str(), 01777), 0);
  ASSERT_EQ(::chmod(folder.file("shared").c_str(), 01777), 0);
  const std::string out = folder.file("shared/out.pptx");
  ASSERT_EQ(::symlink("../deck.pptx", out.c_str()), 0);
  ASSERT_EQ(::lchown(out.c_str(), other, static_cast<gid_t>(-1)), 0);
  auto run = slides::testing::run_slides({"save", folder.file("in.pptx"), out});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, out + ": " + refusal + "\n");
  EXPECT_EQ(slides::testing::read_file(folder.file("deck.pptx")), "old");
  ::chmod(folder.file("shared").c_str(), 0755);
}

TEST(AtomicWrite, TheLongestNameAFolderTakesCanBeSaved) {
  Folder folder;
  const long longest = ::pathconf(folder.path.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  for (size_t length : {size_t{248}, static_cast<size_t>(longest)}) {
    if (length > static_cast<size_t>(longest)) continue;
    const std::string name = std::string(length - 5, 'd') + ".pptx";
    ASSERT_TRUE(write_file_atomically(folder.file(name), "first").ok()) << length;
    auto again = write_file_atomically(folder.file(name), "second");
    ASSERT_TRUE(again.ok()) << length << ": " << again.error();
    EXPECT_EQ(slides::testing::read_file(folder.file(name)), "second");
  }
  EXPECT_EQ(folder.entries(), 2u);
}

TEST(SaveCommand, SavesWithoutConversationAndPrintsTheReport) {
  Folder folder;
  write(folder.file("in.pptx"), kSource);
  auto run = slides::testing::run_slides({"save", folder.file("in.pptx"), folder.file("out.pptx")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "{\n  \"removed\": [],\n  \"touched\": [],\n  \"unsaved\": []\n}\n");
  EXPECT_TRUE(opened(slides::testing::read_file(folder.file("out.pptx"))) == opened(kSource));
  EXPECT_EQ(folder.entries(), 2u);
}

TEST(SaveCommand, AFailingSaveLeavesTheDestinationAsItWas) {
  Folder folder;
  write(folder.file("in.pptx"), kSource);
  write(folder.file("out.pptx"), "old bytes");
  write(folder.file("ops.jsonl"), "\n{\"op\":\"deck_snapshot\"}\n{\"op\":\"no_such_op\"}\n");
  auto run = slides::testing::run_slides(
      {"save", folder.file("in.pptx"), folder.file("out.pptx"), "--ops", folder.file("ops.jsonl")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("строка 3: ", 0), 0u) << run.err;
  EXPECT_EQ(slides::testing::read_file(folder.file("out.pptx")), "old bytes");
  EXPECT_EQ(folder.entries(), 3u);

  auto unwritable = slides::testing::run_slides({"save", folder.file("in.pptx"), folder.file("missing/out.pptx")});
  EXPECT_EQ(unwritable.exit_code, 1);
  EXPECT_EQ(unwritable.err, folder.file("missing/out.pptx") + ": No such file or directory (os error 2)\n");
}

TEST(SaveCommand, ADestinationThatIsNoRegularFileIsNamedAndLeftAlone) {
  Folder folder;
  write(folder.file("in.pptx"), kSource);
  ASSERT_EQ(::mkfifo(folder.file("out.pptx").c_str(), 0644), 0);
  auto run = slides::testing::run_slides({"save", folder.file("in.pptx"), folder.file("out.pptx")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, folder.file("out.pptx") +
                         ": not a regular file but a FIFO: a save replaces only regular files and leaves this one "
                         "as it is\n");
  struct stat info {};
  ASSERT_EQ(::lstat(folder.file("out.pptx").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(folder.entries(), 2u);
}

TEST(SaveCommand, TheSourceItselfCanBeTheDestination) {
  Folder folder;
  DeckFixture fixture;
  write(folder.file("deck.pptx"), zip_of(fixture));
  ::chmod(folder.file("deck.pptx").c_str(), 0640);
  write(folder.file("ops.jsonl"), R"({"op":"section_add","params":{"name":"S","slideId":"slide1"}})");
  auto run = slides::testing::run_slides(
      {"save", folder.file("deck.pptx"), folder.file("deck.pptx"), "--ops", folder.file("ops.jsonl")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\"/ppt/presentation.xml\""), std::string::npos);
  opc::Package saved = opened(slides::testing::read_file(folder.file("deck.pptx")));
  EXPECT_NE(saved.parts.at("/ppt/presentation.xml").str().find("p14:sectionLst"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(folder.file("deck.pptx").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(folder.entries(), 2u);
}

}  // namespace
}  // namespace slides::cli
