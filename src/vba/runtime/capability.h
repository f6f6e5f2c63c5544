// The capability policy: which effects beyond the open deck a running macro may
// have. A call is first classified from its member path into at most two
// requested effects (an Effect and the text of its target); each is then tested
// against the run's grants. The policy judges text only: it touches no file,
// resolves no path and asks nobody.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vba/runtime/member_path.h"

namespace slides::vba {

enum class Effect : uint8_t {
  FileWrite = 0,      // create, overwrite, append to or change the attributes of a file or folder
  FileDelete = 1,     // delete a file or folder, or move it away
  FileRead = 2,       // read, open, test for or import a file or folder
  ProcessSpawn = 3,   // start, run or steer a program or macro code
  Network = 4,        // reach a URL or a network data source
  ExternalObject = 5, // create or attach to an external automation object or channel
};

// "file-write", "file-delete", "file-read", "process-spawn", "network", "external-object".
std::string_view effect_text(Effect effect);

// The target of an effect that the classifier found but could not read as text.
inline constexpr std::string_view kUnreadableTarget = "<unreadable>";

struct RequestedEffect {
  Effect effect = Effect::FileWrite;
  std::string target;
  bool operator==(const RequestedEffect&) const = default;
};

enum class GrantKind : uint8_t {
  WorkbookRelativeFileWrite = 0,
  WorkbookRelativeFileRead = 1,
  FileWriteUnder = 2,    // a folder: file-write and file-delete under it
  FileReadUnder = 3,     // a folder: file-read under it
  FileReadOf = 4,        // one file
  NetworkTo = 5,         // a URL prefix
  ProcessSpawnOf = 6,    // a program or macro
  ExternalObjectOf = 7,  // a ProgID or channel
  StagedPdfExport = 8,   // the file-write of an ExportAsFixedFormat call
};

// One permission of a run; `text` is the folder, file, prefix, program or ProgID
// of the kinds that carry one.
struct Grant {
  GrantKind kind = GrantKind::WorkbookRelativeFileWrite;
  std::string text;
  bool operator==(const Grant&) const = default;
};

// The grants of one run, in order; unchanged while the run lasts.
struct CapabilityPolicy {
  std::vector<Grant> grants;
};

// The one grant of every run of this system: WorkbookRelativeFileWrite.
CapabilityPolicy default_capability_policy();

// Allowed, or refused with the reason.
struct GrantAnswer {
  bool allowed = true;
  std::string reason;
};

// Tests one requested effect against the grants. `member_text` is the rendered
// call; only the StagedPdfExport grant reads it. Never fails, changes nothing.
GrantAnswer check_grant(const CapabilityPolicy& policy, const RequestedEffect& requested, std::string_view member_text);

// A plain relative path: not empty, no "\", no "://", no leading "/", no drive
// letter, no ".." piece, and no piece that names a device (NUL, CON, COM1, LPT1,
// with or without an extension).
bool is_workbook_relative(std::string_view target);
// Whether `target` lies strictly inside `folder` ("\" counting as "/"), with no ".."
// piece and no device name.
bool is_under_folder(std::string_view folder, std::string_view target);
// Whether a path piece names a Windows device (NUL, CON, PRN, AUX, COM0-9, LPT0-9,
// CONIN$, CONOUT$; letter case, an extension and trailing blanks or dots aside).
bool is_device_name(std::string_view piece);

// The main effect of a call (what it writes, deletes, reads, starts, reaches or
// creates), judged by the last root or member name of the path and the arguments
// that follow it; none for names that have no effect.
std::optional<RequestedEffect> classify_effect(const MemberPath& path);
// The second effect of calls that also consume a source: the file that a move takes
// away, the file that a copy reads, the file that GetObject opens with a class.
std::optional<RequestedEffect> classify_source_effect(const MemberPath& path);

}  // namespace slides::vba
