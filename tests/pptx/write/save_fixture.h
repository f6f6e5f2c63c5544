// Decks built in memory, saved with a change made directly to the deck value,
// and the saved package opened again for checks on its parts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"
#include "pptx/write/save.h"
#include "pptx/write/save_context.h"

namespace slides::pptx::testing {

inline std::string zip_of(const opc::Package& package) {
  auto zip = opc::package_to_zip(package);
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

inline opc::Package open_zip(std::string_view bytes) {
  auto package = opc::open_package(bytes);
  EXPECT_TRUE(package.ok()) << (package.ok() ? "" : opc::display_package_error(package.error()));
  return package.ok() ? std::move(package).value() : opc::Package{};
}

inline model::Deck read_deck_of(std::string_view bytes, std::string_view title = "deck") {
  auto read = read_deck(bytes, title);
  EXPECT_TRUE(read.ok()) << (read.ok() ? "" : display_read_error(read.error()));
  return read.ok() ? std::move(read).value().deck : model::Deck{};
}

// A save context whose source and output are the package.
inline SaveContext context_of(const opc::Package& package) {
  SaveContext context;
  context.source = package;
  context.output = package;
  return context;
}

// The source bytes, the saved outcome and the saved package, opened.
struct Saved {
  std::string source;
  SaveOutcome outcome;
  opc::Package package;

  std::string part(const std::string& name) const {
    auto it = package.parts.find(name);
    return it == package.parts.end() ? std::string("<missing>") : it->second;
  }
};

// Reads the package's deck, changes it and saves it over the package.
inline Saved save_with(const opc::Package& source, const std::function<void(model::Deck&)>& change) {
  Saved out;
  out.source = zip_of(source);
  model::Deck deck = read_deck_of(out.source);
  change(deck);
  auto saved = save_deck(out.source, deck, {}, {});
  EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : display_save_error(saved.error()));
  if (!saved.ok()) return out;
  out.outcome = std::move(saved).value();
  out.package = open_zip(out.outcome.bytes);
  return out;
}

inline Saved save_with(const DeckFixture& fixture, const std::function<void(model::Deck&)>& change) {
  return save_with(fixture.package(), change);
}

// Every part of the source except the listed ones comes back with its bytes,
// and the saved package has no part the source lacks besides the listed ones.
inline void expect_only_changed(const opc::Package& source, const Saved& saved, std::set<std::string> changed) {
  for (const auto& [name, bytes] : source.parts) {
    if (changed.contains(name)) continue;
    auto it = saved.package.parts.find(name);
    if (it == saved.package.parts.end()) {
      ADD_FAILURE() << name << " is gone";
    } else {
      EXPECT_EQ(it->second, bytes) << name;
    }
  }
  for (const auto& [name, bytes] : saved.package.parts) {
    if (!source.parts.contains(name)) {
      EXPECT_TRUE(changed.contains(name)) << name << " is new";
    }
  }
}

}  // namespace slides::pptx::testing

namespace slides::pptx::testing {

// The fixture with three slides (sldIds 256, 257, 258; relationships rId2,
// rId4, rId5), the second one with a notes slide.
inline DeckFixture three_slides() {
  DeckFixture fixture;
  fixture.parts["/ppt/presentation.xml"] = presentation_xml(
      R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/><p:sldId id="258" r:id="rId5"/>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels",
                   {{"rId4", "slide", "slides/slide2.xml"}, {"rId5", "slide", "slides/slide3.xml"}});
  for (std::string_view n : {"2", "3"}) {
    std::string name(n);
    fixture.parts["/ppt/slides/slide" + name + ".xml"] =
        slide_xml(R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Box )" + name +
                  R"("/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/></p:sp>)");
    fixture.parts["/ppt/slides/_rels/slide" + name + ".xml.rels"] =
        rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
  }
  fixture.add_rels("/ppt/slides/_rels/slide2.xml.rels", {{"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"}});
  fixture.parts["/ppt/notesSlides/notesSlide1.xml"] =
      "<p:notes" + kNs + "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
      "</p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld></p:notes>";
  fixture.parts["/ppt/notesSlides/_rels/notesSlide1.xml.rels"] = rels({{"rId1", "slide", "../slides/slide2.xml"}});
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Override PartName="/ppt/slides/slide2.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/><Override PartName="/ppt/notesSlides/notesSlide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml"/></Types>)");
  return fixture;
}

