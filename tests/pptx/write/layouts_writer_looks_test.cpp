#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/json/parse.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/theme_catalogue.h"
#include "document/core_document.h"
#include "document/passed_on_look.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "document/request.h"
#include "document/theme_reapply.h"
#include "model/deck_lookups.h"
#include "model/element_owner.h"
#include "pptx/read/masters.h"
#include "pptx/write/interop_keep.h"
#include "layouts_writer_fixture.h"
#include "pptx/write/layout_markup.h"
#include "pptx/write/passed_on_checks.h"
#include "pptx/write/save_fixture.h"
#include "support/package_faults.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::read_deck_of;
using testing::save_with;

using layouts_fixture::kLayout1;
using layouts_fixture::kLayout2;
using layouts_fixture::kMaster;
using layouts_fixture::kTitleBox;
using layouts_fixture::layout_named;

// A placeholder new to a layout shows, in the session, the look its binding
// passes on, else the colour of the theme's design; its shape, added to the
// layout's part or written in a new layout's, states that colour where nothing
// else would give it, so that the saved deck reads back with the colour the
// session showed.
TEST(LayoutsWriter, ANewPlaceholderReadsBackWithTheColourTheSessionShows) {
  struct Case {
    std::string_view what;
    std::string master_tree;
    std::string_view design;  // empty: the package's own theme
    std::string_view stated;  // the solidFill the new shape states, empty for none
    std::string_view color;
  };
  const std::string master_title =
      testing::placeholder_sp("2", R"(<p:ph type="title"/>)",
                              R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)"
                              R"(</a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)",
                              kTitleBox);
  const Case cases[] = {
      {"no master title, a design", "", "glacier", R"(<a:solidFill><a:srgbClr val="1E3A56"/></a:solidFill>)", "#1E3A56"},
      {"no master title, the package's theme", "", "", "", "#000000"},
      {"a master title, a design", master_title, "glacier", "", "#7EC8E3"},
  };
  for (const Case& c : cases) {
    for (const bool new_layout : {false, true}) {
      const std::string what = std::string(c.what) + (new_layout ? ", a new layout" : ", the package's layout");
      DeckFixture fixture;
      fixture.parts[kMaster] = testing::master_xml(c.master_tree);
      fixture.parts[kLayout1] = testing::layout_xml("Blank");
      fixture.replace(kLayout1, R"(type="title")", R"(type="blank")");
      const std::string layout_id = new_layout ? "fresh" : "slideLayout1";
      std::string shown;
      testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
        if (!c.design.empty()) {
          document::reapply_theme(
              deck, catalogue::build_theme_variant(*catalogue::find_theme_design(c.design), 1).value(), std::nullopt);
        }
        model::Placeholder title;
        title.kind = model::PlaceholderKind::Title;
        title.idx = 1;
        title.transform = model::Transform{10, 20, 30, 40, 0};
        if (new_layout) {
          model::Layout fresh;
          fresh.id = layout_id;
          fresh.name = "Fresh";
          fresh.masterId = deck.layouts.at(0).masterId;
          fresh.layoutType = "obj";
          deck.layouts.push_back(fresh);
        }
        deck.layouts.back().placeholders.push_back(title);
        shown = document::resolve_text_style(deck, {layout_id, 1, model::PlaceholderKind::Title}).color;
      });
      EXPECT_EQ(shown, c.color) << what;
      const std::string part = saved.part("/ppt/slideLayouts/" + layout_id + ".xml");
      const size_t shape = part.find(R"(<p:ph type="title" idx="1"/>)");
      ASSERT_NE(shape, std::string::npos) << what << ": " << part;
      const std::string written = part.substr(shape, part.find("</p:sp>", shape) - shape);
      if (c.stated.empty()) {
        EXPECT_EQ(written.find("solidFill"), std::string::npos) << what << ": " << written;
      } else {
        EXPECT_NE(written.find(c.stated), std::string::npos) << what << ": " << written;
      }
      const model::Deck reread = read_deck_of(saved.outcome.bytes);
      ASSERT_EQ(reread.layouts.back().id, layout_id) << what;
      ASSERT_EQ(reread.layouts.back().placeholders.size(), 1u) << what;
      EXPECT_EQ(document::resolve_text_style(reread, {layout_id, 1, model::PlaceholderKind::Title}).color, shown) << what;
    }
  }
}


