// When the environment names a folder in SLIDES_KEEP_SAVED_DECKS, the decks
// that the save tests write are kept there under a name of their own, so that
// scripts/interop can check that another office suite opens them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace slides::pptx::testing {

inline void keep_saved_deck(std::string_view name, std::string_view bytes) {
  const char* folder = std::getenv("SLIDES_KEEP_SAVED_DECKS");
  if (folder == nullptr || *folder == '\0') return;
  std::ofstream out(std::string(folder) + "/" + std::string(name) + ".pptx", std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace slides::pptx::testing
