// Packages made to hurt a session or lose a slide: names that reach outside
// the package, markup that declares a document type, slides that share one
// part, entries that inflate far beyond what the host sent. Each is met with
// a refusal, a load note or a sound result, and the session goes on serving.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/zip_builder.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using opc::testing::RawEntry;
using pptx::testing::DeckFixture;

struct Conversation {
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

std::string code_of(const json::Value& reply) {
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
    Conversation session;
    ASSERT_EQ(code_of(session.send(R"({"op":"deck_new"})")), "ok");
    json::Value opened = session.open("dtd.pptx", fixture_zip(fixture, c.extra, c.before));
    if (!c.refusal.empty()) {
      EXPECT_EQ(code_of(opened), "open-not-pptx") << c.label;
      EXPECT_EQ(opened.get("reason") ? opened.get("reason")->as_string() : "", c.refusal) << c.label;
      EXPECT_EQ(code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
      continue;
    }
    ASSERT_EQ(code_of(opened), "ok") << c.label << json::to_compact(opened);
    std::vector<std::string> warnings;
    for (const json::Value& w : opened.get("warnings")->as_array()) warnings.push_back(w.as_string());
    EXPECT_EQ(warnings, c.warnings) << c.label;
    ASSERT_EQ(code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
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
std::vector<std::pair<std::string, std::string>> slide_texts(Conversation& session) {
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

// A slide list that names one slide part for three slides, through one
// relationship or through three, reads as three slides with a note; a save
// gives each slide a part of its own, so that no slide's edit shows on
// another and no removal takes the others with it.
TEST(HostileFiles, SlidesSharingOnePartAreSavedEachInAPartOfItsOwn) {
  const std::string one_relationship =
      R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId2"/><p:sldId id="258" r:id="rId2"/>)";
  const std::string three_relationships =
      R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/><p:sldId id="258" r:id="rId5"/>)";
  const std::string edit_first = R"({"op":"text_splice","params":{"slideId":"slide1","elementId":"slide1-2","at":0,"insert":"new "}})";
  const std::string edit_second = R"({"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"new "}})";
  struct Case {
    const char* label;
    const std::string& list;
    std::vector<std::string> requests;
    std::vector<std::string> texts;  // after the save, read again
  };
  const std::vector<Case> cases = {
      {"one relationship, the third removed", one_relationship, {R"({"op":"slide_remove","params":{"slideId":"slide3"}})"},
       {"shared", "shared"}},
      {"one relationship, the first removed", one_relationship, {R"({"op":"slide_remove","params":{"slideId":"slide1"}})"},
       {"shared", "shared"}},
      {"one relationship, the first edited", one_relationship, {edit_first}, {"new shared", "shared", "shared"}},
      {"three relationships, the first edited", three_relationships, {edit_first}, {"new shared", "shared", "shared"}},
      {"three relationships, the second edited", three_relationships, {edit_second}, {"shared", "new shared", "shared"}},
      {"three relationships, the first removed", three_relationships,
       {R"({"op":"slide_remove","params":{"slideId":"slide1"}})"}, {"shared", "shared"}},
      {"three relationships, nothing changed", three_relationships, {}, {"shared", "shared", "shared"}},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box("shared"));
    fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(c.list);
    fixture.add_rels("/ppt/_rels/presentation.xml.rels",
                     {{"rId4", "slide", "slides/slide1.xml"}, {"rId5", "slide", "slides/slide1.xml"}});
    Conversation session;
    json::Value opened = session.open("shared.pptx", opc::package_to_zip(fixture.package()).value());
    ASSERT_EQ(code_of(opened), "ok") << c.label << json::to_compact(opened);
    EXPECT_EQ(texts_of(*opened.get("warnings")),
              (std::vector<std::string>{"approximated slide2: slide-part-shared /ppt/slides/slide1.xml",
                                        "approximated slide3: slide-part-shared /ppt/slides/slide1.xml"}))
        << c.label;
    for (const std::string& request : c.requests) ASSERT_EQ(code_of(session.send(request)), "ok") << request;

    Conversation reread;
    json::Value again = reread.open("saved.pptx", session.save());
    ASSERT_EQ(code_of(again), "ok") << c.label << json::to_compact(again);
    EXPECT_EQ(json::to_compact(*again.get("warnings")), "[]") << c.label;
    // The slides keep their ids: each keeps the number of its entry.
    const auto shown = slide_texts(session);
    const auto saved = slide_texts(reread);
    EXPECT_EQ(seconds(saved), c.texts) << c.label;
    EXPECT_EQ(firsts(saved), firsts(shown)) << c.label;
    EXPECT_EQ(code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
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
    Conversation session;
    session.session.inflated_limit = c.inflated_limit;
    ASSERT_EQ(code_of(session.send(R"({"op":"deck_new"})")), "ok");
    json::Value opened = session.open("m.pptx", c.zip);
    if (c.refusal.empty()) {
      EXPECT_EQ(code_of(opened), "ok") << c.label;
      continue;
    }
    EXPECT_EQ(code_of(opened), "open-unreadable") << c.label;
    const std::string reason = opened.get("reason") ? opened.get("reason")->as_string() : "";
    EXPECT_EQ(reason.substr(0, c.refusal.size()), c.refusal) << c.label;
    EXPECT_EQ(code_of(session.send(R"({"op":"slide_add"})")), "ok") << c.label;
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
  Conversation session;
  session.session.inflated_limit = held + 2000;
  ASSERT_EQ(code_of(session.open("old.pptx", old_zip)), "ok");
  ASSERT_EQ(code_of(session.send(R"({"op":"slide_add"})")), "ok");
  const std::string media = R"({"op":"media_get","params":{"mediaId":"/ppt/media/image1.png"}})";

  EXPECT_EQ(code_of(session.open("refused.pptx", refused_zip)), "open-not-pptx");
  json::Value got = session.send(media);
  ASSERT_EQ(code_of(got), "ok") << json::to_compact(got);
  EXPECT_EQ(base64::decode(got.get("data")->as_string()).value(), picture);
  EXPECT_EQ(session.send(R"({"op":"deck_snapshot"})").get("rev")->as_uint(), 1u);
  EXPECT_FALSE(session.save().empty());

  ASSERT_EQ(code_of(session.open("new.pptx", new_zip)), "ok");
  EXPECT_EQ(code_of(session.send(R"({"op":"media_get","params":{"mediaId":"/ppt/media/image2.png"}})")), "ok");
  EXPECT_EQ(code_of(session.send(media)), "media-not-found");
}

}  // namespace
}  // namespace slides::cli