// What a design's layout's placeholders pass on in the session, and what the
// layout part it writes, read over the source of its master's text styles in
// the session, gives them, is what they pass on read back from the saved
// deck (`back`, its layouts in the session's order): to their own kind and to
// the other kinds bound to them by idx. Answers the number of layouts so read.
size_t expect_designed_layouts_read_as_saved(const model::Deck& deck, const model::Deck& back,
                                             const std::string& where) {
  size_t read = 0;
  for (size_t n = 0; n < deck.layouts.size() && n < back.layouts.size(); ++n) {
    const model::Layout& layout = deck.layouts[n];
    const bool designed = std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                                      [](const model::Placeholder& p) { return p.provenance->madeByDesign; });
    const model::Master* master = model::master_of_layout(deck, layout);
    if (!designed || master == nullptr || !master->provenance->textStyleLooks.source) continue;
    const std::string text = write_layout_part(layout, "", document::layout_own_color_map(deck, layout), deck);
    std::vector<model::Placeholder> placeholders = layout.placeholders;
    const auto source = read_layout_of(*master->provenance->textStyleLooks.source, text, layout.id, placeholders);
    EXPECT_NE(source, nullptr) << where << " " << layout.name;
    const std::vector<model::Placeholder>& saved = back.layouts[n].placeholders;
    if (source == nullptr || saved.size() != placeholders.size()) continue;
    ++read;
    for (size_t p = 0; p < placeholders.size(); ++p) {
      const model::PlaceholderProvenance& got = *placeholders[p].provenance;
      const model::PlaceholderProvenance& want = *saved[p].provenance;
      EXPECT_FALSE(got.markupFromPackage) << where << " " << layout.name;
      // The session's own, read over the part its design's layout renders.
      if (got.madeByDesign) {
        EXPECT_EQ(layout.placeholders[p].provenance->passedOn, want.passedOn) << where << " " << layout.name << " " << p;
      }
      EXPECT_EQ(got.passedOn, want.passedOn) << where << " " << layout.name << " " << p;
      EXPECT_EQ(got.passedOnAs.looks(), want.passedOnAs.looks()) << where << " " << layout.name << " " << p;
    }
  }
  return read;
}

