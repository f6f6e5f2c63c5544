// Inputs that would take the machine: files too large to be packages, inputs
// that never end, and a zip bomb, on the command line and in a session.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "base/base64.h"
#include "base/json/parse.h"
#include "cli/io.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/zip_builder.h"
#include "pptx/read/fixture.h"
#include "support/allocation_probe.h"
#include "support/memory_budget_room.h"
#include "support/run_folder.h"
#include "support/test_support.h"

namespace slides {
namespace {

using testing::run_slides;

std::filesystem::path temp_dir() {
  static const testing::RunFolder folder("slides_hostile_input");
  std::filesystem::create_directories(folder.path());
  return folder.path();
}

std::string temp_file(const std::string& name, const std::string& bytes) {
  std::filesystem::path path = temp_dir() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// A file that claims `size` bytes without taking room on the disk.
std::string sparse_file(const std::string& name, uint64_t size) {
  std::filesystem::path path = temp_dir() / name;
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, size);
  return path.string();
}

// A named pipe that a thread opens for writing at once and fills with `bytes`
// once the reader opens it, after waiting `send_after_ms`.
class Fifo {
 public:
  Fifo(const std::string& name, std::string bytes, int send_after_ms = 0) : path_((temp_dir() / name).string()) {
    std::filesystem::remove(path_);
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    writer_ = std::thread([this, bytes = std::move(bytes), send_after_ms] {
      int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(send_after_ms));
      size_t at = 0;
      while (at < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;  // the reader gave up: EPIPE
        at += static_cast<size_t>(n);
      }
      ::close(fd);
    });
  }
  ~Fifo() {
    writer_.join();
    std::filesystem::remove(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::thread writer_;
};

// The files a run makes go with its folder: a fifo, a sparse file and a
// folder of files among them.
TEST(InputFiles, TheirRunFolderGoesWithAllItHolds) {
  std::filesystem::path made;
  {
    const testing::RunFolder folder("slides_run_folder");
    made = folder.path();
    std::filesystem::create_directories(made / "inner");
    std::ofstream(made / "inner" / "file.bin", std::ios::binary) << "bytes";
    std::ofstream(made / "sparse.bin", std::ios::binary).close();
    std::filesystem::resize_file(made / "sparse.bin", uint64_t{1} << 30);
    ASSERT_EQ(::mkfifo((made / "fifo").c_str(), 0600), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(made)) << made;
}

TEST(InputFiles, AreReadUpToTheirBound) {
  // A reader that gives up on a pipe leaves its writer with EPIPE, not a signal.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ::sigaction(SIGPIPE, &ignore, &previous);

  const std::string content(100000, 'p');
  const std::string regular = temp_file("regular.bin", content);
  const std::string empty = temp_file("empty.bin", "");
  const uint64_t huge = uint64_t{5} << 30;
  const std::string sparse = sparse_file("sparse.bin", huge);
  // A FIFO that no writer ever opens.
  const std::string lonely = (temp_dir() / "lonely").string();
  std::filesystem::remove(lonely);
  ASSERT_EQ(::mkfifo(lonely.c_str(), 0600), 0);
  struct Case {
    const char* label;
    std::string path;  // empty: a FIFO whose writer sends `sent` (or `content`) after `send_after_ms`
    uint64_t bound;
    std::string expected;  // the content read, or the refusal
    bool refused;
    int send_after_ms = 0;
    std::optional<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"regular file at the bound", regular, content.size(), content, false},
      {"regular file past the bound", regular, content.size() - 1,
       "the file holds 100000 bytes, more than the 99999 bytes the program reads from one file", true},
      {"empty file", empty, 0, "", false},
      {"large file, refused unread", sparse, huge - 1,
       "the file holds 5368709120 bytes, more than the 5368709119 bytes the program reads from one file", true},
      {"a device that never ends", "/dev/zero", 1 << 20,
       "the input runs on past the 1048576 bytes the program reads from one file", true},
      {"pipe at the bound", "", content.size(), content, false},
      {"pipe past the bound", "", content.size() - 1,
       "the input runs on past the 99999 bytes the program reads from one file", true},
      {"missing file", "/nonexistent/input.bin", 100, "No such file or directory (os error 2)", true},
      {"a FIFO without a writer", lonely, 100, "nothing came through the FIFO within 50 ms", true},
      // Only the writer's coming is bounded, not how slowly it sends.
      {"a writer that sends long after the wait", "", content.size(), content, false, 300},
      {"a writer that closes without sending", "", 100, "", false, 0, ""},
  };
  for (const Case& c : cases) {
    std::optional<Fifo> fifo;
    if (c.path.empty()) fifo.emplace("pipe", c.sent.value_or(content), c.send_after_ms);
    auto read = cli::read_whole_file(fifo ? fifo->path() : c.path, c.bound, 50);
    if (c.refused) {
      ASSERT_FALSE(read.ok()) << c.label;
      EXPECT_EQ(read.error(), c.expected) << c.label;
    } else {
      ASSERT_TRUE(read.ok()) << c.label << ": " << read.error();
      EXPECT_EQ(read.value(), c.expected) << c.label;
    }
  }
  ::sigaction(SIGPIPE, &previous, nullptr);
  std::filesystem::remove(lonely);
}

// An input that runs on is read in pieces, none of them near the bound: no
// buffer is grown by copying it into one twice its size.
TEST(InputFiles, ThatRunOnAreReadInPieces) {
  const uint64_t bound = uint64_t{300} << 20;
  std::optional<slides::testing::AllocationProbe> probe(std::in_place);
  auto read = cli::read_whole_file("/dev/zero", bound);
  const size_t largest = probe->largest();
  probe.reset();
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "the input runs on past the 314572800 bytes the program reads from one file");
  if (slides::testing::AllocationProbe::available()) {
    EXPECT_LT(largest, size_t{100} << 20);
  }
}

TEST(InputFiles, LargerThanAnyPackageAreRefusedByEveryCommand) {
  const uint64_t size = opc::MAX_PACKAGE_FILE_BYTES + 1;
  const std::string big = sparse_file("big.pptx", size);
  pptx::testing::DeckFixture fixture;
  const std::string good = temp_file("good.pptx", opc::package_to_zip(fixture.package()).value());
  const std::string out = (temp_dir() / "out.pptx").string();
  const std::string refusal = "the file holds " + std::to_string(size) + " bytes, more than the " +
                              std::to_string(size - 1) + " bytes the program reads from one file\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // A conversation has a bound of its own, far below.
  const uint64_t conversation_size = cli::kMaxConversationBytes + 1;
  const std::string long_conversation = sparse_file("long.jsonl", conversation_size);
  const std::vector<Case> cases = {
      {{"snapshot", big}, big + ": " + refusal},
      {{"session", "--open", big}, big + ": " + refusal},
      {{"save", big, out}, big + ": " + refusal},
      {{"save", good, out, "--ops", big},
       "the file holds " + std::to_string(size) + " bytes, more than the " +
           std::to_string(cli::kMaxConversationBytes) + " bytes the program reads from one file\n"},
      {{"save", good, out, "--ops", long_conversation},
       "the file holds " + std::to_string(conversation_size) + " bytes, more than the " +
           std::to_string(conversation_size - 1) + " bytes the program reads from one file\n"},
  };
  for (const Case& c : cases) {
    auto run = run_slides(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args[0];
    EXPECT_EQ(run.out, "") << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A stream whose first bytes cannot begin a package is refused after them,
// with the refusal the whole of it would get; a package through a pipe reads.
TEST(InputFiles, StreamsThatCannotBeginAPackageAreRefusedAtOnce) {
  pptx::testing::DeckFixture fixture;
  const std::string deck = opc::package_to_zip(fixture.package()).value();
  const std::string good = temp_file("good.pptx", deck);
  const std::string out = (temp_dir() / "streamed.pptx").string();
  const std::string not_zip = "пакет не читается как zip: Not a zip archive";
  const std::string compound =
      "пакет не читается как zip: контейнер CFB, а не zip: файл зашифрован паролем или сохранён в двоичном формате "
      "97–2003";
  const std::string cfb_signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  struct Case {
    const char* label;
    std::vector<std::string> args;  // "@" stands for the FIFO carrying `sent`
    std::string sent;
    int exit_code;
    std::string err;  // "@" stands for the FIFO's path
  };
  const std::vector<Case> cases = {
      {"zeros", {"snapshot", "/dev/zero"}, "", 1, "/dev/zero: " + not_zip + "\n"},
      {"noise", {"snapshot", "/dev/urandom"}, "", 1, "/dev/urandom: " + not_zip + "\n"},
      {"a session opening zeros", {"session", "--open", "/dev/zero"}, "", 1, "/dev/zero: " + not_zip + "\n"},
      {"a save from zeros", {"save", "/dev/zero", out}, "", 1, not_zip + "\n"},
      {"a compound file through a FIFO", {"snapshot", "@"}, cfb_signature + std::string(4 << 20, 'x'), 1,
       "@: " + compound + "\n"},
      {"text through a FIFO", {"snapshot", "@"}, std::string(4 << 20, 'x'), 1, "@: " + not_zip + "\n"},
      {"a deck through a FIFO", {"save", "@", out}, deck, 0, ""},
      {"a deck through a FIFO, with a conversation", {"save", good, out, "--ops", "@"},
       "{\"op\":\"slide_add\"}\n", 0, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(out);
    std::optional<Fifo> fifo;
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg != "@") continue;
      fifo.emplace("stream", c.sent);
      arg = fifo->path();
    }
    auto run = run_slides(args);
    fifo.reset();
    std::string err = c.err;
    if (err.starts_with("@")) err.replace(0, 1, args[1]);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.label << ": " << run.err;
    EXPECT_EQ(run.err, err) << c.label;
    EXPECT_EQ(std::filesystem::exists(out), c.exit_code == 0) << c.label;
  }
  // A deck piped into standard input reads as it does from a file of the same name.
  auto piped = run_slides({"snapshot", "/dev/stdin"}, deck);
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out, run_slides({"snapshot", temp_file("stdin", deck)}).out);
}

// A named pipe whose writer sends `prefix` and then `repeated` over and over
// until the reader goes away, counting what it sent.
class EndlessFifo {
 public:
  EndlessFifo(const std::string& name, std::string prefix, std::string repeated)
      : path_((temp_dir() / name).string()) {
    std::filesystem::remove(path_);
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    writer_ = std::thread([this, prefix = std::move(prefix), repeated = std::move(repeated)] {
      int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      capacity_ = static_cast<uint64_t>(std::max(0, ::fcntl(fd, F_GETPIPE_SZ)));
      std::string body;
      while (body.size() < (size_t{1} << 16)) body += repeated;
      for (std::string_view rest = prefix;;) {
        if (rest.empty()) rest = body;
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n <= 0) break;  // the reader went away: EPIPE
        sent_ += static_cast<uint64_t>(n);
        rest.remove_prefix(static_cast<size_t>(n));
      }
      ::close(fd);
    });
  }
  ~EndlessFifo() {
    finish();
    std::filesystem::remove(path_);
  }
  const std::string& path() const { return path_; }
  // Waits for the writer to stop, once the reader has gone, and gives what it
  // sent. (A reader that never came: opening and closing the read end lets it go.)
  uint64_t finish() {
    if (writer_.joinable()) {
      int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      writer_.join();
    }
    return sent_;
  }
  // The most the pipe held unread when the reader went.
  uint64_t capacity() const { return capacity_; }

 private:
  std::string path_;
  std::thread writer_;
  std::atomic<uint64_t> sent_ = 0;
  std::atomic<uint64_t> capacity_ = 0;
};

// The bytes this process has read through read() so far; none where the
// system does not tell.
std::optional<uint64_t> bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return std::nullopt;
}

// SIGPIPE ignored while it lives, as the program ignores it: a writer to a
// FIFO whose reader went gets EPIPE.
class IgnoredSigpipe {
 public:
  IgnoredSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoredSigpipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoredSigpipe(const IgnoredSigpipe&) = delete;
  IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

