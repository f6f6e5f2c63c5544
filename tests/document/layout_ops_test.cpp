#include <gtest/gtest.h>

#include "base/format.h"
#include "catalogue/color_maps.h"
#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/resolved_style.h"
#include "document/shared.h"
#include "document_fixture.h"
#include "looks_fixture.h"
#include "model/deck_lookups.h"
#include "read_deck_fixture.h"
#include "model/chart_defaults.h"
#include "model/json_write.h"
#include "model/element_owner.h"
#include "pptx/read/run_props.h"
#include "support/memory_budget_room.h"

namespace slides::document {
namespace {

using testing::LookStep;
using testing::run;
using testing::run_look_steps;

std::string layout_named(const CoreDocument& document, std::string_view name) {
  for (const model::Layout& layout : document.deck->layouts) {
    if (layout.name == name) return layout.id;
  }
  ADD_FAILURE() << "no layout named " << name;
  return "";
}

std::string element_ids(const model::Slide& slide) {
  std::string out;
  for (const model::Element& element : slide.elements) out += model::element_id(element) + " ";
  return out;
}

TEST(LayoutOps, RefusalsNameWhatIsWrong) {
  CoreDocument document = testing::slides_document(2);
  const std::string title = layout_named(document, "Title Slide");
  const std::string blank = layout_named(document, "Blank");
  const std::string master = document.deck->masters[0].id;
  run_look_steps(document, {
      {"layout_insert", R"({"after":"nope"})", "layout-not-found: no layout nope"},
      {"layout_insert", R"({"name":3})", "invalid-params: name must be a string"},
      {"layout_remove", R"({"layoutId":"nope"})", "layout-not-found: no layout nope"},
      {"layout_remove", fill(R"({"layoutId":"{}"})", title), fill("layout-in-use: slides use layout {}", title)},
      {"layout_rename", fill(R"({"layoutId":"{}"})", blank), "invalid-params: name must be a string"},
      {"layout_duplicate", "{}", "layout-not-found: no layout undefined"},
      {"master_preserve", R"({"masterId":"nope","preserve":1})", "master-not-found: no master nope"},
      {"master_preserve", fill(R"({"masterId":"{}","preserve":1})", master),
       "invalid-params: preserve must be true or false"},
      {"placeholder_insert", fill(R"({"layoutId":"{}","kind":"chart"})", blank),
       "invalid-params: kind must be one of title, subtitle, body, date, footer, number"},
      {"placeholder_insert", fill(R"({"layoutId":"{}","kind":"title"})", title),
       fill("placeholder-exists: layout {} already has a title placeholder", title)},
      {"placeholder_remove", fill(R"({"layoutId":"{}","kind":"body"})", blank),
       fill("placeholder-not-found: no body placeholder on layout {}", blank)},
      {"placeholder_update", R"({"kind":"title","fontSize":20})",
       "invalid-params: target must name a layout or a master"},
      {"placeholder_update", fill(R"({"target":{"kind":"layout","id":"{}"},"kind":"title"})", title),
       "invalid-params: name transform, fontSize, align or anchor"},
      {"placeholder_update", fill(R"({"target":{"kind":"layout","id":"{}"},"kind":"title","fontSize":0.5})", title),
       "font-size-out-of-range: fontSize 0.5 is outside 1..4000"},
      {"placeholder_update", fill(R"({"target":{"kind":"layout","id":"{}"},"kind":"title","align":"middle"})", title),
       "invalid-params: align must be one of left, center, right, justify or null"},
      {"placeholder_update", fill(R"({"target":{"kind":"master","id":"{}"},"kind":"title","transform":null})", master),
       "invalid-params: a master placeholder keeps its own frame"},
      {"slide_apply_layout", R"({"slideId":"x","layoutId":"y"})", "slide-not-found: no slide x"},
      {"slide_apply_layout", R"({"slideId":"slide2","layoutId":"y"})", "layout-not-found: no layout y"},
  });
}

TEST(LayoutOps, LayoutListEditsAreOneStepEach) {
  CoreDocument document = testing::slides_document(2);
  const std::string blank = layout_named(document, "Blank");
  const std::string master = document.deck->masters[0].id;
  const size_t count = document.deck->layouts.size();
  run_look_steps(document, {
      {"layout_insert", fill(R"({"after":"{}","name":"Mine"})", blank), R"("name":"Mine")"},
      {"layout_rename", fill(R"({"layoutId":"{}","name":"Blank"})", blank), "same"},
      {"layout_rename", fill(R"({"layoutId":"{}","name":"Empty"})", blank), R"("name":"Empty")"},
      {"layout_duplicate", fill(R"({"layoutId":"{}"})", blank), R"("name":"1_Empty")"},
      {"master_preserve", fill(R"({"masterId":"{}","preserve":false})", master), "same"},
      {"master_preserve", fill(R"({"masterId":"{}","preserve":true})", master), R"("preserve":true)"},
  });
  run(document, "layout_insert", R"({"name":"Spare"})");
  run(document, "layout_duplicate", fill(R"({"layoutId":"{}"})", blank));
  EXPECT_EQ(document.deck->layouts.back().name, "Spare");
  EXPECT_EQ(document.deck->layouts.size(), count + 4);
  const std::string copy = document.deck->layouts.back().id;
  run_look_steps(document, {{"layout_remove", fill(R"({"layoutId":"{}"})", copy), ""}});
  // A master keeps one layout at least.
  CoreDocument lone = testing::slides_document(1);
  model::Layout only = lone.deck->layouts.front();
  lone.deck->layouts = {only};
  lone.deck->slides.front().layoutId = "elsewhere";
  run_look_steps(lone, {{"layout_remove", fill(R"({"layoutId":"{}"})", only.id),
                         fill("last-layout: layout {} is the last one of master {}", only.id, only.masterId)}});
}

// A layout's name is stored as given, the empty name included.
TEST(LayoutOps, AnEmptyLayoutNameIsKept) {
  CoreDocument document = testing::slides_document(1);
  run_look_steps(document, {{"layout_insert", R"({"name":""})", R"("name":"")"}});
  EXPECT_EQ(document.deck->layouts.back().name, "");
  const std::string blank = layout_named(document, "Blank");
  run_look_steps(document, {
      {"layout_rename", fill(R"({"layoutId":"{}","name":""})", blank), R"("name":"")"},
      {"layout_rename", fill(R"({"layoutId":"{}","name":""})", blank), "same"},
      {"layout_rename", fill(R"({"layoutId":"{}","name":"{}"})", blank, blank), fill(R"("name":"{}")", blank)},
  });
}

// What a saved deck reads back: a new layout's placeholders show the level-1
// size and alignment of their master's text styles, and a copy's elements are
// named after the copy.
TEST(LayoutOps, NewLayoutsLookAsTheyReadBack) {
  CoreDocument document = testing::slides_document(1);
  model::Master& master = document.deck->masters[0];
  master.textStyles.title = {model::LevelStyle{.level = 0, .align = model::ParagraphAlign::Center, .size = 44.0}};
  master.textStyles.other = {model::LevelStyle{.level = 1, .size = 9.0},
                             model::LevelStyle{.level = 0, .align = model::ParagraphAlign::Right, .size = 12.0}};
  run(document, "layout_insert", R"({"name":"Mine"})");
  const model::Layout& mine = document.deck->layouts.back();
  ASSERT_EQ(mine.placeholders.size(), 4u);
  EXPECT_EQ(mine.placeholders[0].fontSize, 44.0);
  EXPECT_EQ(mine.placeholders[0].align, model::ParagraphAlign::Center);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(mine.placeholders[i].fontSize, 12.0) << i;
    EXPECT_EQ(mine.placeholders[i].align, model::ParagraphAlign::Right) << i;
  }

