// Packages made to hurt a session or lose a slide: names that reach outside
// the package, markup that declares a document type, slides that share one
// part, entries that inflate far beyond what the host sent. Each is met with
// a refusal, a load note or a sound result, and the session goes on serving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/zip_builder.h"
#include "pptx/read/chart_markup.h"
#include "pptx/read/fixture.h"
#include "pptx/read/reader_types.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using opc::testing::RawEntry;
using pptx::testing::DeckFixture;

struct HostileConversation {
  Session session = new_session();

  json::Value send(std::string_view line) {
    auto reply = reply_to_raw_line(std::string(line) + "\n", session);
    return reply ? json::Value(*reply) : json::Value(nullptr);
  }
  json::Value open(std::string_view name, std::string_view bytes) {
    json::Object params{{"name", json::Value(name)}, {"data", json::Value(base64::encode(bytes))}};
    json::Object request{{"op", json::Value("deck_open")}, {"params", json::Value(std::move(params))}};
    return send(json::to_compact(json::Value(std::move(request))));
  }
  // The bytes deck_save hands out.
  std::string save() {
    json::Value reply = send(R"({"op":"deck_save"})");
    const json::Value* data = reply.get("data");
    if (data == nullptr) {
      ADD_FAILURE() << json::to_compact(reply);
      return {};
    }
    return base64::decode(data->as_string()).value();
  }
};

std::string refusal_code_of(const json::Value& reply) {
  const json::Value* code = reply.get("code");
  return code != nullptr ? code->as_string() : "ok";
}

// The fixture's parts as archive entries, in name order, with `extra` added
// where `before` says: ahead of the fixture's entries, or after them.
std::string fixture_zip(const DeckFixture& fixture, const std::vector<RawEntry>& extra, bool before = false) {
  std::vector<RawEntry> entries;
  if (before) entries = extra;
  for (const auto& [name, bytes] : fixture.parts) entries.push_back({name.substr(1), bytes});
  if (!before) entries.insert(entries.end(), extra.begin(), extra.end());
  return opc::testing::build_zip(entries);
}

std::vector<std::string> entry_names(std::string_view zip) {
  std::vector<std::string> names;
  for (const auto& entry : opc::testing::list_zip(zip).entries) names.push_back(entry.name);
  return names;
}

// Entry names that would reach outside the folder a package is unpacked into,
// or stand for another part, are left out with a note and never written back;
// a document type declaration in the parts every reader of a package goes by
// is refused as the XML reader refuses one anywhere.
TEST(HostileFiles, PartNamesAgainstThePackageRulesNeverComeBack) {
  const std::string dtd_types =
      "<?xml version=\"1.0\"?><!DOCTYPE Types [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" +
      std::string(pptx::testing::kContentTypes.substr(pptx::testing::kContentTypes.find("<Types")));
  struct Case {
    const char* label;
    std::vector<RawEntry> extra;
    bool before = false;
    std::vector<std::string> warnings;  // or, with `refusal`, the open is refused
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"climbing out of the package",
       {{"../../evil.txt", "x"}, {"ppt/media/../../../x", "x"}},
       false,
       {"skipped presentation: part-name-invalid ../../evil.txt",
        "skipped presentation: part-name-invalid ppt/media/../../../x"}},
      {"a drive, a backslash, a dot, an empty segment",
       {{"C:/win/x", "x"}, {"ppt\\slides\\slide9.xml", "x"}, {"ppt/./a.xml", "x"}, {"ppt//b.xml", "x"},
        {"ppt/c.", "x"}},
       false,
       {"skipped presentation: part-name-invalid C:/win/x",
        "skipped presentation: part-name-invalid ppt\\slides\\slide9.xml",
        "skipped presentation: part-name-invalid ppt/./a.xml",
        "skipped presentation: part-name-invalid ppt//b.xml", "skipped presentation: part-name-invalid ppt/c."}},
      {"a letter-case twin of the presentation part",
       {{"PPT/Presentation.XML", "<not a presentation"}},
       true,
       {"skipped presentation: part-name-duplicate PPT/Presentation.XML"}},
      // The later twin takes the presentation's place and cannot be read as it.
      {"a letter-case twin after the presentation part",
       {{"ppt/Presentation.xml", "<not a presentation"}},
       false,
       {},
       "dtd.pptx: пакет не презентация: части /ppt/presentation.xml и /ppt/Presentation.xml различаются только "
       "регистром букв"},
      {"a copy of the presentation part under a letter-case twin",
       {{"ppt/Presentation.xml", DeckFixture().parts.at("/ppt/presentation.xml")}},
       false,
       {},
       "dtd.pptx: пакет не презентация: части /ppt/presentation.xml и /ppt/Presentation.xml различаются только "
       "регистром букв"},
      {"a leading slash is only dropped", {{"/ppt/media/a.bin", "x"}}, false, {}},
      {"a document type in the content types", {{"[Content_Types].xml", dtd_types}}, false, {},
       "dtd.pptx: часть /[Content_Types].xml не XML: document type declarations are not allowed at byte 21"},
      {"a document type in a relationships part nothing reaches",
       {{"ppt/_rels/orphan.xml.rels", "<!DOCTYPE x SYSTEM \"file:///etc/passwd\"><x/>"}},
       false,
       {},
       "dtd.pptx: часть /ppt/_rels/orphan.xml.rels не XML: document type declarations are not allowed at byte 0"},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    if (c.extra.size() == 1 && c.extra[0].name == "[Content_Types].xml") fixture.parts.erase("/[Content_Types].xml");
    HostileConversation session;
    ASSERT_EQ(refusal_code_of(session.send(R"({"op":"deck_new"})")), "ok");
    json::Value opened = session.open("dtd.pptx", fixture_zip(fixture, c.extra, c.before));
    if (!c.refusal.empty()) {
      EXPECT_EQ(refusal_code_of(opened), "open-not-pptx") << c.label;
      EXPECT_EQ(opened.get("reason") ? opened.get("reason")->as_string() : "", c.refusal) << c.label;
      EXPECT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
      continue;
    }
    ASSERT_EQ(refusal_code_of(opened), "ok") << c.label << json::to_compact(opened);
    std::vector<std::string> warnings;
    for (const json::Value& w : opened.get("warnings")->as_array()) warnings.push_back(w.as_string());
    EXPECT_EQ(warnings, c.warnings) << c.label;
    ASSERT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
    const std::vector<std::string> saved = entry_names(session.save());
    for (const RawEntry& entry : c.extra) {
      const bool leading_slash = entry.name.starts_with('/');
      EXPECT_EQ(std::count(saved.begin(), saved.end(), entry.name.substr(leading_slash ? 1 : 0)),
                leading_slash ? 1 : 0)
          << c.label << ": " << entry.name;
    }
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "ppt/presentation.xml"), 1) << c.label;
  }
}

// A text box of the given text, shape id 2.
std::string text_box(std::string_view text) {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text 2"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
         R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/></a:xfrm>)"
         R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>)" +
         std::string(text) + "</a:t></a:r></a:p></p:txBody></p:sp>";
}

