// The package a deck without a source is first saved into: its theme, its
// masters with their layouts, a presentation part without slides and the core
// properties. The ordinary save then adds the rest over it.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/deck.h"
#include "opc/package.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// Whether an id can name its part: ASCII letters, digits, "-", "." and "_"
// only, not empty and not led by ".".
bool id_names_part(std::string_view id);

// Hands out the part names of one folder: "{folder}{id}.xml" for an id made
// only of ASCII letters, digits, "-", "." and "_" (not led by "."), else, or
// when that name is taken (letter case ignored), "{folder}{base}{n}.xml" with
// the smallest free n from 1.
class SkeletonPartNames {
 public:
  SkeletonPartNames(std::string folder, std::string base) : folder_(std::move(folder)), base_(std::move(base)) {}
  std::string name_for(std::string_view id);

 private:
  bool take(const std::string& name);
  std::string folder_;
  std::string base_;
  std::set<std::string> given_;
};

// The skeleton package of the deck, with what its markup could not carry.
struct NewPackage {
  opc::Package package;
  std::vector<LoadNote> unsaved;
};
SaveResult<NewPackage> new_package_skeleton(const model::Deck& deck);

}  // namespace slides::pptx
