// What of a text body's properties a save rewrites besides its text, and how
// an existing a:bodyPr is brought in line with the model's body properties.
#include <gtest/gtest.h>

#include "markup_support.h"
#include "opc/xml_patch.h"
#include "pptx/write/body_change.h"
#include "pptx/write/body_properties_patch.h"

namespace slides::pptx {
namespace {

using markup::testing::parse_fragment;

model::TextElement text(std::string content, model::ParagraphAlign align = model::ParagraphAlign::Left) {
  model::TextElement e;
  e.id = "slide1-2";
  e.text = std::move(content);
  e.align = align;
  return e;
}

model::TextElement placeholder(model::PlaceholderKind kind, std::optional<uint32_t> idx) {
  model::TextElement e = text("T");
  e.placeholder = kind;
  e.placeholderIdx = idx;
  return e;
}

const std::vector<LayoutPlaceholderEntry> kLayout = {
    {"slideLayout1", 1, model::PlaceholderKind::Body, model::ParagraphAlign::Center, model::TextAnchor::Middle},
    {"slideLayout1", 2, model::PlaceholderKind::Body, model::ParagraphAlign::Right, model::TextAnchor::Bottom},
    {"slideLayout2", 7, model::PlaceholderKind::Body, std::nullopt, std::nullopt}};

// A writer context that knows the layouts by their placeholder entries alone.
SlideWriterContext context_of(const std::vector<LayoutPlaceholderEntry>& entries) {
  SlideWriterContext writers;
  writers.layout_placeholders = entries;
  return writers;
}

TEST(BodyChange, AlignmentsOffTheDefaultAreWritten) {
  // A text box's default is left: centred to left removes every algn.
  const markup::TextBodyChange left = text_element_body_change(context_of(kLayout), {"slideLayout1", "slideLayout1"}, nullptr, text("a\nb"));
  model::TextElement centred = text("a\nb", model::ParagraphAlign::Center);
  const markup::TextBodyChange change = text_element_body_change(context_of(kLayout), {"slideLayout1", "slideLayout1"}, &centred, text("a\nb"));
  EXPECT_EQ(change.align, (std::optional<markup::AlignTokens>(markup::AlignTokens{std::nullopt, std::nullopt})));
  EXPECT_EQ(left.align, change.align);
  // Equal alignments over a different number of paragraphs are written again.
  const model::TextElement one = text("a");
  EXPECT_TRUE(text_element_body_change(context_of(kLayout), {"slideLayout1", "slideLayout1"}, &one, text("a\nb")).align);
  EXPECT_FALSE(text_element_body_change(context_of(kLayout), {"slideLayout1", "slideLayout1"}, &one, text("a")).align);
}

TEST(BodyChange, APlaceholderTakesItsLayoutsLook) {
  model::TextElement base = placeholder(model::PlaceholderKind::Body, 1);
  model::TextElement next = base;
  next.anchor = model::TextAnchor::Middle;
  next.align = model::ParagraphAlign::Right;
  markup::TextBodyChange change = text_element_body_change(context_of(kLayout), {"slideLayout1", "slideLayout1"}, &base, next);
  // The layout's anchor is middle: the anchor goes, rather than being written.
  EXPECT_EQ(change.anchor, (model::Settable<std::string>(std::optional<std::string>())));
  EXPECT_EQ(change.align, (std::optional<markup::AlignTokens>(markup::AlignTokens{"r"})));

  // No entry with the idx: the first of the kind on the layout gives the look.
  model::TextElement other = placeholder(model::PlaceholderKind::Body, 9);
  other.anchor = model::TextAnchor::Middle;
  change = text_element_body_change(context_of(kLayout), {"slideLayout1", "slideLayout1"}, nullptr, other);
  EXPECT_EQ(change.anchor, (model::Settable<std::string>(std::optional<std::string>())));
  EXPECT_EQ(change.align, (std::optional<markup::AlignTokens>(markup::AlignTokens{"l"})));

  // A layout entry without looks gives no default: every value is written.
  model::TextElement bare = placeholder(model::PlaceholderKind::Body, 7);
  change = text_element_body_change(context_of(kLayout), {"slideLayout2", "slideLayout2"}, nullptr, bare);
  EXPECT_EQ(change.anchor, (model::Settable<std::string>(std::optional<std::string>("t"))));
  EXPECT_EQ(change.align, (std::optional<markup::AlignTokens>(markup::AlignTokens{"l"})));
}

TEST(BodyChange, AKeptLookIsWrittenAgainUnderALayoutThatPassesOnAnother) {
  // The element keeps its centred text and middle anchor while its slide moves
  // from a layout that gives it that look to one that does not.
  model::TextElement base = placeholder(model::PlaceholderKind::Body, 1);
  base.align = model::ParagraphAlign::Center;
  base.anchor = model::TextAnchor::Middle;
  markup::TextBodyChange moved = text_element_body_change(context_of(kLayout), {"slideLayout1", "slideLayout2"}, &base, base);
  EXPECT_EQ(moved.align, (std::optional<markup::AlignTokens>(markup::AlignTokens{"ctr"})));
  EXPECT_EQ(moved.anchor, (model::Settable<std::string>(std::optional<std::string>("ctr"))));
  // And back: the layout gives the look again, so the own one goes.
  markup::TextBodyChange back = text_element_body_change(context_of(kLayout), {"slideLayout2", "slideLayout1"}, &base, base);
  EXPECT_EQ(back.align, (std::optional<markup::AlignTokens>(markup::AlignTokens{std::nullopt})));
  EXPECT_EQ(back.anchor, (model::Settable<std::string>(std::optional<std::string>())));
  // The same layout, the same look: nothing to write.
  EXPECT_TRUE(body_change_empty(text_element_body_change(context_of(kLayout), {"slideLayout1", "slideLayout1"}, &base, base)));
}

// A placeholder states its size where the layout placeholder it binds to (of
// its idx whatever the kind, else the only one of its kind) gives another, or
// is of another kind, or none binds it.
TEST(BodyChange, APlaceholderStatesASizeItsLayoutDoesNotGive) {
  std::vector<LayoutPlaceholderEntry> layout = kLayout;
  layout[0].font_size = 28.0;
  layout[1].font_size = 32.0;
  layout[2].font_size = 28.0;
  struct Case {
    model::TextElement element;
    double size;
    std::string_view layout;
    bool stated;
  };
  const Case cases[] = {
      {placeholder(model::PlaceholderKind::Body, 1), 28.0, "slideLayout1", false},
      {placeholder(model::PlaceholderKind::Body, 1), 32.0, "slideLayout1", true},
      // A subtitle of idx 2 binds to the body of idx 2, but a read gives it
      // the master's text style of a subtitle: its size is stated.
      {placeholder(model::PlaceholderKind::Subtitle, 2), 32.0, "slideLayout1", true},
      {placeholder(model::PlaceholderKind::Subtitle, 2), 28.0, "slideLayout1", true},
      // No idx: the only one of its kind binds it; among several none does.
      {placeholder(model::PlaceholderKind::Body, std::nullopt), 28.0, "slideLayout2", false},
      {placeholder(model::PlaceholderKind::Body, std::nullopt), 28.0, "slideLayout1", true},
      // An idx the layout lacks among several of its kind: none binds it.
      {placeholder(model::PlaceholderKind::Body, 13), 28.0, "slideLayout1", true},
      // Nothing binds it: the size is stated.
      {placeholder(model::PlaceholderKind::Title, std::nullopt), 28.0, "slideLayout1", true},
      {placeholder(model::PlaceholderKind::Body, 1), 28.0, "elsewhere", true},
      // A text box states what its runs say, nothing more.
      {text("T"), 28.0, "slideLayout1", false},
  };
  for (const Case& c : cases) {
    model::TextElement element = c.element;
    element.style.fontSize = c.size;
    const markup::TextBodyChange change = text_element_body_change(context_of(layout), {c.layout, c.layout}, &element, element);
    EXPECT_EQ(change.size, c.stated) << (element.placeholder ? static_cast<int>(*element.placeholder) : -1) << " "
                                     << element.placeholderIdx.value_or(0) << " " << c.size << " " << c.layout;
  }
}

// The layout index a save makes of a deck: each layout's entries come on
// first ask, those of layouts sharing an id together in deck order.
TEST(BodyChange, LayoutPlaceholdersOfADeckAreEachLayoutsInOrder) {
  model::Deck deck;
  model::Master master;
  master.id = "master1";
  model::Placeholder master_body;
  master_body.kind = model::PlaceholderKind::Body;
  master.placeholders.push_back(master_body);
  deck.masters.push_back(master);
  auto layout = [](std::string id, std::vector<std::pair<uint32_t, model::PlaceholderKind>> placeholders) {
    model::Layout out;
    out.id = std::move(id);
    out.masterId = "master1";
    for (const auto& [idx, kind] : placeholders) {
      model::Placeholder p;
      p.idx = idx;
      p.kind = kind;
      out.placeholders.push_back(p);
    }
    return out;
  };
  deck.layouts.push_back(layout("slideLayout1", {{0, model::PlaceholderKind::Title}, {1, model::PlaceholderKind::Body}}));
  deck.layouts.push_back(layout("slideLayout2", {{3, model::PlaceholderKind::Body}}));
  deck.layouts.push_back(layout("slideLayout1", {{5, model::PlaceholderKind::Body}}));

  const LayoutPlaceholders index = LayoutPlaceholders::of_deck(deck);
  const auto entries = index.of_layout("slideLayout1");
  ASSERT_EQ(entries.size(), 3u);
  const int32_t idxs[] = {0, 1, 5};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].layout_id, "slideLayout1");
    EXPECT_EQ(entries[i].idx, idxs[i]);
  }
  EXPECT_EQ(entries[0].kind, model::PlaceholderKind::Title);
  EXPECT_EQ(entries[2].kind, model::PlaceholderKind::Body);
  ASSERT_EQ(index.of_layout("slideLayout2").size(), 1u);
  EXPECT_EQ(index.of_layout("slideLayout2")[0].idx, 3);
  EXPECT_TRUE(index.of_layout("slideLayout9").empty());
  // Asked again, the same entries.
  EXPECT_EQ(index.of_layout("slideLayout1").data(), entries.data());
}