std::vector<std::string> texts_of(const json::Value& warnings) {
  std::vector<std::string> out;
  for (const json::Value& w : warnings.as_array()) out.push_back(w.as_string());
  return out;
}

// Each slide's id and the text of its first element, in deck order.
std::vector<std::pair<std::string, std::string>> slide_texts(HostileConversation& session) {
  std::vector<std::pair<std::string, std::string>> out;
  json::Value deck = session.send(R"({"op":"deck_snapshot"})");
  for (const json::Value& slide : deck.get("deck")->get("slides")->as_array()) {
    out.emplace_back(slide.get("id")->as_string(), slide.get("elements")->as_array().at(0).get("text")->as_string());
  }
  return out;
}

std::vector<std::string> firsts(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> out;
  for (const auto& pair : pairs) out.push_back(pair.first);
  return out;
}
std::vector<std::string> seconds(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> out;
  for (const auto& pair : pairs) out.push_back(pair.second);
  return out;
}

// The slide parts of a saved package.
size_t slide_part_count(std::string_view zip) {
  const std::vector<std::string> names = entry_names(zip);
  return std::count_if(names.begin(), names.end(), [](const std::string& name) {
    return name.starts_with("ppt/slides/slide") && name.ends_with(".xml");
  });
}

// A slide list that names one slide part for three slides, through one
// relationship or through three, reads as three slides with a note. A save
// leaves the part shared by the slides that are unchanged and gives each
// edited slide a part of its own, so that no slide's edit shows on another,
// no removal takes the others with it, and no part is copied that nothing
// changed.
TEST(HostileFiles, SlidesSharingOnePartKeepItUntilEdited) {
  const std::string one_relationship =
      R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId2"/><p:sldId id="258" r:id="rId2"/>)";
  const std::string three_relationships =
      R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/><p:sldId id="258" r:id="rId5"/>)";
  auto edit = [](std::string_view slide) {
    return fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}-2","at":0,"insert":"new "}})",
                slide, slide);
  };
  const std::string remove_first = R"({"op":"slide_remove","params":{"slideId":"slide1"}})";
  struct Case {
    const char* label;
    const std::string& list;
    std::vector<std::string> requests;
    std::vector<std::string> texts;   // after the save, read again
    size_t parts;                     // slide parts the saved package holds
    std::vector<std::string> shared;  // the slides read again that share the part of one before them
  };
  const std::vector<Case> cases = {
      {"one relationship, the third removed", one_relationship,
       {R"({"op":"slide_remove","params":{"slideId":"slide3"}})"}, {"shared", "shared"}, 1, {"slide2"}},
      {"one relationship, the first removed", one_relationship, {remove_first}, {"shared", "shared"}, 1, {"slide3"}},
      {"one relationship, the first edited", one_relationship, {edit("slide1")}, {"new shared", "shared", "shared"},
       2, {"slide3"}},
      {"three relationships, the first edited", three_relationships, {edit("slide1")},
       {"new shared", "shared", "shared"}, 2, {"slide3"}},
      {"three relationships, the second edited", three_relationships, {edit("slide2")},
       {"shared", "new shared", "shared"}, 2, {"slide3"}},
      {"three relationships, the first removed", three_relationships, {remove_first}, {"shared", "shared"}, 1,
       {"slide3"}},
      {"three relationships, nothing changed", three_relationships, {}, {"shared", "shared", "shared"}, 1,
       {"slide2", "slide3"}},
      {"one relationship, all edited", one_relationship, {edit("slide1"), edit("slide2"), edit("slide3")},
       {"new shared", "new shared", "new shared"}, 3, {}},
      {"three relationships, the last two edited", three_relationships, {edit("slide2"), edit("slide3")},
       {"shared", "new shared", "new shared"}, 3, {}},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box("shared"));
    fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(c.list);
    fixture.add_rels("/ppt/_rels/presentation.xml.rels",
                     {{"rId4", "slide", "slides/slide1.xml"}, {"rId5", "slide", "slides/slide1.xml"}});
    HostileConversation session;
    json::Value opened = session.open("shared.pptx", opc::package_to_zip(fixture.package()).value());
    ASSERT_EQ(refusal_code_of(opened), "ok") << c.label << json::to_compact(opened);
    EXPECT_EQ(texts_of(*opened.get("warnings")),
              (std::vector<std::string>{"approximated slide2: slide-part-shared /ppt/slides/slide1.xml",
                                        "approximated slide3: slide-part-shared /ppt/slides/slide1.xml"}))
        << c.label;
    for (const std::string& request : c.requests) ASSERT_EQ(refusal_code_of(session.send(request)), "ok") << request;

    const std::string saved_zip = session.save();
    EXPECT_EQ(slide_part_count(saved_zip), c.parts) << c.label;
    HostileConversation reread;
    json::Value again = reread.open("saved.pptx", saved_zip);
    ASSERT_EQ(refusal_code_of(again), "ok") << c.label << json::to_compact(again);
    std::vector<std::string> shared;
    for (const std::string& slide : c.shared) {
      shared.push_back("approximated " + slide + ": slide-part-shared /ppt/slides/slide1.xml");
    }
    EXPECT_EQ(texts_of(*again.get("warnings")), shared) << c.label;
    // The slides keep their ids: each keeps the number of its entry.
    const auto shown = slide_texts(session);
    const auto saved = slide_texts(reread);
    EXPECT_EQ(seconds(saved), c.texts) << c.label;
    EXPECT_EQ(firsts(saved), firsts(shown)) << c.label;
    EXPECT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
  }
}

// The masters of a deck answer, then each layout as "master/layout".
std::vector<std::string> masters_and_layouts(const json::Value& answer) {
  std::vector<std::string> out;
  const json::Value& deck = *answer.get("deck");
  for (const json::Value& master : deck.get("masters")->as_array()) out.push_back(master.get("id")->as_string());
  for (const json::Value& layout : deck.get("layouts")->as_array()) {
    out.push_back(layout.get("masterId")->as_string() + "/" + layout.get("id")->as_string());
  }
  return out;
}

