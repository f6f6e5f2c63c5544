// Writing a saved file in place of another atomically: what a failed or
// killed write leaves, destinations that are no regular file, permission bits
// and links, links planted in shared sticky folders anywhere on the path and
// the longest file names, through an unnamed file and the named temporary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// Both ways of writing: through an unnamed file, and through the named
// temporary that serves where the folder takes no unnamed file.
const std::vector<AtomicWriteSteps>& both_ways() {
  static const std::vector<AtomicWriteSteps> ways = {AtomicWriteSteps{true, {}}, AtomicWriteSteps{false, {}}};
  return ways;
}

std::string way_label(const AtomicWriteSteps& steps) { return steps.unnamed ? "unnamed file" : "named temporary"; }

TEST(AtomicWrite, AFailedWriteLeavesNothingBehind) {
  for (const AtomicWriteSteps& way : both_ways()) {
    SCOPED_TRACE(way_label(way));
    Folder folder;
    write(folder.file("deck.pptx"), "old");
    ASSERT_TRUE(write_file_atomically(folder.file("deck.pptx"), "new", way).ok());
    EXPECT_EQ(slides::testing::read_file(folder.file("deck.pptx")), "new");
    // A folder in the way: it is refused, it stays, and no temporary file is left.
    std::filesystem::create_directory(folder.file("taken"));
    write(folder.file("taken/inside"), "x");
    auto failed = write_file_atomically(folder.file("taken"), "bytes", way);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(),
              "not a regular file but a directory: a save replaces only regular files and leaves this one as it is");
    EXPECT_EQ(slides::testing::read_file(folder.file("taken/inside")), "x");
    EXPECT_EQ(folder.entries(), 2u);
    // Paths that name a folder themselves, or go through what is no folder, or
    // through links that never end.
    write(folder.file("taken/deck.pptx"), "old");
    ASSERT_EQ(::symlink("loop", folder.file("loop").c_str()), 0);
    const std::vector<std::pair<std::string, std::string>> refused = {
        {folder.file("taken/"), "not a regular file but a directory: a save replaces only regular files and leaves "
                                "this one as it is"},
        {folder.file("taken/.."), "not a regular file but a directory: a save replaces only regular files and leaves "
                                  "this one as it is"},
        {folder.file("taken/deck.pptx/out.pptx"), "Not a directory (os error 20)"},
        {folder.file("none/out.pptx"), "No such file or directory (os error 2)"},
        {folder.file("loop/out.pptx"), "Too many levels of symbolic links (os error 40)"},
        {"", "No such file or directory (os error 2)"},
    };
    for (const auto& [path, error] : refused) {
      auto written = write_file_atomically(path, "new", way);
      ASSERT_FALSE(written.ok()) << path;
      EXPECT_EQ(written.error(), error) << path;
    }
    EXPECT_EQ(slides::testing::read_file(folder.file("taken/deck.pptx")), "old");
    EXPECT_EQ(folder.entries(), 3u);
    // A folder that cannot take the temporary file: the destination stays as it was.
    ::chmod(folder.file("taken").c_str(), 0500);
    if (::access(folder.file("taken").c_str(), W_OK) != 0) {  // a privileged user writes anyway
      auto unwritable = write_file_atomically(folder.file("taken/deck.pptx"), "new", way);
      ASSERT_FALSE(unwritable.ok());
      EXPECT_EQ(unwritable.error(), "Permission denied (os error 13)");
      EXPECT_EQ(slides::testing::read_file(folder.file("taken/deck.pptx")), "old");
    }
    ::chmod(folder.file("taken").c_str(), 0700);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("taken")),
                            std::filesystem::directory_iterator()),
              2);
  }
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
    std::function<bool(const Folder&)> make;  // makes what the path leads to
    std::string written;                      // the file that gets the new bytes
    mode_t permissions;
    std::string at = "out.pptx";              // the path saved to, in the folder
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
      // Links before the last component are followed as the kernel follows them.
      {"file in a linked folder",
       [&](const Folder& f) {
         return ::mkdir(f.file("decks").c_str(), 0755) == 0 && file_with(f.file("decks/deck.pptx"), 0640) &&
                ::symlink("decks", f.file("current").c_str()) == 0;
       },
       "decks/deck.pptx", 0640, "current/deck.pptx"},
      {"new file in a folder reached through a link to a link, then up and down again",
       [&](const Folder& f) {
         return ::mkdir(f.file("decks").c_str(), 0755) == 0 && ::mkdir(f.file("decks/old").c_str(), 0755) == 0 &&
                ::symlink(f.file("decks/old").c_str(), f.file("decks/last").c_str()) == 0 &&
                ::symlink("decks/last/", f.file("current").c_str()) == 0;
       },
       "decks/made.pptx", 0644, "current/../made.pptx"},
      {"link to a file in a linked folder",
       [&](const Folder& f) {
         return ::mkdir(f.file("decks").c_str(), 0755) == 0 && file_with(f.file("decks/deck.pptx"), 0600) &&
                ::symlink("deck.pptx", f.file("decks/out.pptx").c_str()) == 0 &&
                ::symlink("./decks", f.file("current").c_str()) == 0;
       },
       "decks/deck.pptx", 0600, "current/out.pptx"},
  };
  for (const AtomicWriteSteps& way : both_ways()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(way_label(way) + ", " + c.label);
      Folder folder;
      ASSERT_TRUE(c.make(folder)) << std::strerror(errno);
      const mode_t type = type_at(folder.file(c.at));
      const std::string written_folder = std::filesystem::path(folder.file(c.written)).parent_path();
      auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(written_folder), std::filesystem::directory_iterator());
      };
      const auto before = entries() + (std::filesystem::exists(folder.file(c.written)) ? 0 : 1);
      auto written = write_file_atomically(folder.file(c.at), "new", way);
      ASSERT_TRUE(written.ok()) << written.error();
      EXPECT_EQ(slides::testing::read_file(folder.file(c.written)), "new");
      EXPECT_EQ(permissions_at(folder.file(c.written)), c.permissions);
      if (type != 0) {
        EXPECT_EQ(type_at(folder.file(c.at)), type);
      }
      EXPECT_EQ(entries(), before) << "a temporary file was left";
    }
  }
  ::umask(mask);
}