// After a catalogue design with layouts of its own replaces a deck's, the
// saved layouts read back pass on to each placeholder of theirs (bound by
// idx, or by kind alone, or to nothing) the look the session shows it; for
// every design over a spread of the corpus, and after a theme-wide edit.
// Their parts as written, read over their master's source in the session,
// pass on what the saved deck's read gives.
TEST(LayoutsWriter, DesignedLayoutsReadBackPassOnTheLooksTheSessionShows) {
  const std::vector<std::string> all = slides::testing::corpus_decks();
  if (all.empty()) GTEST_SKIP() << "no shared corpus";
  std::vector<std::string> corpus;
  for (size_t d = 0; d < all.size(); d += 16) corpus.push_back(all[d]);
  // A deck of many layouts that a design's own replace, where the crafted
  // decks are at hand.
  const std::string crafted = *slides::testing::shared_dir() + "/../sweep-decks/designs/design-archway.pptx";
  if (std::filesystem::is_regular_file(crafted)) corpus.push_back(crafted);
  size_t layouts_read = 0;
  for (size_t d = 0; d < corpus.size(); ++d) {
    const std::string bytes = slides::testing::read_file(corpus[d]);
    for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) {
      auto read = read_deck(bytes, "deck");
      ASSERT_TRUE(read.ok()) << corpus[d];
      document::CoreDocument session = document::empty_document(
          [](std::string_view) { return std::optional<document::OperationFlags>(document::OperationFlags{true, false}); });
      session.deck = std::move(read.value().deck);
      const std::string params = R"({"themeId":")" + std::string(design.id) + R"("})";
      ASSERT_TRUE(document::apply_request(session, "theme_apply", json::parse(params).value()).ok()) << design.id;
      auto saved = save_deck(bytes, *session.deck, {}, {});
      ASSERT_TRUE(saved.ok()) << corpus[d] << " " << design.id;
      const model::Deck back = read_deck_of(saved.value().bytes);
      const std::string where = corpus[d].substr(corpus[d].rfind('/') + 1) + " " + std::string(design.id);
      EXPECT_EQ(testing::passed_on_differences(*session.deck, back, where), std::vector<std::string>{});
      layouts_read += expect_designed_layouts_read_as_saved(*session.deck, back, where);
      // A theme-wide edit after the design, for every fourth design: the
      // layouts' parts then state the new variant's, colours', fonts' or
      // background's looks, one of them holding a placeholder made here
      // beside the design's.
      if ((&design - catalogue::theme_design_catalogue().data()) % 4 != 0) continue;
      for (const model::Layout& layout : session.deck->layouts) {
        if (layout.placeholders.empty() || !layout.placeholders.front().provenance->madeByDesign) continue;
        const std::string insert = R"({"layoutId":")" + layout.id + R"(","kind":"footer"})";
        if (document::apply_request(session, "placeholder_insert", json::parse(insert).value()).ok()) break;
      }
      // The theme's heading font, replaced by name, as the last edit has it.
      const auto replaced_major = [&] {
        return R"({"from":")" + session.deck->theme.fonts.major + R"(","to":"Courier New"})";
      };
      for (const auto& [op, edit] : {std::pair<std::string, std::string>{"theme_variant_apply", R"({"variant":2})"},
                                     {"theme_colors", R"({"colorsId":"blue"})"},
                                     {"theme_fonts", R"({"fontsId":"georgia"})"},
                                     {"background_apply", R"({"style":4})"},
                                     {"fonts_replace", ""}}) {
        const std::string edit_params = edit.empty() ? replaced_major() : edit;
        if (!document::apply_request(session, op, json::parse(edit_params).value()).ok()) continue;
        auto again = save_deck(bytes, *session.deck, {}, {});
        ASSERT_TRUE(again.ok()) << where << " " << op;
        const model::Deck edited = read_deck_of(again.value().bytes);
        EXPECT_EQ(testing::passed_on_differences(*session.deck, edited, where + " " + op), std::vector<std::string>{});
        expect_designed_layouts_read_as_saved(*session.deck, edited, where + " " + op);
      }
    }
  }
  EXPECT_GT(layouts_read, 0u);
}

// A crafted deck as read, a session on it after one request, and its save
// read back; the session holds no deck where the read, the request or the
// save failed (each noted as a failure).
struct CraftedEdit {
  model::Deck read;
  document::CoreDocument session;
  model::Deck back;
};

// The deck of the package's bytes read, edited by the request and saved; the
// saved bytes go to `saved` where it is given.
CraftedEdit edit_of(const std::string& bytes, std::string_view op, std::string_view params, const std::string& where,
                    std::string* saved_bytes = nullptr) {
  CraftedEdit out{{}, document::empty_document([](std::string_view) {
                    return std::optional<document::OperationFlags>(document::OperationFlags{true, false});
                  }),
                  {}};
  auto read = read_deck(bytes, "deck");
  if (!read.ok()) {
    ADD_FAILURE() << where << ": unread";
    return out;
  }
  out.read = read.value().deck;
  out.session.deck = std::move(read.value().deck);
  auto parsed = json::parse(params);
  if (!parsed.ok() || !document::apply_request(out.session, op, parsed.value()).ok()) {
    ADD_FAILURE() << where << ": refused";
    out.session.deck.reset();
    return out;
  }
  auto saved = save_deck(bytes, *out.session.deck, {}, {});
  if (!saved.ok()) {
    ADD_FAILURE() << where << ": unsaved";
    out.session.deck.reset();
    return out;
  }
  out.back = read_deck_of(saved.value().bytes);
  if (saved_bytes != nullptr) *saved_bytes = std::move(saved).value().bytes;
  return out;
}

CraftedEdit crafted_edit(const std::string& path, std::string_view op, std::string_view params,
                         const std::string& where) {
  return edit_of(slides::testing::read_file(path), op, params, where);
}