// A master or layout part that the lists name again is read once, with a
// note, and stays as the package has it through a save. A slide part that the
// list names again is read again for each entry, as a slide of its own that a
// save writes in a part of its own once it changes: what those slides add
// must fit in the room a save has beside the package, and in what the package
// may inflate to; beyond either the open is refused, naming the part, and the
// session goes on with the deck it had.
TEST(HostileFiles, PartsNamedManyTimesAreReadOnceOrRefused) {
  // A second entry of the master list, through the relationship `rid`, which
  // is added with the target unless it is the first master's.
  auto list_master_again = [](DeckFixture& f, const std::string& rid, const std::string& target) {
    const std::string entry = R"(<p:sldMasterId id="2147483648" r:id="rId1"/>)";
    f.replace("/ppt/presentation.xml", entry, entry + R"(<p:sldMasterId id="2147483650" r:id=")" + rid + "\"/>");
    if (!target.empty()) f.add_rels("/ppt/_rels/presentation.xml.rels", {{rid, "slideMaster", target}});
  };
  const std::string layout_entry = R"(<p:sldLayoutId id="2147483649" r:id="rId1"/>)";
  // Three slides of one part whose text makes it the largest part by far.
  auto listed_thrice = [](DeckFixture& f) {
    f.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box(std::string(40000, 'x')));
    f.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(
        R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId2"/><p:sldId id="258" r:id="rId2"/>)");
  };
  DeckFixture thrice;
  listed_thrice(thrice);
  const std::string thrice_zip = fixture_zip(thrice, {});
  const uint64_t thrice_inflated = opc::declared_inflated_bytes(thrice_zip).value();
  const uint64_t read_again = 2 * thrice.parts.at("/ppt/slides/slide1.xml").size();
  const std::string beyond_room =
      fill("listed.pptx: часть /ppt/slides/slide1.xml повреждена: the slide list names it 3 times; read again for "
           "each entry after the first, as a slide that a save writes in a part of its own once it changes, the "
           "slides add {} bytes, more than the {} bytes there is room for",
           read_again, read_again - 1);
  const std::vector<std::string> slides_shared = {"approximated slide2: slide-part-shared /ppt/slides/slide1.xml",
                                                  "approximated slide3: slide-part-shared /ppt/slides/slide1.xml"};
  struct Case {
    const char* label;
    std::function<void(DeckFixture&)> build;
    std::vector<std::string> warnings;  // or, with `refusal`, the open is refused
    std::vector<std::string> read;      // masters_and_layouts of the deck opened
    std::string refusal;
    uint64_t size_limit = kSessionSizeLimit;
    uint64_t inflated_limit = kSessionInflatedLimit;
  };
  const std::vector<Case> cases = {
      {"a master listed twice through one relationship", [&](DeckFixture& f) { list_master_again(f, "rId1", ""); },
       {"approximated presentation: master-part-shared /ppt/slideMasters/slideMaster1.xml"},
       {"slideMaster1", "slideMaster1/slideLayout1"}},
      {"a master listed through two relationships",
       [&](DeckFixture& f) { list_master_again(f, "rId9", "slideMasters/slideMaster1.xml"); },
       {"approximated presentation: master-part-shared /ppt/slideMasters/slideMaster1.xml"},
       {"slideMaster1", "slideMaster1/slideLayout1"}},
      {"a layout its master reaches through two relationships",
       [&](DeckFixture& f) {
         f.replace("/ppt/slideMasters/slideMaster1.xml", layout_entry,
                   layout_entry + R"(<p:sldLayoutId id="2147483650" r:id="rId3"/>)");
         f.add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels",
                    {{"rId3", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
       },
       {"approximated slideMaster1: layout-part-shared /ppt/slideLayouts/slideLayout1.xml"},
       {"slideMaster1", "slideMaster1/slideLayout1"}},
      {"a layout that a second master reaches too",
       [&](DeckFixture& f) {
         list_master_again(f, "rId9", "slideMasters/slideMaster2.xml");
         f.parts["/ppt/slideMasters/slideMaster2.xml"] = f.parts.at("/ppt/slideMasters/slideMaster1.xml");
         f.parts["/ppt/slideMasters/_rels/slideMaster2.xml.rels"] =
             f.parts.at("/ppt/slideMasters/_rels/slideMaster1.xml.rels");
       },
       {"approximated slideMaster2: layout-part-shared /ppt/slideLayouts/slideLayout1.xml"},
       {"slideMaster1", "slideMaster2", "slideMaster1/slideLayout1"}},
      {"a slide part listed thrice, within the room a save has", listed_thrice, slides_shared,
       {"slideMaster1", "slideMaster1/slideLayout1"}, "", thrice_zip.size() + read_again},
      {"a slide part listed thrice, beyond the room a save has", listed_thrice, {}, {}, beyond_room,
       thrice_zip.size() + read_again - 1},
      {"a slide part listed thrice, beyond what the package may inflate to", listed_thrice, {}, {}, beyond_room,
       kSessionSizeLimit, thrice_inflated + read_again - 1},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    c.build(fixture);
    HostileConversation session;
    session.session.size_limit = c.size_limit;
    session.session.inflated_limit = c.inflated_limit;
    ASSERT_EQ(refusal_code_of(session.send(R"({"op":"deck_new"})")), "ok");
    json::Value opened = session.open("listed.pptx", fixture_zip(fixture, {}));
    if (!c.refusal.empty()) {
      EXPECT_EQ(refusal_code_of(opened), "open-unreadable") << c.label;
      EXPECT_EQ(opened.get("reason") ? opened.get("reason")->as_string() : "", c.refusal) << c.label;
      EXPECT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
      continue;
    }
    ASSERT_EQ(refusal_code_of(opened), "ok") << c.label << json::to_compact(opened);
    EXPECT_EQ(texts_of(*opened.get("warnings")), c.warnings) << c.label;
    EXPECT_EQ(masters_and_layouts(opened), c.read) << c.label;
    ASSERT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
    HostileConversation reread;
    reread.session.size_limit = c.size_limit + 10000;
    json::Value again = reread.open("saved.pptx", session.save());
    ASSERT_EQ(refusal_code_of(again), "ok") << c.label << json::to_compact(again);
    EXPECT_EQ(texts_of(*again.get("warnings")), c.warnings) << c.label;
    EXPECT_EQ(masters_and_layouts(again), c.read) << c.label;
  }
}

// What a package may inflate to is tied to what the host sent: every entry
// counts towards what may inflate beyond the ratio, the compressed sizes must
// be the archive's own, and a session holds no more inflated bytes than its
// bound, letting an old package go before a new one would pass it.
TEST(HostileFiles, InflatedBytesAreTiedToWhatTheHostSent) {
  DeckFixture fixture;
  std::vector<RawEntry> bombs;
  uint64_t beyond = 0;
  std::string passing;
  for (int i = 0; i < 31; ++i) {
    bombs.push_back(opc::testing::deflate_bomb("ppt/media/zeros" + std::to_string(i) + ".bin", 64));
    if (beyond <= opc::RATIO_FREE_INFLATED_BYTES) {
      beyond += (uint64_t{64} << 20) - opc::MAX_INFLATE_RATIO * bombs.back().stored_data->size();
      passing = bombs.back().name;
    }
  }
  RawEntry noise{"ppt/media/noise.bin", "", /*deflate=*/false};
  uint32_t state = 5;
  for (int i = 0; i < 4400000; ++i) noise.content += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  bombs.insert(bombs.begin(), noise);
  RawEntry lying{"ppt/media/lying.bin", "x"};
  lying.declared_compressed = 0x7fffffffu;
  const std::string plain = fixture_zip(fixture, {});
  const uint64_t plain_inflated = opc::declared_inflated_bytes(plain).value();
  struct Case {
    const char* label;
    std::string zip;
    uint64_t inflated_limit;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"31 entries of 64 MiB of zeros beside 4.4 MB of stored noise", fixture_zip(fixture, bombs),
       kSessionInflatedLimit,
       "m.pptx: пакет не читается как zip: the entries up to " + passing + " would inflate to " +
           std::to_string(beyond) + " bytes more than 500 times their compressed bytes, beyond the 67108864 bytes "
           "all entries may"},
      {"a compressed size the archive cannot hold", fixture_zip(fixture, {lying}), kSessionInflatedLimit,
       "m.pptx: пакет не читается как zip: entry ppt/media/lying.bin declares 2147483647 compressed bytes, and the "
       "entries up to it "},
      {"more than the session holds", plain, plain_inflated - 1,
       "m.pptx: пакет не читается как zip: the entries inflate beyond " + std::to_string(plain_inflated - 1) +
           " bytes in all"},
      {"as much as the session holds", plain, plain_inflated, ""},
  };
  for (const Case& c : cases) {
    HostileConversation session;
    session.session.inflated_limit = c.inflated_limit;
    ASSERT_EQ(refusal_code_of(session.send(R"({"op":"deck_new"})")), "ok");
    json::Value opened = session.open("m.pptx", c.zip);
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal_code_of(opened), "ok") << c.label;
      continue;
    }
    EXPECT_EQ(refusal_code_of(opened), "open-unreadable") << c.label;
    const std::string reason = opened.get("reason") ? opened.get("reason")->as_string() : "";
    EXPECT_EQ(reason.substr(0, c.refusal.size()), c.refusal) << c.label;
    // The new deck goes on taking edits (under the session's own bound: its
    // parts hold more than the smallest bound here, past which a save may
    // not take them).
    session.session.inflated_limit = kSessionInflatedLimit;
    EXPECT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
  }
}

