// Writes the seeds of fuzz_vba_project with the tests' builder of VBA project
// parts. Usage: make_vba_project_seeds OUT_DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "support/vba_fixture.h"

namespace {

using namespace slides::vba::fixture;

// Binary mode keeps the bytes as they are, with no line end translation. The directory must
// already exist. The temporary stream closes the file at the end of the statement.
void write(const std::string& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

// Builds a standard module and then replaces only its project key, so the document, class and form
// modules below differ from it by that key.
ModulePlan module_of(std::string name, std::string key, std::string body = "") {
  ModulePlan m = standard_module(std::move(name), std::move(body));
  m.project_key = std::move(key);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_vba_project_seeds OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];

  ProjectPlan minimal;
  minimal.modules = {module_of("Module1", "Module", "  MsgBox \"hi\"\r\n")};
  write(dir, "minimal.bin", build_vba_project(minimal));

  ProjectPlan full;
  full.references = {"stdole", "Office"};
  full.modules = {module_of("Module1", "Module", "  Dim i As Integer\r\n  For i = 1 To 3: Next\r\n"),
                  module_of("ThisDocument", "Document"), module_of("Class1", "Class"),
                  module_of("UserForm1", "BaseClass")};
  // These indices follow the order of the list above: 1 is ThisDocument and 2 is Class1.
  full.modules[1].unicode_name = utf16le("ThisDocument");
  full.modules[2].prefix = std::string(12, '\xCC');
  // The escape \x03 ends at the V, which is no hex digit; a name beginning with A to F would be
  // swallowed into it.
  full.extra_items = {{"/UserForm1/f", "F"}, {"/UserForm1/o", "O"}, {"/UserForm1/\x03VBFrame", "VERSION 5.00\r\n"},
                      {"/UserForm1/i05/f", "f"}, {"/UserForm1/i05/o", "o"}};
  // Built step by step instead of with build_vba_project, so that two more records can be put in
  // before the items are made from them.
  auto records = dir_records(full);
  auto at = records.end() - 2;  // before the last module's terminator
  records.insert(at, {DirRecord{0x0025, 0, ""}, DirRecord{0x0028, 0, ""}});
  auto items = project_items(full, records);
  write(dir, "full.bin", write_compound_file(items).bytes);

  ProjectPlan japanese;
  japanese.code_page = 932;
  // The text is given as raw bytes of code page 932, not UTF-8, so reading it needs the plan's
  // code page.
  japanese.modules = {module_of("Module1", "Module", "  MsgBox \"\x82\xA0\x82\xA2\"\r\n")};
  write(dir, "shift-jis.bin", build_vba_project(japanese));

  ProjectPlan unlisted;
  unlisted.project_stream = false;
  unlisted.code_page = 65001;
  // Puts a byte order mark inside a comment, which read_project in fuzz_vba_project requires to be
  // gone from the source.
  unlisted.modules = {module_of("Module1", "", "  ' \xEF\xBB\xBF\xD0\x9F\r\n")};
  write(dir, "no-project-stream.bin", build_vba_project(unlisted));

  // Calls dir_records again, so this seed lacks the two records inserted above. It suits the
  // direct call to read_dir_stream in read_parts.
  write(dir, "dir-stream.bin", serialize(dir_records(full)));
  // The repeated line gives the compressor a run it can copy.
  write(dir, "container.bin", compress_ovba(standard_module("Module1", "  x = x + 1\r\n  x = x + 1\r\n").source));
  return 0;
}
