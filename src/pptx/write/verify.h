// The check a save runs on its own result before handing it out: every part no
// writer claimed comes back byte for byte, removed parts are gone, new parts were
// claimed, and the saved bytes read as a presentation again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "opc/package.h"
#include "opc/relationships.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// Opens both packages whole and reads the saved one as a deck. The saved bytes
// open within the limits every open holds a package to (opc::OpenLimits):
// what a save hands out, an open accepts.
SaveResult<void> verify_saved_package(std::string_view source_bytes, std::string_view saved_bytes,
                                      const PartNameSet& claimed, const std::vector<std::string>& removed);

// What a save knows of the bytes it verifies: the source package, the part of
// every slide the read of the source gave, and the package the bytes were made
// from (every part of it that no writer claimed equals the source's).
struct SavedPackage {
  const opc::Package& source;
  const std::vector<std::string>& source_slide_parts;
  opc::Package output;
  std::string_view bytes;
  // The archive the source was opened from, when the save holds it open: a
  // part it gave whole is known by its entry's record.
  const opc::PackageZip* source_zip = nullptr;
  // The parts of the output that differ from the source's or that the source
  // lacks, in name order (changed_parts), when the save knows them: a claimed
  // part the output holds with the source's bytes is checked as an unclaimed
  // one would be rather than inflated. Without them every claimed part is.
  const std::vector<std::string>* changed = nullptr;
  // The relationships the save read, for the read of the saved package.
  opc::RelationshipsMemo* relationships = nullptr;
  // The limits of the opens the saved package is for, which it opens within.
  opc::OpenLimits limits{};
};

// The same verification, with the same outcome, doing only the work that the
// save's own changes call for: the parts no writer claimed, and those claimed
// that the output holds unchanged, are checked against their directory records
// (size and CRC-32) and not inflated, nor their CRC-32 worked out again where
// the source's own record gives it, the changed and new parts are inflated, and the read of the saved package passes over every
// slide whose part and relationships part the source read already read, and
// of the others parses the part and relationships part, all that a slide's
// read can fail on, without building the slide.
SaveResult<void> verify_saved_package(SavedPackage saved, const PartNameSet& claimed,
                                      const std::vector<std::string>& removed);

}  // namespace slides::pptx