// Two packages that the session cannot hold together: the old one is let go
// before the new one inflates, and comes back whole when the new one is refused.
TEST(HostileFiles, AnOldPackageMakesRoomForANewOne) {
  DeckFixture fixture;
  const std::string picture(5000, 'p');
  const std::string old_zip = fixture_zip(fixture, {{"ppt/media/image1.png", picture}});
  opc::Package no_presentation;
  opc::put_part(no_presentation, "/[Content_Types].xml", pptx::testing::kContentTypes);
  opc::put_part(no_presentation, "/docProps/app.xml", std::string(3000, 'a'));
  const std::string refused_zip = opc::package_to_zip(no_presentation).value();
  const std::string new_zip = fixture_zip(fixture, {{"ppt/media/image2.png", picture}});
  const uint64_t held = opc::declared_inflated_bytes(old_zip).value();
  HostileConversation session;
  session.session.inflated_limit = held + 2000;
  ASSERT_EQ(refusal_code_of(session.open("old.pptx", old_zip)), "ok");
  ASSERT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok");
  const std::string media = R"({"op":"media_get","params":{"mediaId":"/ppt/media/image1.png"}})";

  EXPECT_EQ(refusal_code_of(session.open("refused.pptx", refused_zip)), "open-not-pptx");
  json::Value got = session.send(media);
  ASSERT_EQ(refusal_code_of(got), "ok") << json::to_compact(got);
  EXPECT_EQ(base64::decode(got.get("data")->as_string()).value(), picture);
  EXPECT_EQ(session.send(R"({"op":"deck_snapshot"})").get("rev")->as_uint(), 1u);
  EXPECT_FALSE(session.save().empty());

  ASSERT_EQ(refusal_code_of(session.open("new.pptx", new_zip)), "ok");
  EXPECT_EQ(refusal_code_of(session.send(R"({"op":"media_get","params":{"mediaId":"/ppt/media/image2.png"}})")), "ok");
  EXPECT_EQ(refusal_code_of(session.send(media)), "media-not-found");
}

// ---- tables and charts: what their markup holds -------------------------------------------------

// A table frame (shape id `id`, named "Table {id}") of `rows` (a:tr markup)
// under `columns` grid columns a quarter inch wide.
std::string table_frame(int id, size_t columns, const std::string& rows) {
  std::string grid;
  for (size_t c = 0; c < columns; ++c) grid += R"(<a:gridCol w="228600"/>)";
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + std::to_string(id) + R"(" name="Table )" +
         std::to_string(id) + R"("/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/>)"
         R"(<a:ext cx="914400" cy="914400"/></p:xfrm><a:graphic><a:graphicData )"
         R"(uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblGrid>)" +
         grid + "</a:tblGrid>" + rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// Rows of cells whose texts are "{row}.{column}".
std::string text_rows(size_t rows, size_t columns) {
  std::string out;
  for (size_t r = 0; r < rows; ++r) {
    out += R"(<a:tr h="370840">)";
    for (size_t c = 0; c < columns; ++c) {
      out += "<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:t>" + std::to_string(r) + "." + std::to_string(c) +
             "</a:t></a:r></a:p></a:txBody></a:tc>";
    }
    out += "</a:tr>";
  }
  return out;
}

const json::Array& snapshot_elements_of(const json::Value& snapshot, size_t slide = 0) {
  return snapshot.get("deck")->get("slides")->as_array().at(slide).get("elements")->as_array();
}

// The values of every series of a chart element, absent ones as none.
std::vector<std::vector<std::optional<double>>> chart_values(const json::Value& element) {
  std::vector<std::vector<std::optional<double>>> out;
  for (const json::Value& series : element.get("chart")->get("series")->as_array()) {
    std::vector<std::optional<double>> values;
    for (const json::Value& v : series.get("values")->as_array()) {
      values.push_back(v.is_null() ? std::nullopt : std::optional<double>(*v.to_f64()));
    }
    out.push_back(std::move(values));
  }
  return out;
}