  const std::string blank = layout_named(document, "Blank");
  for (model::Layout& layout : document.deck->layouts) {
    if (layout.id == blank) {
      model::OpaqueElement kept;
      kept.id = blank + "-4";
      kept.groupId = blank + "-g3";
      layout.elements = {model::Element(kept)};
    }
  }
  run(document, "layout_duplicate", fill(R"({"layoutId":"{}"})", blank));
  const model::Layout* copy = nullptr;
  for (const model::Layout& layout : document.deck->layouts) {
    if (layout.name == "1_Blank") copy = &layout;
  }
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->elements.size(), 1u);
  EXPECT_EQ(model::element_id(copy->elements[0]), copy->id + "-4");
  EXPECT_EQ(model::element_group_id(copy->elements[0]), copy->id + "-g3");
}

// A layout placeholder moved or removed takes the slides' inherited placeholders along.
TEST(LayoutOps, PlaceholderEditsReachTheSlidesThatInheritThem) {
  CoreDocument document = testing::slides_document(1);
  const std::string title = layout_named(document, "Title Slide");
  run_look_steps(document, {
      {"placeholder_update",
       fill(R"({"target":{"kind":"layout","id":"{}"},"kind":"title","transform":{"x":1000}})", title),
       R"("x":1000)"},
      {"placeholder_update",
       fill(R"({"target":{"kind":"layout","id":"{}"},"kind":"title","transform":{"x":1000}})", title), "same"},
      {"placeholder_update", fill(R"({"target":{"kind":"layout","id":"{}"},"kind":"title","fontSize":40})", title),
       R"("fontSize":40)"},
      {"placeholder_insert", fill(R"({"layoutId":"{}","kind":"body"})", title), R"("kind":"body")"},
      {"placeholder_remove", fill(R"({"layoutId":"{}","kind":"subtitle"})", title), R"("placeholders":[)"},
  });
  const auto& shown = std::get<model::TextElement>(document.deck->slides[0].elements[0]);
  EXPECT_TRUE(shown.inherited);
  EXPECT_EQ(shown.transform.x, 1000);
}