 private:
  struct sigaction previous_ {};
};

// An input that never ends is read no more than one byte past the bound, a
// stream that begins like a package too; a text whose line runs on past the
// line bound no further than that line's next byte, to the end of its character.
TEST(InputFiles, ThatNeverEndAreReadNoFurtherThanTheirBound) {
  const IgnoredSigpipe ignored;
  const cli::FirstBytes package{opc::PACKAGE_START_BYTES, opc::may_begin_package};
  const std::string zip_start("PK\3\4", 4);
  const std::string runs_on = "the input runs on past the 1000003 bytes the program reads from one file";
  struct Case {
    const char* label;
    std::string prefix, repeated;
    cli::FirstBytes first_bytes;
    std::optional<uint64_t> max_line;
    std::string expected;  // the refusal, or the text read
    bool refused;
  };
  const std::string lines = "{}\n{\"op\":\"slide_add\"}\n";
  const std::vector<Case> cases = {
      {"a package's start, then zeros", zip_start, std::string(1, '\0'), package, std::nullopt, runs_on, true},
      {"short lines that never end", "", "{}\n", {}, 100, runs_on, true},
      {"a line that runs on", lines, "x", {}, 1000, lines + std::string(1001, 'x'), false},
      {"a line that runs on, cut inside a character", lines, "я", {}, 1000,
       lines + [] { std::string t; for (int i = 0; i < 501; ++i) t += "я"; return t; }(), false},
      {"a line of four-byte characters that runs on", "{}\n", "\xF0\x9F\x98\x80", {}, 1001,
       "{}\n" + [] { std::string t; for (int i = 0; i < 251; ++i) t += "\xF0\x9F\x98\x80"; return t; }(), false},
  };
  const uint64_t bound = 1000003;
  for (const Case& c : cases) {
    EndlessFifo fifo("endless", c.prefix, c.repeated);
    auto read = cli::read_whole_file(fifo.path(), bound, 5000, c.first_bytes, c.max_line);
    const uint64_t taken = read.ok() ? read.value().size() : bound + 1;
    const uint64_t sent = fifo.finish();
    EXPECT_EQ(read.ok(), !c.refused) << c.label;
    EXPECT_EQ(read.ok() ? read.value() : read.error(), c.expected) << c.label;
    EXPECT_GE(sent, taken) << c.label;
    // The first look at a FIFO takes up to 4 KiB, some of which may go unused.
    EXPECT_LE(sent, taken + fifo.capacity() + 4096) << c.label;
  }
  // What the reader took of the device, counted by the system.
  for (std::optional<uint64_t> max_line : {std::optional<uint64_t>(), std::optional<uint64_t>(bound + 10)}) {
    const std::optional<uint64_t> before = bytes_read_so_far();
    auto read = cli::read_whole_file("/dev/zero", bound, 50, {}, max_line);
    const std::optional<uint64_t> after = bytes_read_so_far();
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), runs_on);
    // (Reading the count itself counts a few bytes too.)
    if (before && after) {
      EXPECT_GE(*after - *before, bound + 1);
      EXPECT_LE(*after - *before, bound + 1 + 4096);
    }
  }
}

