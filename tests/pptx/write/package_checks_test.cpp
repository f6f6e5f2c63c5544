// The relationship lookups, the pruning of unused image relationships, and the
// verification of a saved package.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "base/base64.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/zip.h"
#include "pptx/read/presentation.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/verify.h"
#include "save_fixture.h"
#include "slide_save_support.h"
#include "support/package_faults.h"
#include "support/run_folder.h"
#include "support/save_checks.h"

namespace slides::pptx {
namespace {

using testing::context_of;
using testing::DeckFixture;
using testing::Rel;
using testing::zip_of;

constexpr std::string_view kSlide = "/ppt/slides/slide1.xml";
constexpr std::string_view kChecksSlideRels = "/ppt/slides/_rels/slide1.xml.rels";

// The fixture with picture relationships rId7 and rId8 on its slide and the given slide tree.
DeckFixture with_pictures(std::string_view tree) {
  DeckFixture fixture;
  fixture.parts[std::string(kSlide)] = testing::slide_xml(tree);
  fixture.add_rels(std::string(kChecksSlideRels),
                   {{"rId7", "image", "../media/image1.png"}, {"rId8", "hyperlink", "https://example.com", true}});
  fixture.parts["/ppt/media/image1.png"] = "png";
  return fixture;
}

std::vector<std::string> relationship_ids(const opc::Package& package, std::string_view part) {
  std::vector<std::string> out;
  auto rels = opc::read_relationships(package, part);
  EXPECT_TRUE(rels.ok());
  if (rels.ok()) {
    for (const opc::Relationship& r : *rels) out.push_back(r.id);
  }
  return out;
}

// The check every save of the tests makes of its package finds each kind of
// fault, and of a saved package only those its source did not have.
TEST(PackageFaults, EachKindOfFaultIsFoundAndNamed) {
  struct Case {
    std::string label;
    std::function<void(DeckFixture&)> break_it;
    std::vector<std::string> faults;
  };
  const std::string slide_type = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
  const Case cases[] = {
      {"the fixture as it is", [](DeckFixture&) {}, {}},
      {"a part without a content type",
       [](DeckFixture& f) { f.parts["/ppt/media/image1.gif"] = "gif"; },
       {"/ppt/media/image1.gif: no content type"}},
      {"an id the markup names and the relationships lack",
       [](DeckFixture& f) {
         f.parts[std::string(kSlide)] = testing::slide_xml(
             R"(<p:pic><p:nvPicPr><p:cNvPr id="2" name="P"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
             R"(<p:blipFill><a:blip r:embed="rId9"/></p:blipFill><p:spPr/></p:pic>)");
       },
       {"/ppt/slides/slide1.xml: rId9 is in no relationship"}},
      {"an internal target that is no part",
       [](DeckFixture& f) {
         f.add_rels(std::string(kChecksSlideRels), {{"rId5", "image", "../media/gone.png"}});
       },
       {"/ppt/slides/_rels/slide1.xml.rels: rId5 names no part (/ppt/media/gone.png)"}},
      {"a slide outside the slide list",
       [&](DeckFixture& f) {
         f.parts["/ppt/slides/slide2.xml"] = testing::slide_xml();
         f.replace("/[Content_Types].xml", "</Types>",
                   R"(<Override PartName="/ppt/slides/slide2.xml" ContentType=")" + slide_type + R"("/></Types>)");
       },
       {"/ppt/slides/slide2.xml: a slide outside the slide list"}},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    c.break_it(fixture);
    const opc::Package broken = fixture.package();
    EXPECT_EQ(slides::testing::package_faults(broken), c.faults) << c.label;
    EXPECT_EQ(slides::testing::new_package_faults(DeckFixture().package(), broken), c.faults) << c.label;
    EXPECT_EQ(slides::testing::new_package_faults(broken, broken), std::vector<std::string>{}) << c.label;
  }
}

// A run of the program is checked once it has ended: a package it saved (to
// the save command's destination, or as a session's reply) with a fault that
// no package it opened had fails the test that ran it; a fault the package
// opened had already, or a failed save command, does not.
TEST(PackageFaults, APackageTheProgramSavedIsChecked) {
  static const slides::testing::RunFolder folder("program_saves");
  DeckFixture broken_fixture;
  broken_fixture.parts["/ppt/media/image1.gif"] = "gif";
  const std::string sound = zip_of(DeckFixture().package());
  const std::string broken = zip_of(broken_fixture.package());
  const auto file = [](const std::string& name, const std::string& bytes) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  const std::string sound_file = file("sound.pptx", sound);
  const std::string broken_file = file("broken.pptx", broken);
  const auto open_line = [](const std::string& bytes) {
    return R"({"op":"deck_open","params":{"data":")" + base64::encode(bytes) + "\"}}\n";
  };
  const auto saved_line = [](const std::string& bytes) {
    return R"({"ok":true,"data":")" + base64::encode(bytes) + "\"}\n";
  };
  struct Case {
    std::string label;
    std::vector<std::string> args;
    std::string input;
    slides::testing::ProgramRun run;
    bool fails;
  };
  const Case cases[] = {
      {"a save command that breaks the package", {"save", sound_file, broken_file}, "", {0, "", ""}, true},
      {"a save command whose source has the fault", {"save", broken_file, broken_file}, "", {0, "", ""}, false},
      {"a save command that failed", {"save", sound_file, broken_file}, "", {1, "", ""}, false},
      {"a session that opened a sound deck", {"session"}, open_line(sound), {0, saved_line(broken), ""}, true},
      {"a session that opened the fault", {"session"}, open_line(broken), {0, saved_line(broken), ""}, false},
      {"a session opened on a sound file", {"session", "--open", sound_file}, "", {0, saved_line(broken), ""}, true},
      {"a session that saved a sound deck", {"session"}, open_line(broken), {0, saved_line(sound), ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.fails) {
      EXPECT_NONFATAL_FAILURE(slides::testing::check_program_saves(c.args, c.input, c.run),
                              "a package the program saved: /ppt/media/image1.gif: no content type");
    } else {
      slides::testing::check_program_saves(c.args, c.input, c.run);
    }
  }
}

TEST(ImageRelationships, KeptWhenAnAttributeNamesThemWhateverTheQuotes) {
  struct Case {
    std::string tree;
    bool kept;
  };
  const Case cases[] = {
      {R"(<p:pic><p:blipFill><a:blip r:embed="rId7"/></p:blipFill></p:pic>)", true},
      {R"(<p:pic><p:blipFill><a:blip r:embed='rId7'/></p:blipFill></p:pic>)", true},
      {R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="rId7"/></p:nvSpPr></p:sp>)", true},
      {R"(<p:pic><p:blipFill><a:blip r:embed="rId&#55;"/></p:blipFill></p:pic>)", true},
      {R"(<p:pic><p:blipFill><a:blip r:embed="rId70"/></p:blipFill></p:pic>)", false},
      {R"(<p:sp><p:txBody><a:p><a:r><a:t>rId7 "rId7"</a:t></a:r></a:p></p:txBody></p:sp>)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // The source's slide names the picture; an edit left the tree.
    SaveContext context =
        context_of(with_pictures(R"(<p:pic><p:blipFill><a:blip r:embed="rId7"/></p:blipFill></p:pic>)").package());
    opc::put_part(context.output, std::string(kSlide), testing::slide_xml(c.tree));
    ASSERT_TRUE(drop_unused_image_relationships(context, kSlide).ok());
    std::vector<std::string> ids = relationship_ids(context.output, kSlide);
    const bool kept = std::find(ids.begin(), ids.end(), "rId7") != ids.end();
    EXPECT_EQ(kept, c.kept) << c.tree;
    // Relationships of other types stay whatever the markup says.
    EXPECT_NE(std::find(ids.begin(), ids.end(), "rId8"), ids.end()) << c.tree;
    EXPECT_EQ(context.claimed.contains(std::string(kChecksSlideRels)), !c.kept) << c.tree;
  }
}

// The image relationships an edit made unused go together, each element's own
// bytes only: the whitespace between elements and every relationship kept stay
// as they were, wherever the unused ones stand. One the source's markup
// already left unnamed (the last) stays.
TEST(ImageRelationships, AllAnEditMadeUnusedGoAndNothingElse) {
  const std::string image = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
  auto element = [&](const std::string& id, const std::string& type) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"../media/image1.png\"/>";
  };
  // Which of six image relationships the slide uses.
  const std::vector<std::vector<bool>> cases = {
      {false, false, false, false, false, false}, {true, false, false, false, false, false},
      {false, false, true, true, false, false},   {false, true, false, true, false, true},
      {true, true, true, true, true, false},      {true, true, true, true, true, true},
  };
  for (const std::vector<bool>& used : cases) {
    std::string tree, source_tree, all, left;
    for (size_t i = 0; i < used.size(); ++i) {
      const std::string id = "rIdI" + std::to_string(i);
      const std::string space = i % 2 == 0 ? "\n  " : "";
      const bool unused_in_source = i + 1 == used.size();
      all += space + element(id, image);
      left += space + (used[i] || unused_in_source ? element(id, image) : "");
      const std::string picture = R"(<p:pic><p:blipFill><a:blip r:embed=")" + id + R"("/></p:blipFill></p:pic>)";
      if (used[i]) tree += picture;
      if (!unused_in_source) source_tree += picture;
    }
    const std::string layout =
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)"
        R"(slideLayout" Target="../slideLayouts/slideLayout1.xml"/>)";
    auto rels = [&](const std::string& images) {
      return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + images +
             "\n  " + layout + "\n</Relationships>";
    };
    DeckFixture fixture = with_pictures(source_tree);
    fixture.parts[std::string(kChecksSlideRels)] = rels(all);
    SaveContext context = context_of(fixture.package());
    opc::put_part(context.output, std::string(kSlide), testing::slide_xml(tree));
    ASSERT_TRUE(drop_unused_image_relationships(context, kSlide).ok());
    EXPECT_EQ(std::string(opc::part_bytes(context.output, kChecksSlideRels).value()), rels(left));
  }
}