// Rows without cells under a wide grid, and chart caches that declare a
// million points and hold the last, ask for far more than their markup holds:
// the tables and caches of one deck share one allowance, and what would pass
// it is left out (tables) or ends early (caches) with a note. A deck of them
// opens, snapshots small, takes edits and saves, and the other tables and
// charts beside them read as they would alone.
TEST(HostileFiles, TablesAndChartCachesOfADeckShareOneAllowance) {
  std::string padded;
  std::string empty_rows;
  for (int r = 0; r < 1000; ++r) empty_rows += R"(<a:tr h="3700"/>)";
  for (int t = 0; t < 10; ++t) padded += table_frame(10 + t, 1000, empty_rows);
  DeckFixture tables;
  tables.parts["/ppt/slides/slide1.xml"] =
      pptx::testing::slide_xml(padded + table_frame(2, 2, text_rows(2, 2)));
  std::vector<std::string> padded_notes;
  for (int t = 0; t < 10; ++t) padded_notes.push_back("skipped slide1: table-too-large Table " + std::to_string(10 + t));

  std::string sparse;
  for (int s = 0; s < 64; ++s) {
    sparse += "<c:ser><c:idx val=\"" + std::to_string(s) + "\"/><c:order val=\"" + std::to_string(s) +
              "\"/><c:val><c:numRef><c:numCache><c:ptCount val=\"1048576\"/><c:pt idx=\"1048575\"><c:v>1</c:v>"
              "</c:pt></c:numCache></c:numRef></c:val></c:ser>";
  }
  // The real chart comes after the sparse one: its blank between two points
  // reads the same however little the sparse one left.
  const DeckFixture charts = pptx::testing::chart_deck(
      {pptx::testing::chart_space(pptx::testing::bar_group(sparse)),
       pptx::testing::chart_space(pptx::testing::bar_group(pptx::testing::series("Sales", {"1", std::nullopt, "3"})))});

  struct Case {
    const char* label;
    const DeckFixture& deck;
    std::vector<std::string> warnings;
    std::function<void(const json::Value& snapshot)> check;
  };
  const std::vector<Case> cases = {
      {"ten tables of 1,000 rows without cells under 1,000 columns, beside a small one", tables, padded_notes,
       [](const json::Value& snapshot) {
         const json::Array& elements = snapshot_elements_of(snapshot);
         ASSERT_EQ(elements.size(), 1u);
         EXPECT_EQ(json::to_compact(*elements[0].get("rows")->as_array().at(1).get("cells")->as_array().at(1).get("text")),
                   R"("1.1")");
       }},
      {"64 series that each declare 1,048,576 points and hold the last, beside a real chart",
       charts,
       {"approximated slide1: chart-cache-cut Chart 2"},
       [](const json::Value& snapshot) {
         const json::Array& elements = snapshot_elements_of(snapshot);
         ASSERT_EQ(elements.size(), 2u);
         size_t slots = 0;
         for (const auto& values : chart_values(elements[0])) slots += values.size();
         EXPECT_LE(slots, pptx::kMaxLoadChartSpareSlots + 64 * (1 + pptx::kFreeSpareSlotsPerPoint));
         EXPECT_EQ(chart_values(elements[1]), (std::vector<std::vector<std::optional<double>>>{{1.0, std::nullopt, 3.0}}));
         EXPECT_LT(json::to_compact(snapshot).size(), size_t{1} << 20);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string zip = opc::package_to_zip(c.deck.package()).value();
    HostileConversation session;
    json::Value opened = session.open("bounded.pptx", zip);
    ASSERT_EQ(refusal_code_of(opened), "ok") << json::to_compact(opened).substr(0, 300);
    EXPECT_EQ(texts_of(*opened.get("warnings")), c.warnings);
    c.check(session.send(R"({"op":"deck_snapshot"})"));
    ASSERT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok");
    const std::string saved = session.save();
    // The slide that holds them was not edited: its part is saved as it came.
    const opc::Package saved_package = opc::open_package(saved).value();
    EXPECT_EQ(opc::part_text(saved_package, "/ppt/slides/slide1.xml").value(), c.deck.parts.at("/ppt/slides/slide1.xml"));
    HostileConversation reread;
    json::Value again = reread.open("saved.pptx", saved);
    ASSERT_EQ(refusal_code_of(again), "ok");
    EXPECT_EQ(texts_of(*again.get("warnings")), c.warnings);
    c.check(reread.send(R"({"op":"deck_snapshot"})"));
    EXPECT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok");
  }
}

// A deck this program makes holds every cell of its tables' grids in their
// rows: whatever their number, its tables cost nothing of the allowance that
// padded grids share, and the deck reopens with every table and no note.
TEST(HostileFiles, TablesThatHoldTheirCellsReopenWhateverTheirNumber) {
  // Tables of 25 x 40 cells, enough of them to hold more cells than the allowance.
  const size_t count = pptx::kMaxLoadTableCells / (25 * 40) + 1;
  HostileConversation session;
  ASSERT_EQ(refusal_code_of(session.send(R"({"op":"deck_new"})")), "ok");
  for (size_t s = 0; s < count; ++s) {
    const json::Value added = session.send(R"({"op":"slide_add"})");
    ASSERT_EQ(refusal_code_of(added), "ok");
    const std::string id = added.get("slide")->get("id")->as_string();
    ASSERT_EQ(refusal_code_of(
                  session.send(R"({"op":"table_insert","params":{"slideId":")" + id + R"(","rows":25,"columns":40}})")),
              "ok");
  }
  const std::string saved = session.save();
  HostileConversation reread;
  const json::Value again = reread.open("tables.pptx", saved);
  ASSERT_EQ(refusal_code_of(again), "ok");
  EXPECT_EQ(texts_of(*again.get("warnings")), std::vector<std::string>{});
  const json::Value snapshot = reread.send(R"({"op":"deck_snapshot"})");
  size_t tables = 0;
  for (const json::Value& slide : snapshot.get("deck")->get("slides")->as_array()) {
    for (const json::Value& element : slide.get("elements")->as_array()) {
      if (element.get("kind")->as_string() != "table") continue;
      ++tables;
      const json::Array& rows = element.get("rows")->as_array();
      ASSERT_EQ(rows.size(), 25u);
      EXPECT_EQ(rows.back().get("cells")->as_array().size(), 40u);
    }
  }
  EXPECT_EQ(tables, count);
}

// What the read of a slide left out is never dropped in silence: a copy of the
// slide (slide_duplicate, slide_paste), written from the deck alone, goes with
// an unsaved note for each thing left out; the slide itself, reset or put on
// another layout, keeps the markup of what was left out in its part.
TEST(HostileFiles, WhatAReadLeftOutOfASlideGoesWithItOrIsDeclared) {
  std::string empty_rows;
  for (int r = 0; r < 1000; ++r) empty_rows += R"(<a:tr h="3700"/>)";
  const std::string skipped = table_frame(10, 1000, empty_rows);
  DeckFixture deck;
  const std::string title =
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                    R"(<p:spPr><a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" )"
                                    R"(cy="1143000"/></a:xfrm></p:spPr>)");
  deck.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("Title Slide", title);
  deck.parts["/ppt/slideLayouts/slideLayout2.xml"] = pptx::testing::layout_xml("Second", "");
  deck.parts["/ppt/slideLayouts/_rels/slideLayout2.xml.rels"] =
      pptx::testing::rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
  deck.add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels", {{"rId3", "slideLayout", "../slideLayouts/slideLayout2.xml"}});
  deck.replace("/ppt/slideMasters/slideMaster1.xml", R"(<p:sldLayoutId id="2147483649" r:id="rId1"/>)",
               R"(<p:sldLayoutId id="2147483649" r:id="rId1"/><p:sldLayoutId id="2147483650" r:id="rId3"/>)");
  deck.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(skipped + table_frame(2, 2, text_rows(2, 2)));
  const std::string zip = opc::package_to_zip(deck.package()).value();
  const std::string left_out = "skipped slide1: table-too-large Table 10";

  struct Case {
    const char* label;
    // Runs the operation; the id of the slide that holds the copy, or "" when
    // the slide was changed in place or no copy of it was made.
    std::function<std::string(HostileConversation&)> run;
  };
  const auto new_slide = [](const json::Value& answer) {
    const json::Array& ids = answer.get("slideIds")->as_array();
    return ids.at(1).as_string();
  };
  const std::vector<Case> cases = {
      {"slide_duplicate",
       [&](HostileConversation& c) {
         return new_slide(c.send(R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})"));
       }},
      {"slide_paste",
       [&](HostileConversation& c) {
         const json::Value snapshot = c.send(R"({"op":"deck_snapshot"})");
         const json::Value& slide = snapshot.get("deck")->get("slides")->as_array().at(0);
         return new_slide(c.send(R"({"op":"slide_paste","params":{"after":"slide1","slides":[)" +
                                 json::to_compact(slide) + "]}}"));
       }},
      // Another deck's slide under the id owes the slide nothing: one that
      // shows other elements, and one that shows the same on a layout of its
      // own deck.
      {"slide_paste of another deck's slide of that id",
       [&](HostileConversation& c) {
         const json::Value snapshot = c.send(R"({"op":"deck_snapshot"})");
         json::Value slide = snapshot.get("deck")->get("slides")->as_array().at(0);
         slide.as_object().insert_or_assign("elements", json::Value(json::Array()));
         EXPECT_EQ(refusal_code_of(c.send(R"({"op":"slide_paste","params":{"after":"slide1","slides":[)" +
                                          json::to_compact(slide) + "]}}")),
                   "ok");
         return std::string();
       }},
      {"slide_paste of another deck's slide of that id showing the same",
       [&](HostileConversation& c) {
         const json::Value snapshot = c.send(R"({"op":"deck_snapshot"})");
         json::Value slide = snapshot.get("deck")->get("slides")->as_array().at(0);
         slide.as_object().insert_or_assign("layoutId", json::Value("theirLayout3"));
         EXPECT_EQ(refusal_code_of(c.send(R"({"op":"slide_paste","params":{"after":"slide1","slides":[)" +
                                          json::to_compact(slide) +
                                          R"(],"layouts":[{"id":"theirLayout3","name":"Title Slide"}]}})")),
                   "ok");
         return std::string();
       }},
      {"slide_reset",
       [](HostileConversation& c) {
         const json::Value answer = c.send(R"({"op":"slide_reset","params":{"slideIds":["slide1"]}})");
         EXPECT_EQ(json::to_compact(*answer.get("slideIds")), R"(["slide1"])");
         return std::string();
       }},
      {"slide_apply_layout",
       [](HostileConversation& c) {
         EXPECT_EQ(refusal_code_of(c.send(
                       R"({"op":"slide_apply_layout","params":{"slideId":"slide1","layoutId":"slideLayout2"}})")),
                   "ok");
         return std::string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HostileConversation session;
    const json::Value opened = session.open("left-out.pptx", zip);
    ASSERT_EQ(refusal_code_of(opened), "ok");
    ASSERT_EQ(texts_of(*opened.get("warnings")), std::vector<std::string>{left_out});
    const std::string copy = c.run(session);
    const json::Value saved = session.send(R"({"op":"deck_save"})");
    ASSERT_EQ(refusal_code_of(saved), "ok") << json::to_compact(saved).substr(0, 300);
    const std::string expected_unsaved =
        copy.empty() ? "[]"
                     : R"([{"kind":"table-too-large","location":")" + copy + R"(","name":"Table 10"}])";
    EXPECT_EQ(json::to_compact(*saved.get("unsaved")), expected_unsaved);
    const std::string bytes = base64::decode(saved.get("data")->as_string()).value();
    HostileConversation reread;
    const json::Value again = reread.open("saved.pptx", bytes);
    ASSERT_EQ(refusal_code_of(again), "ok");
    // The slide read from the source keeps the table's markup, and reads as it did.
    const std::vector<std::string> warnings = texts_of(*again.get("warnings"));
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), left_out), 1) << json::to_compact(*again.get("warnings"));
  }
}

