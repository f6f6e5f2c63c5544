/*
 * Finds the shared corpus and runs programs as child processes, so tests can judge them by exit
 * code, output and error text. A run goes through pipes served by one poll loop, which feeds the
 * input and drains both outputs together so that neither side waits on a full pipe. Runs of the
 * built `slides` program pass through a wrapper that afterwards hands the result to the check a
 * test program may have registered. That check is a plain global, so it has to be set before the
 * runs it should see.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace slides::testing {

std::optional<std::string> shared_dir() {
  const char* env = std::getenv("SLIDES_SHARED_DIR");
  // The environment variable wins over the path relative to the build directory; either counts
  // only if it holds a "corpus" folder.
  std::string dir = env ? env : SLIDES_BINARY_DIR "/../../shared";
  if (std::filesystem::is_directory(dir + "/corpus")) return dir;
  return std::nullopt;
}

std::vector<std::string> corpus_decks() {
  std::vector<std::string> decks;
  auto dir = shared_dir();
  if (!dir) return decks;
  for (const auto& entry : std::filesystem::directory_iterator(*dir + "/corpus/decks")) {
    if (entry.is_regular_file()) decks.push_back(entry.path().string());
  }
  // Directory iteration has no defined order, so sorting keeps the test order the same between
  // runs.
  std::sort(decks.begin(), decks.end());
  return decks;
}

// A file that can't be opened yields an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {
ProgramRunCheck g_program_run_check = nullptr;
}  // namespace

void set_program_run_check(ProgramRunCheck check) { g_program_run_check = check; }

ProgramRun run_slides(const std::vector<std::string>& args, const std::string& input,
                      const std::vector<std::string>& env) {
  ProgramRun run = run_program(SLIDES_BINARY_DIR "/slides", args, input, env);
  // Called whatever the exit code, so a check has to cope with failed runs too.
  if (g_program_run_check != nullptr) g_program_run_check(args, input, run);
  return run;
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                       const std::vector<std::string>& env) {
  ProgramRun run;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // An early return, here or after a failed spawn, leaves exit_code at -1, which no ended child
  // gives.
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  // The duplicates on 0, 1 and 2 are made first, then the originals are closed. A child still
  // holding the write end of its own input would never see that input end.
  for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::vector<std::string> argv_s{program};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer into argv_s, which must not change from here until the spawn.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // The macro switch is set only where a test asks for it.
    if (entry.rfind("VELLUMARK_MACROS=", 0) == 0) continue;
    env_s.push_back(entry);
  }
  // Appended after the filter above, so a value the test passes for the skipped variable still
  // reaches the child.
  env_s.insert(env_s.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends: while it held the write ends itself, the reads below would
  // never report end of file.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A child may exit before reading all its input; the write then fails with an error instead of
  // killing the test process.
  signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  int in_fd = in_pipe[1];
  // With nothing to send, closing at once gives the child end of file on its first read.
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  // Non-blocking ends let a large write stop part way and resume after the outputs are drained.
  fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
  fcntl(err_pipe[0], F_SETFL, O_NONBLOCK);
  if (in_fd >= 0) fcntl(in_fd, F_SETFL, O_NONBLOCK);
  bool out_open = true, err_open = true;
  char buf[65536];
  while (out_open || err_open) {
    std::vector<pollfd> fds;
    if (out_open) fds.push_back({out_pipe[0], POLLIN, 0});
    if (err_open) fds.push_back({err_pipe[0], POLLIN, 0});
    if (in_fd >= 0) fds.push_back({in_fd, POLLOUT, 0});
    // A minute without any event ends the loop, as does a poll error.
    if (poll(fds.data(), fds.size(), 60000) <= 0) break;
    for (auto& p : fds) {
      if (p.fd == in_fd && (p.revents & (POLLOUT | POLLERR | POLLHUP))) {
        ssize_t n = write(in_fd, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<size_t>(n);
        if (n < 0 || written == input.size()) {
          close(in_fd);
          in_fd = -1;
        }
      } else if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = read(p.fd, buf, sizeof buf);
        std::string& sink = p.fd == out_pipe[0] ? run.out : run.err;
        if (n > 0) {
          sink.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EAGAIN) {
          (p.fd == out_pipe[0] ? out_open : err_open) = false;
        }
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports 128 plus its number, as shells do: SIGABRT, 6, gives 134.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace slides::testing
