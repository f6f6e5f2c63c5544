// Paragraph properties that the model holds in part or not at all (a drawn
// shape's bullets, numbering, picture bullets, levels and indents) stay with
// their paragraphs when a text is edited or its fonts are replaced: each
// saved paragraph carries the pPr of the paragraph it was carried over from,
// and the saved deck reads back as the session showed it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/xml.h"
#include "pptx/read/fixture.h"
#include "support/media_bytes.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::ok;
using roundtrip::params;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::saved_package;

// The paragraph properties of the fixture's texts, by number.
const std::vector<std::string> kProps = {
    R"(<a:pPr><a:buFont typeface="Arial"/><a:buChar char="&#8226;"/></a:pPr>)",
    R"(<a:pPr marL="742950" lvl="1" indent="-285750"><a:buFont typeface="Wingdings"/><a:buChar char="&#167;"/></a:pPr>)",
    R"(<a:pPr marL="342900" indent="-342900"><a:buFont typeface="+mj-lt"/><a:buAutoNum type="arabicPeriod"/></a:pPr>)",
    R"(<a:pPr marL="342900" indent="-342900"><a:buBlip><a:blip r:embed="rId7"/></a:buBlip></a:pPr>)",
    R"(<a:pPr marL="0" indent="0"><a:buNone/></a:pPr>)",
    R"(<a:pPr marL="1200150" lvl="2" indent="-228600"><a:lnSpc><a:spcPct val="90000"/></a:lnSpc><a:buClr>)"
    R"(<a:srgbClr val="FF0000"/></a:buClr><a:buSzPct val="120000"/><a:buFont typeface="Arial"/>)"
    R"(<a:buChar char="&#8211;"/></a:pPr>)",
};

// One paragraph of a fixture text: an index into kProps and the text of its single run. The word
// goes into the XML unescaped, so it must hold no markup characters, and it is a view, so it must
// outlive the Line; the lists here use string literals.
struct Line {
  size_t props;
  std::string_view word;
};

// Builds one a:p per line: the pPr exactly as kProps spells it, then one run, then the
// end-of-paragraph properties. Both the run and the end properties name Verdana, which is what the
// fonts_replace case looks for; no bullet font in kProps is Verdana, so that edit has no reason to
// change a pPr.
std::string paragraphs(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) {
    out += "<a:p>" + kProps[line.props] + R"(<a:r><a:rPr lang="en-US"><a:latin typeface="Verdana"/></a:rPr><a:t>)" +
           std::string(line.word) + R"(</a:t></a:r><a:endParaRPr lang="en-US"><a:latin typeface="Verdana"/></a:endParaRPr></a:p>)";
  }
  return out;
}

// "Alpha" to "Zeta", each with its own properties.
const std::vector<Line> kSix = {{0, "Alpha"}, {1, "Beta"}, {2, "Gamma"}, {3, "Delta"}, {4, "Epsilon"}, {5, "Zeta"}};
// The cell may use entry 3, the picture bullet, because it sits in the slide part, whose
// relationships define rId7.
const std::vector<Line> kCell = {{0, "One"}, {1, "Two"}, {3, "Three"}};
// Entry 3 is left out here: its r:embed names rId7, and the relationships of the notes part hold
// only rId1.
const std::vector<Line> kNotes = {{0, "One"}, {2, "Two"}, {4, "Three"}};

// The same lines go into either kind of shape, so a difference in the result comes from the kind
// alone: a text box has txBox="1" and no fill, a drawn shape a filled round rectangle. The id
// becomes the cNvPr id, by which paragraph_props finds the shape and which also ends the element
// ids in the requests ("slide1-2").
std::string text_shape(std::string_view id, bool text_box, const std::vector<Line>& lines) {
  const std::string geometry = text_box ? R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/>)"
                                        : R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"
                                          R"(<a:solidFill><a:srgbClr val="DDEEFF"/></a:solidFill>)";
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Text " + std::string(id) + "\"/>" +
         (text_box ? "<p:cNvSpPr txBox=\"1\"/>" : "<p:cNvSpPr/>") +
         "<p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"4000000\" cy=\"4000000\"/></a:xfrm>" +
         geometry + "</p:spPr><p:txBody><a:bodyPr wrap=\"square\"/><a:lstStyle/>" + paragraphs(lines) +
         "</p:txBody></p:sp>";
}