// A chart number that is no finite double (an infinity or NaN written out, a
// number past the double range) reads as no number, and data near the ends of
// the range gives a finite axis: the deck opens, takes edits and saves, with
// the chart part as it came.
TEST(HostileFiles, ChartNumbersBeyondTheDoubleRangeLeaveTheDeckSaveable) {
  using pptx::testing::bar_group;
  using pptx::testing::chart_space;
  using pptx::testing::series;
  const std::optional<double> no;
  struct Case {
    const char* label;
    std::string chart;
    std::vector<std::optional<double>> values;
  };
  const std::vector<Case> cases = {
      {"inf", chart_space(bar_group(series("S", {"inf", "2"}))), {no, 2.0}},
      {"-inf and nan", chart_space(bar_group(series("S", {"-inf", "nan", "2"}))), {no, no, 2.0}},
      {"past the double range", chart_space(bar_group(series("S", {"1e309", "-1e309", "2"}))), {no, no, 2.0}},
      {"a column span past the double range", chart_space(bar_group(series("S", {"1e308", "-1e308"}))),
       {1e308, -1e308}},
      {"a bar span past the double range", chart_space(bar_group(series("S", {"1e308", "-1e308"}), "bar")),
       {1e308, -1e308}},
      {"stacks past the double range",
       chart_space(bar_group(R"(<c:grouping val="stacked"/>)" + series("S", {"1.5e308"}) + series("T", {"1.5e308"}))),
       {1.5e308}},
      {"an axis maximum of infinity and a layout at infinity",
       chart_space(R"(<c:layout><c:manualLayout><c:x val="inf"/><c:y val="0.1"/></c:manualLayout></c:layout>)" +
                   bar_group(series("S", {"1", "2"})) +
                   R"(<c:valAx><c:axId val="2"/><c:scaling><c:max val="inf"/></c:scaling></c:valAx>)"),
       {1.0, 2.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DeckFixture deck = pptx::testing::chart_deck({c.chart});
    HostileConversation session;
    ASSERT_EQ(refusal_code_of(session.open("numbers.pptx", opc::package_to_zip(deck.package()).value())), "ok");
    const json::Value snapshot = session.send(R"({"op":"deck_snapshot"})");
    const json::Value& chart = *snapshot_elements_of(snapshot).at(0).get("chart");
    EXPECT_EQ(chart_values(snapshot_elements_of(snapshot).at(0)).at(0), c.values);
    for (const char* bound : {"min", "max", "unit"}) {
      const json::Value* number = chart.get("axis")->get(bound);
      EXPECT_TRUE(number != nullptr && number->to_f64() && std::isfinite(*number->to_f64())) << bound;
    }
    EXPECT_EQ(chart.get("layout"), nullptr);
    ASSERT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok");
    ASSERT_EQ(
        refusal_code_of(session.send(
            R"({"op":"element_update","params":{"slideId":"slide1","elementId":"slide1-2","transform":{"x":914400}}})")),
        "ok");
    const std::string saved = session.save();
    ASSERT_FALSE(saved.empty());
    const opc::Package saved_package = opc::open_package(saved).value();
    EXPECT_EQ(opc::part_text(saved_package, "/ppt/charts/chart1.xml").value(), c.chart);
    HostileConversation reread;
    ASSERT_EQ(refusal_code_of(reread.open("saved.pptx", saved)), "ok");
    EXPECT_EQ(chart_values(snapshot_elements_of(reread.send(R"({"op":"deck_snapshot"})")).at(0)).at(0), c.values);
    EXPECT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok");
  }
}

// A table read from a deck may run past the 75 rows or columns that the table
// operations build: its snapshot pastes (element_paste, slide_paste) up to as
// many cells as the largest of those tables, and the row bound stays with
// table_row_insert.
TEST(TablesFromSnapshots, PasteUpToTheCellsOfTheLargestBuiltTable) {
  DeckFixture deck;
  deck.parts["/ppt/slides/slide1.xml"] =
      pptx::testing::slide_xml(table_frame(2, 4, text_rows(80, 4)) + table_frame(3, 75, text_rows(76, 75)));
  HostileConversation session;
  ASSERT_EQ(refusal_code_of(session.open("tables.pptx", opc::package_to_zip(deck.package()).value())), "ok");
  const json::Value snapshot = session.send(R"({"op":"deck_snapshot"})");
  const json::Value& slide = snapshot.get("deck")->get("slides")->as_array().at(0);
  const std::string tall = json::to_compact(snapshot_elements_of(snapshot).at(0));
  const std::string over = json::to_compact(snapshot_elements_of(snapshot).at(1));
  const std::string both = json::to_compact(slide);
  std::string only_tall = both;
  only_tall.erase(only_tall.find("," + over), over.size() + 1);
  struct Case {
    const char* label;
    std::string request;
    std::string code;  // and, for a refusal, its reason
  };
  const std::vector<Case> cases = {
      {"80 x 4 pasted onto a slide", R"({"op":"element_paste","params":{"slideId":"slide1","elements":[)" + tall + "]}}",
       "ok"},
      {"80 x 4 on a pasted slide", R"({"op":"slide_paste","params":{"slides":[)" + only_tall + "]}}", "ok"},
      {"76 x 75 pasted onto a slide",
       R"({"op":"element_paste","params":{"slideId":"slide1","elements":[)" + over + "]}}",
       "invalid-element: a table holds at most 5625 cells"},
      {"76 x 75 on a pasted slide", R"({"op":"slide_paste","params":{"slides":[)" + both + "]}}",
       "invalid-element: a table holds at most 5625 cells"},
  };
  for (const Case& c : cases) {
    const json::Value reply = session.send(c.request);
    const json::Value* reason = reply.get("reason");
    EXPECT_EQ(refusal_code_of(reply) + (reason ? ": " + reason->as_string() : ""), c.code) << c.label;
  }
  // The pasted table: 80 rows, and no row can be inserted.
  const json::Value after = session.send(R"({"op":"deck_snapshot"})");
  const json::Value& pasted = snapshot_elements_of(after).at(2);
  ASSERT_EQ(pasted.get("rows")->as_array().size(), 80u);
  const json::Value refused = session.send(R"({"op":"table_row_insert","params":{"slideId":"slide1","elementId":)" +
                                           json::to_compact(*pasted.get("id")) + R"(,"index":0}})");
  EXPECT_EQ(refused.get("reason") ? refused.get("reason")->as_string() : "", "a table holds at most 75 rows");
  HostileConversation reread;
  ASSERT_EQ(refusal_code_of(reread.open("saved.pptx", session.save())), "ok");
  const json::Value saved = reread.send(R"({"op":"deck_snapshot"})");
  EXPECT_EQ(snapshot_elements_of(saved, 0).at(2).get("rows")->as_array().size(), 80u);
  EXPECT_EQ(snapshot_elements_of(saved, 1).at(0).get("rows")->as_array().size(), 80u);
}

// The comments of a slide, as the snapshot shows them.
const json::Array& comments_of(const json::Value& snapshot, size_t slide = 0) {
  static const json::Array none;
  const json::Value* comments = snapshot.get("deck")->get("slides")->as_array().at(slide).get("comments");
  return comments != nullptr ? comments->as_array() : none;
}

const std::string kLegacyCommentNs =
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:p15="http://schemas.microsoft.com/office/powerpoint/2012/main")";

// A legacy comments part of `count` comments by author 0, numbered from 1, the
// last a reply to the first.
std::string legacy_comments(int count, size_t padding = 0) {
  std::string out = "<p:cmLst" + kLegacyCommentNs + ">";
  for (int i = 1; i <= count; ++i) {
    std::string reply;
    if (i == count && count > 1) {
      reply = R"(<p:extLst><p:ext uri="{C676402C-5697-4E1C-873F-D02D1690AC5C}"><p15:threadingInfo timeZoneBias="0">)"
              R"(<p15:parentCm authorId="0" idx="1"/></p15:threadingInfo></p:ext></p:extLst>)";
    }
    out += R"(<p:cm authorId="0" dt="2024-01-01T00:00:00.000" idx=")" + std::to_string(i) +
           R"("><p:pos x="10" y="10"/><p:text>comment )" + std::to_string(i) + std::string(padding, 'x') +
           "</p:text>" + reply + "</p:cm>";
  }
  return out + "</p:cmLst>";
}

