// Writing a saved file in place of another atomically: what a failed write
// leaves, destinations that are no regular file, permission bits and links,
// links planted in shared sticky folders and the longest file names.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "cli/io.h"
#include "cli/save_fixtures.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using saving::kSource;
using saving::Folder;
using saving::write;

TEST(AtomicWrite, AFailedWriteLeavesNothingBehind) {
  Folder folder;
  write(folder.file("deck.pptx"), "old");
  ASSERT_TRUE(write_file_atomically(folder.file("deck.pptx"), "new").ok());
  EXPECT_EQ(slides::testing::read_file(folder.file("deck.pptx")), "new");
  // A folder in the way: it is refused, it stays, and no temporary file is left.
  std::filesystem::create_directory(folder.file("taken"));
  write(folder.file("taken/inside"), "x");
  auto failed = write_file_atomically(folder.file("taken"), "bytes");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(),
            "not a regular file but a directory: a save replaces only regular files and leaves this one as it is");
  EXPECT_EQ(slides::testing::read_file(folder.file("taken/inside")), "x");
  EXPECT_EQ(folder.entries(), 2u);
  // A folder that cannot take the temporary file: the destination stays as it was.
  write(folder.file("taken/deck.pptx"), "old");
  ::chmod(folder.file("taken").c_str(), 0500);
  if (::access(folder.file("taken").c_str(), W_OK) != 0) {  // a privileged user writes anyway
    auto unwritable = write_file_atomically(folder.file("taken/deck.pptx"), "new");
    ASSERT_FALSE(unwritable.ok());
    EXPECT_EQ(unwritable.error(), "Permission denied (os error 13)");
    EXPECT_EQ(slides::testing::read_file(folder.file("taken/deck.pptx")), "old");
  }
  ::chmod(folder.file("taken").c_str(), 0700);
}