// A conversation that never ends is read no further than it takes to refuse
// it: whose line runs on past the longest request line, no further than that,
// the replay refusing the line as it would the whole; of short valid lines, no
// further than the bound of a conversation.
TEST(InputFiles, AConversationThatNeverEndsIsReadUpToItsLongLineOrItsBound) {
  const IgnoredSigpipe ignored;
  pptx::testing::DeckFixture fixture;
  const std::string good = temp_file("conversation-source.pptx", opc::package_to_zip(fixture.package()).value());
  const std::string out = (temp_dir() / "conversation-out.pptx").string();
  const uint64_t limit = uint64_t{1} << 27;
  struct Case {
    const char* label;
    std::string first, repeated;
    std::string err;
    uint64_t most_read;
  };
  const std::string first = "{\"op\":\"slide_add\"}\n";
  const std::vector<Case> cases = {
      {"a line that runs on", first, "x",
       "строка 2: invalid-request строка запроса длиннее " + std::to_string(limit) + " байт\n",
       first.size() + limit + 1},
      {"short lines", "", "{\"op\":\"deck_snapshot\"}\n",
       "the input runs on past the " + std::to_string(cli::kMaxConversationBytes) +
           " bytes the program reads from one file\n",
       cli::kMaxConversationBytes + 1},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(out);
    EndlessFifo fifo("conversation", c.first, c.repeated);
    auto run = run_slides({"save", good, out, "--ops", fifo.path()});
    const uint64_t sent = fifo.finish();
    EXPECT_EQ(run.exit_code, 1) << c.label;
    EXPECT_EQ(run.err, c.err) << c.label;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.label;
    EXPECT_LE(sent, c.most_read + fifo.capacity()) << c.label;
  }
}