// A slide that relates the comments part, with the authors the presentation relates.
void add_comments(DeckFixture& f, const std::string& part, const std::string& text, int relationships) {
  f.parts[part] = text;
  f.parts["/ppt/commentAuthors.xml"] =
      "<p:cmAuthorLst" + kLegacyCommentNs + R"(><p:cmAuthor id="0" name="Ann" initials="A" lastIdx="9" clrIdx="0"/></p:cmAuthorLst>)";
  f.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId9", "commentAuthors", "commentAuthors.xml"}});
  std::vector<pptx::testing::Rel> rels;
  for (int i = 0; i < relationships; ++i) rels.push_back({"rIdM" + std::to_string(i), "comments", ".." + part.substr(4)});
  f.add_rels("/ppt/slides/_rels/slide1.xml.rels", rels);
}

// A part that many relationships name gives what it holds once for the slide
// that names it, whatever the number of its relationships; read again for
// other slides or other frames, it takes its bytes from one allowance of the
// load, and beyond it the reader leaves it with a note: the deck opens with
// all it can hold, takes edits and saves, and the save keeps the part.
//
// One slide relating one comments part 2,000 times: its comments, once.
TEST(HostileFiles, APartOneSlideNamesByManyRelationshipsIsReadOnce) {
  DeckFixture f;
  add_comments(f, "/ppt/comments/comment1.xml", legacy_comments(3), 2000);
  HostileConversation session;
  json::Value opened = session.open("comments.pptx", opc::package_to_zip(f.package()).value());
  ASSERT_EQ(refusal_code_of(opened), "ok") << json::to_compact(opened).substr(0, 300);
  EXPECT_EQ(texts_of(*opened.get("warnings")), std::vector<std::string>{});
  const json::Value snapshot = session.send(R"({"op":"deck_snapshot"})");
  const json::Array& comments = comments_of(snapshot);
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0].get("author")->as_string(), "Ann");
  EXPECT_EQ(comments[0].get("replies")->as_array().size(), 1u);
  // The slide's comments, rewritten after a deletion, are the ones it showed.
  ASSERT_EQ(
      refusal_code_of(session.send(R"({"op":"comment_delete","params":{"slideId":"slide1","commentId":"slide1-c2"}})")),
      "ok");
  HostileConversation reread;
  ASSERT_EQ(refusal_code_of(reread.open("saved.pptx", session.save())), "ok");
  const json::Value reread_snapshot = reread.send(R"({"op":"deck_snapshot"})");
  const json::Array& saved = comments_of(reread_snapshot);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].get("replies")->as_array().size(), 1u);
}

