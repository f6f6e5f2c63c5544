/*
 * Builds small in-memory decks that hold a notes master, a handout master or neither, and checks
 * what the two readers make of them. String helpers assemble the master's XML, with_master wires
 * it to the presentation through a relationship, and the resulting package goes to the reader with
 * a page size or a notes collector. The readers return a result around an optional: the result
 * says whether reading succeeded, the optional whether there is anything to report. Tests
 * therefore check ok() before has_value(), and both before looking inside.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fixture.h"
#include "pptx/read/notes_masters.h"

namespace slides::pptx {
namespace {

using model::NotesPlaceholderKind;
using testing::DeckFixture;
using testing::placeholder_sp;

// These are absolute part names, while the relationships in with_master use targets relative to
// /ppt/. The two spellings must keep naming the same part.
const std::string kPresentation = "/ppt/presentation.xml";
const std::string kNotesMaster = "/ppt/notesMasters/notesMaster1.xml";
const std::string kHandout = "/ppt/handoutMasters/handoutMaster1.xml";

// The hf text is placed after cSld as its sibling, not in the shape tree. Passing another root
// name lets the same skeleton serve as a handout master.
std::string notes_master(std::string_view tree, std::string_view hf = "", std::string_view root = "p:notesMaster") {
  return "<" + std::string(root) + testing::kNs + "><p:cSld><p:spTree>" + std::string(tree) + "</p:spTree></p:cSld>" +
         std::string(hf) + "</" + std::string(root) + ">";
}

std::string xfrm(int64_t x, int64_t y, int64_t cx, int64_t cy) {
  return "<p:spPr><a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
         std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm></p:spPr>";
}

// One placeholder of each kind, in the order the assertions rely on: body is the fourth, so it is
// found at index 3. Only the body can be given its own box; the others carry none and fall back to
// the defaults.
std::string six_defaults(std::string_view body_sp_pr = "<p:spPr/>") {
  return placeholder_sp("2", R"(<p:ph type="hdr" sz="quarter"/>)") + placeholder_sp("3", R"(<p:ph type="dt" idx="1"/>)") +
         placeholder_sp("4", R"(<p:ph type="sldImg" idx="2"/>)") +
         placeholder_sp("5", R"(<p:ph type="body" idx="3"/>)", "", body_sp_pr) +
         placeholder_sp("6", R"(<p:ph type="ftr" idx="4"/>)") + placeholder_sp("7", R"(<p:ph type="sldNum" idx="5"/>)");
}

// An absent argument adds neither part nor relationship, so the reader meets a presentation with
// no such master. A present but empty string would still add both.
DeckFixture with_master(std::optional<std::string> notes, std::optional<std::string> handout = std::nullopt) {
  DeckFixture f;
  if (notes) {
    f.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId20", "notesMaster", "notesMasters/notesMaster1.xml"}});
    f.parts[kNotesMaster] = *notes;
  }
  if (handout) {
    f.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId21", "handoutMaster", "handoutMasters/handoutMaster1.xml"}});
    f.parts[kHandout] = *handout;
  }
  return f;
}

TEST(NotesMaster, DefaultBoxesScaleAndSaturate) {
  // The expected boxes are fractions of the page: the header is 13/30 of 9144000 wide, which is
  // 3962400, and 1/20 of 6858000 high, which is 342900.
  EXPECT_EQ(default_notes_box(NotesPlaceholderKind::Header, 9144000, 6858000),
            (model::Transform{0, 0, 3962400, 342900, 0.0}));
  EXPECT_EQ(default_notes_box(NotesPlaceholderKind::Body, 6858000, 9144000),
            (model::Transform{685800, 4400550, 5486400, 3600450, 0.0}));
  // A page size near the top of the range must not wrap around.
  const int64_t huge = std::numeric_limits<int64_t>::max();
  // Exact values are not checked here, only that x and y stay in the far half of the page with the
  // page's own sign. An overflowing multiplication would typically flip a sign or land near zero.
  model::Transform t = default_notes_box(NotesPlaceholderKind::PageNumber, huge, -huge);
  EXPECT_GT(t.x, huge / 2);
  EXPECT_LT(t.x, huge);
  EXPECT_LT(t.y, -(huge / 2));
  EXPECT_GT(t.width, 0);
}

TEST(NotesMaster, ReadsPlaceholdersAgainstDefaults) {
  struct Case {
    const char* what;
    std::optional<std::string> notes;
    std::optional<std::vector<NotesPlaceholderKind>> kinds;  // none: no notesMaster
  };
  using K = NotesPlaceholderKind;
  // A master that merely repeats all six defaults gives no value, just like a missing master. One
  // without a shape tree does give a value, with an empty list, because having no placeholders
  // differs from the defaults.
  const Case cases[] = {
      {"no master", std::nullopt, std::nullopt},
      {"all defaults", notes_master(six_defaults()), std::nullopt},
      {"body moved", notes_master(six_defaults(xfrm(1, 2, 3, 4))),
       std::vector<K>{K::Header, K::Date, K::SlideImage, K::Body, K::Footer, K::PageNumber}},
      {"no shape tree", "<p:notesMaster" + testing::kNs + "/>", std::vector<K>{}},
      {"only a footer", notes_master(placeholder_sp("6", R"(<p:ph type="ftr"/>)")), std::vector<K>{K::Footer}},
  };
  for (const Case& c : cases) {
    opc::Package package = with_master(c.notes).package();
    LoadNotes notes;
    auto master = read_notes_master(package, kPresentation, NotesPage::Notes, 6858000, 9144000, notes);
    ASSERT_TRUE(master.ok()) << c.what;
    // Compares presence first, so that the dereference below happens only when both sides hold a
    // value.
    ASSERT_EQ(master->has_value(), c.kinds.has_value()) << c.what;
    if (!c.kinds) continue;
    std::vector<K> got;
    for (const auto& p : (*master)->placeholders) got.push_back(p.kind);
    EXPECT_EQ(got, *c.kinds) << c.what;
  }

  opc::Package moved = with_master(notes_master(six_defaults(xfrm(1, 2, 3, 4)))).package();
  LoadNotes notes;
  auto master = read_notes_master(moved, kPresentation, NotesPage::Notes, 6858000, 9144000, notes);
  // The moved body keeps its own box, while the header, which has none, gets the default box for
  // the same page size.
  EXPECT_EQ((*master)->placeholders[3].transform, (model::Transform{1, 2, 3, 4, 0.0}));
  EXPECT_EQ((*master)->placeholders[0].transform, default_notes_box(K::Header, 6858000, 9144000));
}

TEST(NotesMaster, HandoutKeepsItsKindsAndTheFirstOfEach) {
  // Of four shapes only one survives: body and sldImg are not handout kinds, and the second hdr is
  // a duplicate. The box of 5s proves that the first hdr was kept, since the second has no box.
  std::string tree = placeholder_sp("2", R"(<p:ph type="hdr"/>)", "", xfrm(5, 5, 5, 5)) +
                     placeholder_sp("3", R"(<p:ph type="body"/>)") + placeholder_sp("4", R"(<p:ph type="sldImg"/>)") +
                     placeholder_sp("5", R"(<p:ph type="hdr"/>)");
  opc::Package package = with_master(std::nullopt, notes_master(tree, "", "p:handoutMaster")).package();
  LoadNotes notes;
  auto master = read_notes_master(package, kPresentation, NotesPage::Handout, 6858000, 9144000, notes);
  ASSERT_TRUE(master.ok());
  ASSERT_TRUE(master->has_value());
  ASSERT_EQ((*master)->placeholders.size(), 1u);
  EXPECT_EQ((*master)->placeholders[0].transform, (model::Transform{5, 5, 5, 5, 0.0}));
}

TEST(NotesMaster, UnreadableMasterIsSkippedWithNotes) {
  // The start tag is never closed, so the part exists but cannot be parsed. Each reader still
  // succeeds without a value and adds its own note.
  opc::Package package = with_master("<p:notesMaster").package();
  LoadNotes notes;
  auto master = read_notes_master(package, kPresentation, NotesPage::Notes, 6858000, 9144000, notes);
  ASSERT_TRUE(master.ok());
  EXPECT_FALSE(master->has_value());
  auto hf = read_notes_header_footer(package, kPresentation, notes);
  ASSERT_TRUE(hf.ok());
  EXPECT_FALSE(hf->has_value());
  // Both readers share one collector, so the notes appear in call order and differ only in their
  // code.
  ASSERT_EQ(notes.approximated.size(), 2u);
  EXPECT_EQ(notes.approximated[0], (LoadNote{kNotesMaster, "notes-master-unreadable", ""}));
  EXPECT_EQ(notes.approximated[1], (LoadNote{kNotesMaster, "notes-header-footer-unreadable", ""}));
}

TEST(NotesHeaderFooter, Switches) {
  const std::string footer = placeholder_sp("6", R"(<p:ph type="ftr"/>)", "<a:p><a:r><a:t>Confidential</a:t></a:r></a:p>");
  const std::string header = placeholder_sp("2", R"(<p:ph type="hdr"/>)", "<a:p><a:r><a:t>Head</a:t></a:r></a:p>");
  const std::string date = placeholder_sp(
      "3", R"(<p:ph type="dt"/>)", R"(<a:p><a:fld id="{1}" type="datetime4"><a:t>12/05/2024</a:t></a:fld></a:p>)");

  // hdr="0" suppresses the header even though its placeholder has text, while the footer, which hf
  // does not mention, stays on.
  opc::Package a = with_master(notes_master(header + footer, R"(<p:hf hdr="0" sldNum="false"/>)")).package();
  LoadNotes notes;
  auto hf = read_notes_header_footer(a, kPresentation, notes);
  ASSERT_TRUE(hf.ok() && hf->has_value());
  EXPECT_EQ((*hf)->header, std::nullopt);
  EXPECT_EQ((*hf)->footer, "Confidential");
  EXPECT_FALSE((*hf)->pageNumber);

  opc::Package no_hf = with_master(notes_master(header + footer + date)).package();
  // Without an hf element nothing is reported, even though the placeholders hold text.
  EXPECT_EQ(*read_notes_header_footer(no_hf, kPresentation, notes), std::nullopt);

  // An hf element with no attributes leaves every switch on, so the page number is true although
  // the tree has no sldNum placeholder. The date keeps both its displayed text and its field type.
  opc::Package dated = with_master(notes_master(date, "<p:hf/>")).package();
  hf = read_notes_header_footer(dated, kPresentation, notes);
  ASSERT_TRUE(hf.ok() && hf->has_value());
  EXPECT_EQ((*hf)->date, (model::FooterDate{"12/05/2024", "datetime4"}));
  EXPECT_TRUE((*hf)->pageNumber);

  // With no notes master in the deck, the handout master supplies the header and footer settings.
  opc::Package handout_only =
      with_master(std::nullopt, notes_master(footer, "<p:hf/>", "p:handoutMaster")).package();
  hf = read_notes_header_footer(handout_only, kPresentation, notes);
  ASSERT_TRUE(hf.ok() && hf->has_value());
  EXPECT_EQ((*hf)->footer, "Confidential");
  // The collector was shared by all four reads above, so this shows that none of them added a
  // note.
  EXPECT_TRUE(notes.approximated.empty());
}

}  // namespace
}  // namespace slides::pptx