// After a design or new theme fonts, the master's text styles and the
// layouts a design keeps pass on to every binding what the saved deck reads
// back: a master with no placeholders and no text styles of its own (a slide
// placeholder bound to nothing shows the new theme's font and text colour),
// and a layout kept on another master than the one it was read under, whose
// date, footer and number showed its old master's typeface. Crafted decks,
// skipped where they are absent.
TEST(LayoutsWriter, KeptPartsPassOnAfterADesignWhatTheSavedDeckReadsBack) {
  const std::optional<std::string> shared = slides::testing::shared_dir();
  if (!shared) GTEST_SKIP() << "no shared corpus";
  const struct {
    const char* deck;
    const char* op;
    const char* params;
  } cases[] = {
      {"variants/txt-font-props--bare-masters.pptx", "theme_apply", R"({"themeId":"archway"})"},
      {"variants/txt-font-props--bare-masters.pptx", "theme_apply", R"({"themeId":"berlin"})"},
      {"variants/txt-font-props--bare-masters.pptx", "theme_fonts", R"({"fontsId":"georgia"})"},
      {"lo/Beehive--lo.pptx", "theme_apply", R"({"themeId":"office-2013-2022-theme"})"},
  };
  size_t found = 0;
  for (const auto& c : cases) {
    const std::string path = *shared + "/../sweep-decks/" + c.deck;
    if (!std::filesystem::is_regular_file(path)) continue;
    ++found;
    const std::string where = std::string(c.deck) + " " + c.op + " " + c.params;
    const CraftedEdit edit = crafted_edit(path, c.op, c.params, where);
    ASSERT_TRUE(edit.session.deck) << where;
    EXPECT_EQ(testing::passed_on_differences(*edit.session.deck, edit.back, where),
              std::vector<std::string>{});
  }
  if (found == 0) GTEST_SKIP() << "no crafted decks";
}

// The alignment, anchor and body settings of each slide placeholder of `shown`
// that `back` (the same slides read back) gives another, one line each.
std::vector<std::string> placeholder_look_differences(const model::Deck& shown, const model::Deck& back,
                                                      const std::string& where) {
  if (shown.slides.size() != back.slides.size()) return {where + ": the slides differ in number"};
  std::vector<std::string> out;
  for (size_t s = 0; s < shown.slides.size(); ++s) {
    const auto& elements = shown.slides[s].elements;
    const auto& others = back.slides[s].elements;
    for (size_t e = 0; e < elements.size() && e < others.size(); ++e) {
      const auto* a = std::get_if<model::TextElement>(&elements[e]);
      const auto* b = std::get_if<model::TextElement>(&others[e]);
      if (a == nullptr || b == nullptr || !a->placeholder) continue;
      if (a->align == b->align && a->anchor == b->anchor && a->body == b->body) continue;
      out.push_back(fill("{} / slide {} element {}", where, s, e));
    }
  }
  return out;
}

// A layout a design moves from the master it was read under onto another
// read master passes on what the reader reads of its part over that master:
// no look of it is worked out here. Its placeholders keep the size, typeface
// and colour they showed, which the saved part states, and the slides bound to
// them show the alignment, anchor and body settings the saved deck reads back
// (they showed those of the master the layout left). Crafted decks, skipped
// where they are absent.
TEST(LayoutsWriter, ALayoutADesignMovesOntoAnotherMasterPassesOnWhatItsSavedPartReads) {
  const std::optional<std::string> shared = slides::testing::shared_dir();
  if (!shared) GTEST_SKIP() << "no shared corpus";
  const struct {
    const char* deck;
    const char* design;
  } cases[] = {
      {"lo/Candy--lo.pptx", "office-theme"},
      {"lo/Pencil--lo.pptx", "office-2013-2022-theme"},
      {"lo/Portfolio--lo.pptx", "office-theme"},
      {"lo/Beehive--lo.pptx", "office-2013-2022-theme"},
      {"variants/ph-populated-placeholders--multi-master.pptx", "office-theme"},
  };
  size_t found = 0;
  for (const auto& c : cases) {
    const std::string path = *shared + "/../sweep-decks/" + c.deck;
    if (!std::filesystem::is_regular_file(path)) continue;
    ++found;
    const std::string where = std::string(c.deck) + " " + c.design;
    const CraftedEdit edit = crafted_edit(path, "theme_apply", std::string(R"({"themeId":")") + c.design + "\"}", where);
    ASSERT_TRUE(edit.session.deck) << where;
    size_t moved = 0;
    for (const model::Layout& layout : edit.session.deck->layouts) {
      const auto was = std::find_if(edit.read.layouts.begin(), edit.read.layouts.end(),
                                    [&](const model::Layout& l) { return l.id == layout.id; });
      if (was == edit.read.layouts.end() || was->masterId == layout.masterId) continue;
      ++moved;
      for (const model::Placeholder& placeholder : layout.placeholders) {
        if (!placeholder.provenance->markupFromPackage) continue;
        EXPECT_TRUE(document::passes_on_its_source_look(placeholder))
            << where << " " << layout.id << " " << placeholder.idx;
      }
    }
    EXPECT_GT(moved, 0u) << where;
    EXPECT_EQ(testing::passed_on_differences(*edit.session.deck, edit.back, where), std::vector<std::string>{});
    EXPECT_EQ(placeholder_look_differences(*edit.session.deck, edit.back, where), std::vector<std::string>{});
  }
  if (found == 0) GTEST_SKIP() << "no crafted decks";
}