// One comments part of some 1.2 MB that forty slides share (one slide part
// the slide list names forty times), and one chart part of 20,000 points that
// sixty frames of one slide draw through one relationship: each is read until
// the allowance is spent, one test each (each reads some 32 MB of markup twice).
DeckFixture comments_forty_slides_share() {
  DeckFixture shared_comments;
  add_comments(shared_comments, "/ppt/comments/comment1.xml", legacy_comments(4000, 200), 1);
  std::string list;
  for (int i = 0; i < 40; ++i) list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId2\"/>";
  shared_comments.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(list);
  return shared_comments;
}

DeckFixture chart_sixty_frames_draw() {
  std::vector<std::optional<std::string>> points;
  for (int i = 0; i < 20000; ++i) points.push_back(std::to_string(i % 977) + ".25");
  DeckFixture charts = pptx::testing::chart_deck(
      {pptx::testing::chart_space(pptx::testing::bar_group(pptx::testing::series("Sales", points)))});
  std::string frames;
  for (int i = 0; i < 60; ++i) {
    const std::string id = std::to_string(i + 2);
    frames += R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + id + R"(" name="Chart )" + id +
              R"("/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/>)"
              R"(<a:ext cx="4000000" cy="3000000"/></p:xfrm><a:graphic><a:graphicData )"
              R"(uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart )"
              R"(xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rIdC1"/>)"
              R"(</a:graphicData></a:graphic></p:graphicFrame>)";
  }
  charts.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(frames);
  return charts;
}

struct ReadAgainCase {
  const char* name;
  DeckFixture (*deck)();
  std::string part;
  size_t readers;  // the slides or frames that name it
  std::function<bool(const json::Value& snapshot, size_t reader)> holds;
  std::function<std::string(size_t reader)> note;
  std::vector<std::string> other_warnings;
};

std::vector<ReadAgainCase> read_again_cases() {
  std::vector<std::string> slides_shared;
  for (int i = 2; i <= 40; ++i) slides_shared.push_back(fill("approximated slide{}: slide-part-shared /ppt/slides/slide1.xml", i));
  return {
      {"ACommentsPartFortySlidesShare", comments_forty_slides_share, "/ppt/comments/comment1.xml", 40,
       [](const json::Value& snapshot, size_t slide) {
         const json::Array& comments = comments_of(snapshot, slide);
         if (comments.empty()) return false;
         EXPECT_EQ(comments.size(), 3999u);
         return true;
       },
       [](size_t slide) { return fill("skipped slide{}: part-read-again /ppt/comments/comment1.xml", slide + 1); },
       slides_shared},
      {"AChartPartSixtyFramesDraw",
       chart_sixty_frames_draw,
       "/ppt/charts/chart1.xml",
       60,
       [](const json::Value& snapshot, size_t frame) {
         const json::Value& element = snapshot_elements_of(snapshot).at(frame);
         if (element.get("chart") == nullptr || element.get("chart")->is_null()) return false;
         EXPECT_EQ(chart_values(element).at(0).size(), 20000u);
         return true;
       },
       [](size_t) { return std::string("skipped slide1: part-read-again /ppt/charts/chart1.xml"); },
       {}},
  };
}

class PartsNamedByManyRelationships : public ::testing::TestWithParam<ReadAgainCase> {};

TEST_P(PartsNamedByManyRelationships, AreReadOnceOrWithinAnAllowance) {
  const ReadAgainCase& c = GetParam();
  const DeckFixture deck = c.deck();
  const size_t read = 1 + pptx::kMaxLoadReadAgainBytes / deck.parts.at(c.part).size();
  ASSERT_LT(read, c.readers);
  std::vector<std::string> warnings;
  for (size_t i = read; i < c.readers; ++i) warnings.push_back(c.note(i));
  warnings.insert(warnings.end(), c.other_warnings.begin(), c.other_warnings.end());
  auto check = [&](HostileConversation& session, const json::Value& opened) {
    ASSERT_EQ(refusal_code_of(opened), "ok") << json::to_compact(opened).substr(0, 300);
    EXPECT_EQ(texts_of(*opened.get("warnings")), warnings);
    const json::Value snapshot = session.send(R"({"op":"deck_snapshot"})");
    for (size_t i = 0; i < c.readers; ++i) EXPECT_EQ(c.holds(snapshot, i), i < read) << i;
  };
  const std::string zip = opc::package_to_zip(deck.package()).value();
  HostileConversation session;
  check(session, session.open("shared.pptx", zip));
  ASSERT_EQ(refusal_code_of(session.send(R"({"op":"slide_add"})")), "ok");
  const std::string saved = session.save();
  const opc::Package saved_package = opc::open_package(saved).value();
  EXPECT_EQ(opc::part_text(saved_package, c.part).value(), deck.parts.at(c.part));
  HostileConversation reread;
  check(reread, reread.open("saved.pptx", saved));
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, PartsNamedByManyRelationships, ::testing::ValuesIn(read_again_cases()),
                         [](const ::testing::TestParamInfo<ReadAgainCase>& info) { return std::string(info.param.name); });

// The commands that read or save a file read the slide list again no more
// than a session opening the file would: a slide part of some 40 KB that the
// list names 2,000 times is refused by each, naming the part.
TEST(HostileFiles, CommandsBoundWhatTheSlideListReadsAgainAsASessionDoes) {
  DeckFixture f;
  f.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box(std::string(40000, 'x')));
  std::string list;
  for (int i = 0; i < 2000; ++i) list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId2\"/>";
  f.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(list);
  const std::string zip = fixture_zip(f, {});
  const std::string folder = std::filesystem::temp_directory_path().string() + "/slides-listed-" +
                             std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string deck = folder + "/listed.pptx";
  {
    std::ofstream out(deck, std::ios::binary);
    out << zip;
  }
  const std::string refusal = fill(
      "{}: часть /ppt/slides/slide1.xml повреждена: the slide list names it 2000 times; read again for each entry "
      "after the first, as a slide that a save writes in a part of its own once it changes, the slides add {} bytes, "
      "more than the {} bytes there is room for\n",
      deck, 1999 * f.parts.at("/ppt/slides/slide1.xml").size(), kSessionSizeLimit - zip.size());
  const testing::ProgramRun snapshot = testing::run_slides({"snapshot", deck});
  EXPECT_EQ(snapshot.exit_code, 1);
  EXPECT_EQ(snapshot.out, "");
  EXPECT_EQ(snapshot.err, refusal);
  const testing::ProgramRun save = testing::run_slides({"save", deck, folder + "/saved.pptx"});
  EXPECT_EQ(save.exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(folder + "/saved.pptx"));
  EXPECT_EQ(save.err, refusal.substr(deck.size() + 2));
  HostileConversation session;
  EXPECT_EQ(refusal_code_of(session.open("listed.pptx", zip)), "open-unreadable");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace slides::cli