// The slide ids of a deck in order.
inline std::vector<std::string> slide_ids_of(const model::Deck& deck) {
  std::vector<std::string> out;
  for (const model::Slide& slide : deck.slides) out.push_back(slide.id);
  return out;
}

}  // namespace slides::pptx::testing

namespace slides::pptx::testing {

inline const std::string kP14 = "http://schemas.microsoft.com/office/powerpoint/2010/main";

// Adds an internal relationship from the presentation part and a content type
// override for a part.
inline void add_presentation_part(DeckFixture& fixture, const std::string& rid, const std::string& type,
                                  const std::string& part, const std::string& content_type, std::string text) {
  fixture.parts[part] = std::move(text);
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{rid, type, part.substr(5)}});
  fixture.replace("/[Content_Types].xml", "</Types>",
                  "<Override PartName=\"" + part + "\" ContentType=\"" + content_type + "\"/></Types>");
}

// The fixture with a second master (slideMaster2, with layout slideLayout2),
// which follows the same theme.
inline DeckFixture two_masters() {
  DeckFixture fixture;
  fixture.replace("/ppt/presentation.xml", "</p:sldMasterIdLst>",
                  R"(<p:sldMasterId id="2147483650" r:id="rId6"/></p:sldMasterIdLst>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId6", "slideMaster", "slideMasters/slideMaster2.xml"}});
  fixture.parts["/ppt/slideMasters/slideMaster2.xml"] = master_xml();
  fixture.parts["/ppt/slideMasters/_rels/slideMaster2.xml.rels"] =
      rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"}, {"rId2", "theme", "../theme/theme1.xml"}});
  fixture.parts["/ppt/slideLayouts/slideLayout2.xml"] = layout_xml("Other");
  fixture.parts["/ppt/slideLayouts/_rels/slideLayout2.xml.rels"] =
      rels({{"rId1", "slideMaster", "../slideMasters/slideMaster2.xml"}});
  return fixture;
}

inline std::string pres_props_xml(std::string_view content) {
  return "<p:presentationPr" + kNs + ">" + std::string(content) + "</p:presentationPr>";
}

inline void add_pres_props(DeckFixture& fixture, std::string_view content) {
  add_presentation_part(fixture, "rId10", "presProps", "/ppt/presProps.xml",
                        "application/vnd.openxmlformats-officedocument.presentationml.presProps+xml",
                        pres_props_xml(content));
}

// A notes placeholder shape as a master part holds it.
inline std::string notes_shape(int id, std::string_view type, std::string_view xfrm, std::string_view text = "") {
  std::string body = type == "sldImg" ? std::string()
                                      : "<p:txBody><a:bodyPr/><a:lstStyle/><a:p>" + std::string(text) +
                                            "</a:p></p:txBody>";
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"P\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"" +
         std::string(type) + "\"/></p:nvPr></p:nvSpPr><p:spPr>" + std::string(xfrm) + "</p:spPr>" + body + "</p:sp>";
}

inline std::string xfrm(int64_t x, int64_t y, int64_t cx, int64_t cy) {
  return "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
         std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm>";
}

// A notes master with the six default placeholders at their default boxes;
// `after_clr_map` stands after its p:clrMap.
inline std::string notes_master_xml(std::string_view after_clr_map = "", std::string_view header_text = "") {
  std::string tree = notes_shape(2, "hdr", xfrm(0, 0, 2971800, 457200), header_text) +
                     notes_shape(3, "dt", xfrm(3884613, 0, 2971800, 457200)) +
                     notes_shape(4, "sldImg", xfrm(685800, 1143000, 5486400, 3086100)) +
                     notes_shape(5, "body", xfrm(685800, 4400550, 5486400, 3600450)) +
                     notes_shape(6, "ftr", xfrm(0, 8685213, 2971800, 457200)) +
                     notes_shape(7, "sldNum", xfrm(3884613, 8685213, 2971800, 457200));
  return "<p:notesMaster" + kNs +
         "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
         "<p:grpSpPr/>" +
         tree + "</p:spTree></p:cSld>" + kClrMap + std::string(after_clr_map) + "</p:notesMaster>";
}

inline void add_notes_master(DeckFixture& fixture, std::string text) {
  add_presentation_part(fixture, "rId11", "notesMaster", "/ppt/notesMasters/notesMaster1.xml",
                        "application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml",
                        std::move(text));
  fixture.parts["/ppt/notesMasters/_rels/notesMaster1.xml.rels"] = rels({{"rId1", "theme", "../theme/theme1.xml"}});
}

}  // namespace slides::pptx::testing
