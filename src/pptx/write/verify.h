// The check a save runs on its own result before handing it out: every part no
// writer claimed comes back byte for byte, removed parts are gone, new parts were
// claimed, and the saved bytes read as a presentation again.
#pragma once

#include <string_view>
#include <vector>

#include "opc/package.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

SaveResult<void> verify_saved_package(std::string_view source_bytes, std::string_view saved_bytes,
                                      const PartNameSet& claimed, const std::vector<std::string>& removed);

// The same, with the source already opened (the save keeps it open).
// `source_reads` says that the source was read as a deck: reading depends on
// the parts alone, so a saved package with exactly the source's parts is not
// read a second time.
SaveResult<void> verify_saved_package(const opc::Package& source, bool source_reads, std::string_view saved_bytes,
                                      const PartNameSet& claimed, const std::vector<std::string>& removed);

}  // namespace slides::pptx