TEST(ImageRelationships, PartsWithoutImagesOrThatDoNotParseAreLeftAlone) {
  for (std::string_view text : {std::string_view("<p:sld"), std::string_view("not xml at all")}) {
    DeckFixture fixture = with_pictures("");
    fixture.parts[std::string(kSlide)] = std::string(text);
    SaveContext context = context_of(fixture.package());
    ASSERT_TRUE(drop_unused_image_relationships(context, kSlide).ok());
    EXPECT_EQ(context.output, context.source);
    EXPECT_TRUE(context.claimed.empty());
  }
  SaveContext plain = context_of(DeckFixture().package());
  ASSERT_TRUE(drop_unused_image_relationships(plain, kSlide).ok());
  ASSERT_TRUE(drop_unused_image_relationships(plain, "/ppt/slides/slide9.xml").ok());
  EXPECT_EQ(plain.output, plain.source);
  EXPECT_TRUE(plain.claimed.empty());
}

// What a read finds of a slide part's image relationships, as it parses the
// part, stands for a parse in the save while the part and its relationships
// are the source's; a part changed since is parsed again. A relationship goes
// only where an edit left unnamed what the source named: a save of the
// source's part, or of a part whose source already left it unnamed, keeps it.
TEST(ImageRelationships, WhatTheReadFoundStandsForTheSourcesPartsOnly) {
  const std::string named = R"(<p:pic><p:blipFill><a:blip r:embed="rId7"/></p:blipFill></p:pic>)";
  const std::string unnamed = R"(<p:pic><p:blipFill><a:blip r:embed="rId70"/></p:blipFill></p:pic>)";
  for (const std::string& tree : {named, unnamed}) {
    const opc::Package package = with_pictures(tree).package();
    UnusedImageRelationships as_read;
    ReadOptions options;
    options.parsed_slide = [&as_read](std::string_view part, std::string_view, const opc::XmlDocument& parsed,
                                      const std::vector<opc::Relationship>& relationships) {
      as_read.add(part, parsed, relationships);
    };
    ASSERT_TRUE(read_presentation(package, "deck", options).ok());
    ASSERT_NE(as_read.of(kSlide), nullptr);
    // The source's part, and the part changed to the other tree.
    for (const std::string& now : {tree, tree == named ? unnamed : named}) {
      SCOPED_TRACE(tree + " then " + now);
      SaveContext parsed = context_of(package);
      SaveContext taken = context_of(package);
      taken.unused_images = &as_read;
      for (SaveContext* context : {&parsed, &taken}) {
        if (now != tree) opc::put_part(context->output, std::string(kSlide), testing::slide_xml(now));
        ASSERT_TRUE(drop_unused_image_relationships(*context, kSlide).ok());
      }
      EXPECT_EQ(relationship_ids(taken.output, kSlide), relationship_ids(parsed.output, kSlide));
      EXPECT_EQ(taken.output, parsed.output);
      EXPECT_EQ(taken.claimed, parsed.claimed);
      const std::vector<std::string> ids = relationship_ids(taken.output, kSlide);
      EXPECT_EQ(std::find(ids.begin(), ids.end(), "rId7") != ids.end(), now == named || tree == unnamed);
    }
  }
}

