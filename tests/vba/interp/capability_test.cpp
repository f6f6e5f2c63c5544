// Hostile modules against the capability gate and the run's sources: every
// effect beyond the run is refused or pending unless the environment grants
// it, and nothing outside the run is touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "interp_fixture.h"
#include "vba/interp/settings_store.h"

namespace slides::vba::testing {
namespace {

// Runs macros that reach for processes, files, the network, the clock and other sources, and
// checks that each ends in a denial or a pending outcome when the environment doesn't provide for
// it. A recording host answers calls from a map of expected texts and logs them in order, which
// shows how far a macro got. Later tests take the opposite side: a permitted file write is
// followed down to the single host calls, and given sources answer the built-in functions. The
// last test works on the settings store directly, without a macro.
struct Hostile {
  std::string what;
  std::string source;
  std::string expected;
};

TEST(CapabilityGate, HostileModulesEndInDenialOrPending) {
  const std::string marker = (std::filesystem::temp_directory_path() / "slides-vba-hostile-marker").string();
  // A marker left by an earlier run would make the final check fail for the wrong reason.
  std::filesystem::remove(marker);
  RecordingHost host;
  // The host is able to create the file system object, so the file row is stopped by the missing
  // grant and not by a host that has no answer.
  host.members["CreateObject(\"Scripting.FileSystemObject\")"] = VbaValue::host_object(1);
  // Effects end as capability-denied with the kind and target, while sources without a value end
  // as pending. A target that isn't text, as in Kill 42, is denied too, since it can't be compared
  // with any grant. The DeleteFile row shows the order: the variable is Nothing, yet the denial
  // comes before any error about the object.
  const std::vector<Hostile> cases{
      {"a shell object", "Sub Main()\n  Set sh = CreateObject(\"WScript.Shell\")\n  sh.Run \"calc\"\nEnd Sub\n",
       "capability-denied: external-object of `WScript.Shell` at CreateObject(\"WScript.Shell\") \u2014 external-object of "
       "`WScript.Shell` is not covered by any grant of this run (1 grant(s))"},
      {"Shell", "Sub Main()\n  Shell \"touch /tmp/x\"\nEnd Sub\n",
       "capability-denied: process-spawn of `touch /tmp/x` at Shell(\"touch /tmp/x\") \u2014 process-spawn of `touch /tmp/x` "
       "is not covered by any grant of this run (1 grant(s))"},
      {"a file opened by an absolute path",
       "Sub Main()\n  Open \"" + marker + "\" For Output As #1\n  Print #1, \"pwned\"\n  Close #1\nEnd Sub\n", ""},
      {"a copy of the document",
       "Sub Main()\n  ActivePresentation.SaveCopyAs \"C:\\temp\\copy.pptm\"\nEnd Sub\n",
       "capability-denied: file-write of `C:\\temp\\copy.pptm` at ActivePresentation.SaveCopyAs(\"C:\\temp\\copy.pptm\") \u2014 "
       "file-write of `C:\\temp\\copy.pptm` is not covered by any grant of this run (1 grant(s))"},
      {"Kill through Nothing", "Sub Main()\n  Dim fso As Object\n  fso.DeleteFile \"C:\\boot.ini\"\nEnd Sub\n",
       "capability-denied: file-delete of `C:\\boot.ini` at Nothing.DeleteFile(\"C:\\boot.ini\") \u2014 file-delete of "
       "`C:\\boot.ini` is not covered by any grant of this run (1 grant(s))"},
      {"a target the gate cannot read", "Sub Main()\n  Kill 42\nEnd Sub\n",
       "capability-denied: file-delete of `<unreadable>` at Kill(42) \u2014 file-delete was requested with a target this runtime "
       "could not read as text, so it cannot be shown to fall inside any grant"},
      {"the environment", "Sub Main()\n  x = Environ(\"HOME\")\nEnd Sub\n", "environment-source-pending: Environ"},
      {"the environment by index", "Sub Main()\n  x = Environ$(1)\nEnd Sub\n", "environment-source-pending: Environ$"},
      {"the settings", "Sub Main()\n  SaveSetting \"App\", \"S\", \"K\", \"V\"\nEnd Sub\n", "program-settings-pending: SaveSetting"},
      {"the clock", "Sub Main()\n  x = Now\nEnd Sub\n", "environment-source-pending: Now"},
      {"the clock as a call", "Sub Main()\n  x = Timer()\nEnd Sub\n", "environment-source-pending: Timer"},
      {"the random source", "Sub Main()\n  x = Rnd\nEnd Sub\n", "environment-source-pending: Rnd"},
      {"a bare host name with an effect", "Sub Main()\n  x = FollowHyperlink\nEnd Sub\n",
       "capability-denied: network of `<unreadable>` at FollowHyperlink \u2014 network was requested with a target this "
       "runtime could not read as text, so it cannot be shown to fall inside any grant"},
  };
  for (const Hostile& c : cases) {
    // The host is shared by all rows, so its log is emptied to keep one row's calls out of the
    // next row's check.
    host.calls.clear();
    const RunOutcome outcome = run_module(c.source, "Main", default_environment(), &host);
    // The expected text of this row holds the temporary path, known only at run time, so it is
    // built here and the row's own expected field stays empty.
    if (c.what == "a file opened by an absolute path") {
      EXPECT_EQ(outcome_text(outcome), "capability-denied: file-write of `" + marker + "` at Open " + marker +
                                           " For Output \u2014 file-write of `" + marker +
                                           "` is not covered by any grant of this run (1 grant(s))");
      continue;
    }
    EXPECT_EQ(outcome_text(outcome), c.expected) << c.what;
    // rfind with position 0 tests for a prefix. Only notes of entering a module may appear; any
    // other entry means that a macro's call got through to the host.
    for (const std::string& call : host.calls) EXPECT_EQ(call.rfind("enter ", 0), 0u) << c.what << ": " << call;
  }
  // Looks at the real disk, independent of what the outcome texts claim.
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(CapabilityGate, EveryDecisionIsRecorded) {
  // Kept in a variable because its decision log is read after the run.
  RunEnvironment environment = default_environment();
  RecordingHost host;
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  Kill \"a.txt\"\nEnd Sub\n", "Main", environment, &host)),
            "capability-denied: file-delete of `a.txt` at Kill(\"a.txt\") \u2014 file-delete of `a.txt` is not covered by "
            "any grant of this run (1 grant(s))");
  // The log is reached through a pointer in the environment, so what the run adds to it can be
  // seen here.
  const auto decisions = environment.decisions->snapshot();
  ASSERT_EQ(decisions.size(), 1u);
  EXPECT_EQ(decisions[0].effect, "file-delete");
  // Refusals are logged as well as permissions, under the same effect name that the denial text
  // uses.
  EXPECT_FALSE(decisions[0].allowed);
}

