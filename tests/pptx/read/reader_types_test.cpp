/*
 * Checks how load notes accumulate and how read errors become display text. Notes go through two
 * recording functions into separate lists of one LoadNotes object, and errors built by the
 * ReadError factories are compared with exact strings.
 */
#include <gtest/gtest.h>

#include "pptx/read/reader_types.h"

namespace slides::pptx {
namespace {

TEST(LoadNotes, RecordsKeepOrderAndDuplicates) {
  LoadNotes notes;
  record_fallback_note(notes, "slide1", "contentPart", "Ink 3");
  record_fidelity_note(notes, "slide1", "fill-pattFill", "Box");
  record_fidelity_note(notes, "slide1", "fill-pattFill", "Box");
  record_fallback_note(notes, "presentation", "master-unresolved", "rId7");
  // Fallback and fidelity calls alternate, yet each list keeps its own call order: the fourth call
  // lands at skipped[1]. The size is asserted because indexing follows.
  ASSERT_EQ(notes.skipped.size(), 2u);
  EXPECT_EQ(notes.skipped[0], (LoadNote{"slide1", "contentPart", "Ink 3"}));
  EXPECT_EQ(notes.skipped[1], (LoadNote{"presentation", "master-unresolved", "rId7"}));
  ASSERT_EQ(notes.approximated.size(), 2u);
  EXPECT_EQ(notes.approximated[0], notes.approximated[1]);
}

TEST(ReadError, DisplayTexts) {
  struct Case {
    ReadError error;
    std::string text;
  };
  // Theme text is shown unchanged, while the other cases gain a prefix, with the part name where
  // one is given.
  const Case cases[] = {
      {ReadError::package_failure(opc::PackageError::missing_part("/ppt/slides/slide1.xml")),
       "части /ppt/slides/slide1.xml в пакете нет"},
      {ReadError::package_failure(opc::PackageError::not_zip("bad header")),
       "пакет не читается как zip: bad header"},
      {ReadError::xml("/ppt/presentation.xml", "DTD at byte 40"),
       "часть /ppt/presentation.xml не XML: DTD at byte 40"},
      {ReadError::theme_failure("тема не XML: x"), "тема не XML: x"},
      {ReadError::not_presentation("нет связи officeDocument"), "пакет не презентация: нет связи officeDocument"},
      {ReadError::corrupt("/ppt/tableStyles.xml", "no id"), "часть /ppt/tableStyles.xml повреждена: no id"},
  };
  for (const Case& c : cases) EXPECT_EQ(display_read_error(c.error), c.text);
}

}  // namespace
}  // namespace slides::pptx
