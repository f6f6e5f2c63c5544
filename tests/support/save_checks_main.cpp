// The main of the test programs whose tests save: every save they make is
// checked (support/save_checks.h), the package alone or, built with
// SLIDES_CHECK_READ_BACK, with the deck read back too, and so is every package
// a run of the `slides` program they start saves; none is checked where
// SLIDES_SAVE_CHECKS is "off" (to measure what the checks cost).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "pptx/write/save.h"
#include "support/save_checks.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* setting = std::getenv("SLIDES_SAVE_CHECKS");
  if (setting == nullptr || std::string_view(setting) != "off") {
#ifdef SLIDES_CHECK_READ_BACK
    slides::pptx::set_save_check(&slides::testing::check_save);
#else
    slides::pptx::set_save_check(&slides::testing::check_saved_package);
#endif
    slides::testing::set_program_run_check(&slides::testing::check_program_saves);
  }
  return RUN_ALL_TESTS();
}