// A second master whose layout's placeholders draw what they draw of their
// own: the title a rounded box filled in accent2 with a dashed line and a
// shadow, the body a custom outline filled with a gradient of theme colours
// (its DrawingML under a prefix of its own), the picture placeholder a
// picture. A slide on that layout binds to each, stating nothing.
DeckFixture drawn_layout_deck() {
  DeckFixture fixture = testing::two_masters();
  const std::string drawingml = "http://schemas.openxmlformats.org/drawingml/2006/main";
  const std::string title =
      R"(<p:spPr><a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/></a:xfrm>)"
      R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)"
      R"(<a:ln w="19050"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill><a:prstDash val="dash"/></a:ln>)"
      R"(<a:effectLst><a:outerShdw blurRad="50800" dist="38100" dir="2700000"><a:srgbClr val="000000"/></a:outerShdw>)"
      R"(</a:effectLst></p:spPr>)";
  const std::string body =
      R"(<p:spPr xmlns:d=")" + drawingml +
      R"("><d:xfrm><d:off x="457200" y="1600200"/><d:ext cx="4038600" cy="4525963"/></d:xfrm>)"
      R"(<d:custGeom><d:avLst/><d:gdLst/><d:ahLst/><d:cxnLst/><d:rect l="0" t="0" r="r" b="b"/><d:pathLst>)"
      R"(<d:path w="100" h="100"><d:moveTo><d:pt x="0" y="0"/></d:moveTo><d:lnTo><d:pt x="100" y="0"/></d:lnTo>)"
      R"(<d:lnTo><d:pt x="50" y="100"/></d:lnTo><d:close/></d:path></d:pathLst></d:custGeom>)"
      R"(<d:gradFill><d:gsLst><d:gs pos="0"><d:schemeClr val="accent1"/></d:gs>)"
      R"(<d:gs pos="100000"><d:schemeClr val="accent4"/></d:gs></d:gsLst>)"
      R"(<d:lin ang="5400000" scaled="0"/></d:gradFill></p:spPr>)";
  const std::string picture =
      R"(<p:spPr><a:xfrm><a:off x="4648200" y="1600200"/><a:ext cx="4038600" cy="4525963"/></a:xfrm>)"
      R"(<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom>)"
      R"(<a:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch></a:blipFill></p:spPr>)";
  const std::string text = "<a:lstStyle/><a:p><a:endParaRPr/></a:p>";
  std::string layout = testing::layout_xml(
      "Drawn", testing::placeholder_sp("2", R"(<p:ph type="title"/>)", text, title) +
                   testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", text, body) +
                   testing::placeholder_sp("4", R"(<p:ph type="pic" idx="2"/>)", text, picture));
  // Of no type, so that a design keeps it apart from its own layouts.
  layout.replace(layout.find(R"( type="title")"), 13, "");
  fixture.parts[kLayout2] = layout;
  fixture.add_rels("/ppt/slideLayouts/_rels/slideLayout2.xml.rels", {{"rId2", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = std::string("\x89PNG\r\n\x1a\n", 8);
  const std::string bound = "<a:p><a:r><a:t>Bound</a:t></a:r></a:p>";
  fixture.parts["/ppt/slides/slide2.xml"] =
      testing::slide_xml(testing::placeholder_sp("2", R"(<p:ph type="title"/>)", bound) +
                         testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", bound) +
                         testing::placeholder_sp("4", R"(<p:ph type="pic" idx="2"/>)", bound));
  fixture.parts["/ppt/slides/_rels/slide2.xml.rels"] =
      testing::rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"}});
  fixture.replace("/ppt/presentation.xml", "</p:sldIdLst>", R"(<p:sldId id="257" r:id="rId7"/></p:sldIdLst>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId7", "slide", "slides/slide2.xml"}});
  return fixture;
}