// The fixture's deck as a writer that cannot seek back writes it: every
// entry's data followed by a data descriptor.
std::string streamed_deck(const pptx::testing::DeckFixture& fixture) {
  std::vector<opc::testing::RawEntry> entries;
  for (const auto& [name, bytes] : fixture.parts) entries.push_back({name.substr(1), bytes});
  return opc::testing::build_streamed_zip(entries);
}

// A stream that holds a package and runs on past where a reader finds the
// package's end record is read no further, and refused by every command;
// one that ends before that is read whole, as the file would be. So too
// where the package's entries end their data with descriptors.
TEST(InputFiles, APackageStreamIsReadNoFurtherThanWhereAReaderFindsItsEnd) {
  std::optional<IgnoredSigpipe> ignored(std::in_place);
  pptx::testing::DeckFixture fixture;
  const std::string refusal =
      "the input runs on past the package it holds: more than " + std::to_string(opc::END_RECORD_SEARCH_BYTES) +
      " bytes follow the start of its end record, further back than a reader looks for it";
  const std::vector<std::pair<const char*, std::string>> forms = {
      {"sized", opc::package_to_zip(fixture.package()).value()}, {"streamed", streamed_deck(fixture)}};
  for (const auto& [form, zip] : forms) {
    SCOPED_TRACE(form);
    const uint64_t end = zip.size() - 22 + opc::END_RECORD_SEARCH_BYTES;  // the record has no comment
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"snapshot"}, {"session", "--open"}, {"save"}}) {
      EndlessFifo fifo("package-then-zeros", zip, std::string(1, '\0'));
      std::vector<std::string> args = command;
      args.push_back(fifo.path());
      if (command[0] == "save") args.push_back((temp_dir() / "package-then-zeros-out.pptx").string());
      auto run = run_slides(args);
      const uint64_t sent = fifo.finish();
      EXPECT_EQ(run.exit_code, 1) << command[0];
      EXPECT_EQ(run.err, fifo.path() + ": " + refusal + "\n") << command[0];
      EXPECT_GE(sent, end + 1) << command[0];
      EXPECT_LE(sent, end + 1 + fifo.capacity() + 4096) << command[0];
    }
  }
  ignored.reset();
  // Followed by fewer bytes, the package reads as the file would.
  for (const auto& [form, zip] : forms) {
    const std::string trailed = zip + std::string(1000, '\0');
    Fifo fifo("package-then-some-zeros", trailed);
    auto snapshot = run_slides({"snapshot", fifo.path()});
    EXPECT_EQ(snapshot.exit_code, 0) << form << ": " << snapshot.err;
    EXPECT_EQ(snapshot.out, run_slides({"snapshot", temp_file("package-then-some-zeros.pptx", trailed)}).out) << form;
  }
}

