// The deck operations that the object model sends and the reads it answers
// from. A read looks at the one slide or element it needs in the host's
// working document or, when the host has none, at a fresh deck snapshot; so
// it sees every operation sent before it. Reads never record a step and never
// fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "vba/host/slides_host.h"

namespace slides::vba {

inline constexpr double kEmuPerPoint = 12700;

// The object model's refusal of a path it does not cover: error 438 naming
// the whole path.
VbaError not_measured(const MemberPath& path);

// Points in whole EMU: rounded half away from zero, clamped to the signed
// 64-bit range; NaN gives 0.
int64_t points_to_emu(double points);

// The JSON form of the element of that slide (one of the slide's own
// elements, not of a group's); none when either is missing.
std::optional<json::Value> read_element(SlidesHost& host, std::string_view slide_id, std::string_view element_id);
// The ids of the slide's own elements in order; empty when the slide is missing or has none.
std::vector<std::string> read_element_ids(SlidesHost& host, std::string_view slide_id);
// Their number (0 for a missing slide), and the id at a 0-based position.
size_t read_element_count(SlidesHost& host, std::string_view slide_id);
std::optional<std::string> read_element_id_at(SlidesHost& host, std::string_view slide_id, size_t position);
// The ids of the deck's slides in deck order (slides without a text id left out).
std::vector<std::string> read_slide_ids(SlidesHost& host);
// Their number, and the id at a 0-based position (none beyond the end), read
// from the working copy without listing them all.
size_t read_slide_count(SlidesHost& host);
std::optional<std::string> read_slide_id_at(SlidesHost& host, size_t position);

// Adds a blank slide and moves it to the 1-based `index` (the last place when
// the index lies beyond the end); answers the new slide's id.
Result<std::string, VbaError> add_blank_slide(SlidesHost& host, const MemberPath& cause, double index);
// Adds a rectangle or an ellipse of that box in points to the slide; answers
// the new element's id.
Result<std::string, VbaError> add_shape(SlidesHost& host, const MemberPath& cause, const std::string& slide_id,
                                        std::string_view preset, const double (&box)[4]);
Result<void, VbaError> remove_slide(SlidesHost& host, const MemberPath& cause, const std::string& slide_id);
Result<void, VbaError> remove_element(SlidesHost& host, const MemberPath& cause, const std::string& slide_id,
                                      const std::string& element_id);
// Sets one of "x", "y", "width", "height" of the element's transform, in EMU.
Result<void, VbaError> update_transform(SlidesHost& host, const MemberPath& cause, const std::string& slide_id,
                                        const std::string& element_id, std::string_view key, int64_t emu);
Result<void, VbaError> update_text(SlidesHost& host, const MemberPath& cause, const std::string& slide_id,
                                   const std::string& element_id, std::string text);

}  // namespace slides::vba