// The geometry and fill each placeholder of the layout named passes on, by idx.
std::map<uint32_t, std::optional<model::PlaceholderVisual>> drawn_by_idx(const model::Deck& deck,
                                                                        std::string_view layout_name) {
  std::map<uint32_t, std::optional<model::PlaceholderVisual>> out;
  for (const model::Layout& layout : deck.layouts) {
    if (layout.name != layout_name) continue;
    for (const model::Placeholder& placeholder : layout.placeholders) {
      const model::PassedOnLook* look = look_as_read(placeholder);
      out[placeholder.idx] = look != nullptr ? look->drawn : std::nullopt;
    }
  }
  return out;
}

// The geometry and fill each placeholder text of the slide shows, by idx.
std::map<uint32_t, std::optional<model::PlaceholderVisual>> shown_by_idx(const model::Slide& slide) {
  std::map<uint32_t, std::optional<model::PlaceholderVisual>> out;
  for (const model::Element& element : slide.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text != nullptr && text->placeholder) out[text->placeholderIdx.value_or(0)] = model::visual_of(*text);
  }
  return out;
}

// The saved layout part of that name.
std::string layout_part_named(const opc::Package& package, std::string_view name) {
  for (const auto& [part, bytes] : package.parts) {
    const std::string text = bytes.str();
    if (part.rfind("/ppt/slideLayouts/slideLayout", 0) == 0 && part.find("_rels") == std::string::npos &&
        text.find(fill(R"(<p:cSld name="{}">)", name)) != std::string::npos) {
      return text;
    }
  }
  return "<missing>";
}

// A layout part written afresh (the layout moved by a design onto another
// master, or changed beyond a patch) states each placeholder's own geometry,
// fill, line and effects as the part it was read from states them, its
// picture's relationship carried: the saved layout passes on the geometry
// and fill the session shows, and the slide bound to it shows them after the
// save as before it.
TEST(LayoutsWriter, ALayoutPartWrittenAfreshKeepsItsPlaceholdersOwnDrawing) {
  const std::string source = testing::zip_of(drawn_layout_deck().package());
  const model::Deck read = read_deck_of(source);
  ASSERT_EQ(read.slides.size(), 2u);
  const auto read_shown = shown_by_idx(read.slides[1]);
  ASSERT_EQ(read_shown.size(), 3u);
  for (const auto& [idx, visual] : read_shown) ASSERT_TRUE(visual) << "the fixture's placeholder " << idx;

  for (const char* design : {"office-theme", "office-2013-2022-theme", ""}) {
    const std::string where = *design != 0 ? std::string(design) : "rewritten in place";
    SCOPED_TRACE(where);
    std::string saved;
    model::Deck shown;
    model::Deck back;
    if (*design != 0) {
      CraftedEdit edit = edit_of(source, "theme_apply", std::string(R"({"themeId":")") + design + "\"}", where, &saved);
      ASSERT_TRUE(edit.session.deck);
      ASSERT_EQ(edit.session.deck->masters.size(), 1u) << "the layout moves onto the design's master";
      shown = *edit.session.deck;
      back = std::move(edit.back);
    } else {
      // Another type than read: a part no patch brings in line.
      const auto retype = [](model::Deck& deck) { layout_named(deck, "Drawn")->layoutType = "obj"; };
      const testing::Saved written = save_with(drawn_layout_deck(), retype);
      saved = written.outcome.bytes;
      shown = read;
      retype(shown);
      back = read_deck_of(saved);
      const std::string rels = written.part("/ppt/slideLayouts/_rels/slideLayout2.xml.rels");
      ASSERT_NE(rels.find("image1.png"), std::string::npos) << rels;
      EXPECT_EQ(rels.find("image1.png"), rels.rfind("image1.png")) << "the picture's relationship is kept: " << rels;
    }
    ASSERT_FALSE(saved.empty());
    testing::keep_saved_deck("layout-drawn-afresh-" + where, saved);
    ASSERT_EQ(back.slides.size(), 2u);
    EXPECT_EQ(shown_by_idx(back.slides[1]), shown_by_idx(shown.slides[1]));
    const auto drawn = drawn_by_idx(shown, "Drawn");
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn_by_idx(back, "Drawn"), drawn);
    for (const auto& [idx, visual] : drawn) EXPECT_TRUE(visual) << idx;
    // What the model does not hold (the line, the shadow) the part states as read.
    const std::string part = layout_part_named(testing::open_zip(saved), "Drawn");
    EXPECT_NE(part.find(R"(<a:prstDash val="dash"/>)"), std::string::npos) << part;
    EXPECT_NE(part.find("<a:outerShdw "), std::string::npos) << part;
    EXPECT_NE(part.find("<d:custGeom "), std::string::npos) << part;
    EXPECT_TRUE(opc::parse_xml(part).ok()) << part;
  }
}