// What a save answers for a link it does not follow.
const std::string kPlantedLinkRefusal =
    "a symbolic link that another user owns in a sticky folder anyone may write to: a save does not follow it, "
    "and leaves the link and the file it leads to as they are (Permission denied (os error 13))";

// In a sticky folder that anyone may write to, a link is followed only when it
// is the user's own or the folder owner's, as the kernel follows protected
// links; elsewhere links are followed whoever owns them. A link that is not
// followed is refused: it, the file it leads to and the folder stay as they were.
TEST(AtomicWrite, LinksPlantedInSharedStickyFoldersAreNotFollowed) {
  const uid_t me = ::geteuid();
  const uid_t other = me + 4242;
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
      EXPECT_EQ(written.error(), kPlantedLinkRefusal) << c.label;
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
  EXPECT_EQ(run.err, out + ": " + kPlantedLinkRefusal + "\n");
  EXPECT_EQ(slides::testing::read_file(folder.file("deck.pptx")), "old");
  ::chmod(folder.file("shared").c_str(), 0755);
}

// The kernel's rule for protected links, on what stat gives of the folder
// that holds the link and of the link.
TEST(AtomicWrite, LinksAreFollowedAsTheKernelFollowsProtectedLinks) {
  const uid_t me = 1000;
  const uid_t other = 1001;
  struct Case {
    const char* label;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    bool followed;
  };
  const std::vector<Case> cases = {
      {"another user's link in a sticky folder anyone may write to", S_IFDIR | 01777, 0, other, false},
      {"the same in a sticky folder its group and others may write to", S_IFDIR | 01773, 0, other, false},
      {"the user's own link there", S_IFDIR | 01777, 0, me, true},
      {"the folder owner's link there", S_IFDIR | 01777, other, other, true},
      {"another user's link in a world-writable folder that is not sticky", S_IFDIR | 0777, 0, other, true},
      {"another user's link in a sticky folder only its group may write to", S_IFDIR | 01775, 0, other, true},
      {"another user's link in a plain folder", S_IFDIR | 0755, 0, other, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(may_follow_link(c.folder_mode, c.folder_owner, c.link_owner, me), c.followed) << c.label;
  }
}

// Every link the path passes through is judged so, not only the last: a link
// to a folder that another user planted in a shared sticky folder leads the
// save nowhere, however the path comes to it.
TEST(AtomicWrite, LinksPlantedInSharedStickyFoldersAreNotFollowedAnywhereOnThePath) {
  const uid_t me = ::geteuid();
  const uid_t other = me + 4242;
  struct Case {
    const char* label;
    std::string path;        // saved to, in the test's folder
    uid_t planted_owner;     // of shared/d, a link to the folder "other"
    uid_t shared_owner;      // of the sticky world-writable folder "shared"
    bool followed;
  };
  const std::vector<Case> cases = {
      {"another user's folder link in the shared folder", "shared/d/out.pptx", other, me, false},
      {"the same reached through the user's own link to it", "mine/out.pptx", other, me, false},
      {"the same reached through a link to the shared folder", "to-shared/d/out.pptx", other, me, false},
      {"the same, then up again", "shared/d/../out.pptx", other, me, false},
      {"the user's own folder link there", "shared/d/out.pptx", me, me, true},
      {"the shared folder's owner's folder link there", "shared/d/out.pptx", other, other, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Folder folder;
    const std::string shared = folder.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.file("other").c_str(), 0700), 0);
    write(folder.file("other/out.pptx"), "old");
    ASSERT_EQ(::symlink("../other", (shared + "/d").c_str()), 0);
    ASSERT_EQ(::symlink("d", (shared + "/mine").c_str()), 0);
    ASSERT_EQ(::symlink("shared/mine", folder.file("mine").c_str()), 0);
    ASSERT_EQ(::symlink("shared", folder.file("to-shared").c_str()), 0);
    if (::lchown((shared + "/d").c_str(), c.planted_owner, static_cast<gid_t>(-1)) != 0 ||
        ::chown(folder.file("other").c_str(), other, static_cast<gid_t>(-1)) != 0 ||
        ::chown(shared.c_str(), c.shared_owner, static_cast<gid_t>(-1)) != 0) {
      GTEST_SKIP() << "files cannot be given to another user here";
    }
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    auto written = write_file_atomically(folder.file(c.path), "new");
    EXPECT_EQ(written.ok(), c.followed) << (written.ok() ? "" : written.error());
    if (!c.followed && !written.ok()) {
      EXPECT_EQ(written.error(), kPlantedLinkRefusal);
    }
    const std::string reached = c.path.ends_with("../out.pptx") ? folder.file("out.pptx") : folder.file("other/out.pptx");
    if (c.followed) {
      EXPECT_EQ(slides::testing::read_file(reached), "new");
    } else {
      EXPECT_EQ(slides::testing::read_file(folder.file("other/out.pptx")), "old");
      EXPECT_FALSE(std::filesystem::exists(folder.file("out.pptx")));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("other")),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary file was left";
    EXPECT_EQ(type_at(shared + "/d"), S_IFLNK);
    ::chmod(shared.c_str(), 0755);
  }
}