// A slide that relates a picture its markup does not name (its background
// changed to a style reference by another program, say) saves it as read:
// with no edit the package is the source's, and an edit to its box leaves the
// relationship and the picture where they were; a picture an edit takes away
// takes its relationship with it.
TEST(ImageRelationships, OnesTheSourceLeftUnnamedStayThroughSaves) {
  const std::string box = testing::text_box("2", "Hello", testing::xfrm_of(0, 0, 914400, 914400));
  const std::string picture =
      std::string(R"(<p:pic><p:nvPicPr><p:cNvPr id="3" name="P"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)") +
      R"(<p:blipFill><a:blip r:embed="rId9"/></p:blipFill><p:spPr>)" + testing::xfrm_of(0, 0, 914400, 914400) +
      "</p:spPr></p:pic>";
  DeckFixture fixture = with_pictures(box + picture);
  fixture.add_rels(std::string(kChecksSlideRels), {{"rId9", "image", "../media/image2.png"}});
  fixture.parts["/ppt/media/image2.png"] = "png2";
  const testing::Saved unedited = testing::save_with(fixture.package(), [](model::Deck&) {});
  EXPECT_TRUE(unedited.outcome.touched.empty()) << unedited.outcome.touched.front();
  EXPECT_EQ(unedited.package, fixture.package());

  const testing::Saved edited = testing::save_with(fixture.package(), [](model::Deck& deck) {
    model::Slide& slide = deck.slides.at(0);
    testing::element_of<model::TextElement>(slide, "slide1-2").transform.x = 12700;
    ASSERT_EQ(slide.elements.size(), 2u);
    slide.elements.pop_back();
  });
  const std::vector<std::string> ids = relationship_ids(edited.package, kSlide);
  EXPECT_EQ(ids, (std::vector<std::string>{"rId1", "rId7", "rId8"}));
  EXPECT_EQ(edited.part("/ppt/media/image1.png"), "png");
  EXPECT_NE(edited.part(std::string(kSlide)).find(R"(<a:off x="12700")"), std::string::npos);
}

