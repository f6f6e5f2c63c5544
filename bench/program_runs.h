// Running the program itself, as a user does: the `slides` binary started as a
// child process on files in a folder of its own, measured by what the system
// counts for the child (processor time, user and system, and peak resident
// memory). The binary is SLIDES_PROGRAM when set (so that another build can be
// measured by the same benchmark), else the one this build made beside bench/.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace slides::bench {

inline std::string program_path() {
  if (const char* given = std::getenv("SLIDES_PROGRAM")) return given;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "slides";
  return (exe.parent_path() / "../slides").lexically_normal().string();
}

// What one run of the program cost.
struct ProgramRun {
  bool ok = false;         // it ran and exited with 0
  double seconds = 0;      // processor time, user and system
  double peak_bytes = 0;   // peak resident memory
};

namespace detail {

// Runs the program with the arguments, its standard output thrown away.
inline ProgramRun spawn_and_wait(const std::vector<std::string>& args) {
  const std::string program = program_path();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ProgramRun run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      run.seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
      run.peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

inline bool read_exactly(int fd, void* data, size_t size) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

inline bool write_exactly(int fd, const void* data, size_t size) {
  const auto* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The process that starts the runs. A process started by another counts the
// resident memory its starter had as its own peak (the kernel carries the
// peak over through the start), so the runs are started by a helper forked
// while the benchmark program is still small, before any deck is made: it
// reads the arguments of each run from a pipe and writes back what the run cost.
class Starter {
 public:
  Starter() {
    int requests[2];
    int answers[2];
    if (::pipe(requests) != 0 || ::pipe(answers) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(requests[1]);
      ::close(answers[0]);
      serve(requests[0], answers[1]);
      ::_exit(0);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    if (pid > 0) {
      to_ = requests[1];
      from_ = answers[0];
    }
  }

  ProgramRun run(const std::vector<std::string>& args) {
    if (to_ < 0) return spawn_and_wait(args);
    std::string request;
    for (const std::string& arg : args) request.append(arg).push_back('\0');
    const uint64_t size = request.size();
    ProgramRun run;
    if (!write_exactly(to_, &size, sizeof size) || !write_exactly(to_, request.data(), request.size()) ||
        !read_exactly(from_, &run, sizeof run)) {
      return ProgramRun{};
    }
    return run;
  }

 private:
  static void serve(int in, int out) {
    for (;;) {
      uint64_t size = 0;
      if (!read_exactly(in, &size, sizeof size)) return;
      std::string request(size, '\0');
      if (!read_exactly(in, request.data(), request.size())) return;
      std::vector<std::string> args;
      for (size_t at = 0; at < request.size();) {
        const size_t end = request.find('\0', at);
        args.push_back(request.substr(at, end - at));
        at = end + 1;
      }
      const ProgramRun run = spawn_and_wait(args);
      if (!write_exactly(out, &run, sizeof run)) return;
    }
  }

  int to_ = -1;
  int from_ = -1;
};

inline Starter& starter() {
  static Starter made;
  return made;
}

// Made while the program starts, before the benchmarks grow it.
inline const bool kStarterMade = (starter(), true);

}  // namespace detail

// Runs the program with the arguments, its standard output thrown away.
inline ProgramRun run_program_once(const std::vector<std::string>& args) { return detail::starter().run(args); }

// A folder of its own for the files of the runs, removed with it.
class RunFolder {
 public:
  RunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "slides-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  // Writes the bytes to the file of that name in the folder; gives its path.
  std::string file(std::string_view name, std::string_view bytes) const {
    std::string path = path_ + "/" + std::string(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string path(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

}  // namespace slides::bench
