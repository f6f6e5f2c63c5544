// Saved decks kept for the office-suite check: when SLIDES_KEEP_SAVED_DECKS names a
// folder, a test writes the packages it saved there (scripts/interop converts
// them); otherwise nothing is written.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace slides::pptx::testing {

inline void keep_saved_deck(std::string_view name, std::string_view bytes) {
  const char* folder = std::getenv("SLIDES_KEEP_SAVED_DECKS");
  if (folder == nullptr || *folder == '\0' || bytes.empty()) return;
  std::string file(name);
  for (char& c : file) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!plain) c = '_';
  }
  std::filesystem::create_directories(folder);
  std::ofstream out(std::filesystem::path(folder) / (file + ".pptx"), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace slides::pptx::testing