// A layout part written afresh (here of another type than read, which no
// patch brings in line) keeps stating the size and alignment its placeholder's
// part states, also where both equal what its master gives: a read of the
// saved deck takes them for the layout's own, so that an edit of the master
// placeholder then leaves the layout, and the slides on it, as it does before
// the save.
TEST(LayoutsWriter, ALayoutPartWrittenAfreshKeepsTheSizeAndAlignmentItsPlaceholderStates) {
  DeckFixture fixture;
  fixture.parts[kMaster] = testing::master_xml(testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox));
  fixture.replace(kMaster, "<p:titleStyle/>",
                  R"(<p:titleStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="4400"/></a:lvl1pPr></p:titleStyle>)");
  const std::string stated = R"(<a:lstStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="4400"/></a:lvl1pPr></a:lstStyle>)"
                             "<a:p><a:endParaRPr/></a:p>";
  fixture.parts[kLayout1] = testing::layout_xml("Stated", testing::placeholder_sp("2", R"(<p:ph type="title"/>)", stated));
  fixture.parts["/ppt/slides/slide1.xml"] = testing::slide_xml(
      testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p><a:r><a:t>Heading</a:t></a:r></a:p>"));
  const auto retype = [](model::Deck& deck) { layout_named(deck, "Stated")->layoutType = "obj"; };
  const testing::Saved written = save_with(fixture, retype);
  const std::string part = written.part(kLayout1);
  EXPECT_NE(part.find(R"(sz="4400")"), std::string::npos) << part;
  EXPECT_NE(part.find(R"(algn="ctr")"), std::string::npos) << part;
  const auto title_of = [](model::Deck& deck) -> const model::Placeholder& {
    return layout_named(deck, "Stated")->placeholders.front();
  };
  model::Deck back = read_deck_of(written.outcome.bytes);
  ASSERT_EQ(back.layouts.size(), 1u);
  EXPECT_TRUE(title_of(back).provenance->sizeStated);
  EXPECT_TRUE(title_of(back).provenance->alignStated);
  CraftedEdit edit = edit_of(written.outcome.bytes, "placeholder_update",
                             R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"title","fontSize":20,"align":"right"})",
                             "a master title edit after the save");
  ASSERT_TRUE(edit.session.deck);
  for (model::Deck* deck : {&*edit.session.deck, &edit.back}) {
    EXPECT_EQ(title_of(*deck).fontSize, 44.0);
    EXPECT_EQ(title_of(*deck).align, model::ParagraphAlign::Center);
    const auto& heading = std::get<model::TextElement>(deck->slides.front().elements.front());
    EXPECT_EQ(heading.style.fontSize, 44.0);
    EXPECT_EQ(heading.align, model::ParagraphAlign::Center);
  }
}

}  // namespace
}  // namespace slides::pptx