// The file types of a path without following a final symbolic link.
mode_t type_at(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

mode_t permissions_at(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// A socket bound at the path; its descriptor is closed, the file stays.
bool make_socket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    ::close(fd);
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

TEST(AtomicWrite, WhatIsNoRegularFileIsRefusedAndLeftAlone) {
  struct Case {
    std::string label;
    std::function<bool(const Folder&, const std::string& at)> make;
    std::string kind;
  };
  const std::vector<Case> cases = {
      {"folder", [](const Folder&, const std::string& at) { return ::mkdir(at.c_str(), 0755) == 0; }, "a directory"},
      {"fifo", [](const Folder&, const std::string& at) { return ::mkfifo(at.c_str(), 0644) == 0; }, "a FIFO"},
      {"socket", [](const Folder&, const std::string& at) { return make_socket(at); }, "a socket"},
      {"link to a character device",
       [](const Folder&, const std::string& at) { return ::symlink("/dev/null", at.c_str()) == 0; },
       "a character device"},
      {"link to a fifo",
       [](const Folder& folder, const std::string& at) {
         return ::mkfifo(folder.file("fifo").c_str(), 0644) == 0 && ::symlink("fifo", at.c_str()) == 0;
       },
       "a FIFO"},
  };
  for (const Case& c : cases) {
    Folder folder;
    const std::string at = folder.file("out.pptx");
    ASSERT_TRUE(c.make(folder, at)) << c.label << ": " << std::strerror(errno);
    const mode_t type = type_at(at);
    const size_t entries = folder.entries();
    auto written = write_file_atomically(at, "bytes");
    ASSERT_FALSE(written.ok()) << c.label;
    EXPECT_EQ(written.error(), "not a regular file but " + c.kind +
                                   ": a save replaces only regular files and leaves this one as it is")
        << c.label;
    EXPECT_EQ(type_at(at), type) << c.label;
    EXPECT_EQ(folder.entries(), entries) << c.label << ": a temporary file was left";
  }
  struct stat null_device {};
  ASSERT_EQ(::stat("/dev/null", &null_device), 0);
  EXPECT_TRUE(S_ISCHR(null_device.st_mode));
}

TEST(AtomicWrite, ReplacedFilesKeepTheirPermissionBitsAndLinksStayLinks) {
  const mode_t mask = ::umask(022);
  struct Case {
    std::string label;
    std::function<bool(const Folder&)> make;  // makes "out.pptx" (and what it needs)
    std::string written;                      // the file that gets the new bytes
    mode_t permissions;
  };
  auto file_with = [](const std::string& path, mode_t mode) {
    write(path, "old");
    return ::chmod(path.c_str(), mode) == 0;
  };
  const std::vector<Case> cases = {
      {"new file", [](const Folder&) { return true; }, "out.pptx", 0644},
      {"plain file", [&](const Folder& f) { return file_with(f.file("out.pptx"), 0640); }, "out.pptx", 0640},
      {"set-user-ID file", [&](const Folder& f) { return file_with(f.file("out.pptx"), 04755); }, "out.pptx", 0755},
      {"set-group-ID and sticky file", [&](const Folder& f) { return file_with(f.file("out.pptx"), 03775); },
       "out.pptx", 0775},
      {"link to a file",
       [&](const Folder& f) {
         return file_with(f.file("deck.pptx"), 0604) && ::symlink("deck.pptx", f.file("out.pptx").c_str()) == 0;
       },
       "deck.pptx", 0604},
      {"link to a link to a file in another folder",
       [&](const Folder& f) {
         return ::mkdir(f.file("decks").c_str(), 0755) == 0 && file_with(f.file("decks/deck.pptx"), 0600) &&
                ::symlink("deck.pptx", f.file("decks/current").c_str()) == 0 &&
                ::symlink(f.file("decks/current").c_str(), f.file("out.pptx").c_str()) == 0;
       },
       "decks/deck.pptx", 0600},
      {"link that leads nowhere",
       [](const Folder& f) { return ::symlink("made.pptx", f.file("out.pptx").c_str()) == 0; }, "made.pptx", 0644},
  };
  for (const Case& c : cases) {
    Folder folder;
    ASSERT_TRUE(c.make(folder)) << c.label << ": " << std::strerror(errno);
    const mode_t type = type_at(folder.file("out.pptx"));
    const size_t entries = folder.entries() + (std::filesystem::exists(folder.file(c.written)) ? 0 : 1);
    auto written = write_file_atomically(folder.file("out.pptx"), "new");
    ASSERT_TRUE(written.ok()) << c.label << ": " << written.error();
    EXPECT_EQ(slides::testing::read_file(folder.file(c.written)), "new") << c.label;
    EXPECT_EQ(permissions_at(folder.file(c.written)), c.permissions) << c.label;
    if (type != 0) {
      EXPECT_EQ(type_at(folder.file("out.pptx")), type) << c.label;
    }
    EXPECT_EQ(folder.entries(), entries) << c.label << ": a temporary file was left";
  }
  ::umask(mask);
}

// In a sticky folder that anyone may write to, a link is followed only when it
// is the user's own or the folder owner's, as the kernel follows protected
// links; elsewhere links are followed whoever owns them. A link that is not
// followed is refused: it, the file it leads to and the folder stay as they were.
TEST(AtomicWrite, LinksPlantedInSharedStickyFoldersAreNotFollowed) {
  const uid_t me = ::geteuid();
  const uid_t other = me + 4242;
  const std::string refusal =
      "a symbolic link that another user owns in a sticky folder anyone may write to: a save does not follow it, "
      "and leaves the link and the file it leads to as they are (Permission denied (os error 13))";
  struct Case {
    const char* label;
    mode_t shared_mode;      // of the folder that holds out.pptx
    uid_t shared_owner;      // of that folder
    uid_t link_owner;        // of out.pptx, a link to ../target/deck.pptx
    uid_t second_link_owner; // 0: that link leads to the file; else to a link of this owner beside it
    bool followed;
  };
  const std::vector<Case> cases = {
      {"another user's link in a sticky world-writable folder", 01777, me, other, 0, false},
      {"the user's own link there", 01777, me, me, 0, true},
      {"the folder owner's link there", 01777, other, other, 0, true},
      {"another user's link in a folder the user does not own", 01777, other + 1, other, 0, false},
      {"another user's link in a world-writable folder that is not sticky", 0777, me, other, 0, true},
      {"another user's link in a sticky folder only its owner may write to", 01755, me, other, 0, true},
      {"the user's link to another user's link there", 01777, me, me, other, false},
  };
  for (const Case& c : cases) {
    Folder folder;
    const std::string shared = folder.file("shared");
    const std::string target = folder.file("target");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    write(target + "/deck.pptx", "old");
    const std::string out = shared + "/out.pptx";
    std::string leads_to = "../target/deck.pptx";
    if (c.second_link_owner != 0) {
      ASSERT_EQ(::symlink("../target/deck.pptx", (shared + "/next").c_str()), 0);
      leads_to = "next";
    }
    ASSERT_EQ(::symlink(leads_to.c_str(), out.c_str()), 0);
    if (::lchown(out.c_str(), c.link_owner, static_cast<gid_t>(-1)) != 0 ||
        (c.second_link_owner != 0 &&
         ::lchown((shared + "/next").c_str(), c.second_link_owner, static_cast<gid_t>(-1)) != 0) ||
        ::chown(shared.c_str(), c.shared_owner, static_cast<gid_t>(-1)) != 0) {
      GTEST_SKIP() << "files cannot be given to another user here";
    }
    ASSERT_EQ(::chmod(shared.c_str(), c.shared_mode), 0);
    auto written = write_file_atomically(out, "new");
    const auto entries = [](const std::string& path) {
      return std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator());
    };
    EXPECT_EQ(written.ok(), c.followed) << c.label;
    if (!written.ok()) {
      EXPECT_EQ(written.error(), refusal) << c.label;
    }
    EXPECT_EQ(slides::testing::read_file(target + "/deck.pptx"), c.followed ? "new" : "old") << c.label;
    EXPECT_EQ(type_at(out), S_IFLNK) << c.label;
    EXPECT_EQ(entries(target), 1) << c.label << ": a temporary file was left";
    EXPECT_EQ(entries(shared), c.second_link_owner != 0 ? 2 : 1) << c.label;
    ::chmod(shared.c_str(), 0755);
  }
  // The save command names the destination and the refusal, and exits 1.
  Folder folder;
  write(folder.file("in.pptx"), kSource);
  write(folder.file("deck.pptx"), "old");
  ASSERT_EQ(::mkdir(folder.file("shared").c_str(), 01777), 0);
  ASSERT_EQ(::chmod(folder.file("shared").c_str(), 01777), 0);
  const std::string out = folder.file("shared/out.pptx");
  ASSERT_EQ(::symlink("../deck.pptx", out.c_str()), 0);
  ASSERT_EQ(::lchown(out.c_str(), other, static_cast<gid_t>(-1)), 0);
  auto run = slides::testing::run_slides({"save", folder.file("in.pptx"), out});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, out + ": " + refusal + "\n");
  EXPECT_EQ(slides::testing::read_file(folder.file("deck.pptx")), "old");
  ::chmod(folder.file("shared").c_str(), 0755);
}

TEST(AtomicWrite, TheLongestNameAFolderTakesCanBeSaved) {
  Folder folder;
  const long longest = ::pathconf(folder.path.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  for (size_t length : {size_t{248}, static_cast<size_t>(longest)}) {
    if (length > static_cast<size_t>(longest)) continue;
    const std::string name = std::string(length - 5, 'd') + ".pptx";
    ASSERT_TRUE(write_file_atomically(folder.file(name), "first").ok()) << length;
    auto again = write_file_atomically(folder.file(name), "second");
    ASSERT_TRUE(again.ok()) << length << ": " << again.error();
    EXPECT_EQ(slides::testing::read_file(folder.file(name)), "second");
  }
  EXPECT_EQ(folder.entries(), 2u);
}

}  // namespace
}  // namespace slides::cli