// The first list level of a title placeholder's own list style: its
// attributes and inside (none when both are empty).
struct TitleLevel {
  std::string_view attributes;
  std::string_view inside;
};

// A deck read from a package: a master whose title style's first level is
// `style` and whose title placeholder's own is `master`, the layouts "Title
// Slide" and "Title Only" each with a title of the own first level given, and
// one slide on "Title Slide" with a title of text.
CoreDocument read_title_deck(TitleLevel style, TitleLevel master, TitleLevel title_slide, TitleLevel title_only) {
  using pptx::testing::placeholder_sp;
  const std::string title_ph = R"(<p:ph type="title"/>)";
  const std::string title_box =
      R"(<p:spPr><a:xfrm><a:off x="838200" y="365125"/><a:ext cx="10515600" cy="1325563"/></a:xfrm></p:spPr>)";
  const std::string body_box =
      R"(<p:spPr><a:xfrm><a:off x="838200" y="1825625"/><a:ext cx="10515600" cy="4351338"/></a:xfrm></p:spPr>)";
  const auto own = [](const TitleLevel& level) { return testing::first_level_body(level.attributes, level.inside); };
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(
      placeholder_sp("2", title_ph, own(master), title_box) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", body_box));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>",
                  testing::title_style(style.attributes, style.inside));
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Title Slide", placeholder_sp("2", title_ph, own(title_slide)));
  fixture.add_layout(2, pptx::testing::layout_xml("Title Only", placeholder_sp("2", title_ph, own(title_only))));
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      placeholder_sp("2", title_ph, R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Heading</a:t></a:r></a:p>)"));
  return testing::read_document(fixture);
}

const model::Placeholder& title_of(const model::Layout& layout) {
  for (const model::Placeholder& p : layout.placeholders) {
    if (p.kind == model::PlaceholderKind::Title) return p;
  }
  ADD_FAILURE() << "no title on " << layout.name;
  return layout.placeholders.front();
}

const model::Placeholder& title_of(const CoreDocument& document, std::string_view layout_name) {
  return title_of(*model::layout_by_id(*document.deck, layout_named(document, layout_name)));
}