TEST(RelationshipLookups, FindByTypeIdAndMasterTargets) {
  const std::vector<opc::Relationship> rels = {
      {opc::TargetMode::External, "http://x/m.xml", "rId1", "http://t/slideMaster"},
      {opc::TargetMode::Internal, "/ppt/slideMasters/slideMaster2.xml", "rId2", "http://t/slideMaster"},
      {opc::TargetMode::Internal, "/ppt/theme/theme1.xml", "rId3", "http://t/theme"},
      {opc::TargetMode::Internal, "/ppt/authors.xml", "rId4", std::string(kAuthorsRelationshipType) + "x"},
      {opc::TargetMode::Internal, "/ppt/authors.xml", "rId5", std::string(kAuthorsRelationshipType)},
      {opc::TargetMode::Internal, "/ppt/slideMasters/slideMaster1.xml", "rId6", "http://t/slideMaster"},
  };
  EXPECT_EQ(slide_master_targets(rels),
            (std::vector<std::string>{"/ppt/slideMasters/slideMaster2.xml", "/ppt/slideMasters/slideMaster1.xml"}));
  EXPECT_EQ(find_authors_relationship(rels)->id, "rId5");
  EXPECT_EQ(find_theme_relationship(rels)->id, "rId3");
  EXPECT_EQ(find_relationship_by_id(rels, "rId6")->target, "/ppt/slideMasters/slideMaster1.xml");
  EXPECT_EQ(find_relationship_by_id(rels, "rId60"), nullptr);
}