// A save killed at any moment before its file has its name leaves no file
// behind and the destination as it was: a child process saves and stops once
// the bytes are on the disk, and is killed there.
TEST(AtomicWrite, AKilledSaveLeavesNothingBehind) {
  for (const bool replacing : {true, false}) {
    SCOPED_TRACE(replacing ? "replacing a file" : "making a file");
    Folder folder;
    const int unnamed = ::open(folder.path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed < 0) GTEST_SKIP() << "the folder takes no unnamed file: " << std::strerror(errno);
    ::close(unnamed);
    const std::string out = folder.file("out.pptx");
    if (replacing) write(out, "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      AtomicWriteSteps steps;
      steps.written = [&] {
        const char byte = 'w';
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        for (;;) ::pause();
      };
      (void)write_file_atomically(out, std::string(1 << 20, 'n'), steps);
      ::_exit(2);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    // The bytes are written: nothing of them has a name yet.
    EXPECT_EQ(folder.entries(), replacing ? 1u : 0u);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(folder.entries(), replacing ? 1u : 0u);
    if (replacing) {
      EXPECT_EQ(slides::testing::read_file(out), "old");
    }
  }
}

// A save through the named temporary that a signal ending the program cuts
// short, once the bytes are on the disk, leaves no temporary behind and the
// destination as it was, and the program ends by that signal; one the program
// was told to ignore stays ignored, and the save completes.
TEST(AtomicWrite, ASaveThatASignalEndsLeavesNoTemporaryBehind) {
  struct Case {
    int signal_number;
    bool ignored;
  };
  const Case cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGHUP, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::strsignal(c.signal_number) + std::string(c.ignored ? ", ignored" : ""));
    Folder folder;
    const std::string out = folder.file("out.pptx");
    write(out, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.ignored) ::signal(c.signal_number, SIG_IGN);
      AtomicWriteSteps steps;
      steps.unnamed = false;
      steps.written = [&] { ::raise(c.signal_number); };
      ::_exit(write_file_atomically(out, "new", steps).ok() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(folder.entries(), 1u) << "a temporary file was left";
    if (c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_EQ(slides::testing::read_file(out), "new");
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number);
      EXPECT_EQ(slides::testing::read_file(out), "old");
    }
  }
}