// A package stream whose records stop following one another, a local
// header and then zeros, or a deck's entries (ending their data with
// descriptors) and then zeros, is read no further than the piece in which
// they stop, whatever it began with, and refused by every command with
// where; so is one whose entry no package can have, a stored one without a
// name whose data only a descriptor could end.
TEST(InputFiles, APackageStreamIsReadNoFurtherThanWhereItsRecordsStop) {
  const IgnoredSigpipe ignored;
  pptx::testing::DeckFixture fixture;
  const std::string deck = streamed_deck(fixture);
  const uint64_t directory = opc::testing::get32(deck, deck.size() - 22 + 16);
  const std::string no_record = ": no record of a ZIP archive begins there, where the records before it lead";
  const struct {
    const char* label;
    std::string first;
    std::string refusal;
  } cases[] = {
      {"a local header", std::string("PK\3\4", 4), "the input holds no package past byte 30" + no_record},
      {"a deck's entries", deck.substr(0, directory),
       "the input holds no package past byte " + std::to_string(directory) + no_record},
      {"a local header of stored data without a name, with a descriptor", std::string("PK\3\4\x14\0\x08\0", 8),
       "the input holds no package past byte 0: the entry whose local header begins there has no name"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"snapshot"}, {"session", "--open"}, {"save"}}) {
      EndlessFifo fifo("records-then-zeros", c.first, std::string(1, '\0'));
      std::vector<std::string> args = command;
      args.push_back(fifo.path());
      if (command[0] == "save") args.push_back((temp_dir() / "records-then-zeros-out.pptx").string());
      auto run = run_slides(args);
      const uint64_t sent = fifo.finish();
      EXPECT_EQ(run.exit_code, 1) << c.label << ", " << command[0];
      EXPECT_EQ(run.err, fifo.path() + ": " + c.refusal + "\n") << c.label << ", " << command[0];
      // What the first pieces a stream is read in take past the records, 64 KiB, at most.
      EXPECT_LE(sent, c.first.size() + (uint64_t{1} << 16) + fifo.capacity() + 4096) << c.label << ", " << command[0];
    }
  }
}

