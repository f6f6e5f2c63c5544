/*
 * Holds what the readers share at run time: appending notes to a load's lists, charging repeated
 * part reads to the load's allowance, and making and wording read errors. Each ReadError factory
 * fills just the fields its kind uses, and display_read_error chooses the text by kind, so the two
 * must agree on which fields carry the detail.
 */
#include "pptx/read/reader_types.h"

#include "base/format.h"
#include "base/texts.h"

namespace slides::pptx {

void record_fallback_note(LoadNotes& notes, std::string_view location, std::string_view kind,
                          std::string_view name) {
  notes.skipped.push_back(LoadNote{std::string(location), std::string(kind), std::string(name)});
}

bool take_part_read(LoadNotes& notes, const opc::Package& package, std::string_view part,
                    std::string_view location) {
  auto found = package.parts.find(part);
  // Comes before the insert, so a part the package lacks is not recorded as read.
  if (found == package.parts.end()) return true;
  // The insert both records the name and tells whether it is new, which makes the first read free.
  if (notes.parts_read.insert(std::string(part)).second) return true;
  const uint64_t size = found->second.size();
  // Compared before subtracting, as the unsigned count would wrap below zero. With 100 bytes left,
  // a second read of a 60-byte part leaves 40; a third is refused and takes nothing, so a part of
  // 40 bytes or fewer may still be read again.
  if (size <= notes.read_again_left) {
    notes.read_again_left -= size;
    return true;
  }
  record_fallback_note(notes, location, "part-read-again", part);
  return false;
}

void record_fidelity_note(LoadNotes& notes, std::string_view location, std::string_view kind,
                          std::string_view name) {
  notes.approximated.push_back(LoadNote{std::string(location), std::string(kind), std::string(name)});
}

ReadError ReadError::package_failure(opc::PackageError error) {
  ReadError e;
  e.kind = Kind::PackageFailure;
  e.package = std::move(error);
  return e;
}

ReadError ReadError::xml(std::string part, std::string message) {
  ReadError e;
  e.kind = Kind::Xml;
  e.part = std::move(part);
  e.message = std::move(message);
  return e;
}

ReadError ReadError::theme_failure(std::string text) {
  ReadError e;
  e.kind = Kind::ThemeFailure;
  e.message = std::move(text);
  return e;
}

ReadError ReadError::not_presentation(std::string message) {
  ReadError e;
  e.kind = Kind::NotPresentation;
  e.message = std::move(message);
  return e;
}

ReadError ReadError::corrupt(std::string part, std::string detail) {
  ReadError e;
  e.kind = Kind::Corrupt;
  e.part = std::move(part);
  e.message = std::move(detail);
  return e;
}

ReadError ReadError::over_budget(uint64_t held) {
  ReadError e;
  e.kind = Kind::OverBudget;
  // The text is completed here, with the budget as it stands now, so display_read_error returns it
  // unchanged.
  e.message = fill(texts::kReadOverBudget, held, memory_budget(), texts::kMemoryBudgetVariable);
  return e;
}

std::string display_read_error(const ReadError& error) {
  switch (error.kind) {
    case ReadError::Kind::PackageFailure:
      return opc::display_package_error(error.package);
    case ReadError::Kind::Xml:
      return fill("часть {} не XML: {}", error.part, error.message);
    case ReadError::Kind::ThemeFailure:
      return error.message;
    case ReadError::Kind::NotPresentation:
      return fill("пакет не презентация: {}", error.message);
    case ReadError::Kind::Corrupt:
      return fill("часть {} повреждена: {}", error.part, error.message);
    case ReadError::Kind::OverBudget:
      return error.message;
  }
  // Reached only when kind holds a value outside the enumerators, since every case above returns.
  return error.message;
}

}  // namespace slides::pptx
