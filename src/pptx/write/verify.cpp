#include "pptx/write/verify.h"

#include <algorithm>

#include "pptx/read/presentation.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kStillThere = "названа удалённой, но осталась";
constexpr std::string_view kMissing = "части нет";
constexpr std::string_view kBytesDiffer = "байты разошлись";
constexpr std::string_view kUnclaimedNewPart = "новая часть не названа";

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

SaveResult<void> verify_saved_package(std::string_view source_bytes, std::string_view saved_bytes,
                                      const PartNameSet& claimed, const std::vector<std::string>& removed) {
  opc::Package source = SLIDES_TRY(package_step(opc::open_package(source_bytes)));
  return verify_saved_package(source, false, saved_bytes, claimed, removed);
}

SaveResult<void> verify_saved_package(const opc::Package& source, bool source_reads, std::string_view saved_bytes,
                                      const PartNameSet& claimed, const std::vector<std::string>& removed) {
  auto opened = opc::open_package(saved_bytes);
  if (!opened.ok()) return err(SaveError::would_lose_part("", opc::display_package_error(opened.error())));
  const opc::Package& saved = *opened;
  for (const auto& [name, bytes] : source.parts) {
    if (listed(removed, name)) {
      if (opc::has_part(saved, name)) return err(SaveError::would_lose_part(name, std::string(kStillThere)));
      continue;
    }
    if (claimed.contains(name)) continue;
    auto it = saved.parts.find(name);
    if (it == saved.parts.end()) return err(SaveError::would_lose_part(name, std::string(kMissing)));
    if (it->second != bytes) return err(SaveError::would_lose_part(name, std::string(kBytesDiffer)));
  }
  for (const auto& [name, bytes] : saved.parts) {
    if (!opc::has_part(source, name) && !claimed.contains(name)) {
      return err(SaveError::would_lose_part(name, std::string(kUnclaimedNewPart)));
    }
  }
  // Reading is a function of the parts alone: a package with exactly the
  // source's parts reads as the source did, which the save has read already.
  if (source_reads && saved.parts == source.parts) return {};
  auto read = read_presentation(saved, "saved");
  if (!read.ok()) return err(SaveError::would_lose_part("", display_read_error(read.error())));
  return {};
}

}  // namespace slides::pptx