// A master placeholder's new size, alignment or anchor reaches the layout
// placeholders bound to it that set none of their own, and the slides that
// show them; a layout whose own first level states a size keeps it.
TEST(LayoutOps, MasterPlaceholderEditsReachWhatItsLayoutsPassOn) {
  struct Case {
    std::string_view change;
    double size;
    model::ParagraphAlign align;
    model::TextAnchor anchor;
  };
  const Case cases[] = {
      {R"("fontSize":40)", 40.0, model::ParagraphAlign::Left, model::TextAnchor::Top},
      {R"("align":"center")", 24.0, model::ParagraphAlign::Center, model::TextAnchor::Top},
      {R"("anchor":"bottom")", 24.0, model::ParagraphAlign::Left, model::TextAnchor::Bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    CoreDocument document =
        read_title_deck({R"( algn="l")", R"(<a:defRPr sz="2400"/>)"}, {}, {}, {"", R"(<a:defRPr sz="3000"/>)"});
    const std::string title = layout_named(document, "Title Slide");
    const std::string own_size = layout_named(document, "Title Only");
    ASSERT_EQ(document.deck->slides[0].layoutId, title);
    ASSERT_EQ(std::get<model::TextElement>(document.deck->slides[0].elements[0]).style.fontSize, 24.0);
    ASSERT_EQ(title_of(document, "Title Only").provenance->passedOn->style.fontSize, 30.0);
    run_look_steps(document, {{"placeholder_update",
                               fill(R"({"target":{"kind":"master","id":"{}"},"kind":"title",{}})",
                                    document.deck->masters[0].id, c.change),
                               R"("rev")"}});
    for (const model::Layout& layout : document.deck->layouts) {
      const model::Placeholder& p = title_of(layout);
      ASSERT_TRUE(p.provenance->passedOn) << layout.name;
      EXPECT_EQ(p.provenance->passedOn->style.fontSize, layout.id == own_size ? 30.0 : c.size) << layout.name;
      EXPECT_EQ(p.provenance->passedOn->align, c.align) << layout.name;
      EXPECT_EQ(p.provenance->passedOn->anchor, c.anchor) << layout.name;
    }
    const auto& shown = std::get<model::TextElement>(document.deck->slides[0].elements[0]);
    EXPECT_EQ(shown.style.fontSize, c.size);
    EXPECT_EQ(shown.align, c.align);
    EXPECT_EQ(shown.anchor, c.anchor);
  }
}

// A master placeholder's new size reaches the layouts that pass it on, and
// through them the slides, also where a read layout shows the old size as its
// own (its master's text style gives it). A layout whose first list level
// states that same size keeps it, as its part does.
TEST(LayoutOps, AMasterPlaceholderSizeReachesReadLayoutsThatShowItsOldOne) {
  CoreDocument document = read_title_deck({"", R"(<a:defRPr sz="4400"/>)"}, {}, {}, {"", R"(<a:defRPr sz="4400"/>)"});
  const std::string title = layout_named(document, "Title Slide");
  const std::string only = layout_named(document, "Title Only");
  const std::string master = document.deck->masters[0].id;
  ASSERT_EQ(title_of(document, "Title Slide").fontSize, 44.0);
  ASSERT_EQ(document.deck->slides[0].layoutId, title);
  ASSERT_EQ(std::get<model::TextElement>(document.deck->slides[0].elements[0]).style.fontSize, 44.0);
  run_look_steps(document, {
      {"placeholder_update", fill(R"({"target":{"kind":"master","id":"{}"},"kind":"title","fontSize":20})", master),
       R"("fontSize":20)"},
  });
  const auto passed_size = [&](const std::string& id) {
    return passed_on_look(*document.deck, PlaceholderRef{id, 0, model::PlaceholderKind::Title})->style.fontSize;
  };
  EXPECT_EQ(passed_size(title), 20.0);
  EXPECT_EQ(passed_size(only), 44.0);
  EXPECT_EQ(title_of(document, "Title Only").fontSize, 44.0);
  EXPECT_EQ(std::get<model::TextElement>(document.deck->slides[0].elements[0]).style.fontSize, 20.0);
}

// A cleared size or alignment of a read placeholder is none, and what the
// placeholder passes on to its slides falls back to what it inherits: a
// master's to the first level of its text style, a layout's to what its
// master placeholder passes on. A layout that states the master's old value
// keeps it.
TEST(LayoutOps, AClearedSizeOrAlignmentOfAReadPlaceholderIsNone) {
  using model::ParagraphAlign;
  struct Case {
    std::string_view name;
    bool master_target;
    std::string_view change;
    bool style_states;
    std::optional<double> size;          // of the changed placeholder after the change
    std::optional<ParagraphAlign> align;  // of the changed placeholder after the change
    double passed_size;                   // what the changed placeholder passes on
    ParagraphAlign passed_align;
  };
  const Case cases[] = {
      {"master align cleared", true, R"("align":null,"fontSize":1,"anchor":"bottom")", true, 1.0, std::nullopt, 1.0,
       ParagraphAlign::Left},
      {"master size cleared", true, R"("fontSize":null)", true, std::nullopt, ParagraphAlign::Right, 44.0,
       ParagraphAlign::Right},
      {"master align cleared, style silent", true, R"("align":null)", false, 36.0, std::nullopt, 36.0,
       ParagraphAlign::Left},
      {"layout align cleared", false, R"("align":null)", true, 40.0, std::nullopt, 40.0, ParagraphAlign::Right},
      {"layout size cleared", false, R"("fontSize":null)", true, std::nullopt, ParagraphAlign::Center, 36.0,
       ParagraphAlign::Center},
      {"layout align cleared, style silent", false, R"("align":null)", false, 40.0, std::nullopt, 40.0,
       ParagraphAlign::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TitleLevel style = c.style_states ? TitleLevel{R"( algn="l")", R"(<a:defRPr sz="4400"/>)"} : TitleLevel{};
    CoreDocument document = read_title_deck(style, {R"( algn="r")", R"(<a:defRPr sz="3600"/>)"},
                                            {R"( algn="ctr")", R"(<a:defRPr sz="4000"/>)"},
                                            {R"( algn="r")", R"(<a:defRPr sz="4000"/>)"});
    const std::string title = layout_named(document, "Title Slide");
    const std::string target = c.master_target ? fill(R"({"kind":"master","id":"{}"})", document.deck->masters[0].id)
                                               : fill(R"({"kind":"layout","id":"{}"})", title);
    run_look_steps(document, {{"placeholder_update", fill(R"({"target":{},"kind":"title",{}})", target, c.change),
                               R"("rev")"}});
    const model::Placeholder* changed =
        c.master_target ? master_placeholder_of_kind(document.deck->masters[0], model::PlaceholderKind::Title)
                        : &title_of(document, "Title Slide");
    const model::Placeholder& other_layout = title_of(document, "Title Only");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->fontSize, c.size);
    EXPECT_EQ(changed->align, c.align);
    ASSERT_TRUE(changed->provenance->passedOn.has_value());
    EXPECT_EQ(changed->provenance->passedOn->style.fontSize, c.passed_size);
    EXPECT_EQ(changed->provenance->passedOn->align, c.passed_align);
    EXPECT_EQ(other_layout.align, ParagraphAlign::Right) << "a layout stating its alignment keeps it";
  }
}

// A placeholder that passes on other looks than the reader's source of its
// part gives takes the reader's once an edit works its part out again; one
// without a source keeps what it has, and the edit goes through.
TEST(LayoutOps, LooksThatAreNotTheReadersGiveWayToTheReadersOnAnEdit) {
  struct Case {
    std::string_view name;
    std::string_view op;
    std::string_view params;  // {} stands for the id of the master or layout edited
  };
  const Case cases[] = {
      {"a master size", "placeholder_update", R"({"target":{"kind":"master","id":"{}"},"kind":"title","fontSize":40})"},
      {"a layout alignment", "placeholder_update",
       R"({"target":{"kind":"layout","id":"{}"},"kind":"title","align":"center"})"},
      {"a page size", "page_size_set", R"({"width":9144000,"height":6858000})"},
  };
  const auto edit = [](CoreDocument& document, const Case& c) {
    const std::string target = c.name == std::string_view("a layout alignment")
                                   ? layout_named(document, "Title Slide")
                                   : document.deck->masters[0].id;
    return run(document, c.op, fill(c.params, target));
  };
  const auto open = [] {
    return read_title_deck({R"( algn="l")", R"(<a:defRPr sz="2400"/>)"}, {}, {}, {"", R"(<a:defRPr sz="3000"/>)"});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreDocument control = open();
    ASSERT_NE(edit(control, c).find("\"rev\""), std::string::npos);
    CoreDocument document = open();
    for (model::Layout& layout : document.deck->layouts) {
      if (layout.name != "Title Slide") continue;
      for (model::Placeholder& p : layout.placeholders) {
        if (p.kind != model::PlaceholderKind::Title) continue;
        p.provenance->passedOn->style.fontSize = 99.0;
        p.provenance->passedOn->align = model::ParagraphAlign::Justify;
      }
    }
    ASSERT_NE(edit(document, c).find("\"rev\""), std::string::npos);
    const model::Placeholder& title = title_of(document, "Title Slide");
    EXPECT_TRUE(passes_on_its_source_look(title));
    EXPECT_EQ(title.provenance->passedOn, title_of(control, "Title Slide").provenance->passedOn);

    CoreDocument unsourced = open();
    testing::drop_reader_looks(*unsourced.deck);
    ASSERT_NE(edit(unsourced, c).find("\"rev\""), std::string::npos);
  }
}

TEST(SlideApplyLayout, PlaceholdersRebindDropOrStayAndMissingOnesAreAdded) {
  CoreDocument document = testing::slides_document(1);
  const std::string title = layout_named(document, "Title Slide");
  const std::string two = layout_named(document, "Two Content");
  const std::string only = layout_named(document, "Title Only");
  run_look_steps(document, {
      {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", title), "same"},
  });
  auto& subtitle = std::get<model::TextElement>(document.deck->slides[0].elements[1]);
  subtitle.text = "kept";
  run_look_steps(document, {
      {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", two), fill(R"("layoutId":"{}")", two)},
  });
  const model::Slide& slide = document.deck->slides[0];
  // The title rebinds, the subtitle with text stays unbound, and both bodies are added.
  ASSERT_EQ(slide.elements.size(), 4u) << element_ids(slide);
  const auto& orphan = std::get<model::TextElement>(slide.elements[1]);
  EXPECT_EQ(orphan.placeholder, model::PlaceholderKind::Subtitle);
  EXPECT_FALSE(orphan.inherited);
  // Its inherited look is the one a package read binds it to on the new
  // layout: the placeholder of its idx, a body.
  const PlaceholderRef bound{two, orphan.placeholderIdx.value_or(0), model::PlaceholderKind::Subtitle};
  EXPECT_EQ(orphan.style.fontSize, resolve_text_style(*document.deck, bound).fontSize);
  EXPECT_EQ(orphan.anchor, inherited_placeholder_look(*document.deck, bound).second);
  EXPECT_EQ(std::get<model::TextElement>(slide.elements[2]).placeholder, model::PlaceholderKind::Body);
  EXPECT_EQ(std::get<model::TextElement>(slide.elements[3]).placeholderIdx, 2u);
  // Empty bodies without a counterpart go, and so do their animations.
  const std::string body = model::element_id(slide.elements[2]);
  const std::string title_id = model::element_id(slide.elements[0]);
  document.deck->slides[0].animations = {model::Animation{.id = "anim1", .elementId = body},
                                         model::Animation{.id = "anim2", .elementId = title_id},
                                         model::Animation{.id = "anim3", .elementId = title_id}};
  document.deck->slides[0].animations[2].triggeredBy = body;
  run_look_steps(document, {
      {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", only), ""},
  });
  EXPECT_EQ(document.deck->slides[0].elements.size(), 2u) << element_ids(document.deck->slides[0]);
  ASSERT_EQ(document.deck->slides[0].animations.size(), 1u);
  EXPECT_EQ(document.deck->slides[0].animations[0].id, "anim2");
}

// Applying the layout a slide already shows adds nothing and leaves the
// numbering of its new elements where it was: above the shape tree's own 1.
TEST(SlideApplyLayout, TheSameLayoutLeavesTheElementNumbersAlone) {
  CoreDocument document = testing::slides_document(1);
  const std::string blank = layout_named(document, "Blank");
  run(document, "slide_add", fill(R"({"layoutId":"{}"})", blank));
  ASSERT_EQ(document.deck->slides.size(), 2u);
  const std::string slide = document.deck->slides[1].id;
  ASSERT_TRUE(document.deck->slides[1].elements.empty());
  run_look_steps(document, {
      {"slide_apply_layout", fill(R"({"slideId":"{}","layoutId":"{}"})", slide, blank), "same"},
  });
  auto id = new_element_id(document, slide, false);
  ASSERT_TRUE(id.ok());
  EXPECT_EQ(id.value(), slide + "-2");
}

// A title moved off its layout's box keeps its own frame, and the body
// properties the new layout passes on, as a package read gives them.
TEST(SlideApplyLayout, AMovedPlaceholderTakesTheNewLayoutsBodyProperties) {
  CoreDocument document = testing::slides_document(1);
  const std::string title = layout_named(document, "Title Slide");
  const std::string only = layout_named(document, "Title Only");
  run_look_steps(document, {
      {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", title), "same"},
  });
  model::TextBody shrink;
  shrink.autofit = model::TextAutofit::Shrink;
  // Both layouts' titles pass on a look as read ones do; the new one shrinks its text.
  for (model::Layout& layout : document.deck->layouts) {
    for (model::Placeholder& p : layout.placeholders) {
      if (p.kind != model::PlaceholderKind::Title || (layout.id != title && layout.id != only)) continue;
      p.provenance->passedOn = model::PassedOnLook{};
      if (layout.id == only) p.provenance->passedOn->body = shrink;
    }
  }
  auto& moved = std::get<model::TextElement>(document.deck->slides[0].elements[0]);
  moved.inherited = false;
  moved.transform.x += 1000;
  run_look_steps(document, {
      {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", only), R"("autofit":"shrink")"},
  });
  const auto& rebound = std::get<model::TextElement>(document.deck->slides[0].elements[0]);
  EXPECT_FALSE(rebound.inherited);
  EXPECT_EQ(rebound.body, shrink);
}

// The gradient, outline and effects a title's letters were given stay with
// it on another layout, whether it takes the new layout's box or keeps its
// own; the text colour stays the gradient's first stop, which follows no
// theme colour.
TEST(SlideApplyLayout, TheLettersOwnGradientOutlineAndEffectsStay) {
  for (const bool moved : {false, true}) {
    CoreDocument document = testing::slides_document(1);
    const std::string title = layout_named(document, "Title Slide");
    const std::string only = layout_named(document, "Title Only");
    run_look_steps(document, {
        {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", title), "same"},
    });
    const std::string id = model::element_id(document.deck->slides[0].elements[0]);
    if (moved) std::get<model::TextElement>(document.deck->slides[0].elements[0]).inherited = false;
    for (const auto& [op, params] : std::initializer_list<std::pair<std::string_view, std::string>>{
             {"text_gradient_fill",
              R"("gradient":{"angle":0,"scaled":true,"stops":[{"position":0,"color":"#FF0000"},{"position":100,"color":"#0000FF"}]})"},
             {"text_outline", R"("line":{"width":9525,"color":"#00FF00"})"},
             {"text_effects", R"("effects":{"glow":{"color":"#FFC000","alpha":60,"radius":5}})"}}) {
      const std::string answer = run(document, op, fill(R"({"slideId":"slide2","elementId":"{}",{}})", id, params));
      ASSERT_NE(answer.find("\"rev\""), std::string::npos) << op << " " << answer;
    }
    const model::TextStyle given = std::get<model::TextElement>(document.deck->slides[0].elements[0]).style;
    run_look_steps(document, {
        {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", only), fill(R"("layoutId":"{}")", only)},
    });
    const auto& rebound = std::get<model::TextElement>(document.deck->slides[0].elements[0]);
    EXPECT_EQ(rebound.style.gradient, given.gradient) << moved;
    EXPECT_EQ(rebound.style.color, "#FF0000") << moved;
    EXPECT_EQ(rebound.style.colorTheme, std::nullopt) << moved;
    EXPECT_EQ(rebound.style.outline, given.outline) << moved;
    EXPECT_EQ(rebound.style.effects, given.effects) << moved;
  }
}

// A placeholder that shows its old layout's theme colour takes the colour and
// the theme link of its new binding together; one coloured by hand keeps both
// of its own.
TEST(SlideApplyLayout, TheColourAndItsThemeLinkMoveTogether) {
  CoreDocument document = testing::slides_document(1);
  const std::string title = layout_named(document, "Title Slide");
  const std::string two = layout_named(document, "Two Content");
  run_look_steps(document, {
      {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", title), "same"},
  });
  // The title slide's subtitle passes on a tinted text colour, as a read layout does.
  const model::ThemeColorRef tinted{"dk1", {{"tint", 75000}}, std::string("tx1")};
  for (model::Layout& layout : document.deck->layouts) {
    if (layout.id != title) continue;
    for (model::Placeholder& p : layout.placeholders) {
      if (p.kind != model::PlaceholderKind::Subtitle) continue;
      p.provenance->passedOn = model::PassedOnLook{};
      p.provenance->passedOn->style = resolve_text_style(*document.deck, PlaceholderRef{title, p.idx, *p.kind});
      p.provenance->passedOn->style.color = "#898989";
      p.provenance->passedOn->style.colorTheme = tinted;
    }
  }
  auto& subtitle = std::get<model::TextElement>(document.deck->slides[0].elements[1]);
  subtitle.text = "kept";
  subtitle.style.color = "#898989";
  subtitle.style.colorTheme = tinted;
  auto& heading = std::get<model::TextElement>(document.deck->slides[0].elements[0]);
  heading.style.color = "#123456";
  heading.style.colorTheme.reset();
  heading.provenance->stated.colorByValue = true;
  run_look_steps(document, {
      {"slide_apply_layout", fill(R"({"slideId":"slide2","layoutId":"{}"})", two), fill(R"("layoutId":"{}")", two)},
  });
  const model::Slide& slide = document.deck->slides[0];
  const auto& orphan = std::get<model::TextElement>(slide.elements[1]);
  ASSERT_EQ(orphan.placeholder, model::PlaceholderKind::Subtitle);
  const model::TextStyle bound = resolve_text_style(
      *document.deck, PlaceholderRef{two, orphan.placeholderIdx.value_or(0), model::PlaceholderKind::Subtitle});
  EXPECT_EQ(orphan.style.color, bound.color);
  EXPECT_EQ(orphan.style.colorTheme, bound.colorTheme);
  const auto& rebound = std::get<model::TextElement>(slide.elements[0]);
  EXPECT_EQ(rebound.style.color, "#123456");
  EXPECT_EQ(rebound.style.colorTheme, std::nullopt);
}

// A slide put on a layout that maps the scheme colours anew (a design's dark
// title slide) shows its colours named by a scheme colour through the new map,
// as the saved slide reads back: a chart's text, grid and axis colours, a
// shape's run colour and fill and the slide's background. A colour edited away
// from its link stays; going back to the old layout gives the old colours.
TEST(SlideApplyLayout, ColoursNamedThroughTheColourMapFollowTheNewMap) {
  CoreDocument document = empty_document(testing::test_catalogue);
  run(document, "deck_new", R"({"themeId":"dune"})");
  run(document, "slide_add");
  ASSERT_TRUE(document.deck);
  model::Deck& deck = *document.deck;
  ASSERT_EQ(deck.slides.size(), 2u);
  model::Slide& slide = deck.slides[1];
  const std::string light = slide.layoutId;
  const model::ColorMapping light_map = catalogue::effective_color_map(deck, light, std::nullopt);
  ASSERT_EQ(light_map.tx1, "dk1");
  ASSERT_EQ(catalogue::effective_color_map(deck, "title", std::nullopt).tx1, "lt1");
  const model::ThemeColors& colors = deck.theme.colors;
  const auto resolve = [&colors](const model::ThemeColorRef& ref) {
    return pptx::resolve_theme_color_ref(ref, colors);
  };

  slide.elements.push_back(
      model::new_chart_element(deck.pageSize.width, deck.pageSize.height, "chart", light_map, resolve));
  const model::ThemeColorRef text{"dk1", {}, std::string("tx1")};
  const model::ThemeColorRef back{"lt1", {}, std::string("bg1")};
  model::ShapeElement shape;
  shape.id = "shape";
  shape.preset = "rect";
  shape.fill = colors.lt1;
  shape.fillTheme = back;
  model::TextRun linked{.text = "a"};
  linked.color = colors.dk1;
  linked.colorTheme = text;
  model::TextRun edited = linked;
  edited.color = "#123456";
  shape.runs = {linked, edited};
  shape.text = "aa";
  slide.elements.push_back(shape);
  slide.background = colors.lt1;
  slide.provenance->backgroundTheme = back;
  const model::Slide before = slide;
  const auto element = [](const model::Slide& on, std::string_view id) -> const model::Element& {
    for (const model::Element& e : on.elements) {
      if (model::element_id(e) == id) return e;
    }
    ADD_FAILURE() << "no element " << id;
    return on.elements.front();
  };

  run_look_steps(document, {{"slide_apply_layout", R"({"slideId":"slide3","layoutId":"title"})", ""}});
  const model::Slide& now = document.deck->slides[1];
  const auto& chart = *std::get<model::OpaqueElement>(element(now, "chart")).chart;
  ASSERT_FALSE(chart.text.empty());
  for (const auto& [part, entry] : chart.text) {
    ASSERT_TRUE(entry.colorTheme) << part;
    EXPECT_EQ(entry.colorTheme->slot, "lt1") << part;
    EXPECT_EQ(entry.color, resolve(*entry.colorTheme)) << part;
  }
  for (const auto& [color, ref] :
       {std::pair{chart.gridColor, chart.gridTheme}, std::pair{chart.axisColor, chart.axisTheme}}) {
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->slot, "lt1");
    EXPECT_EQ(color, resolve(*ref));
  }
  const auto& moved = std::get<model::ShapeElement>(element(now, "shape"));
  EXPECT_EQ(moved.fill, colors.dk1);
  EXPECT_EQ(moved.fillTheme, (model::ThemeColorRef{"dk1", {}, std::string("bg1")}));
  EXPECT_EQ(moved.runs[0].color, colors.lt1);
  EXPECT_EQ(moved.runs[0].colorTheme, (model::ThemeColorRef{"lt1", {}, std::string("tx1")}));
  EXPECT_EQ(moved.runs[1], edited);
  EXPECT_EQ(now.background, colors.dk1);

  run_look_steps(document, {{"slide_apply_layout", fill(R"({"slideId":"slide3","layoutId":"{}"})", light), ""}});
  const model::Slide& back_again = document.deck->slides[1];
  for (std::string_view id : {"chart", "shape"}) EXPECT_EQ(element(back_again, id), element(before, id)) << id;
  EXPECT_EQ(back_again.background, before.background);
}

// A slide placeholder left without a layout or master placeholder to bind to
// (a picture: a master holds none, nor anything that stands in for one) shows
// the text colour tx1 that the master's text styles name, through the colour
// map in force on its slide (a dark design maps it to lt1).
TEST(LayoutOps, AnUnboundPlaceholderShowsTheMastersTextColourThroughItsMap) {
  CoreDocument document = empty_document(testing::test_catalogue);
  run(document, "deck_new", R"({"themeId":"mesh"})");
  ASSERT_TRUE(document.deck);
  const std::string layout = document.deck->slides[0].layoutId;
  run_look_steps(document, {{"placeholder_remove", fill(R"({"layoutId":"{}","kind":"subtitle"})", layout), ""}});
  const model::Deck& deck = *document.deck;
  const model::ColorMapping map = catalogue::effective_color_map(deck, layout, std::nullopt);
  ASSERT_EQ(map.tx1, "lt1");
  const model::TextStyle style = resolve_text_style(deck, PlaceholderRef{layout, 1, model::PlaceholderKind::Picture});
  EXPECT_EQ(style.color, deck.theme.colors.lt1);
  EXPECT_EQ(style.colorTheme, (model::ThemeColorRef{"lt1", {}, std::string("tx1")}));
  // The subtitle, its layout placeholder gone, shows what the master's body
  // gives a body bound to it alone.
  EXPECT_EQ(resolve_text_style(deck, PlaceholderRef{layout, 1, model::PlaceholderKind::Subtitle}),
            resolve_text_style(deck, PlaceholderRef{layout, 1, model::PlaceholderKind::Body}));
}

// The history of a run of layout duplicates holds each layout it leaves as it
// was once, not once for every step: the heap grows by the same amount for
// each copy of a layout holding a table, however many steps came before; and
// the steps undo and redo as they did.
TEST(LayoutOps, DuplicatesOfALayoutCostTheSameEachHoweverMany) {
  if (!slides::testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  CoreDocument document = testing::slides_document(1);
  run(document, "table_insert", R"({"slideId":"slide2","rows":30,"columns":30})");
  const std::string blank = layout_named(document, "Blank");
  for (model::Layout& layout : document.deck->layouts) {
    if (layout.id != blank) continue;
    std::vector<model::Element> table = {document.deck->slides[0].elements.back()};
    model::move_elements_to_owner(table, "slide2", blank);
    layout.elements.push_back(std::move(table[0]));
  }
  const std::vector<model::Layout> before = document.deck->layouts;
  const std::string params = fill(R"({"layoutId":"{}"})", blank);
  std::vector<uint64_t> held{heap_bytes_held()};
  for (int i = 0; i < 16; ++i) {
    run(document, "layout_duplicate", params);
    held.push_back(heap_bytes_held());
  }
  const double first = static_cast<double>(held[8] - held[0]);
  const double second = static_cast<double>(held[16] - held[8]);
  EXPECT_LT(second, 1.3 * first) << "the first eight copies took " << first << " bytes, the next eight " << second;
  const std::vector<model::Layout> after = document.deck->layouts;
  for (int i = 0; i < 16; ++i) run(document, "history_undo");
  EXPECT_EQ(document.deck->layouts, before);
  for (int i = 0; i < 16; ++i) run(document, "history_redo");
  EXPECT_EQ(document.deck->layouts, after);
}

}  // namespace
}  // namespace slides::document