TEST(BodyChange, RemovedBodyPropertiesClearTheWrittenOnes) {
  model::ShapeElement base;
  base.body = model::TextBody{};
  base.body->wrap = false;
  model::ShapeElement next;
  EXPECT_EQ(shape_body_change(base, next).body, std::optional<model::TextBody>(model::TextBody{}));
  EXPECT_FALSE(shape_body_change(base, base).body);
  EXPECT_TRUE(body_change_empty(shape_body_change(base, base)));
}

std::string patched(std::string_view body_pr, const model::TextBody& body) {
  auto doc = parse_fragment(body_pr);
  opc::XmlPatch patch(*doc.text);
  patch_body_properties(patch, markup::MarkupPrefixes{}, doc.find("bodyPr"), body);
  std::string out = opc::finish_patch(std::move(patch));
  return out.substr(out.find("<a:bodyPr"), out.rfind("</w>") - out.find("<a:bodyPr"));
}

TEST(BodyChange, BodyPropertiesAreEditedInPlace) {
  model::TextBody defaults;
  defaults.insets = model::TextInsets{91440, 45720, 91440, 45720};
  EXPECT_EQ(patched(R"(<a:bodyPr rot="5" lIns="91440" tIns="45720" rIns="91440" bIns="45720" rtlCol="0"/>)", defaults),
            R"(<a:bodyPr rot="5" rtlCol="0"/>)");

  model::TextBody shrink;
  shrink.autofit = model::TextAutofit::Shrink;
  shrink.fontScale = 90000;
  EXPECT_EQ(patched(R"(<a:bodyPr wrap="none"><a:spAutoFit/></a:bodyPr>)", shrink),
            R"(<a:bodyPr><a:normAutofit fontScale="90000"/></a:bodyPr>)");
  model::TextBody resize;
  resize.autofit = model::TextAutofit::Resize;
  EXPECT_EQ(patched(R"(<a:bodyPr><a:prstTxWarp prst="textNoShape"/></a:bodyPr>)", resize),
            R"(<a:bodyPr><a:prstTxWarp prst="textNoShape"/><a:spAutoFit/></a:bodyPr>)");
  EXPECT_EQ(patched(R"(<a:bodyPr anchor="t"/>)", resize), R"(<a:bodyPr anchor="t"><a:spAutoFit/></a:bodyPr>)");
  EXPECT_EQ(patched(R"(<a:bodyPr><a:scene3d/></a:bodyPr>)", resize), R"(<a:bodyPr><a:spAutoFit/><a:scene3d/></a:bodyPr>)");
  // No autofit removes the old one and writes nothing in its place.
  EXPECT_EQ(patched(R"(<a:bodyPr><a:normAutofit/></a:bodyPr>)", model::TextBody{}), R"(<a:bodyPr></a:bodyPr>)");

  model::TextBody columns;
  columns.columns = model::TextColumns{2, 100};
  columns.vertical = model::TextVertical::Vert270;
  EXPECT_EQ(patched(R"(<a:bodyPr vert="horz"/>)", columns), R"(<a:bodyPr numCol="2" spcCol="100" vert="vert270"/>)");
}

}  // namespace
}  // namespace slides::pptx
