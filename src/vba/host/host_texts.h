// The fixed texts of the presentation host: its refusals, which a macro sees
// as error 438, and the JSON keys and names of the deck operations it sends.
#pragma once

#include <cstdint>
#include <string_view>

namespace slides::vba::host_texts {

// Refusals (each filled with fill()).
inline constexpr std::string_view kNotMeasured = "PowerPoint object model: {} is not measured against live PowerPoint yet";
inline constexpr std::string_view kNoDefaultMember = "PowerPoint object model: default property of {} is not measured";
inline constexpr std::string_view kNoOnTime = "this host has no Application.OnTime scheduler";
// A deck operation the document refused: the member path, the reason, the code.
inline constexpr std::string_view kOperationRefused = "{}: {} ({})";

// The error number of every refusal.
inline constexpr int32_t kRefusalNumber = 438;

// Deck operations.
inline constexpr std::string_view kDeckSnapshot = "deck_snapshot";
inline constexpr std::string_view kSlideAdd = "slide_add";
inline constexpr std::string_view kSlideReorder = "slide_reorder";
inline constexpr std::string_view kSlideRemove = "slide_remove";
inline constexpr std::string_view kElementInsert = "element_insert";
inline constexpr std::string_view kElementUpdate = "element_update";
inline constexpr std::string_view kElementRemove = "element_remove";

}  // namespace slides::vba::host_texts
