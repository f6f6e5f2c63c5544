// Lookups over a part's relationships that the writers of a save share, and the
// pruning of image relationships that a part's markup no longer uses.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// Finds a file name in relationships texts, in any case: a target matches a
// part's name so.
class FileNameSearch {
 public:
  explicit FileNameSearch(std::string_view file) : file_(file) {
    for (char& c : file_) c = lower(c);
    // How far the name may move on past a text character that its last
    // character is not compared with (Horspool's table), in either case.
    skip_.fill(file_.size());
    for (size_t i = 0; i + 1 < file_.size(); ++i) {
      const char c = file_[i];
      skip_[static_cast<unsigned char>(c)] = file_.size() - 1 - i;
      if (c >= 'a' && c <= 'z') skip_[static_cast<unsigned char>(c - 'a' + 'A')] = file_.size() - 1 - i;
    }
  }

  // Whether the text may hold a target that resolves to a part whose name
  // ends in the file: it names the file, or writes some character by a
  // character reference or a percent escape, which a resolved target reads
  // otherwise.
  bool may_name(std::string_view text) const {
    if (file_.empty() || text.find('%') != std::string_view::npos || text.find('&') != std::string_view::npos) {
      return true;
    }
    const size_t length = file_.size();
    for (size_t at = 0; at + length <= text.size();
         at += skip_[static_cast<unsigned char>(text[at + length - 1])]) {
      size_t i = length;
      while (i > 0 && lower(text[at + i - 1]) == file_[i - 1]) --i;
      if (i == 0) return true;
    }
    return false;
  }

 private:
  static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  std::string file_;
  std::array<size_t, 256> skip_{};
};

// The relationship type of the authors part of modern comments.
inline constexpr std::string_view kAuthorsRelationshipType =
    "http://schemas.microsoft.com/office/2018/10/relationships/authors";

// The first relationship whose Type is exactly the authors type, any target mode.
const opc::Relationship* find_authors_relationship(const std::vector<opc::Relationship>& relationships);
// The first relationship whose Type ends with "/theme", any target mode.
const opc::Relationship* find_theme_relationship(const std::vector<opc::Relationship>& relationships);
// The first relationship with that Id.
const opc::Relationship* find_relationship_by_id(const std::vector<opc::Relationship>& relationships,
                                                 std::string_view id);
// The first internal relationship of the part whose Type ends with the suffix
// (as relationship_target_by_type finds it) in the output package, and whether
// the package holds the part it names. A writer treats a part the package
// lacks as one that is not there yet: what it writes goes into a new part,
// which takes over the relationship's Id.
struct RelatedPart {
  std::string relationship_id;
  std::string target;
  bool present = false;
};
SaveResult<std::optional<RelatedPart>> related_part(const SaveContext& context, std::string_view source,
                                                    std::string_view type_suffix);

// The targets of the internal relationships whose Type ends with "/slideMaster", in order.
std::vector<std::string> slide_master_targets(const std::vector<opc::Relationship>& relationships);

// The Ids, in relationship order, of the relationships of exactly that type that
// no attribute of the document names: the markup's attribute values as read
// (references resolved) are compared whole with each Id.
std::vector<std::string> unreferenced_relationship_ids(const std::vector<opc::Relationship>& relationships,
                                                       std::string_view type, const opc::XmlDocument& document);

// The image relationships of each slide part that its markup does not name, as
// unreferenced_relationship_ids finds them, taken while a read has the part
// and its relationships parsed: a save of what was read need not parse a slide
// part again while the part and its relationships are still the source's.
class UnusedImageRelationships {
 public:
  void add(std::string_view slide_part, const opc::XmlDocument& parsed,
           const std::vector<opc::Relationship>& relationships);
  // Those of the part, when a read gave it; none otherwise.
  const std::vector<std::string>* of(std::string_view slide_part) const;

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> by_part_;
};

// Removes the part's image relationships that its markup no longer names and
// claims the relationships part when one went. A part that is missing, or whose
// text does not parse, keeps all its relationships. A part whose markup and
// relationships are the source's, of which the context holds what the read
// found (SaveContext::unused_images), is not parsed again and keeps them all;
// so does, in any part, a relationship that the source's markup of the part
// already left unnamed: only what an edit made unused goes.
SaveResult<void> drop_unused_image_relationships(SaveContext& context, std::string_view part_name);

}  // namespace slides::pptx