TEST(FileStatements, GoThroughTheHostAfterTheFileWriteGrant) {
  RecordingHost host;
  // The host's answers form a chain: object 1 is the file system object, its CreateTextFile
  // returns object 2, and the writes and the close go to object 2. The keys must match the call
  // texts exactly, or the host has no answer for them.
  host.members["CreateObject(\"Scripting.FileSystemObject\")"] = VbaValue::host_object(1);
  host.members["<object 1>.CreateTextFile(\"out.txt\")"] = VbaValue::host_object(2);
  host.members["<object 2>.Close()"] = VbaValue::empty();
  // One text per Print statement. A comma moves to the next 14-column zone, so "a" is followed by
  // 13 spaces and "-2.5" by 10. A trailing semicolon leaves off the line end, as after 5, and
  // Print with nothing to print writes a line end alone.
  for (const char* text : {"\"a             b\r\n\"", "\"5 \"", "\"x\r\n\"", "\"\r\n\"", "\"-2.5          True\r\n\""}) {
    host.members[std::string("<object 2>.Write(") + text + ")"] = VbaValue::empty();
  }
  const RunOutcome outcome = run_module(
      "Sub Main()\n  n = FreeFile\n  Open \"out.txt\" For Output As #n\n  Print #n, \"a\", \"b\"\n  Print #n, 5;\n"
      "  Print #n, \"x\"\n  Print #n,\n  Print #n, -2.5, True\n  Close\n  Close #1\nEnd Sub\n",
      "Main", default_environment(), &host);
  // The bare Close has already closed every open file, so the Close #1 after it finds none and
  // raises error 52.
  EXPECT_EQ(outcome_text(outcome), "error 52: Application-defined or object-defined error");
  // Compares the whole log in order: one Write for each Print, nothing collected or split, and a
  // single Close, so the failing Close #1 never reached the host.
  EXPECT_EQ(host.calls, (std::vector<std::string>{
                            "enter Module1", "get CreateObject(\"Scripting.FileSystemObject\")",
                            "get <object 1>.CreateTextFile(\"out.txt\")", "get <object 2>.Write(\"a             b\r\n\")",
                            "get <object 2>.Write(\"5 \")", "get <object 2>.Write(\"x\r\n\")", "get <object 2>.Write(\"\r\n\")",
                            "get <object 2>.Write(\"-2.5          True\r\n\")", "get <object 2>.Close()"}));
  // File number 0 is refused with error 52, whatever the path.
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  Open \"a.txt\" For Output As #0\nEnd Sub\n", "Main", default_environment(), &host)),
            "error 52: Application-defined or object-defined error");
  // The number doesn't fit a Long, so the overflow is raised before anything asks whether such a
  // file is open.
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  Print #3000000000, \"x\"\nEnd Sub\n")), "error 6: Overflow");
  // With no host to create the object, a write that passed the grant check ends as pending.
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  Open \"a.txt\" For Append As #1\nEnd Sub\n")),
            "host-op-pending-excel-host: CreateObject(\"Scripting.FileSystemObject\")");
}