TEST(RelationshipLookups, FileNameSearchFindsTheNameInAnyCaseOrAnEscapeThatMayHideIt) {
  struct Case {
    std::string_view file;
    std::string_view text;
    bool may_name;
  };
  const Case cases[] = {
      {"theme1.xml", R"(<Relationship Target="../theme/theme1.xml"/>)", true},
      {"theme1.xml", R"(<Relationship Target="../theme/THEME1.XML"/>)", true},
      {"Theme1.xml", R"(<Relationship Target="../theme/tHeMe1.xMl"/>)", true},
      {"theme1.xml", "theme1.xml", true},
      {"theme1.xml", "heme1.xml", false},
      {"theme1.xml", R"(<Relationship Target="../theme/theme11.xml"/>)", false},
      {"theme1.xml", R"(<Relationship Target="../theme/theme2.xml"/>)", false},
      {"theme1.xml", "themetheme1.xmltheme", true},
      {"aab", "aaab", true},
      {"aab", "abaaa", false},
      {"theme1.xml", "", false},
      {"theme1.xml", R"(<Relationship Target="../theme/th%65me1.xml"/>)", true},
      {"theme1.xml", R"(<Relationship Target="../theme/th&#101;me1.xml"/>)", true},
      {"", "anything", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameSearch(c.file).may_name(c.text), c.may_name) << c.file << " in " << c.text;
  }
}

class Verification : public ::testing::Test {
 protected:
  static opc::Package with_extra_part() {
    DeckFixture fixture;
    fixture.parts["/ppt/extra.xml"] = "<extra/>";
    fixture.parts["/ppt/_rels/extra.xml.rels"] = testing::rels({});
    return fixture.package();
  }
  opc::Package source = with_extra_part();
  std::string source_bytes = zip_of(source);

  std::string verify(const opc::Package& saved, const PartNameSet& claimed = {},
                     const std::vector<std::string>& removed = {}) {
    auto result = verify_saved_package(source_bytes, zip_of(saved), claimed, removed);
    return result.ok() ? "ok" : display_save_error(result.error());
  }
};

TEST_F(Verification, PassesWhatWasDeclared) {
  EXPECT_EQ(verify(source), "ok");
  opc::Package changed = source;
  opc::put_part(changed, "/ppt/presentation.xml", testing::presentation_xml("", "<!-- changed -->"));
  EXPECT_EQ(verify(changed, {"/ppt/presentation.xml"}), "ok");
  EXPECT_EQ(verify(source, {"/ppt/presentation.xml"}), "ok");  // a claimed part may stay as it was
  opc::Package swept = source;
  opc::remove_part(swept, "/ppt/extra.xml");
  opc::remove_part(swept, "/ppt/_rels/extra.xml.rels");
  EXPECT_EQ(verify(swept, {}, {"/ppt/extra.xml", "/ppt/_rels/extra.xml.rels"}), "ok");
}

TEST_F(Verification, NamesThePartThatWouldBeLost) {
  opc::Package missing = source;
  opc::remove_part(missing, "/ppt/slides/slide1.xml");
  EXPECT_EQ(verify(missing), "сохранение потеряло бы часть /ppt/slides/slide1.xml: части нет");
  // The removed rule comes first, also for a claimed part.
  EXPECT_EQ(verify(source, {"/ppt/slides/slide1.xml"}, {"/ppt/slides/slide1.xml"}),
            "сохранение потеряло бы часть /ppt/slides/slide1.xml: названа удалённой, но осталась");
  opc::Package changed = source;
  opc::put_part(changed, "/ppt/theme/theme1.xml", "<a:theme/>");
  EXPECT_EQ(verify(changed), "сохранение потеряло бы часть /ppt/theme/theme1.xml: байты разошлись");
  opc::Package added = source;
  opc::put_part(added, "/ppt/new.xml", "<x/>");
  EXPECT_EQ(verify(added), "сохранение потеряло бы часть /ppt/new.xml: новая часть не названа");
}

TEST_F(Verification, SavedBytesMustOpenAndReadAsADeck) {
  auto not_zip = verify_saved_package(source_bytes, "not a zip", {}, {});
  ASSERT_FALSE(not_zip.ok());
  EXPECT_EQ(display_save_error(not_zip.error()).rfind("сохранение потеряло бы часть : пакет не читается как zip: ", 0),
            0u);
  opc::Package lost = source;
  opc::put_part(lost, "/_rels/.rels", testing::rels({}));
  EXPECT_EQ(verify(lost, {"/_rels/.rels"}),
            "сохранение потеряло бы часть : пакет не презентация: нет связи officeDocument");
}

// What a save hands out, an open accepts: parts that deflate far past the
// ratio every open holds a package to (a slide of one letter repeated,
// duplicated) are written stored, as few as the package needs, so that it
// opens and passes the verification, its own and the whole one; the same
// parts all compressed make bytes that no open accepts, which the
// verification refuses as the open would.
TEST_F(Verification, OutputPastTheInflateRatioIsStoredSoThatItOpens) {
  opc::Package saved = source;
  PartNameSet claimed;
  for (int i = 0; i < 9; ++i) {
    const std::string name = "/ppt/media/blank" + std::to_string(i) + ".bin";
    opc::put_part(saved, name, std::string(size_t{15} << 20, 'a'));
    claimed.insert(name);
  }
  const std::string bytes = zip_of(saved);
  ASSERT_TRUE(opc::open_package(bytes).ok());
  size_t stored = 0;
  auto archive = opc::zip::SourceArchive::open(bytes);
  ASSERT_TRUE(archive.ok());
  for (const opc::zip::StoredEntry& entry : archive->entries()) stored += entry.stored ? 1 : 0;
  EXPECT_EQ(stored, 1u);
  auto whole = verify_saved_package(source_bytes, bytes, claimed, {});
  EXPECT_TRUE(whole.ok()) << display_save_error(whole.error());
  auto read = read_presentation(source, "deck");
  ASSERT_TRUE(read.ok());
  auto own = verify_saved_package(SavedPackage{source, read->slide_parts, saved, bytes}, claimed, {});
  EXPECT_TRUE(own.ok()) << display_save_error(own.error());

  std::vector<opc::zip::WriteEntry> entries;
  for (const auto& [name, part] : saved.parts) entries.push_back({std::string_view(name).substr(1), part, std::nullopt});
  auto compressed = opc::zip::write_archive(entries);
  ASSERT_TRUE(compressed.ok());
  ASSERT_FALSE(opc::open_package(*compressed).ok());
  for (auto refused : {verify_saved_package(source_bytes, *compressed, claimed, {}),
                       verify_saved_package(SavedPackage{source, read->slide_parts, saved, *compressed}, claimed, {})}) {
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(display_save_error(refused.error()).find("times their compressed bytes"), std::string::npos)
        << display_save_error(refused.error());
  }
}

// The verification a save runs itself inflates only the parts a writer claimed
// or added, checks every other part against its directory record, and reads
// back only the slides that changed; it must settle every case as the whole
// verification does. `output` is what the writers left (every part they did not
// claim is the source's); `saved` is what the bytes hold.
TEST_F(Verification, TheSavesOwnVerificationSettlesEveryCaseAsTheWholeOneDoes) {
  struct Case {
    std::string label;
    std::function<void(opc::Package& output, opc::Package& saved)> change;
    PartNameSet claimed;
    std::vector<std::string> removed;
    std::string outcome;  // the whole text, or its start when it ends with "…"
  };
  const std::string slide = "/ppt/slides/slide1.xml";
  const std::string theme = "/ppt/theme/theme1.xml";
  auto both = [](std::function<void(opc::Package&)> change) {
    return [change](opc::Package& output, opc::Package& saved) {
      change(output);
      change(saved);
    };
  };
  const std::vector<Case> cases = {
      {"nothing changed", both([](opc::Package&) {}), {}, {}, "ok"},
      {"a claimed part changed",
       both([](opc::Package& p) {
         opc::put_part(p, "/ppt/presentation.xml", testing::presentation_xml("", "<!-- changed -->"));
       }),
       {"/ppt/presentation.xml"}, {}, "ok"},
      {"a claimed slide changed",
       both([&](opc::Package& p) { p.parts.at(slide) = testing::slide_xml("<!-- changed -->"); }), {slide}, {}, "ok"},
      {"removed with its relationships",
       both([](opc::Package& p) {
         opc::remove_part(p, "/ppt/extra.xml");
         opc::remove_part(p, "/ppt/_rels/extra.xml.rels");
       }),
       {}, {"/ppt/extra.xml", "/ppt/_rels/extra.xml.rels"}, "ok"},
      {"an unclaimed part gone", both([&](opc::Package& p) { opc::remove_part(p, slide); }), {}, {},
       "сохранение потеряло бы часть /ppt/slides/slide1.xml: части нет"},
      {"a removed part still there", both([](opc::Package&) {}), {slide}, {slide},
       "сохранение потеряло бы часть /ppt/slides/slide1.xml: названа удалённой, но осталась"},
      {"an unclaimed change", both([&](opc::Package& p) { opc::put_part(p, theme, "<a:theme/>"); }), {}, {},
       "сохранение потеряло бы часть /ppt/theme/theme1.xml: байты разошлись"},
      // What the writers left is right, but the bytes carry another copy of a
      // part no writer touched: same length, other bytes.
      {"a copied part corrupted",
       [&](opc::Package&, opc::Package& saved) {
         std::string text = saved.parts.at(theme);
         text.back() = text.back() == '>' ? ' ' : '>';
         saved.parts.at(theme) = std::move(text);
       },
       {}, {}, "сохранение потеряло бы часть /ppt/theme/theme1.xml: байты разошлись"},
      {"a copied slide corrupted",
       [&](opc::Package&, opc::Package& saved) {
         std::string text = saved.parts.at(slide);
         text.front() = ' ';
         saved.parts.at(slide) = std::move(text);
       }, {"/ppt/presentation.xml"},
       {}, "сохранение потеряло бы часть /ppt/slides/slide1.xml: байты разошлись"},
      {"an unclaimed new part", both([](opc::Package& p) { opc::put_part(p, "/ppt/new.xml", "<x/>"); }), {}, {},
       "сохранение потеряло бы часть /ppt/new.xml: новая часть не названа"},
      {"the main part lost", both([](opc::Package& p) { opc::put_part(p, "/_rels/.rels", testing::rels({})); }),
       {"/_rels/.rels"}, {}, "сохранение потеряло бы часть : пакет не презентация: нет связи officeDocument"},
      {"a claimed slide that is no XML", both([&](opc::Package& p) { p.parts.at(slide) = "<p:sld"; }), {slide}, {},
       "сохранение потеряло бы часть : часть /ppt/slides/slide1.xml не XML: …"},
      // Claimed, but stored with the source's bytes: with the save's list of
      // the parts it changed, such a part is checked by its record, and a copy
      // that is not the source's is read back as the whole verification reads it.
      {"a claimed slide left as it was", [](opc::Package&, opc::Package&) {}, {slide}, {}, "ok"},
      {"a claimed slide left as it was, its copy corrupted",
       [&](opc::Package&, opc::Package& saved) { saved.parts.at(slide) = testing::slide_xml("<!-- other -->"); },
       {slide}, {}, "ok"},
      {"a claimed slide left as it was, its copy no XML",
       [&](opc::Package&, opc::Package& saved) { saved.parts.at(slide) = "<p:sld"; }, {slide}, {},
       "сохранение потеряло бы часть : часть /ppt/slides/slide1.xml не XML: …"},
      {"a slide whose relationships no longer parse",
       both([](opc::Package& p) { p.parts.at("/ppt/slides/_rels/slide1.xml.rels") = "<Relationships"; }),
       {"/ppt/slides/_rels/slide1.xml.rels"}, {}, "сохранение потеряло бы часть : …"},
  };
  auto read = read_presentation(source, "deck");
  ASSERT_TRUE(read.ok());
  const std::vector<std::string> slide_parts = read->slide_parts;
  ASSERT_EQ(slide_parts, std::vector<std::string>{slide});
  auto text_of = [](const SaveResult<void>& result) {
    return result.ok() ? std::string("ok") : display_save_error(result.error());
  };
  // With the source's archive held open, the parts no writer claimed are
  // checked against its records.
  auto source_zip = opc::PackageZip::open(source_bytes);
  ASSERT_TRUE(source_zip.ok());
  for (const Case& c : cases) {
    opc::Package output = source;
    opc::Package saved = source;
    c.change(output, saved);
    const std::string bytes = zip_of(saved);
    const std::string whole = text_of(verify_saved_package(source_bytes, bytes, c.claimed, c.removed));
    const std::string own =
        text_of(verify_saved_package(SavedPackage{source, slide_parts, output, bytes}, c.claimed, c.removed));
    const std::string by_records = text_of(verify_saved_package(
        SavedPackage{source, slide_parts, output, bytes, &source_zip.value()}, c.claimed, c.removed));
    EXPECT_EQ(by_records, whole) << c.label;
    const std::vector<std::string> changed = changed_parts(source, output);
    const std::string by_changes = text_of(verify_saved_package(
        SavedPackage{source, slide_parts, output, bytes, &source_zip.value(), &changed}, c.claimed, c.removed));
    EXPECT_EQ(by_changes, whole) << c.label;
    if (c.outcome.ends_with("…")) {
      const std::string start = c.outcome.substr(0, c.outcome.size() - std::string_view("…").size());
      EXPECT_TRUE(whole.starts_with(start)) << c.label << ": " << whole;
    } else {
      EXPECT_EQ(whole, c.outcome) << c.label;
    }
    EXPECT_EQ(own, whole) << c.label;
  }
  // Bytes that are no package at all.
  const std::string not_zip = text_of(
      verify_saved_package(SavedPackage{source, slide_parts, source, "not a zip"}, PartNameSet{}, {}));
  EXPECT_EQ(not_zip, text_of(verify_saved_package(source_bytes, "not a zip", {}, {})));
}

}  // namespace
}  // namespace slides::pptx