// One row of two cells. The filled cell comes first because paragraph_props reads only the first
// text body of the frame; with the cells swapped it would see the single empty paragraph instead.
std::string table_frame() {
  const std::string empty_cell = "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p>"
                                 "</a:txBody><a:tcPr/></a:tc>";
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="Table 4"/><p:cNvGraphicFramePr/><p:nvPr/>)"
         R"(</p:nvGraphicFramePr><p:xfrm><a:off x="0" y="4000000"/><a:ext cx="4000000" cy="1000000"/></p:xfrm>)"
         R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr/>)"
         R"(<a:tblGrid><a:gridCol w="2000000"/><a:gridCol w="2000000"/></a:tblGrid><a:tr h="1000000">)"
         R"(<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>)" +
         paragraphs(kCell) + "</a:txBody><a:tcPr/></a:tc>" + empty_cell +
         "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// The notes text sits in a body placeholder with cNvPr id 3. The text box on the slide has that id
// too, which does not clash because paragraph_props looks in one part at a time.
std::string notes_part() {
  return "<p:notes" + pptx::testing::kNs +
         R"(><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>)"
         R"(<p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id="3" name="Notes Placeholder 2"/><p:cNvSpPr/><p:nvPr>)"
         R"(<p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>)" +
         paragraphs(kNotes) + "</p:txBody></p:sp></p:spTree></p:cSld></p:notes>";
}

const std::string kSlidePart = "/ppt/slides/slide1.xml";
const std::string kNotesPart = "/ppt/notesSlides/notesSlide1.xml";

// A slide with a drawn shape (id 2), a text box (id 3) and a table (id 4)
// whose texts carry such properties, a picture bullet among them, and notes.
std::string fixture_bytes() {
  DeckFixture fixture;
  fixture.parts[kSlidePart] = pptx::testing::slide_xml(text_shape("2", false, kSix) + text_shape("3", true, kSix) +
                                                       table_frame());
  // The rId7 here must match the r:embed in the picture bullet entry of kProps, or that bullet
  // would point at nothing.
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId7", "image", "../media/image1.png"},
                                                         {"rId8", "notesSlide", "../notesSlides/notesSlide1.xml"}});
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(4, 4);
  fixture.parts[kNotesPart] = notes_part();
  fixture.parts["/ppt/notesSlides/_rels/notesSlide1.xml.rels"] =
      pptx::testing::rels({{"rId1", "slide", "../slides/slide1.xml"}});
  // The closing tag is replaced by the two overrides followed by the same closing tag, which adds
  // content types for the slide and the notes to the list.
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>)"
                  R"(<Override PartName="/ppt/notesSlides/notesSlide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml"/></Types>)");
  auto zip = opc::package_to_zip(fixture.package());
  // An ASSERT macro cannot be used in a function that returns a value, so a failed zip is recorded
  // here and an empty string returned.
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

// Per paragraph of the first text body below the element of that cNvPr id in
// the part, its pPr as written (empty for none).
std::vector<std::string> paragraph_props(const opc::Package& package, const std::string& part, std::string_view id) {
  auto found = package.parts.find(part);
  if (found == package.parts.end()) {
    // The failure is recorded and an empty list returned, so the caller's comparison fails as well
    // and the run goes on to the next edit.
    ADD_FAILURE() << "no part " << part;
    return {};
  }
  const std::string& text = found->second.str();
  auto document = opc::parse_xml(text);
  if (!document.ok()) {
    ADD_FAILURE() << "the saved " << part << " does not parse";
    return {};
  }
  opc::XmlNode shape;
  for (opc::XmlNode node : document.value().root_element().descendants()) {
    if (node.is_element() && node.local_name() == "cNvPr" && node.attribute("id") == id) {
      // Two steps up from cNvPr, past its nvSpPr or nvGraphicFramePr wrapper, is the element that
      // also holds the text: the p:sp or the p:graphicFrame.
      shape = node.parent().parent();
      break;
    }
  }
  std::vector<std::string> out;
  for (opc::XmlNode node : shape.descendants()) {
    if (!node.is_element() || node.local_name() != "txBody") continue;
    for (opc::XmlNode paragraph : node.element_children()) {
      if (paragraph.local_name() != "p") continue;
      std::string props;
      for (opc::XmlNode child : paragraph.element_children()) {
        // The pPr is cut out of the part's own text rather than written anew from the tree, so the
        // comparison is byte for byte: attribute order and character references such as &#8226;
        // must come back as kProps spells them.
        if (child.local_name() == "pPr") props = text.substr(child.start(), child.end() - child.start());
      }
      out.push_back(props);
    }
    // Stops after the first text body; in a table the paragraphs of later cells would otherwise be
    // added to the list.
    break;
  }
  return out;
}

