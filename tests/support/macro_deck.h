// A minimal macro-enabled presentation built in memory: the .pptm content
// types, a presentation with one master, a title and a blank layout, one slide
// with one text shape, and a VBA project part related from the presentation
// part. Free of any test framework, so that the fuzz targets can use it too.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/vba_fixture.h"

namespace slides::testing {

inline constexpr std::string_view kVbaProjectPart = "/ppt/vbaProject.bin";

// Part names mapped to their bytes. Erase kVbaProjectPart to get a package whose
// project relationship points at a missing part.
using PartMap = std::map<std::string, std::string>;

// The parts of the deck with `project_bytes` as its VBA project part.
PartMap macro_deck_parts(std::string_view project_bytes);
// The same deck as a plain presentation: no project part, no relationship to one.
PartMap plain_deck_parts();

// The ZIP bytes of the parts, the content types part first.
std::string zip_parts(const PartMap& parts);

// A module whose source is "Attribute VB_Name" and the code, its line feeds made
// CR LF. `project_key` is its PROJECT line's key: "Module", "Class" or "Document".
vba::fixture::ModulePlan macro_module(std::string name, std::string_view code, std::string project_key = "Module");

// The VBA project part with these modules (code page 1252).
std::string macro_project(const std::vector<vba::fixture::ModulePlan>& modules);

// The ZIP bytes of a macro-enabled deck whose project holds these modules.
std::string macro_deck(const std::vector<vba::fixture::ModulePlan>& modules);

// The text and position of the shape on the deck's slide.
inline constexpr std::string_view kShapeText = "Hello";
inline constexpr long long kShapeX = 914400;  // 72 points

}  // namespace slides::testing
