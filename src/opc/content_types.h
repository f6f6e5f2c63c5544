// The content types part: looking up the content type of a part, and setting or
// removing the Override of one part by splicing the part's text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "opc/appended_text.h"
#include "opc/package.h"
#include "opc/xml.h"

namespace slides::opc {

inline constexpr std::string_view CONTENT_TYPES_NAMESPACE =
    "http://schemas.openxmlformats.org/package/2006/content-types";

// The content type of a part: its Override when there is one, else the Default
// of its extension; none when neither gives one. Names and extensions match
// ignoring ASCII case.
PackageResult<std::optional<std::string>> default_content_type(const Package& package,
                                                               std::string_view part_name);

// Declares the part's content type: the ContentType of its Override is replaced,
// or given to an Override that has none, or a new Override is appended.
PackageResult<void> set_content_type_override(Package& package, std::string_view part_name,
                                              std::string_view content_type);

// Removes the part's first Override; true when there was one.
PackageResult<bool> remove_content_type_override(Package& package, std::string_view part_name);

// The first Override element whose PartName matches the part name.
XmlNode find_content_type_override(const XmlDocument& document, std::string_view part_name);

// The content types part of a package read and parsed once for a run of
// changes: each change leaves the part exactly as set_content_type_override
// or remove_content_type_override would, without parsing the text again. It
// stays usable while the package's part is still the text it last left there.
class ContentTypesEditor {
 public:
  static PackageResult<ContentTypesEditor> open(const Package& package);

  // Whether the package's content types part is the text this editor holds.
  bool current(const Package& package) const;
  PackageResult<void> set_override(Package& package, std::string_view part_name, std::string_view content_type);
  PackageResult<bool> remove_override(Package& package, std::string_view part_name);
  // Whether the text as it now stands gives the part a content type, as
  // default_content_type would find it: by its Override, else by the Default
  // of its extension.
  bool gives_type(std::string_view part_name) const;
  // The content type the text as it now stands gives the part, as
  // default_content_type finds it.
  std::optional<std::string> content_type(std::string_view part_name) const;

 private:
  static constexpr uint32_t kNoMore = UINT32_MAX;
  // An Override of the text as read, by its node.
  struct Read {
    uint32_t node = 0;
    // The position in read_ of the next Override of the same name, ignoring
    // ASCII case, in document order.
    uint32_t next_of_name = kNoMore;
    bool removed = false;
    std::optional<std::string> type;  // set since
  };
  // Part names compared ignoring ASCII case.
  struct FoldedHash {
    size_t operator()(std::string_view name) const;
  };
  struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // An Override added since, after every one read.
  struct Added {
    std::string part_name;
    std::string type;
  };

  // The first Override of the name that is not removed, as a lookup in the
  // text as it now stands finds it; none when there is none.
  Read* find_read(std::string_view part_name);
  const Read* find_read(std::string_view part_name) const;
  Added* find_added(std::string_view part_name);
  const Added* find_added(std::string_view part_name) const;
  std::string added_element(const Added& added) const;
  void store(Package& package);

  PartBytes read_text_;
  std::shared_ptr<const XmlDocument> document_;
  std::vector<Read> read_;
  // The position in read_ of the first Override of each part name, ignoring
  // ASCII case: a content types part lists thousands of slides, and the
  // editor is opened on it whole for a change of one.
  std::unordered_map<std::string_view, uint32_t, FoldedHash, FoldedEqual> read_by_name_;
  // The node of the first Default of each extension, folded to ASCII lower case.
  std::unordered_map<std::string, uint32_t> defaults_;
  // The positions in read_ of the Overrides set or removed since the part was
  // read: only they change its text.
  std::vector<uint32_t> changed_;
  std::vector<Added> added_;
  // The positions in added_ by part name, folded to ASCII lower case, and the
  // Override elements of added_ as they go into the text, while they are not
  // stale: a run of new parts adds one element at a time.
  std::unordered_map<std::string, uint32_t> added_by_name_;
  AppendedText added_elements_;
  bool added_elements_stale_ = false;
  PartBytes stored_;
};

}  // namespace slides::opc
