/*
 * Joins two descriptions of the same modules into one VbaProject. The project stream, scanned
 * first, supplies kinds, stream paths and designers; the decompressed dir stream supplies names,
 * text offsets, references and the code page. The dir records decide which modules exist, and the
 * scan merely fills in details about them. Modules are sorted before their sources are read, and
 * one stream budget and one decompression allowance are drawn down across them in that order.
 */
#include "vba/project/vba_project.h"

#include <algorithm>
#include <map>

#include "base/format.h"
#include "vba/project/byte_reader.h"
#include "vba/project/code_pages.h"
#include "vba/project/dir_stream.h"

namespace slides::vba::project {
namespace {

// Tables keyed by ASCII-upper-cased names; where keys repeat, the last pair in
// the order given wins.
using NameTable = std::map<std::string, std::string, std::less<>>;

std::map<std::string, ModuleKind, std::less<>> kind_table(const std::vector<ProjectModuleEntry>& entries) {
  std::map<std::string, ModuleKind, std::less<>> table;
  for (const ProjectModuleEntry& entry : entries) table.insert_or_assign(ascii_upper(entry.name), entry.kind);
  return table;
}

// Files each path under its last component, so "/VBA/Module1" is found as "MODULE1" whatever
// storage it lies in.
NameTable stream_table(const std::vector<std::string>& streams) {
  NameTable table;
  for (const std::string& path : streams) table.insert_or_assign(ascii_upper(last_component(path)), path);
  return table;
}

// Prefers the record's stream name, then its module name. The fallback path matches no listed
// stream and is not checked here; read_module_stream is the first to try it.
std::string resolve_stream_path(const NameTable& streams, const DirModule& module) {
  if (auto it = streams.find(ascii_upper(module.stream_name)); it != streams.end()) return it->second;
  if (auto it = streams.find(ascii_upper(module.name)); it != streams.end()) return it->second;
  return fill("/VBA/{}", module.stream_name);
}

void sort_by_name(std::vector<VbaModule>& modules) {
  // Byte order puts "Zeta" before "alpha". The stable sort keeps modules of equal name in dir
  // stream order.
  std::stable_sort(modules.begin(), modules.end(),
                   [](const VbaModule& a, const VbaModule& b) { return a.name < b.name; });
}

// Reads a module's stream, no larger than the limit and within the budget.
OoxmlResult<std::string> read_module_stream(const CompoundFile& file, const std::string& part_name,
                                            const VbaReadLimits& limits, StreamBudget& budget,
                                            const std::string& path) {
  // The size is asked for first, so an oversized stream is refused before its bytes are loaded. A
  // stream of exactly max_bytes passes.
  auto size = file.stream_size(path);
  if (!size.ok()) return err(OoxmlError::io(part_name, std::move(size).error()));
  if (size.value() > limits.max_bytes) {
    return err(OoxmlError::io(part_name, fill("Stream too large: {} holds {} bytes, the limit is {}", quoted_path(path),
                                              size.value(), limits.max_bytes)));
  }
  return read_charged_stream(file, path, part_name, budget, "module records");
}

// Reads, decompresses and decodes one module's source. Only a failure to decode
// the decompressed text is kept in the module; every other one ends the read.
Result<void, OoxmlError> read_source(const CompoundFile& file, const std::string& part_name, uint16_t code_page,
                                     const VbaReadLimits& limits, StreamBudget& streams, uint64_t& decompressed_left,
                                     VbaModule& module) {
  std::string stream = SLIDES_TRY(read_module_stream(file, part_name, limits, streams, module.stream_path));
  // Without this check substr would throw for an offset past the end. An offset equal to the
  // length passes and hands decompress_ovba an empty view.
  if (module.text_offset > stream.size()) {
    return err(parse_error(fill("{}#{}", part_name, module.stream_path),
                           fill("module source offset {} exceeds stream length {}", module.text_offset, stream.size())));
  }
  std::string location = fill("{}#{}@{}", part_name, module.stream_path, module.text_offset);
  std::string_view compressed = std::string_view(stream).substr(module.text_offset);
  std::string decompressed = SLIDES_TRY(decompress_ovba(compressed, location, limits.max_bytes));
  // Each source may reach the limit by itself, but so may their sum: with a limit of 100, sources
  // of 60 and 50 bytes fail at the second, when 40 are left. Testing before subtracting keeps the
  // unsigned allowance from wrapping.
  if (decompressed.size() > decompressed_left) {
    return err(parse_error(location, fill("the module sources decompress to more than {} bytes in all", limits.max_bytes)));
  }
  decompressed_left -= decompressed.size();
  // Both sizes are set before decoding, so a module that ends up with a decode_error still reports
  // them.
  module.compressed_size = compressed.size();
  module.decompressed_size = decompressed.size();
  auto source = decode_module_text(decompressed, code_page, location);
  if (source.ok()) {
    module.source = without_byte_order_marks(std::move(source).value());
  } else {
    module.decode_error = display_ooxml_error(source.error());
  }
  return {};
}

}  // namespace

OoxmlResult<VbaProject> read_vba_project(std::string_view bytes, std::string part_name, const VbaReadLimits& limits) {
  auto opened = CompoundFile::open(std::string(bytes));
  if (!opened.ok()) return err(OoxmlError::io(part_name, std::move(opened).error()));
  const CompoundFile& file = opened.value();
  // The budget starts at the size of the part itself and is shared by the project stream scan and
  // the module reads.
  StreamBudget stream_budget{bytes.size()};
  ProjectScan scan = SLIDES_TRY(read_project_stream(file, part_name, limits.max_bytes, stream_budget));

  std::string dir_location = fill("{}#/VBA/dir", part_name);
  std::string dir_bytes = SLIDES_TRY(read_stream_bytes(file, "/VBA/dir", part_name));
  std::string dir = SLIDES_TRY(decompress_ovba(dir_bytes, dir_location, limits.max_bytes));
  DirStream records = SLIDES_TRY(read_dir_stream(dir, dir_location));

  auto kinds = kind_table(scan.module_entries);
  NameTable streams = stream_table(scan.module_streams);
  std::vector<VbaModule> modules;
  for (DirModule& record : records.modules) {
    VbaModule module;
    auto kind = kinds.find(ascii_upper(record.name));
    // A module that the dir stream records but the project stream does not mention is kept as
    // Unlisted.
    module.kind = kind == kinds.end() ? ModuleKind::Unlisted : kind->second;
    module.stream_path = resolve_stream_path(streams, record);
    module.text_offset = record.text_offset;
    // The name is moved out last because the kind lookup and resolve_stream_path above still read
    // it.
    module.name = std::move(record.name);
    modules.push_back(std::move(module));
  }
  sort_by_name(modules);
  // In a sound file the module sources decompress to no more than the limit in all.
  uint64_t decompressed_left = limits.max_bytes;
  // The first module that fails ends the whole read, so the sort above also settles which error is
  // reported.
  for (VbaModule& module : modules) {
    SLIDES_TRY(read_source(file, part_name, records.code_page, limits, stream_budget, decompressed_left, module));
  }

  VbaProject project;
  // part_name can be moved from here on, since the error paths above no longer need it.
  project.part_name = std::move(part_name);
  project.modules = std::move(modules);
  project.references = std::move(records.references);
  project.designers = std::move(scan.designers);
  project.code_page = records.code_page;
  return project;
}

}  // namespace slides::vba::project