// An input is read no further than the memory budget leaves room for, a file
// or a stream: it is refused as a load past the budget is, with what the
// program would hold.
TEST(InputFiles, AreReadNoFurtherThanTheMemoryBudgetAllows) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  const IgnoredSigpipe ignored;
  const std::string file = temp_file("past-the-budget.bin", std::string(size_t{8} << 20, 'x'));
  EndlessFifo fifo("past-the-budget", "", "x");
  for (const std::string& path : {file, fifo.path()}) {
    SCOPED_TRACE(path);
    auto read = [&] {
      testing::MemoryBudgetRoom room(uint64_t{1} << 20);
      return cli::read_whole_file(path, uint64_t{1} << 30, 5000);
    }();
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().rfind("чтение вышло за бюджет памяти: занято ", 0), 0u) << read.error();
  }
  EXPECT_LE(fifo.finish(), (uint64_t{1} << 20) + fifo.capacity() + 4096);
}

TEST(ZipBomb, IsRefusedByTheCommandLineAndTheSession) {
  // About 3 MB that would inflate to 3 GiB.
  pptx::testing::DeckFixture fixture;
  std::vector<opc::testing::RawEntry> entries;
  for (const auto& [name, bytes] : fixture.parts) entries.push_back({name.substr(1), bytes});
  entries.push_back(opc::testing::deflate_bomb("ppt/media/bomb.bin", 3072));
  const std::string bomb = opc::testing::build_zip(entries);
  ASSERT_LT(bomb.size(), size_t{4} << 20);
  const std::string detail = "пакет не читается как zip: entry ppt/media/bomb.bin would inflate to 3221225472 bytes "
                             "from " + std::to_string(entries.back().stored_data->size()) +
                             " compressed bytes, more than 500 times as many";

  const std::string path = temp_file("bomb.pptx", bomb);
  auto snapshot = run_slides({"snapshot", path});
  EXPECT_EQ(snapshot.exit_code, 1);
  EXPECT_EQ(snapshot.err, path + ": " + detail + "\n");
  auto save = run_slides({"save", path, (temp_dir() / "bomb-out.pptx").string()});
  EXPECT_EQ(save.exit_code, 1);
  EXPECT_NE(save.err.find(detail), std::string::npos) << save.err;

  // The session refuses the open and goes on serving.
  const std::string input = "{\"op\":\"deck_open\",\"requestId\":1,\"params\":{\"name\":\"bomb.pptx\",\"data\":\"" +
                            base64::encode(bomb) + "\"}}\n{\"op\":\"deck_snapshot\",\"requestId\":2}\n";
  auto session = run_slides({"session"}, input);
  EXPECT_EQ(session.exit_code, 0) << session.err;
  std::vector<json::Value> replies;
  size_t start = 0;
  for (size_t lf; (lf = session.out.find('\n', start)) != std::string::npos; start = lf + 1) {
    replies.push_back(json::parse(session.out.substr(start, lf - start)).value());
  }
  ASSERT_EQ(replies.size(), 3u) << session.out;  // the greeting, then one reply per request
  EXPECT_EQ(replies[1].get("code")->as_string(), "open-unreadable");
  EXPECT_EQ(replies[1].get("reason")->as_string(), "bomb.pptx: " + detail);
  EXPECT_EQ(replies[2].get("code")->as_string(), "no-deck");
}

}  // namespace
}  // namespace slides
