/*
 * Covers the two halves of deciding whether a script call may touch the outside world. The first
 * half gives check_grant a policy and a requested effect and checks the answer and its wording.
 * The second builds member paths, as a script call would form them, and checks which effects
 * classify_effect and classify_source_effect derive. Both halves meet in RequestedEffect, a kind
 * plus a target text. When an argument cannot be read as a target, classification uses
 * kUnreadableTarget in its place, and the grants tried with it here refuse it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime_test_support.h"
#include "vba/runtime/capability.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// The member text matters to the PDF export grant, which looks at the name being called. Other
// tests leave it at a neutral default.
GrantAnswer check(const CapabilityPolicy& policy, Effect effect, std::string target,
                  std::string_view member = "x.Call") {
  return check_grant(policy, RequestedEffect{effect, std::move(target)}, member);
}

// A policy with a single grant, so an allowed request can only be due to that one. Kinds that need
// no folder, address or name leave the text empty.
CapabilityPolicy only(GrantKind kind, std::string text = "") { return CapabilityPolicy{{Grant{kind, std::move(text)}}}; }

TEST(CapabilityPolicy, DefaultPolicyWritesAtRelativePathsOnly) {
  const CapabilityPolicy policy = default_capability_policy();
  // These look suspicious but are plain relative paths: a digit is no drive letter, "..." and
  // "..a" are names and not the parent folder, and doubled slashes or "." pieces change nothing.
  for (const char* allowed : {"out/report.txt", "./a.txt", "a//b", "1:/x", "...", "..a/b", ".. /x", "a/./b"}) {
    EXPECT_TRUE(check(policy, Effect::FileWrite, allowed).allowed) << allowed;
  }
  // Refused are rooted paths, drive letters, backslashes, a scheme, any ".." piece and the empty
  // text. Device names are refused as well, in any case, in any folder, with one or more
  // extensions, with a trailing blank and with a superscript digit, because Windows maps such
  // names to devices instead of files.
  for (const char* refused : {"C:\\out\\a.txt", "out\\a.txt", "/tmp/a", "x://y", "a/../b", "", "..", "a/..",
                              "C:", "c:x", "NUL", "nul.txt", "out/CON", "out/com1.log", "LPT9", "aux.tar.gz",
                              "Prn", "NUL ", "con .txt", "COM\u00b9", "conout$"}) {
    EXPECT_FALSE(check(policy, Effect::FileWrite, refused).allowed) << refused;
  }
  // The message gives the effect, the target and the number of grants, so a user can see what to
  // add.
  EXPECT_EQ(check(policy, Effect::FileWrite, "/tmp/a").reason,
            "file-write of `/tmp/a` is not covered by any grant of this run (1 grant(s))");
  // The default grant covers writing only; deleting or reading the same relative path needs a
  // grant of its own.
  EXPECT_FALSE(check(policy, Effect::FileDelete, "a.txt").allowed);
  EXPECT_FALSE(check(policy, Effect::FileRead, "a.txt").allowed);
  // The device rule compares the whole name before the extension. "COM10" has a digit too many,
  // "com" has none, and "console" merely begins like a device.
  for (const char* ordinary : {"COM10", "console", "nullable.txt", "lpt", "com", "auxiliary", "com0x"}) {
    EXPECT_TRUE(check(policy, Effect::FileWrite, ordinary).allowed) << ordinary;
  }
}

TEST(CapabilityPolicy, RefusalReasons) {
  EXPECT_EQ(check(CapabilityPolicy{}, Effect::Network, "http://a").reason,
            "network of `http://a` is not covered by any grant of this run (no grants)");
  const CapabilityPolicy any_write = only(GrantKind::FileWriteUnder, "C:\\");
  // Even a folder grant for the whole drive refuses an unreadable target, and the reason says why,
  // because adding a wider grant would not help.
  const GrantAnswer unreadable = check(any_write, Effect::FileWrite, std::string(kUnreadableTarget));
  EXPECT_FALSE(unreadable.allowed);
  EXPECT_EQ(unreadable.reason,
            "file-write was requested with a target this runtime could not read as text, so it cannot be shown to "
            "fall inside any grant");
  // The PDF export grant accepts paths outside any folder, yet it still needs a target that can be
  // read.
  EXPECT_FALSE(check(only(GrantKind::StagedPdfExport), Effect::FileWrite, std::string(kUnreadableTarget),
                     "x.ExportAsFixedFormat")
                   .allowed);
  CapabilityPolicy two = {{Grant{GrantKind::NetworkTo, "http://a"}, Grant{GrantKind::ProcessSpawnOf, "calc.exe"}}};
  EXPECT_EQ(check(two, Effect::FileRead, "b").reason,
            "file-read of `b` is not covered by any grant of this run (2 grant(s))");
}

TEST(CapabilityPolicy, FolderAndFileGrants) {
  // A write grant for a folder also covers deleting in it, but not reading from it.
  const CapabilityPolicy under = only(GrantKind::FileWriteUnder, "C:\\out");
  EXPECT_TRUE(check(under, Effect::FileWrite, "C:\\out\\a.txt").allowed);
  EXPECT_TRUE(check(under, Effect::FileDelete, "C:\\out\\a.txt").allowed);
  EXPECT_FALSE(check(under, Effect::FileRead, "C:\\out\\a.txt").allowed);
  // Slash and backslash are interchangeable here and repeated separators collapse. The folder
  // followed by a separator counts as below it.
  for (const char* covered : {"C:\\out\\a.txt", "C:/out/a/b", "C:\\out\\\\a", "C:\\out\\"}) {
    EXPECT_TRUE(is_under_folder("C:\\out", covered)) << covered;
  }
  // The folder itself is not below itself, and "outx" shares only its first letters. Case counts,
  // so "OUT" is another folder. A ".." piece is refused even where the path would end up inside,
  // and device names are refused at any depth.
  for (const char* outside : {"C:\\out", "C:\\outx\\a", "C:\\OUT\\a", "C:\\out\\a\\..\\b", "C:\\out\\NUL",
                              "C:\\out\\sub\\com3.txt"}) {
    EXPECT_FALSE(is_under_folder("C:\\out", outside)) << outside;
  }
  // A folder that already ends in a separator must not need a second one. An empty folder, or one
  // made of separators only, covers nothing; otherwise it would match nearly any path.
  EXPECT_TRUE(is_under_folder("C:\\", "C:\\x"));
  EXPECT_FALSE(is_under_folder("", "a/b"));
  EXPECT_FALSE(is_under_folder("\\\\", "/a"));

  const CapabilityPolicy of = only(GrantKind::FileReadOf, "C:\\a.txt");
  // A grant for one file folds the separators but otherwise compares exactly: another case of the
  // drive letter or a trailing blank makes it a different file.
  EXPECT_TRUE(check(of, Effect::FileRead, "C:/a.txt").allowed);
  EXPECT_FALSE(check(of, Effect::FileRead, "c:\\a.txt").allowed);
  EXPECT_FALSE(check(of, Effect::FileRead, "C:\\a.txt ").allowed);
  // An empty grant text does not match an empty target.
  EXPECT_FALSE(check(only(GrantKind::FileReadOf, ""), Effect::FileRead, "").allowed);
  EXPECT_TRUE(check(only(GrantKind::WorkbookRelativeFileRead), Effect::FileRead, "data/in.csv").allowed);
  EXPECT_FALSE(check(only(GrantKind::WorkbookRelativeFileRead), Effect::FileWrite, "data/in.csv").allowed);
}

TEST(CapabilityPolicy, NetworkGrantsCoverOneOriginAndPathsBelowIt) {
  const CapabilityPolicy site = only(GrantKind::NetworkTo, "https://Example.com");
  // Scheme and host ignore case. After the granted text the address must end or go on with "/",
  // "?" or "#", which keeps the match on a whole host name.
  for (const char* covered : {"https://example.com", "https://EXAMPLE.com/a", "https://example.com?q=1",
                              "https://example.com#top", "https://example.com/a/b/../c"}) {
    // a ".." that stays below the prefix is still refused: the rule looks at pieces, not at their sum
    const bool expected = std::string_view(covered).find("..") == std::string_view::npos;
    EXPECT_EQ(check(site, Effect::Network, covered).allowed, expected) << covered;
  }
  // Each address starts with the granted text, or nearly so, but leads to another origin: a longer
  // host name, a host after "@", another port, another scheme, or a backslash where the host
  // should end.
  for (const char* outside : {"https://example.com.evil.net", "https://example.com@evil.net",
                              "https://example.com:8443/", "https://example.community", "http://example.com",
                              "https://example.com\\@evil.net"}) {
    EXPECT_FALSE(check(site, Effect::Network, outside).allowed) << outside;
  }
  // The final slash is part of the grant, so "/api" alone is not covered. The ".." rule also sees
  // through percent encoding in either case, as %2e%2E shows.
  const CapabilityPolicy api = only(GrantKind::NetworkTo, "https://example.com/api/");
  EXPECT_TRUE(check(api, Effect::Network, "https://example.com/api/x").allowed);
  EXPECT_FALSE(check(api, Effect::Network, "https://example.com/api").allowed);
  EXPECT_FALSE(check(api, Effect::Network, "https://example.com/api/../admin").allowed);
  EXPECT_FALSE(check(api, Effect::Network, "https://example.com/api/%2e%2E/admin").allowed);
  // A grant without a scheme follows the same boundary rule: "ab/x" continues after a slash, while
  // "abc" is another name.
  EXPECT_TRUE(check(only(GrantKind::NetworkTo, "AB"), Effect::Network, "ab/x").allowed);
  EXPECT_FALSE(check(only(GrantKind::NetworkTo, "AB"), Effect::Network, "abc").allowed);
  EXPECT_FALSE(check(only(GrantKind::NetworkTo, "ab/"), Effect::Network, "ab").allowed);
  // An empty network grant covers any address, unlike the empty folder and file grants above.
  EXPECT_TRUE(check(only(GrantKind::NetworkTo, ""), Effect::Network, "anything").allowed);
}

TEST(CapabilityPolicy, ProgramsObjectsAndPdfExport) {
  const CapabilityPolicy calc = only(GrantKind::ProcessSpawnOf, "calc.exe");
  // Program names ignore case but are compared whole, so "calc" is not "calc.exe". The effect must
  // fit the grant too: the same text as an external object is refused.
  EXPECT_TRUE(check(calc, Effect::ProcessSpawn, "CALC.EXE").allowed);
  EXPECT_FALSE(check(calc, Effect::ProcessSpawn, "calc").allowed);
  EXPECT_FALSE(check(calc, Effect::ExternalObject, "calc.exe").allowed);
  EXPECT_TRUE(check(only(GrantKind::ExternalObjectOf, "Excel.Application"), Effect::ExternalObject,
                    "excel.application")
                  .allowed);
  const CapabilityPolicy pdf = only(GrantKind::StagedPdfExport);
  // The grant checks the name of the member called, ignoring its case and the argument list that
  // follows it. The same name inside a string argument of SaveAs does not count, and neither does
  // a read.
  EXPECT_TRUE(check(pdf, Effect::FileWrite, "C:\\a.pdf", "ActivePresentation.ExportAsFixedFormat(...)").allowed);
  EXPECT_TRUE(check(pdf, Effect::FileWrite, "C:\\a.pdf", "x.exportasfixedformat").allowed);
  EXPECT_FALSE(check(pdf, Effect::FileWrite, "C:\\a.pdf", "x.SaveAs(\"a.ExportAsFixedFormat\")").allowed);
  EXPECT_FALSE(check(pdf, Effect::FileRead, "C:\\a.pdf", "x.ExportAsFixedFormat").allowed);
}

// Classification -----------------------------------------------------------

PathSegment args(std::vector<VbaValue> values) { return PathSegment::with_arguments(std::move(values)); }
// Keeps named arguments in a segment of their own, so a call that mixes both styles has two
// argument segments in a row.
PathSegment named(std::vector<NamedArgument> values) { return PathSegment::with_named_arguments(std::move(values)); }
// Builds a path that starts at a bare name, such as Kill, followed by its argument segments in the
// order given.
MemberPath call(std::string name, std::vector<PathSegment> rest = {}) {
  MemberPath path = {PathSegment::root(std::move(name))};
  for (PathSegment& segment : rest) path.push_back(std::move(segment));
  return path;
}
// Builds object.name, which classification may judge differently from the bare name:
// Workbooks.Open reads a file, while a plain Open has no effect.
MemberPath member_call(std::string object, std::string name, std::vector<PathSegment> rest = {}) {
  MemberPath path = {PathSegment::root(std::move(object)), PathSegment::member(std::move(name))};
  for (PathSegment& segment : rest) path.push_back(std::move(segment));
  return path;
}

// Wrapped in an optional, so it compares directly with what a classifier returns.
std::optional<RequestedEffect> effect(Effect kind, std::string target) {
  return RequestedEffect{kind, std::move(target)};
}
const std::string kUnreadable(kUnreadableTarget);

// Main is the answer expected from classify_effect and source the one from classify_source_effect.
// An empty optional means that no effect is expected.
struct Classified {
  const char* label;
  MemberPath path;
  std::optional<RequestedEffect> main;
  std::optional<RequestedEffect> source;
};

// Both classifiers run on each row, so an empty source also checks that a call is not given a
// second effect by mistake.
void expect_classified(const std::vector<Classified>& cases) {
  for (const Classified& c : cases) {
    EXPECT_EQ(classify_effect(c.path), c.main) << c.label << ": " << render_member_path(c.path);
    EXPECT_EQ(classify_source_effect(c.path), c.source) << c.label << ": " << render_member_path(c.path);
  }
}

TEST(EffectClassification, FileDeletes) {
  // Kill without arguments has no effect, but with an unusable one, such as 5, it still deletes
  // something, with an unreadable target. An empty text stays an empty target. The name must be
  // the last one before the arguments and must not follow a "!", so x.Kill.Y and x!Kill give
  // nothing. In "Kill 5, Path:=" the named text wins over the unusable value.
  expect_classified({
      {"Kill text", call("Kill", {args({S("C:\\temp\\a.txt")})}), effect(Effect::FileDelete, "C:\\temp\\a.txt"), {}},
      {"Kill 5", call("Kill", {args({L(5)})}), effect(Effect::FileDelete, kUnreadable), {}},
      {"Kill", call("Kill"), {}, {}},
      {"Kill ()", call("Kill", {args({})}), {}, {}},
      {"Kill ''", call("Kill", {args({S("")})}), effect(Effect::FileDelete, ""), {}},
      {"kill", call("kill", {args({S("a")})}), effect(Effect::FileDelete, "a"), {}},
      {"KILL", call("KILL", {args({S("a")})}), effect(Effect::FileDelete, "a"), {}},
      {"fso.DeleteFile", member_call("fso", "DeleteFile", {args({S("a")})}), effect(Effect::FileDelete, "a"), {}},
      {"x.Kill.Y", {PathSegment::root("x"), PathSegment::member("Kill"), PathSegment::member("Y"), args({S("a")})}, {}, {}},
      {"x!Kill", {PathSegment::root("x"), PathSegment::bang("Kill"), args({S("a")})}, {}, {}},
      {"Kill Path:=", call("Kill", {named({{"Path", S("a")}})}), effect(Effect::FileDelete, "a"), {}},
      {"Kill FileName:=", call("Kill", {named({{"FileName", S("a")}})}), effect(Effect::FileDelete, "a"), {}},
      {"Kill 5, Path:=", call("Kill", {args({L(5)}), named({{"Path", S("a")}})}), effect(Effect::FileDelete, "a"), {}},
      {"Kill(a)(1)", call("Kill", {PathSegment::of_value(L(1)), args({S("a")})}), {}, {}},
  });
}

TEST(EffectClassification, NamedArgumentsOpenNoSideDoor) {
  // Arguments are found by name in whatever order they come. A name the classifier does not know
  // makes the target unreadable instead of removing the effect, so an odd spelling cannot hide a
  // call. A copy reads its source, a move deletes it, and both write the destination. For
  // OpenTextFile, Create:=True alone turns the call into a write.
  expect_classified({
      {"Kill PathName:=", call("Kill", {named({{"PathName", S("a")}})}), effect(Effect::FileDelete, "a"), {}},
      {"Kill Whatever:=", call("Kill", {named({{"Whatever", S("a")}})}), effect(Effect::FileDelete, kUnreadable), {}},
      {"DeleteFile FileSpec:=", member_call("fso", "DeleteFile", {named({{"FileSpec", S("C:\\x")}})}),
       effect(Effect::FileDelete, "C:\\x"), {}},
      {"FileCopy Source:=, Destination:=",
       call("FileCopy", {named({{"Source", S("C:\\secret")}, {"Destination", S("out/b")}})}),
       effect(Effect::FileWrite, "out/b"), effect(Effect::FileRead, "C:\\secret")},
      {"FileCopy a, Destination:=", call("FileCopy", {args({S("a")}), named({{"Destination", S("C:\\b")}})}),
       effect(Effect::FileWrite, "C:\\b"), effect(Effect::FileRead, "a")},
      {"MoveFile Source:=, Destination:=",
       member_call("fso", "MoveFile", {named({{"Source", S("a")}, {"Destination", S("b")}})}),
       effect(Effect::FileWrite, "b"), effect(Effect::FileDelete, "a")},
      {"CopyFile Dst:=", member_call("fso", "CopyFile", {named({{"Dst", S("b")}})}), effect(Effect::FileWrite, kUnreadable),
       effect(Effect::FileRead, kUnreadable)},
      {"OpenTextFile IOMode:=2", member_call("fso", "OpenTextFile", {args({S("a.txt")}), named({{"IOMode", L(2)}})}),
       effect(Effect::FileWrite, "a.txt"), {}},
      {"OpenTextFile FileName:=, IOMode:=1", member_call("fso", "OpenTextFile", {named({{"FileName", S("a")}, {"IOMode", L(1)}})}),
       effect(Effect::FileRead, "a"), {}},
      {"OpenTextFile Create:=True", member_call("fso", "OpenTextFile", {args({S("a")}), named({{"Create", B(true)}})}),
       effect(Effect::FileWrite, "a"), {}},
      {"GetObject PathName:=, Class:=",
       call("GetObject", {named({{"Class", S("Excel.Sheet")}, {"PathName", S("C:\\x.xlsx")}})}),
       effect(Effect::ExternalObject, "Excel.Sheet"), effect(Effect::FileRead, "C:\\x.xlsx")},
      {"Workbooks.Add Template:=", member_call("Workbooks", "Add", {named({{"Template", S("C:\\t.xltx")}})}),
       effect(Effect::FileRead, "C:\\t.xltx"), {}},
  });
}

TEST(EffectClassification, SavesExportsAndOpens) {
  // SaveAs without arguments still writes, so it has an unreadable target, unlike a bare Kill. The
  // export takes its file name from the second value, so a single value leaves the target
  // unreadable. The object decides for shared names: Workbooks.Open and Pictures.Insert read,
  // Presentations.Open and Shapes.Insert do not. Workbooks.Add reads only for a non-empty text,
  // not for a number such as -4167. A blank name has no effect in FileExists but is a read in
  // GetFile.
  expect_classified({
      {"SaveAs", member_call("ActivePresentation", "SaveAs"), effect(Effect::FileWrite, kUnreadable), {}},
      {"SaveAs Filename:=", member_call("ActivePresentation", "SaveAs", {named({{"Filename", S("x.pptx")}})}),
       effect(Effect::FileWrite, "x.pptx"), {}},
      {"Export one value", member_call("ActivePresentation", "ExportAsFixedFormat", {args({S("a.pdf")})}),
       effect(Effect::FileWrite, kUnreadable), {}},
      {"Export two values", member_call("ActivePresentation", "ExportAsFixedFormat", {args({L(0), S("a.pdf")})}),
       effect(Effect::FileWrite, "a.pdf"), {}},
      {"Export Filename:=", member_call("ActivePresentation", "ExportAsFixedFormat", {named({{"Filename", S("a.pdf")}})}),
       effect(Effect::FileWrite, "a.pdf"), {}},
      {"Workbooks.Open", member_call("Workbooks", "Open", {args({S("x.xlsx")})}), effect(Effect::FileRead, "x.xlsx"), {}},
      {"Presentations.Open", member_call("Presentations", "Open", {args({S("x.pptx")})}), {}, {}},
      {"Open", call("Open", {args({S("x")})}), {}, {}},
      {"RecentFiles(1).Open",
       {PathSegment::root("Application"), PathSegment::member("RecentFiles"), args({L(1)}), PathSegment::member("Open")},
       effect(Effect::FileRead, kUnreadable), {}},
      {"Workbooks.Add ''", member_call("Workbooks", "Add", {args({S("")})}), {}, {}},
      {"Workbooks.Add -4167", member_call("Workbooks", "Add", {args({L(-4167)})}), {}, {}},
      {"Pictures.Insert", member_call("Pictures", "Insert", {args({S("p.png")})}), effect(Effect::FileRead, "p.png"), {}},
      {"Shapes.Insert", member_call("Shapes", "Insert", {args({S("p.png")})}), {}, {}},
      {"MkDir", call("MkDir", {args({S("out")})}), effect(Effect::FileWrite, "out"), {}},
      {"CreateTextFile", member_call("fso", "CreateTextFile", {args({S("out/a.txt"), B(true)})}),
       effect(Effect::FileWrite, "out/a.txt"), {}},
      {"FileExists blanks", member_call("fso", "FileExists", {args({S("   ")})}), {}, {}},
      {"FileExists ''", member_call("fso", "FileExists", {args({S("")})}), {}, {}},
      {"GetFile blank", member_call("fso", "GetFile", {args({S(" ")})}), effect(Effect::FileRead, " "), {}},
      {"Refresh", member_call("QueryTable", "Refresh", {args({B(false)})}), effect(Effect::FileRead, kUnreadable), {}},
      {"AddOLEObject", member_call("Shapes", "AddOLEObject", {named({{"Filename", S("x.xlsx")}})}),
       effect(Effect::FileRead, "x.xlsx"), {}},
  });
}

TEST(EffectClassification, OpenTextFileModes) {
  // Only mode 1 without creation is a read; 0, 2 and 8 are writes, and so is mode 1 with Create
  // set to True. A missing mode counts as reading. True in the mode position is -1 as a number,
  // not 1, so it is a write. Values that give no number, such as "x" or NaN, fall to the write
  // side, which is the stricter reading.
  const std::pair<std::vector<VbaValue>, Effect> cases[] = {
      {{S("a.txt")}, Effect::FileRead},
      {{S("a.txt"), L(1)}, Effect::FileRead},
      {{S("a.txt"), L(1), B(false)}, Effect::FileRead},
      {{S("a.txt"), L(2)}, Effect::FileWrite},
      {{S("a.txt"), L(8)}, Effect::FileWrite},
      {{S("a.txt"), L(0)}, Effect::FileWrite},
      {{S("a.txt"), L(1), B(true)}, Effect::FileWrite},
      {{S("a.txt"), B(true)}, Effect::FileWrite},
      {{S("a.txt"), S("2")}, Effect::FileWrite},  // the host reads the text as the number 2
      {{S("a.txt"), S("1")}, Effect::FileRead},
      {{S("a.txt"), S("x")}, Effect::FileWrite},
      {{S("a.txt"), Missing(), B(false)}, Effect::FileRead},
      {{S("a.txt"), D(std::nan(""))}, Effect::FileWrite},
  };
  for (const auto& [values, expected] : cases) {
    // The file name is the same in each row, so only the kind of effect can differ.
    MemberPath path = member_call("fso", "OpenTextFile", {args(values)});
    EXPECT_EQ(classify_effect(path), effect(expected, "a.txt")) << render_member_path(path);
  }
}

TEST(EffectClassification, CopiesMovesAndObjects) {
  // A move with no destination still deletes its source, so the second effect can stand without
  // the first. An empty copy source becomes unreadable. GetObject with a path alone uses the path
  // as the object; with a class as well, the class is the object and a non-empty path becomes a
  // read. Calls that run or schedule code, or insert it, count as starting a process: OnTime takes
  // the procedure from its second argument, and naming AutomationSecurity is enough. Follow
  // ignores its argument, since the address belongs to the hyperlink.
  expect_classified({
      {"MoveFile a, b", member_call("fso", "MoveFile", {args({S("a"), S("b")})}), effect(Effect::FileWrite, "b"),
       effect(Effect::FileDelete, "a")},
      {"MoveFile a", member_call("fso", "MoveFile", {args({S("a")})}), {}, effect(Effect::FileDelete, "a")},
      {"CopyFile '', b", member_call("fso", "CopyFile", {args({S(""), S("b")})}), effect(Effect::FileWrite, "b"),
       effect(Effect::FileRead, kUnreadable)},
      {"FileCopy a, b", call("FileCopy", {args({S("a"), S("b")})}), effect(Effect::FileWrite, "b"),
       effect(Effect::FileRead, "a")},
      {"FileCopy a, 5", call("FileCopy", {args({S("a"), L(5)})}), effect(Effect::FileWrite, kUnreadable),
       effect(Effect::FileRead, "a")},
      {"GetObject path", call("GetObject", {args({S("C:\\x.xlsx")})}), effect(Effect::ExternalObject, "C:\\x.xlsx"), {}},
      {"GetObject path, class", call("GetObject", {args({S("C:\\x.xlsx"), S("Excel.Sheet")})}),
       effect(Effect::ExternalObject, "Excel.Sheet"), effect(Effect::FileRead, "C:\\x.xlsx")},
      {"GetObject '', class", call("GetObject", {args({S(""), S("Excel.Application")})}),
       effect(Effect::ExternalObject, "Excel.Application"), {}},
      {"CreateObject", call("CreateObject", {args({S("Scripting.FileSystemObject")})}),
       effect(Effect::ExternalObject, "Scripting.FileSystemObject"), {}},
      {"Application.Run", member_call("Application", "Run", {args({S("Macro1")})}),
       effect(Effect::ProcessSpawn, "Macro1"), {}},
      {"Hyperlink.Follow", member_call("Hyperlink", "Follow", {args({S("http://a")})}),
       effect(Effect::Network, kUnreadable), {}},
      {"FollowHyperlink", member_call("ActivePresentation", "FollowHyperlink", {named({{"Address", S("http://a")}})}),
       effect(Effect::Network, "http://a"), {}},
      {"OnTime", member_call("Application", "OnTime", {args({D(1), S("Tick")})}),
       effect(Effect::ProcessSpawn, "Tick"), {}},
      {"InsertLines", member_call("CodeModule", "InsertLines", {named({{"Line", L(1)}, {"String", S("Sub x")}})}),
       effect(Effect::ProcessSpawn, "Sub x"), {}},
      {"AutomationSecurity", member_call("Application", "AutomationSecurity"),
       effect(Effect::ProcessSpawn, kUnreadable), {}},
      {"Shell", call("Shell", {args({S("calc.exe"), L(1)})}), effect(Effect::ProcessSpawn, "calc.exe"), {}},
      {"harmless", member_call("ActivePresentation", "Slides", {args({L(1)})}), {}, {}},
      {"empty path", {}, {}, {}},
  });
}

}  // namespace
}  // namespace slides::vba
