// The helpers of the save tests: see save_fixtures.h.
#include "cli/save_fixtures.h"

#include <gtest/gtest.h>

#include "cli/envelope.h"
#include "cli/session.h"

namespace slides::cli::saving {

using pptx::testing::DeckFixture;

std::string zip_of(const DeckFixture& fixture) {
  auto zip = opc::package_to_zip(fixture.package());
  // A function that returns a value cannot use the ASSERT macros, which return nothing, so a
  // failure is recorded here and the next line falls back to an empty string.
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

// Built during static initialization, before main runs, so a namespace-scope object in another
// source file must not read it: the order between files is not fixed.
const std::string kSource = zip_of(DeckFixture());

json::Value reply(Session& session, std::string_view line) {
  auto answer = reply_to_raw_line(std::string(line) + "\n", session);
  return answer ? json::Value(*answer) : json::Value(nullptr);
}

std::string code_of(const json::Value& answer) {
  const json::Value* code = answer.get("code");
  return code != nullptr ? code->as_string() : "ok";
}

opc::Package opened(std::string_view bytes) {
  auto package = opc::open_package(bytes);
  EXPECT_TRUE(package.ok());
  return package.ok() ? std::move(package).value() : opc::Package{};
}

Session open_fixture(const std::string& bytes) {
  auto session = open_session(bytes, "deck", std::nullopt);
  EXPECT_TRUE(session.ok());
  return std::move(session).value();
}

void write(const std::string& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // ASSERT leaves only this helper, before the null file is written to; the calling test goes on.
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace slides::cli::saving