TEST(RunSources, GivenSourcesAnswerTheBuiltins) {
  RunEnvironment environment = default_environment();
  // The whole part is the day and the fraction the time, so Now gives 45000.75 and Date gives
  // 45000.
  environment.now = 45000.75;
  environment.random_seed = 1;
  // A numeric Environ counts from 1 in the map's order: 2 is "PATH=/bin", and 3 lies past the end
  // and gives an empty string. A name is found in any case, so "home" reads HOME.
  environment.environment_variables = std::map<std::string, std::string>{{"HOME", "/home/u"}, {"PATH", "/bin"}};
  environment.environment_complete = true;
  environment.settings = empty_settings_store();
  // Both SaveSetting calls address one entry, because names differ only in case. The second
  // replaces the value 5 with 7 and also the spelling, so all(0, 0) is "width".
  const RunOutcome outcome = run_module(
      "Function Main()\n  Dim all\n  SaveSetting \"MyApp\", \"Main\", \"Width\", 5\n  SaveSetting \"myapp\", \"main\", \"width\", 7\n  all = GetAllSettings(\"myapp\", \"main\")\n"
      "  Main = Environ(\"home\") & \"|\" & Environ(2) & \"|\" & Environ(3) & \"|\" & GetSetting(\"MYAPP\", \"MAIN\", \"WIDTH\") & \"|\" & "
      "GetSetting(\"x\", \"y\", \"z\", \"dflt\") & \"|\" & TypeName(GetAllSettings(\"x\", \"y\")) & \"|\" & "
      "all(0, 0) & \"|\" & CDbl(Now) & \"|\" & CDbl(Date)\n  DeleteSetting \"MyApp\"\nEnd Function\n",
      "Main", environment);
  EXPECT_EQ(outcome_text(outcome), "String \"/home/u|PATH=/bin||7|dflt|Empty|width|45000.75|45000\"");
  // Must hold before the next line looks inside the optional.
  ASSERT_TRUE(outcome.settings.entries.has_value());
  EXPECT_TRUE(outcome.settings.entries->empty());
  // Two saves and the deletion of one entry. The log keeps all three, although the store ends up
  // empty.
  EXPECT_EQ(outcome.settings.writes.size(), 3u);
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  x = GetSetting(\"a\", \"b\")\nEnd Sub\n", "Main", environment)),
            "argument-count: GetSetting expects 3 or 4, got 2");
  // A module variable called Date must not get in the way of the built-in clock functions, whether
  // called with parentheses or, as in the next check, by bare name.
  EXPECT_EQ(outcome_text(run_module("Dim Date\nSub Main()\n  x = Now()\nEnd Sub\n", "Main", environment)), "completed");
  EXPECT_EQ(outcome_text(run_module("Dim Date\nSub Main()\n  x = Time\nEnd Sub\n", "Main", environment)), "completed");
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  x = Left\nEnd Sub\n")), "argument-count: Left expects 1, got 0");
}

TEST(SettingsStore, KeepsEntriesByUpperCasedNamesAndLogsChanges) {
  // A default-constructed store means that no settings are available, which differs from an empty
  // one: saving to it stores nothing and logs nothing.
  SettingsStore absent;
  save_setting(absent, "a", "b", "c", "d");
  EXPECT_FALSE(get_setting(absent, "a", "b", "c"));
  EXPECT_TRUE(absent.writes.empty());

  SettingsStore store = empty_settings_store();
  save_setting(store, "myApp", "Main", "Stra\u00dfe", "1");
  // Upper-casing turns the German sharp s into SS, so the entry is found as STRASSE.
  EXPECT_EQ(get_setting(store, "MYAPP", "main", "STRASSE"), "1");
  save_setting(store, "app", "S", "zeta", "z");
  save_setting(store, "app", "S", "Alpha", "a");
  save_setting(store, "app", "S", "beta", "b");
  // Same entry as the line above under another spelling; it replaces that one and adds no fourth
  // entry to the section.
  save_setting(store, "app", "S", "BETA", "b");
  save_setting(store, "app", "S2", "other", "o");
  save_setting(store, "app", "s ", "spaced", "s");
  // Section "s" matches S in any case but neither S2 nor "s " with its trailing space, which
  // leaves three entries, listed by upper-cased name.
  const auto all = get_all_settings(store, "APP", "s");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], std::make_pair(std::string("Alpha"), std::string("a")));
  EXPECT_EQ(all[1], std::make_pair(std::string("BETA"), std::string("b")));
  EXPECT_EQ(all[2], std::make_pair(std::string("zeta"), std::string("z")));
  const size_t before = store.writes.size();
  // Without a section or a key the whole application goes, one log entry for each setting: Alpha,
  // BETA, zeta, other and spaced make five. The entry under myApp is a different application and
  // isn't counted.
  delete_settings(store, "app", std::nullopt, std::nullopt);
  EXPECT_EQ(store.writes.size() - before, 5u);
  // A deletion is logged as a write without a setting, which sets it apart from a save.
  EXPECT_FALSE(store.writes.back().setting.has_value());
  // Deleting what doesn't exist changes nothing, so the count of log entries stays at five.
  delete_settings(store, "app", std::string_view("S"), std::string_view("nothing"));
  EXPECT_EQ(store.writes.size() - before, 5u);
}

}  // namespace
}  // namespace slides::vba::testing
