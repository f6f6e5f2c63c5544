// The helpers of the save tests (save_*_test.cpp): the fixture deck as a
// package, the answers of a session to request lines, and folders of their
// own to save files into.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
// Only declared: the tests of file writes and of the save command open no
// session and need not compile cli/session.h.
struct Session;
}  // namespace slides::cli

namespace slides::cli::saving {

// The fixture's package as zip bytes (none, and a test failure, where it cannot be written).
std::string zip_of(const pptx::testing::DeckFixture& fixture);

// The package of the fixture deck as it is built.
extern const std::string kSource;

// The session's answer to a request line (null when it gives none).
json::Value reply(Session& session, std::string_view line);

// The error code of an answer, or "ok".
std::string code_of(const json::Value& answer);

// The package of those bytes (an empty one, and a test failure, where they do not open).
opc::Package opened(std::string_view bytes);

// A session on the package (a test failure where it does not open).
Session open_fixture(const std::string& bytes = kSource);

// A folder of its own for each test, removed at the end.
struct Folder {
  std::string path;
  Folder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/slides-save-XXXXXX";
    path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string file(std::string_view name) const { return path + "/" + std::string(name); }
  size_t entries() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path),
                                             std::filesystem::directory_iterator()));
  }
};

// Writes the bytes to the file at the path, made or replaced.
void write(const std::string& path, std::string_view bytes);

}  // namespace slides::cli::saving
