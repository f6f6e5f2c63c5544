// Until the timing and transition writers are in place, a slide keeps the
// timing and transition its part holds, and the slide writers report every
// animation, media timing and transition they could not write as unsaved.
#include "pptx/write/timing_writer.h"

namespace slides::pptx {

namespace {

// get_if answers null for an element of another kind, so only pictures that carry media pass.
bool plays_media(const model::Element& element) {
  const auto* picture = std::get_if<model::PictureElement>(&element);
  return picture != nullptr && picture->media.has_value();
}

// Makes an entry for each media picture whose id resolves and drops the others. Pictures that
// share a shape id each get their own entry.
template <class Resolve>
std::vector<MediaTimingEntry> media_entries(const std::vector<model::Element>& elements, Resolve resolve) {
  std::vector<MediaTimingEntry> out;
  for (const model::Element& element : elements) {
    if (!plays_media(element)) continue;
    if (std::optional<uint32_t> id = resolve(model::element_id(element))) {
      out.push_back(MediaTimingEntry{std::string(), {}, false, *id});
    }
  }
  return out;
}

}  // namespace

// The functions from here on have the same signatures as those in timing_writer.cpp, so a program
// can link only one of the two files. None is returned whatever the animations are, which leaves
// the caller to keep the part's timing.
std::optional<TimingMarkup> write_timing_for_patch(const std::vector<model::Animation>&, const model::Slide&,
                                                   const ShapeIdResolver&, const std::vector<MediaTimingEntry>&) {
  return std::nullopt;
}

std::optional<TimingMarkup> write_timing_for_new_slide(const std::vector<model::Animation>&, const model::Slide&,
                                                       const ShapeIdMap&, const std::vector<MediaTimingEntry>&) {
  return std::nullopt;
}

std::vector<MediaTimingEntry> collect_media_pictures(const std::vector<model::Element>& elements,
                                                     const ShapeIdResolver& resolver) {
  return media_entries(elements, [&](std::string_view id) { return resolve_shape_id(resolver, id); });
}

std::vector<MediaTimingEntry> collect_new_slide_media(const std::vector<model::Element>& elements,
                                                      const ShapeIdMap& ids) {
  return media_entries(elements, [&](std::string_view id) -> std::optional<uint32_t> {
    auto found = ids.find(id);
    return found == ids.end() ? std::nullopt : std::optional<uint32_t>(found->second);
  });
}

// The entries stay unchanged, so kept nodes do not take up new playback settings.
void update_kept_media_nodes(std::vector<MediaTimingEntry>&, const model::Slide&, const ShapeIdResolver&) {}

SaveResult<std::optional<std::string>> write_transition(SaveContext&, std::string_view, std::string_view,
                                                        std::string_view, const model::Transition&) {
  // The result wraps an empty optional, the header's answer for a transition that cannot be
  // rewritten.
  return std::optional<std::string>();
}

std::optional<std::string> write_new_slide_transition(SaveContext&, std::string_view,
                                                      const model::Transition& transition) {
  // A default transition needs no markup, so the empty string reports success with nothing to
  // insert. Any other transition answers none, which tells the caller that it was not written.
  if (transition == model::default_transition()) return std::string();
  return std::nullopt;
}

}  // namespace slides::pptx
