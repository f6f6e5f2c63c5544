// The byte streams a session reads requests from and writes replies to.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace slides::cli {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes; 0 means the input has ended.
  virtual Result<size_t, std::string> read(char* buffer, size_t size) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual Result<void, std::string> write(std::string_view bytes) = 0;
  virtual Result<void, std::string> flush() = 0;
};

// A file descriptor as a source or sink (standard input and output).
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  Result<size_t, std::string> read(char* buffer, size_t size) override;

 private:
  int fd_;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  Result<void, std::string> write(std::string_view bytes) override;
  Result<void, std::string> flush() override { return {}; }

 private:
  int fd_;
};

// Reads lines through a fixed buffer; each line keeps its line feed. A line of
// more than `max_line` bytes before its line feed is never held whole: the
// reader drops what it gathered, reads on to the line feed (or the end of the
// input) and reports the line as too long. A line that memory cannot hold, or
// the memory budget (base/memory_budget.h) has no room for, is dropped the
// same way.
class LineReader {
 public:
  static constexpr size_t kBufferSize = 8192;
  enum class Outcome { Line, TooLong, OutOfMemory, End };

  LineReader(ByteSource& source, size_t max_line) : source_(source), max_line_(max_line) {}
  // Replaces `line` with the next line (with its line feed, if it had one);
  // a line too long leaves `line` empty.
  Result<Outcome, std::string> next_line(std::string& line);

 private:
  ByteSource& source_;
  size_t max_line_;
  char buffer_[kBufferSize];
  size_t begin_ = 0;
  size_t end_ = 0;
};

// The system's text for an errno value, e.g. "Broken pipe (os error 32)".
std::string system_error_text(int error_number);

// How long a FIFO of the file system is waited on for a writer to open it:
// one that no writer opens would hold the program forever. Once a writer has
// it open, its bytes are read however slowly they come.
inline constexpr int kFifoWaitMilliseconds = 30000;

// What the first bytes of an input must be for the rest of it to be worth
// reading: `may_begin` is asked about its first `count` bytes. A count of 0
// looks at nothing.
struct FirstBytes {
  size_t count = 0;
  bool (*may_begin)(std::string_view first_bytes) = nullptr;
};

// Where what a stream holds ends, found as its bytes come: `feed` is given
// them in order and gives the most bytes in all the stream may hold for what
// it holds to be read, where the bytes so far show a bound. A stream that runs
// on past it is refused with the text `refusal` gives then.
struct StreamEnd {
  std::function<std::optional<uint64_t>(std::string_view more)> feed;
  std::function<std::string()> refusal;
};

// Reads a whole file of at most `max_bytes` bytes; the error is the system's
// text, or names the bound. A regular file larger than the bound is refused
// before any of it is read; any other input (a pipe, a device) is read up to the
// bound, in pieces that are put together once at the end, and refused when it
// runs on past it. Such an input whose first bytes cannot begin what the
// caller reads (`first_bytes`) is read no further: those bytes are all that
// comes back, for the caller's reader to refuse as it refuses any such bytes.
// A FIFO of the file system that no writer opens within `fifo_wait_ms` is
// refused. No input is read more than one byte past the bound. With
// `max_line`, such an input (text whose every line the caller refuses past
// that many bytes) is read no further than the first line that holds one byte
// more, to the end of the UTF-8 character that byte is part of: what follows
// could change nothing of the caller's refusal. With `stream_end`, such an
// input is read no more than one byte past the bound it gives.
Result<std::string, std::string> read_whole_file(const std::string& path, uint64_t max_bytes,
                                                 int fifo_wait_ms = kFifoWaitMilliseconds,
                                                 FirstBytes first_bytes = {},
                                                 std::optional<uint64_t> max_line = std::nullopt,
                                                 const StreamEnd& stream_end = {});

// Whether a symbolic link is followed under the kernel's rule for protected
// links: in a sticky folder that anyone may write to (such as /tmp), only a
// link that the follower or the folder's owner owns. Another user's link there
// could lead a save to replace any file the user may write.
bool may_follow_link(mode_t folder_mode, uid_t folder_owner, uid_t link_owner, uid_t follower);

// Steps of write_file_atomically that its tests take apart.
struct AtomicWriteSteps {
  // Whether the new content goes to an unnamed file first (false: the named
  // temporary that serves where the folder takes no unnamed file).
  bool unnamed = true;
  // Called once the bytes are on the disk and before the file has its name.
  std::function<void()> written;
};

// Writes a whole file so that the path shows either its old content or all of
// the new one, and so that a write cut short, even by the process being
// killed, leaves no file behind: the bytes go to an unnamed file in the
// destination's folder, flushed to the disk, which is then given its name (a
// replaced file by a temporary name renamed over it, in one step). Where the
// folder takes no unnamed file, a temporary file of its own name takes its
// place; a failure removes it, and so does a signal that ends the program
// (an interrupt, a hang-up, a request to terminate). Either way a failure
// leaves the path as it was. Only a regular file is replaced: anything else at the path (a folder,
// a FIFO, a socket, a device) is refused and left alone. The path is walked
// one component at a time: a symbolic link on it, the last component or any
// before, is followed only as may_follow_link allows (otherwise the save is
// refused), and a link that is the last component stays in place while the
// file it leads to is written (or created, when it leads nowhere). A replaced
// file's permission bits carry over, without set-user-ID, set-group-ID and
// sticky, and so do its owner and group (a file whose owner or group the user
// may not give the new one is not replaced: the save is refused); a new file
// gets 0666 less the umask. The error is the system's text, or the refusal's.
Result<void, std::string> write_file_atomically(const std::string& path, std::string_view bytes,
                                                const AtomicWriteSteps& steps = {});

}  // namespace slides::cli