// Turns expected numbers into the pPr texts to compare with. A number may repeat, as in {0, 0, 1,
// 2, 3, 4, 5}, where both halves of a split paragraph carry entry 0.
std::vector<std::string> props_of(const std::vector<size_t>& numbers) {
  std::vector<std::string> out;
  for (size_t n : numbers) out.push_back(kProps[n]);
  return out;
}

// One case of a test: a label for failure messages, the operation with its JSON parameters, and in
// expected the kProps index for each paragraph of the saved text, in order.
struct ParagraphEdit {
  std::string name;
  std::string op;
  std::string params;  // "{id}" stands for the edited element's cNvPr id
  std::vector<size_t> expected;
};

// Replaces each "{id}", searching from the start again every time, so the id must not contain
// "{id}" itself or the loop would never end. Parameters without the placeholder, such as those of
// fonts_replace, come back unchanged.
std::string with_id(std::string text, std::string_view id) {
  for (size_t at = text.find("{id}"); at != std::string::npos; at = text.find("{id}")) text.replace(at, 4, id);
  return text;
}

// Runs the edit on a fresh session, checks the saved paragraphs of the part's
// element and that the saved deck reads back as shown.
void expect_kept(const std::string& bytes, const ParagraphEdit& edit, const std::string& part, std::string_view id) {
  auto opened = open_session(bytes, "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  const json::Value answer = reply(session, request(edit.op, params(with_id(edit.params, id))));
  ASSERT_TRUE(ok(answer)) << edit.name << ": " << json::to_compact(answer).substr(0, 600);
  const opc::Package saved = saved_package(session);
  EXPECT_EQ(paragraph_props(saved, part, id), props_of(edit.expected)) << edit.name << " on element " << id;
  roundtrip::expect_save_keeps_deck(session, edit.name + " on element " + std::string(id));
}

TEST(ParagraphPropsSave, EditsKeepEachParagraphsOwnProperties) {
  const std::string bytes = fixture_bytes();
  // The text is "Alpha\nBeta\nGamma\nDelta\nEpsilon\nZeta".
  const std::string splice = R"({"slideId":"slide1","elementId":"slide1-{id}",)";
  // Offsets count from 0 with each line feed as one character: Alpha starts at 0, Beta at 6, Gamma
  // at 11, Delta at 17, Epsilon at 23, Zeta at 31, and the text ends at 35. Removing 12 from
  // offset 2 takes "pha", Beta and "Gam" with the line feeds between, leaving "AlXma"; the joined
  // paragraph keeps the properties of the first one it touches, hence {0, 3, 4, 5}. A new
  // paragraph takes those of the paragraph it was split from.
  const ParagraphEdit edits[] = {
      {"a letter typed at the start", "text_splice", splice + R"("at":0,"insert":"X"})", {0, 1, 2, 3, 4, 5}},
      {"a letter typed inside a paragraph", "text_splice", splice + R"("at":13,"insert":"X"})", {0, 1, 2, 3, 4, 5}},
      {"a letter typed at the end", "text_splice", splice + R"("at":35,"insert":"X"})", {0, 1, 2, 3, 4, 5}},
      {"a letter typed at the start of a paragraph", "text_splice", splice + R"("at":6,"insert":"X"})",
       {0, 1, 2, 3, 4, 5}},
      {"a paragraph split", "text_splice", splice + R"("at":2,"insert":"\n"})", {0, 0, 1, 2, 3, 4, 5}},
      {"a line feed typed at the end of a paragraph", "text_splice", splice + R"("at":5,"insert":"\n"})",
       {0, 0, 1, 2, 3, 4, 5}},
      {"a new paragraph typed after the last", "text_splice", splice + R"("at":35,"insert":"\nEta"})",
       {0, 1, 2, 3, 4, 5, 5}},
      {"two paragraphs joined", "text_splice", splice + R"("at":5,"remove":1})", {0, 2, 3, 4, 5}},
      {"a selection across paragraphs replaced", "text_splice", splice + R"("at":2,"remove":12,"insert":"X"})",
       {0, 3, 4, 5}},
      {"a paragraph removed", "text_splice", splice + R"("at":6,"remove":5})", {0, 2, 3, 4, 5}},
      {"the text of the last paragraph replaced", "text_splice", splice + R"("at":31,"remove":4,"insert":"Eta"})",
       {0, 1, 2, 3, 4, 5}},
      {"a font replaced", "fonts_replace", R"({"from":"Verdana","to":"Georgia"})", {0, 1, 2, 3, 4, 5}},
      {"the theme's fonts changed", "theme_fonts", R"({"fontsId":"arial"})", {0, 1, 2, 3, 4, 5}},
  };
  for (const ParagraphEdit& edit : edits) {
    // The two font edits carry no "{id}" and so run the same request twice, with a different shape
    // checked each time.
    for (std::string_view id : {"2", "3"}) expect_kept(bytes, edit, kSlidePart, id);
  }
  // The picture bullet keeps the relationship it names.
  auto opened = open_session(bytes, "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  ASSERT_TRUE(ok(reply(session, request("text_splice", params(with_id(splice + R"("at":0,"insert":"X"})", "2"))))));
  const opc::Package saved = saved_package(session);
  // The comparison of pPr texts cannot notice a lost target: r:embed="rId7" would read the same
  // with the relationship or the image gone, so both are checked here.
  EXPECT_NE(saved.parts.at("/ppt/slides/_rels/slide1.xml.rels").str().find(R"(Id="rId7")"), std::string::npos);
  EXPECT_TRUE(saved.parts.contains("/ppt/media/image1.png"));
}

TEST(ParagraphPropsSave, TableCellsAndNotesKeepEachParagraphsOwnProperties) {
  const std::string bytes = fixture_bytes();
  const std::string cell = R"({"slideId":"slide1","elementId":"slide1-4","cell":{"row":0,"column":0},"text":)";
  // These requests send the whole new text and no offset, so which old paragraph a new one
  // continues has to be worked out from the texts. "T" and "wo" both come from "Two" and keep
  // entry 1, while "Three" keeps entry 3 although it has moved from third to fourth place.
  const ParagraphEdit cells[] = {
      {"a letter typed at the start of a cell", "element_update", cell + R"("XOne\nTwo\nThree"})", {0, 1, 3}},
      {"a cell's paragraph split", "element_update", cell + R"("One\nT\nwo\nThree"})", {0, 1, 1, 3}},
      {"a cell's paragraphs joined", "element_update", cell + R"("OneTwo\nThree"})", {0, 3}},
  };
  for (const ParagraphEdit& edit : cells) expect_kept(bytes, edit, kSlidePart, "4");
  // The last case tells matching by text from matching by position: with "One" gone, "Two" and
  // "Three" must keep entries 2 and 4, where going by position would give them 0 and 2. The added
  // "Four" has no counterpart and takes the properties of the paragraph before it.
  const ParagraphEdit notes[] = {
      {"a letter typed at the start of the notes", "notes_set", R"({"slideId":"slide1","notes":"XOne\nTwo\nThree"})",
       {0, 2, 4}},
      {"a paragraph added to the notes", "notes_set", R"({"slideId":"slide1","notes":"One\nTwo\nThree\nFour"})",
       {0, 2, 4, 4}},
      {"the first paragraph removed from the notes", "notes_set", R"({"slideId":"slide1","notes":"Two\nThree"})",
       {2, 4}},
  };
  for (const ParagraphEdit& edit : notes) expect_kept(bytes, edit, kNotesPart, "3");
}

}  // namespace
}  // namespace slides::cli
