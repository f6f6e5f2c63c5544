// Slides built for a test, read, changed in the model and saved through the
// whole save: the slide part before and after, and what the save reported.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "save_fixture.h"

namespace slides::pptx::testing {

inline const std::string kSlidePart = "/ppt/slides/slide1.xml";
inline const std::string kSlideRels = "/ppt/slides/_rels/slide1.xml.rels";

struct SlideSave {
  std::string before;
  Saved saved;
  std::string after() const { return saved.part(kSlidePart); }
  const std::vector<LoadNote>& notes() const { return saved.outcome.unsaved; }
};

// Saves the fixture with its first slide holding the tree items, after the change.
inline SlideSave save_slide(DeckFixture fixture, std::string_view tree,
                            const std::function<void(model::Slide&)>& change, std::string_view attrs = "") {
  fixture.parts[kSlidePart] = slide_xml(tree, attrs);
  SlideSave out;
  out.before = fixture.parts[kSlidePart];
  out.saved = save_with(fixture, [&](model::Deck& deck) { change(deck.slides.at(0)); });
  return out;
}
inline SlideSave save_slide(std::string_view tree, const std::function<void(model::Slide&)>& change,
                            std::string_view attrs = "") {
  return save_slide(DeckFixture(), tree, change, attrs);
}

// The text with the first occurrence of `from` replaced by `to`; a test
// failure when there is none.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

// The timing that a changed slide with one playing picture (shape id 3) gets:
// one media node for it.
inline const std::string kVideoTiming =
    R"(<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot"><p:childTnLst>)"
    R"(<p:video><p:cMediaNode><p:cTn id="2" fill="hold" display="0"><p:stCondLst><p:cond delay="indefinite"/>)"
    R"(</p:stCondLst></p:cTn><p:tgtEl><p:spTgt spid="3"/></p:tgtEl></p:cMediaNode></p:video>)"
    R"(</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>)";

inline std::string with_video_timing(const std::string& slide) { return replaced(slide, "</p:sld>", kVideoTiming + "</p:sld>"); }

template <class E>
E& element_of(model::Slide& slide, std::string_view id) {
  model::Element* element = model::find_element(slide.elements, id);
  if (element == nullptr || !std::holds_alternative<E>(*element)) {
    ADD_FAILURE() << "no element " << id << " of that kind";
    static E none;
    return none;
  }
  return std::get<E>(*element);
}

// A drawn shape (its geometry makes it one).
inline std::string drawn(std::string_view id, std::string_view sp_pr_inside, std::string_view rest = "",
                         std::string_view cnvpr = "") {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Shape " + std::string(id) + "\"" +
         std::string(cnvpr) + "/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" + std::string(sp_pr_inside) + "</p:spPr>" +
         std::string(rest) + "</p:sp>";
}

// A text box with one paragraph of text.
inline std::string text_box(std::string_view id, std::string_view text, std::string_view sp_pr_inside = "",
                            std::string_view body_pr = "<a:bodyPr/>") {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Text " + std::string(id) +
         "\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" + std::string(sp_pr_inside) + "</p:spPr><p:txBody>" +
         std::string(body_pr) + "<a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" + std::string(text) +
         "</a:t></a:r></a:p></p:txBody></p:sp>";
}

inline std::string xfrm_of(int64_t x, int64_t y, int64_t cx, int64_t cy) { return xfrm(x, y, cx, cy); }

}  // namespace slides::pptx::testing
