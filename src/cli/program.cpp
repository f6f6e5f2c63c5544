#include "cli/program.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/json/write.h"
#include "base/memory_budget.h"
#include "base/texts.h"
#include "base/utf8.h"
#include "cli/envelope.h"
#include "cli/io.h"
#include "cli/load_report.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/zip.h"
#include "pptx/read/presentation.h"
#include "protocol/catalogue.h"

namespace slides::cli {

namespace {

void print_line(int fd, std::string_view text) {
  std::string line(text);
  line.push_back('\n');
  FdSink sink(fd);
  (void)sink.write(line);
}

int usage() {
  print_line(STDERR_FILENO, texts::kUsageLine);
  return 2;
}

int command_protocol() {
  json::Value description = protocol::protocol_description(protocol::catalogue_names());
  std::string text = json::to_pretty(description);
  text.push_back('\n');
  FdSink out(STDOUT_FILENO);
  return out.write(text).ok() ? 0 : 1;
}

// The bytes of a package file. A stream that cannot begin a package is read
// no further than its first bytes, which the package reader then refuses as
// it would the whole; one that runs on past where a reader finds the end of
// the package it holds, or past where its records stop following one
// another (no record begins where one must, or an entry's data ends nowhere
// a record can follow), is read no further either, and refused.
Result<std::string, std::string> read_package_file(const std::string& path) {
  opc::PackageEndScan scan;
  const StreamEnd package_end{
      [&scan](std::string_view more) {
        scan.feed(more);
        return scan.records_broken_at() ? scan.records_broken_at() : scan.bound();
      },
      [&scan] {
        if (const std::optional<uint64_t> broken = scan.records_broken_at()) {
          if (!scan.broken_entry().empty()) {
            return fill("the input holds no package past byte {}: the entry whose local header begins there {}",
                        *broken, scan.broken_entry());
          }
          return fill("the input holds no package past byte {}: no record of a ZIP archive begins there, where the "
                      "records before it lead",
                      *broken);
        }
        return fill("the input runs on past the package it holds: more than {} bytes follow the start of its end "
                    "record, further back than a reader looks for it",
                    opc::END_RECORD_SEARCH_BYTES);
      }};
  return read_whole_file(path, opc::MAX_PACKAGE_FILE_BYTES, kFifoWaitMilliseconds,
                         {opc::PACKAGE_START_BYTES, opc::may_begin_package}, std::nullopt, package_end);
}

int command_snapshot(const std::string& path) {
  auto bytes = read_package_file(path);
  if (!bytes.ok()) {
    print_line(STDERR_FILENO, fill("{}: {}", path, bytes.error()));
    return 1;
  }
  // The slide list reads again no more than a session opening the file would.
  pptx::ReadOptions options;
  options.read_again_limit = slide_read_again_room(bytes->size());
  // The package goes with the read: no slide's markup is kept past its slide.
  options.keep_slide_parts = false;
  auto result = [&]() -> pptx::ReadResult<pptx::LoadResult> {
    auto opened = pptx::open_deck(bytes.value(), deck_name_hint(path), {}, false, options);
    if (!opened.ok()) return err(std::move(opened).error());
    return std::move(opened.value().result);
  }();
  // The file's bytes are not needed while the report is printed.
  std::string().swap(bytes.value());
  if (!result.ok()) {
    print_line(STDERR_FILENO, fill("{}: {}", path, pptx::display_read_error(result.error())));
    return 1;
  }
  // The report goes out as it is written; after a failed write nothing more is.
  FdSink out(STDOUT_FILENO);
  bool written = true;
  print_load_report(result.value(), [&](std::string_view piece) {
    if (written) written = out.write(piece).ok();
  });
  return written ? 0 : 1;
}

int command_session(const std::optional<std::string>& open_path) {
  Session session = new_session();
  if (session.macros_enabled) {
    print_line(STDERR_FILENO, fill(texts::kMacroWarning, texts::kMacroSwitchVariable));
  }
  if (open_path) {
    auto bytes = read_package_file(*open_path);
    if (!bytes.ok()) {
      print_line(STDERR_FILENO, fill("{}: {}", *open_path, bytes.error()));
      return 1;
    }
    auto opened = open_session(std::move(bytes).value(), deck_name_hint(*open_path), std::nullopt, {},
                               session.size_limit);
    if (!opened.ok()) {
      print_line(STDERR_FILENO, fill("{}: {}", *open_path, pptx::display_read_error(opened.error())));
      return 1;
    }
    const bool macros = session.macros_enabled;
    session = std::move(opened).value();
    session.macros_enabled = macros;
  }
  FdSource input(STDIN_FILENO);
  FdSink output(STDOUT_FILENO);
  auto ended = run_session(input, output, session);
  if (!ended.ok()) {
    print_line(STDERR_FILENO, fill(texts::kSessionBroken, ended.error()));
    return 1;
  }
  return 0;
}

int command_save(const std::string& source, const std::string& destination, const std::optional<std::string>& ops) {
  std::string conversation;
  if (ops) {
    // A line longer than a request line is refused by the replay, whatever
    // follows it: a stream is read no further.
    auto read = read_whole_file(*ops, kMaxConversationBytes, kFifoWaitMilliseconds, {}, kMaxRequestLine);
    if (!read.ok()) {
      print_line(STDERR_FILENO, read.error());
      return 1;
    }
    if (!utf8::is_valid(*read)) {
      print_line(STDERR_FILENO, "stream did not contain valid UTF-8");
      return 1;
    }
    conversation = std::move(read).value();
  }
  auto bytes = read_package_file(source);
  if (!bytes.ok()) {
    print_line(STDERR_FILENO, fill("{}: {}", source, bytes.error()));
    return 1;
  }
  auto saved = replay_conversation(std::move(bytes).value(), deck_name_hint(source), conversation);
  if (!saved.ok()) {
    print_line(STDERR_FILENO, saved.error());
    return 1;
  }
  if (auto written = write_file_atomically(destination, saved->bytes); !written.ok()) {
    print_line(STDERR_FILENO, fill("{}: {}", destination, written.error()));
    return 1;
  }
  std::string report = json::to_pretty(save_report(saved.value()));
  report.push_back('\n');
  FdSink out(STDOUT_FILENO);
  return out.write(report).ok() ? 0 : 1;
}

// The memory budget of the run, from its setting when the environment gives one.
bool take_memory_budget_setting() {
  const char* given = std::getenv(std::string(texts::kMemoryBudgetVariable).c_str());
  if (given == nullptr) return true;
  const std::optional<uint64_t> budget = parse_memory_budget(given);
  if (!budget) {
    print_line(STDERR_FILENO, slides::fill(texts::kMemoryBudgetUnreadable, texts::kMemoryBudgetVariable, given));
    return false;
  }
  set_memory_budget(*budget);
  return true;
}

int run_command(const std::vector<std::string>& args) {
  if (!take_memory_budget_setting()) return 1;
  switch (args.size()) {
    case 1:
      if (args[0] == "protocol") return command_protocol();
      if (args[0] == "session") return command_session(std::nullopt);
      break;
    case 2:
      if (args[0] == "snapshot") return command_snapshot(args[1]);
      break;
    case 3:
      if (args[0] == "session" && args[1] == "--open") return command_session(args[2]);
      if (args[0] == "save") return command_save(args[1], args[2], std::nullopt);
      break;
    case 5:
      if (args[0] == "save" && args[3] == "--ops") return command_save(args[1], args[2], args[4]);
      break;
    default:
      break;
  }
  return usage();
}

}  // namespace

int run_program(int argc, char** argv) {
  // A closed output must surface as a write error, not end the process.
  ::signal(SIGPIPE, SIG_IGN);
  opc::zip::settle_time_zone();
  // A command that runs out of memory (a session does so only outside its
  // requests, which refuse it themselves) ends with a message, not an abort.
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    return run_command(args);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  print_line(STDERR_FILENO, texts::kOutOfMemory);
  return 1;
}

}  // namespace slides::cli
