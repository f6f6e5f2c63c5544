// The save command with its report and its destination file: a save without
// conversation, a failing save, a destination that is no regular file and the
// source itself as the destination.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/save_fixtures.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using saving::zip_of;
using saving::kSource;
using saving::opened;
using saving::Folder;
using saving::write;

// With no ops file the save has nothing to apply, so the three lists of the report stay empty and
// the output must hold the same package as the input.
TEST(SaveCommand, SavesWithoutConversationAndPrintsTheReport) {
  Folder folder;
  write(folder.file("in.pptx"), kSource);
  auto run = slides::testing::run_slides({"save", folder.file("in.pptx"), folder.file("out.pptx")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "{\n  \"removed\": [],\n  \"touched\": [],\n  \"unsaved\": []\n}\n");
  // Both sides are compared as opened packages, not as raw file bytes.
  EXPECT_TRUE(opened(slides::testing::read_file(folder.file("out.pptx"))) == opened(kSource));
  // Just in.pptx and out.pptx: a temporary file left behind by the save would raise the count.
  EXPECT_EQ(folder.entries(), 2u);
}

TEST(SaveCommand, AFailingSaveLeavesTheDestinationAsItWas) {
  Folder folder;
  write(folder.file("in.pptx"), kSource);
  write(folder.file("out.pptx"), "old bytes");
  write(folder.file("ops.jsonl"), "\n{\"op\":\"deck_snapshot\"}\n{\"op\":\"no_such_op\"}\n");
  auto run = slides::testing::run_slides(
      {"save", folder.file("in.pptx"), folder.file("out.pptx"), "--ops", folder.file("ops.jsonl")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  // A result of 0 from rfind with start 0 means that the error begins with this prefix; the rest
  // of the message is left open.
  EXPECT_EQ(run.err.rfind("строка 3: ", 0), 0u) << run.err;
  EXPECT_EQ(slides::testing::read_file(folder.file("out.pptx")), "old bytes");
  EXPECT_EQ(folder.entries(), 3u);

  // The folder "missing" is never created, so the destination cannot be written even though the
  // source is good.
  auto unwritable = slides::testing::run_slides({"save", folder.file("in.pptx"), folder.file("missing/out.pptx")});
  EXPECT_EQ(unwritable.exit_code, 1);
  EXPECT_EQ(unwritable.err, folder.file("missing/out.pptx") + ": No such file or directory (os error 2)\n");
}

TEST(SaveCommand, ADestinationThatIsNoRegularFileIsNamedAndLeftAlone) {
  Folder folder;
  write(folder.file("in.pptx"), kSource);
  // Opening a FIFO for writing normally blocks until a reader appears, so a save that simply
  // opened this path could hang here instead of failing.
  ASSERT_EQ(::mkfifo(folder.file("out.pptx").c_str(), 0644), 0);
  auto run = slides::testing::run_slides({"save", folder.file("in.pptx"), folder.file("out.pptx")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, folder.file("out.pptx") +
                         ": not a regular file but a FIFO: a save replaces only regular files and leaves this one "
                         "as it is\n");
  struct stat info {};
  // lstat doesn't follow links, so the check is on the entry at this path itself.
  ASSERT_EQ(::lstat(folder.file("out.pptx").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(folder.entries(), 2u);
}

TEST(SaveCommand, TheSourceItselfCanBeTheDestination) {
  Folder folder;
  DeckFixture fixture;
  write(folder.file("deck.pptx"), zip_of(fixture));
  ::chmod(folder.file("deck.pptx").c_str(), 0640);
  write(folder.file("ops.jsonl"), R"({"op":"section_add","params":{"name":"S","slideId":"slide1"}})");
  auto run = slides::testing::run_slides(
      {"save", folder.file("deck.pptx"), folder.file("deck.pptx"), "--ops", folder.file("ops.jsonl")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\"/ppt/presentation.xml\""), std::string::npos);
  // Read back from the path that was also the input, so the section can only come from the save.
  opc::Package saved = opened(slides::testing::read_file(folder.file("deck.pptx")));
  EXPECT_NE(saved.parts.at("/ppt/presentation.xml").str().find("p14:sectionLst"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(folder.file("deck.pptx").c_str(), &info), 0);
  // The mask drops the file type bits: a regular file's 0100640 becomes 0640, the mode set before
  // the save, which replacing the file must keep.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(folder.entries(), 2u);
}

}  // namespace
}  // namespace slides::cli
