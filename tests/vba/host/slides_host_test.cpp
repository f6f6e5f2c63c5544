// The slides host's answers to the interpreter: MsgBox without a dialog, the
// dialogs and services it does not offer, host-object identity, and the
// capability gate in front of it.
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "vba/host/slides_host.h"

namespace slides::vba::testing {
namespace {

TEST(MsgBoxAnswers, DefaultButtonOfTheRow) {
  struct Case {
    int32_t buttons;
    int16_t answer;
  };
  // The low four bits choose the row of buttons, 16 to 64 the icon, and multiples of 256 the
  // default button. For 4 + 32 + 256 the row is Yes/No, the icon changes nothing and the second
  // button is the default, so the answer is 7 for No. With 4 + 512 the row has no third button and
  // the first one answers, 6 for Yes. Rows past 5 act as a lone OK.
  const Case cases[] = {
      {0, 1},          {1, 1},         {1 + 256, 2},   {2, 3},         {2 + 512, 5},  {3, 6},
      {3 + 512, 2},    {4, 6},         {4 + 256, 7},   {4 + 512, 6},   {5, 4},        {5 + 256, 2},
      {1 + 768, 1},    {6, 1},         {15 + 256, 1},  {16, 1},        {32, 1},       {4 + 32 + 256, 7},
      {-1, 1},  // every bit: row 15, a lone OK, and a fourth default button it lacks
  };
  for (const Case& c : cases) EXPECT_EQ(msgbox_answer(c.buttons), c.answer) << c.buttons;
}

TEST(MsgBoxAnswers, PromptsAreKeptInOrderAlsoWhenTheRunFails) {
  DeckSession session;
  // vbYesNo + vbDefaultButton2 is 4 + 256, so the default is No and a becomes 7. The last
  // statement fails only after both prompts were shown.
  const MacroRun run = session.run(sub(
      "  a = MsgBox(\"Continue?\", vbYesNo + vbDefaultButton2)\n  MsgBox \"answer \" & a\n  x = \"text\" * 2"));
  EXPECT_EQ(run.messages, (std::vector<std::string>{"Continue?", "answer 7"}));
  EXPECT_EQ(outcome_text(run), "{\"description\":\"Type mismatch\",\"kind\":\"error\",\"number\":13}");
  // Kept messages do not make a run count as completed; the error outcome decides.
  EXPECT_FALSE(is_macro_completed(run));
}

TEST(SlidesHostServices, AnswersWhatItOffersAndRefusesTheRest) {
  struct Case {
    std::string body;
    std::string outcome;
    std::vector<std::string> messages;
  };
  // Two kinds of refusal differ here. A stopped outcome carries a tag and a reason, while an error
  // carries a number such as 438. Debug.Print adds nothing to the messages, and TypeName falls
  // back to Object because the host gives no type name.
  const Case cases[] = {
      {"  For Each s In ActivePresentation.Slides\n  Next",
       "{\"kind\":\"stopped\",\"reason\":\"language-feature-pending: enumeration of ActivePresentation.Slides\","
       "\"tag\":\"language-feature-pending\"}",
       {}},
      {"  Dim s As String\n  s = ActivePresentation",
       "{\"description\":\"PowerPoint object model: default property of <object 0> is not measured\","
       "\"kind\":\"error\",\"number\":438}",
       {}},
      {"  x = InputBox(\"Name?\")",
       "{\"kind\":\"stopped\",\"reason\":\"interaction-pending: InputBox asked \\\"Name?\\\" and no host was bound "
       "to answer it\",\"tag\":\"interaction-pending\"}", {}},
      {"  Debug.Print \"quiet\"\n  MsgBox TypeName(ActivePresentation.Slides)", "{\"kind\":\"completed\"}", {"Object"}},
  };
  for (const Case& c : cases) {
    DeckSession session;
    const MacroRun run = session.run(sub(c.body));
    EXPECT_EQ(outcome_text(run), c.outcome) << c.body;
    EXPECT_EQ(run.messages, c.messages) << c.body;
    EXPECT_TRUE(run.steps.empty()) << c.body;
  }
}

TEST(SlidesHostServices, SlotsWithoutAnAnswer) {
  const OpCallback unused = [](std::string_view, json::Value) { return json::Object{}; };
  SlidesHost host(unused, SizeBudget());
  const VbaValue object = host.intern(HostObjectDescriptor{HostObjectKind::Slides, {}, {}});
  auto on_time = host.schedule_on_time(OnTimeRequest{"Module1.Main", 0, std::nullopt, true});
  // Fatal, because error() is read next.
  ASSERT_FALSE(on_time.ok());
  EXPECT_EQ(on_time.error(), (VbaError{438, "this host has no Application.OnTime scheduler"}));
  auto by_default = host.get_default_member(object);
  ASSERT_FALSE(by_default.ok());
  EXPECT_EQ(by_default.error().description, "PowerPoint object model: default property of <object 0> is not measured");
  // For these calls, having no answer is not a failure: the result is ok and its value is empty.
  // The InputBox case above shows what the interpreter makes of that, a stopped run tagged
  // interaction-pending.
  EXPECT_FALSE(host.enumerate_member({PathSegment::of_value(object)}).value());
  EXPECT_FALSE(host.show_input_box(InputBoxArguments{"Name?", "", std::nullopt}).value());
  EXPECT_FALSE(host.get_form_actions("UserForm1").value());
  EXPECT_FALSE(host.get_host_type_name(object));
  EXPECT_FALSE(host.get_error_source(make_runtime_error(5), "Main"));
  EXPECT_TRUE(host.enter_module("ThisDocument", true).ok());
}

TEST(SlidesHostServices, HandsOutEachObjectOnce) {
  const OpCallback unused = [](std::string_view, json::Value) { return json::Object{}; };
  SlidesHost host(unused, SizeBudget());
  const HostObjectDescriptor slide{HostObjectKind::Slide, "s1", {}};
  const HostObjectDescriptor shape{HostObjectKind::Shape, "s1", "e1"};
  const HostObjectDescriptor text_frame{HostObjectKind::TextFrame, "s1", "e1"};
  EXPECT_EQ(host.intern(slide).host_handle(), 0u);
  EXPECT_EQ(host.intern(shape).host_handle(), 1u);
  // The shape and its text frame carry the same two ids, so the kind has to be part of what makes
  // a descriptor distinct.
  EXPECT_EQ(host.intern(text_frame).host_handle(), 2u);
  // A descriptor built anew finds the old handle, because the match is by content. The next new
  // object gets 3, which shows that the repeat used up no number.
  EXPECT_EQ(host.intern(HostObjectDescriptor{HostObjectKind::Slide, "s1", {}}).host_handle(), 0u);
  EXPECT_EQ(host.intern(HostObjectDescriptor{HostObjectKind::Slide, "s2", {}}).host_handle(), 3u);
  EXPECT_EQ(*host.object_of(VbaValue::host_object(1)), shape);
  // Handles 0 to 3 were given out, so 4 is the first unknown one.
  EXPECT_EQ(host.object_of(VbaValue::host_object(4)), nullptr);
  // A Long that happens to equal a valid handle is still not an object.
  EXPECT_EQ(host.object_of(VbaValue::from_long(1)), nullptr);

  // In a run: the same member path gives the same object.
  DeckSession session;
  // Is compares identity, so it depends on handles being reused. Here b(1) goes through the
  // collection's default member and has to reach the same slide object as Slides(1).
  const MacroRun run = session.run(sub(
      "  Set a = ActivePresentation.Slides\n  Set b = ActivePresentation.Slides\n  MsgBox (a Is b)\n"
      "  Set c = ActivePresentation.Slides(1)\n  Set d = b(1)\n  r = (c Is d) & \" \" & (c Is a)\n  MsgBox r"));
  EXPECT_EQ(outcome_text(run), "{\"kind\":\"completed\"}");
  EXPECT_EQ(run.messages, (std::vector<std::string>{"True", "True False"}));
}

TEST(CapabilityGate, FileProcessAndExternalObjectsAreDenied) {
  struct Case {
    std::string body;
    std::string effect;
  };
  // Each effect is only the start of the expected reason, so an entry may leave out the target, as
  // the GetObject and Open cases do.
  const Case cases[] = {
      {"  Set sh = CreateObject(\"WScript.Shell\")", "external-object of `WScript.Shell`"},
      {"  Set x = GetObject(, \"Excel.Application\")", "external-object"},
      {"  Shell \"calc.exe\"", "process-spawn of `calc.exe`"},
      {"  Kill \"C:\\deck.pptm\"", "file-delete of `C:\\deck.pptm`"},
      {"  ActivePresentation.SaveCopyAs \"C:\\copy.pptm\"", "file-write of `C:\\copy.pptm`"},
      {"  Open \"/tmp/slides-macro-out.txt\" For Output As #1\n  Print #1, \"x\"\n  Close #1", "file-write"},
  };
  for (const Case& c : cases) {
    DeckSession session;
    // The edit of Left runs before the denied statement so that there is one step whose survival
    // can be checked.
    const MacroRun run = session.run(sub("  ActivePresentation.Slides(1).Shapes(1).Left = 1\n" + c.body));
    // A denial stops the run and is not raised as a numbered VBA error.
    EXPECT_EQ(run.outcome.find("kind")->as_string(), "stopped") << c.body;
    EXPECT_EQ(run.outcome.find("tag")->as_string(), "capability-denied") << c.body << " " << outcome_text(run);
    const std::string reason = run.outcome.find("reason")->as_string();
    EXPECT_EQ(reason.rfind("capability-denied: " + c.effect, 0), 0u) << reason;
    // What the macro did before the denial stays recorded.
    EXPECT_EQ(run.steps.size(), 1u) << c.body;
  }
}

}  // namespace
}  // namespace slides::vba::testing