// A file replaced keeps its owner and group, as it keeps its permission bits,
// whoever saves over it; one that the user saving may not give them (another
// user's file in a folder anyone may write to) is not replaced, and stays as
// it was. Run as root, which may give a file to anyone and take another
// user's place in a child.
TEST(AtomicWrite, ReplacedFilesKeepTheirOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may make files of other users";
  constexpr uid_t kOwner = 4242;
  constexpr gid_t kGroup = 4343;
  for (const AtomicWriteSteps& way : both_ways()) {
    SCOPED_TRACE(way_label(way));
    Folder folder;
    ASSERT_EQ(::chmod(folder.path.c_str(), 0777), 0);
    const std::string out = folder.file("out.pptx");
    write(out, "old");
    ASSERT_EQ(::chown(out.c_str(), kOwner, kGroup), 0);
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    ASSERT_TRUE(write_file_atomically(out, "new", way).ok());
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.entries(), 1u);
    // Another user may write the folder, not give that user's file to its owner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(kGroup + 1) != 0 || ::setuid(kOwner + 1) != 0) ::_exit(3);
      auto written = write_file_atomically(out, "other", way);
      ::_exit(written.ok() ? 0 : written.error().rfind("the file belongs to user 4242 and group 4343", 0) == 0 ? 1 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(slides::testing::read_file(out), "new");
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(folder.entries(), 1u);
  }
}

TEST(AtomicWrite, TheLongestNameAFolderTakesCanBeSaved) {
  for (const AtomicWriteSteps& way : both_ways()) {
    SCOPED_TRACE(way_label(way));
    Folder folder;
    const long longest = ::pathconf(folder.path.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 8);
    for (size_t length : {size_t{248}, static_cast<size_t>(longest)}) {
      if (length > static_cast<size_t>(longest)) continue;
      const std::string name = std::string(length - 5, 'd') + ".pptx";
      ASSERT_TRUE(write_file_atomically(folder.file(name), "first", way).ok()) << length;
      auto again = write_file_atomically(folder.file(name), "second", way);
      ASSERT_TRUE(again.ok()) << length << ": " << again.error();
      EXPECT_EQ(slides::testing::read_file(folder.file(name)), "second");
    }
    EXPECT_EQ(folder.entries(), 2u);
  }
}

}  // namespace
}  // namespace slides::cli
