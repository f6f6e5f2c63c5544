/*
 * Checks read_project_stream on compound files built in memory. The helpers write the given
 * streams into such a file, open it and scan it; entries_of adds a dir stream so that the code
 * page of the PROJECT text can be chosen. The tests cover the module lines and their decoding, the
 * list of candidate module streams, the form designers with their nested controls, and damaged
 * streams. Results are compared as whole sorted lists, so an extra or missing item fails as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vba/project/ovba.h"
#include "vba/project/project_stream.h"
#include "support/vba_fixture.h"

namespace slides::vba::project {
namespace {

using fixture::CompoundItem;

const std::string kPart = "ppt/vbaProject.bin";

// A dir stream that gives the code page and nothing else the scan needs.
std::string dir_of(uint16_t code_page) {
  // The plan has no modules; the stream is compressed because the scan has to decompress it before
  // it can find the code page.
  fixture::ProjectPlan plan;
  plan.code_page = code_page;
  return fixture::compress_ovba(fixture::serialize(fixture::dir_records(plan)));
}

OoxmlResult<ProjectScan> scan(const std::vector<CompoundItem>& items) {
  std::string bytes = fixture::write_compound_file(items).bytes;
  auto file = CompoundFile::open(bytes);
  EXPECT_TRUE(file.ok());
  // The budget starts at the size of the whole compound file.
  StreamBudget budget{bytes.size()};
  return read_project_stream(file.value(), kPart, kPartLimit, budget);
}

// Always supplies a dir stream, so tests for a missing or broken one call scan directly.
std::vector<ProjectModuleEntry> entries_of(const std::string& project, uint16_t code_page = 1252) {
  auto result = scan({{"/PROJECT", project}, {"/VBA/dir", dir_of(code_page)}});
  EXPECT_TRUE(result.ok()) << display_ooxml_error(result.error());
  return result.ok() ? result.value().module_entries : std::vector<ProjectModuleEntry>{};
}

TEST(ProjectStream, ModuleLinesGiveNamesAndKinds) {
  std::string text =
      "\xEF\xBB\xBFID=\"{1}\"\r\n"
      "Document=ThisDocument/&H00000000\r\n"
      "Module=Module1\r\n"
      "Module =Spaced\r\n"          // the key is taken exactly: not a module line
      "module=lower\r\n"            // keys are case-sensitive
      "Class=\"Quoted\"\r\n"
      "BaseClass=UserForm1\r\n"
      "Module=\"\r\n"               // a lone quote stays
      "Module=\"Open\r\n"           // a quote at the start only stays
      "  Module=Trimmed  \r\n"
      "[Workspace]\r\n"
      "Module=AfterSection\r\n"     // no section state
      "NoEquals\r\n"
      "Module=A=B\r\n"              // split at the first "="
      "Module1=0, 0, 0, 0, C\r\n";
  using K = ModuleKind;
  // The entries come back sorted by name in byte order, not in the order of the lines, which is
  // why the names that begin with a quote lead. The second field keeps the key as written, and the
  // kind follows from it: BaseClass gives Form.
  EXPECT_EQ(entries_of(text), (std::vector<ProjectModuleEntry>{
                                  {"\"", "Module", K::Standard},
                                  {"\"Open", "Module", K::Standard},
                                  {"A=B", "Module", K::Standard},
                                  {"AfterSection", "Module", K::Standard},
                                  {"Module1", "Module", K::Standard},
                                  {"Quoted", "Class", K::Class},
                                  {"ThisDocument", "Document", K::Document},
                                  {"Trimmed", "Module", K::Standard},
                                  {"UserForm1", "BaseClass", K::Form},
                              }));
}

// The lines stand in the reverse of the expected order, so keeping the input order would fail.
// Entries that share a name are all kept, and a bare line feed ends a line.
TEST(ProjectStream, EqualNamesSortByTheirKeyText) {
  EXPECT_EQ(entries_of("Module=X\nDocument=X\nClass=X\n"),
            (std::vector<ProjectModuleEntry>{{"X", "Class", ModuleKind::Class},
                                             {"X", "Document", ModuleKind::Document},
                                             {"X", "Module", ModuleKind::Standard}}));
}

// The fallback covers the whole text, not single lines: in the 932 case the bad byte is in the
// Name line, yet the bytes C3 A9 in the Module line, valid under 932 by themselves, are read as
// UTF-8 too.
TEST(ProjectStream, TextDecodesByTheCodePageOrElseAsUtf8) {
  EXPECT_EQ(entries_of("Module=\xCC\xEE\xE4\r\n", 1251)[0].name, "Мод");
  // Invalid under code page 932 (a lone lead byte): read as UTF-8, bad bytes replaced.
  EXPECT_EQ(entries_of("Module=Modul\xC3\xA9\r\nName=\"\x82\"\r\nModule=B\xFF\r\n", 932),
            (std::vector<ProjectModuleEntry>{{"B\uFFFD", "Module", ModuleKind::Standard},
                                             {"Modul\u00E9", "Module", ModuleKind::Standard}}));
  // No dir stream, or one that does not decompress: UTF-8.
  auto without_dir = scan({{"/PROJECT", "Module=\xC3\xA9\r\n"}});
  EXPECT_EQ(without_dir.value().module_entries[0].name, "\u00E9");
  // The first byte is not the container signature 0x01, so decompression fails; the scan goes on
  // without a code page instead of returning that error.
  auto broken_dir = scan({{"/PROJECT", "Module=\xC3\xA9\r\n"}, {"/VBA/dir", "\x02junk"}});
  EXPECT_EQ(broken_dir.value().module_entries[0].name, "\u00E9");
}

// A file without a root PROJECT stream is no error: the scan succeeds with no module entries.
TEST(ProjectStream, OnlyTheRootProjectStreamIsRead) {
  auto result = scan({{"/Sub/PROJECT", "Module=Module1\r\n"}, {"/VBA/dir", dir_of(1252)}});
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.value().module_entries.empty());
}

TEST(ProjectStream, CandidateModuleStreamsLeaveOutTheProjectsOwnStreams) {
  auto result = scan({{"/VBA/dir", dir_of(1252)},
                      {"/VBA/Module1", "m"},
                      {"/Other/VBA/MODULE1", "m"},
                      {"/VBA/_VBA_PROJECT", "x"},
                      {"/VBA/__SRP_0", "x"},
                      {"/VBA/__srp_3", "x"},
                      {"/VBA/__SRP_4", "x"},
                      {"/VBA/projectwm", "x"},
                      {"/VBA/PROJECT", "x"},
                      {"/NotVBA/Module2", "x"}});
  ASSERT_TRUE(result.ok());
  // The parent storage must be named VBA but may lie deeper in the tree. Reserved names are
  // matched without regard to case, so "__srp_3" and "projectwm" drop out, while "__SRP_4" is not
  // reserved and stays. Two streams whose names differ only in case and storage are both listed.
  EXPECT_EQ(result.value().module_streams,
            (std::vector<std::string>{"/Other/VBA/MODULE1", "/VBA/Module1", "/VBA/__SRP_4"}));
}

TEST(ProjectStream, DesignersCollectTheirStreamsAndNestedControls) {
  auto result = scan({
      {"/UserForm1/f", "F1"},
      {"/UserForm1/o", "O1"},
      {"/UserForm1/\x03VBFrame", "frame"},
      {"/UserForm1/i05/f", "cf"},
      {"/UserForm1/i05/o", "co"},
      {"/UserForm1/i05/i07/F", "df"},
      {"/UserForm1/i05/i07/O", "do"},
      {"/UserForm1/I06/f", "x"},    // capital I: no control storage
      {"/UserForm1/I06/o", "x"},
      {"/UserForm1/i0x/f", "x"},    // not digits
      {"/UserForm1/i0x/o", "x"},
      {"/UserForm1/i08/f", "x"},    // no o stream
      {"/UserForm2/F", "F2"},
      {"/UserForm2/O", "O2"},
      {"/USERFORM2/i/f", "uf"},     // found without ASCII case; "i" alone is a control storage
      {"/USERFORM2/i/o", "uo"},
      {"/OnlyF/f", "x"},
      {"/VBA/f", "x"},
      {"/VBA/o", "x"},
      {"/vba/f", "x"},
  });
  ASSERT_TRUE(result.ok()) << display_ooxml_error(result.error());
  // A designer needs both an f and an o stream, in either case, so OnlyF is left out; the frame is
  // optional and stays empty for UserForm2. Control paths are relative to the designer, as in
  // "i05/i07". The VBA storage is never a designer, even with both streams.
  EXPECT_EQ(result.value().designers,
            (std::vector<VbaDesigner>{
                {"UserForm1", "F1", "O1", "frame", {{"i05", "cf", "co"}, {"i05/i07", "df", "do"}}},
                {"UserForm2", "F2", "O2", "", {{"i", "uf", "uo"}}},
            }));
}

TEST(ProjectStream, UnreadableStreamsEndTheScan) {
  std::vector<CompoundItem> items = {{"/PROJECT", "Module=Module1\r\n"}, {"/UserForm1/f", "F"}, {"/UserForm1/o", "O"}};
  fixture::CompoundImage image = fixture::write_compound_file(items);
  // Each pass damages a fresh copy of the image, so just one stream is bad at a time.
  for (const std::string path : {"/PROJECT", "/UserForm1/o"}) {
    std::string bytes = image.bytes;
    // Points the start sector of the entry past the end. Opening still succeeds, and the error
    // appears only once the stream is read. Each of the three short streams fills one mini sector,
    // hence the 3 in the message, which names the part and not the stream.
    fixture::put_u32(bytes, image.layout.entry_offset(path) + fixture::kEntryStart, 999);
    auto file = CompoundFile::open(bytes);
    ASSERT_TRUE(file.ok());
    StreamBudget budget{bytes.size()};
    auto result = read_project_stream(file.value(), kPart, kPartLimit, budget);
    ASSERT_FALSE(result.ok()) << path;
    EXPECT_EQ(display_ooxml_error(result.error()),
              "io failure at \"ppt/vbaProject.bin\": mini sector index 999 is out of range (3 mini sectors)");
  }
}

}  // namespace
}  // namespace slides::vba::project
