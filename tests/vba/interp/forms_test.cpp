// UserForms with designs given by the run environment: loading and events,
// form properties, control members, the Controls collection, and Show with the
// host's scripted answers. Without designs (the presentation host) forms have
// no controls and Show waits for an interaction that never comes.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// Runs macros against a UserForm whose design is built in code, and checks properties, controls,
// events and Show by the text of Main's outcome. form_environment supplies the design, kForm the
// code behind the form, and run_with_form joins both with a standard module holding the row's
// body. Inits counts runs of UserForm_Initialize, so it tells whether a form was loaded again, and
// Picked records what the click handler saw. A control is nested by naming its container, so
// txtName and chkOk belong to fraMain yet still count among the form's six controls. Passing
// default_environment instead takes the design away.
RunEnvironment form_environment() {
  RunEnvironment environment = default_environment();
  environment.form_control_lists["UserForm1"] = {"lblTitle", "txtName", "fraMain", "chkOk", "lstPick", "cmdGo"};
  FormLayout layout;
  layout.caption = "Welcome";
  layout.width = 300;
  layout.start_up_position = 1;
  layout.controls = {
      FormControlLayout{"lblTitle", "Title", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 21, std::nullopt, std::nullopt},
      FormControlLayout{"txtName", std::nullopt, "Ann", std::nullopt, std::nullopt, "fraMain", 23, std::nullopt, std::nullopt},
      FormControlLayout{"fraMain", "Frame", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 14, std::nullopt, std::nullopt},
      FormControlLayout{"chkOk", std::nullopt, "1", std::nullopt, std::nullopt, "fraMain", 26, std::nullopt, std::nullopt},
      FormControlLayout{"lstPick", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 24, std::nullopt, std::nullopt},
      FormControlLayout{"cmdGo", "Go", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 17, std::nullopt, false},
  };
  environment.form_layouts["USERFORM1"] = layout;
  return environment;
}

// Own reaches the same controls by several paths: through Me, by index in Controls and through the
// frame. Its result Welcome/6/Title/Ann/2 shows that the form's collection counts nested controls,
// starts at index 0, and that the frame has two of its own.
const char* kForm =
    "Public Inits As Long\nPublic Picked As String\n"
    "Private Sub UserForm_Initialize()\n  Inits = Inits + 1\nEnd Sub\n"
    "Public Sub cmdGo_Click()\n  Picked = Me.txtName.Text & \"/\" & chkOk.Value\nEnd Sub\n"
    "Public Function Own()\n  Own = Me.Caption & \"/\" & Me.Controls.Count & \"/\" & Me.Controls(0).Caption & \"/\" & "
    "Me.fraMain.txtName.Text & \"/\" & Me.fraMain.Controls.Count\nEnd Function\n";

// The default environment is a temporary that lives until the call ends, so the reference must not
// be kept beyond the run.
std::string run_with_form(const std::string& body, MacroHost* host = nullptr,
                          const RunEnvironment& environment = form_environment()) {
  return outcome_text(run_project({form("UserForm1", kForm), standard("Module1", "Function Main()\n" + body + "\nEnd Function\n")},
                                  "Module1", "Main", environment, host));
}

TEST(Forms, PropertiesControlsAndTheControlsCollection) {
  struct Case {
    const char* body;
    const char* expected;
  };
  // The first row joins Welcome, 300, 0 and 1. Height is not set in the layout, so reading it is
  // refused, and a control's Left is refused until Move gives it a value. AddItem with index 1
  // puts b between a and c, so choosing b gives ListIndex 1, List(2) is c and ListCount is 3. A
  // check box takes the number 1.5 as True but refuses the text "1", although the layout's own "1"
  // reads as True. Controls(6) is one past the last index, 5.
  for (const Case& c : std::vector<Case>{
           {"Main = UserForm1.Caption & UserForm1.Width & UserForm1.Left & UserForm1.Inits", "String \"Welcome30001\""},
           {"UserForm1.Caption = \"Hello\"\n  Main = UserForm1.Caption", "String \"Hello\""},
           {"Main = UserForm1.Font.Name & UserForm1.Font.Size", "String \"Tahoma8.25\""},
           {"Main = UserForm1.Height", "language-feature-pending: form-property-from-layout-not-read: UserForm1.Height"},
           {"UserForm1.Hide\n  Main = UserForm1.Visible", "Boolean False"},
           {"Main = UserForm1.Own()", "String \"Welcome/6/Title/Ann/2\""},
           {"Main = UserForm1.txtName.Text & UserForm1.lblTitle & UserForm1.chkOk.Value", "String \"AnnTitleTrue\""},
           {"UserForm1.txtName.Value = 5\n  Main = TypeName(UserForm1.txtName.Text)", "String \"String\""},
           {"Main = UserForm1.cmdGo.Enabled & UserForm1.cmdGo.Visible & UserForm1.cmdGo.Tag", "String \"FalseTrue\""},
           {"Main = UserForm1.lblTitle.Left", "language-feature-pending: form-control-property-not-set: UserForm1.lbltitle.left"},
           {"UserForm1.lblTitle.Move 1, 2, 3, 4\n  Main = TypeName(UserForm1.lblTitle.Left) & UserForm1.lblTitle.Top", "String \"Single2\""},
           {"UserForm1.lblTitle.Move 1, 2, 3", "language-feature-pending: form-control-move-without-all-four: UserForm1.lblTitle"},
           {"UserForm1.chkOk.Value = 1.5\n  Main = UserForm1.chkOk.Value", "Boolean True"},
           {"UserForm1.chkOk.Value = \"1\"", "language-feature-pending: form-control-checkbox-value-from: \"1\""},
           {"UserForm1.lstPick.AddItem \"a\"\n  UserForm1.lstPick.AddItem \"c\"\n  UserForm1.lstPick.AddItem \"b\", 1\n"
            "  UserForm1.lstPick.Value = \"b\"\n  Main = UserForm1.lstPick.ListIndex & UserForm1.lstPick.List(2) & UserForm1.lstPick.ListCount",
            "String \"1c3\""},
           {"UserForm1.lstPick.ListIndex = -1", "error 380: Invalid property value"},
           {"x = UserForm1.lstPick.List(0)", "error 381: Invalid property array index"},
           {"Main = UserForm1.Controls(0).Caption & UserForm1.Controls(\"TXTNAME\").Text", "String \"TitleAnn\""},
           {"Main = UserForm1.Controls(6).Caption", "error -2147024809: Invalid argument."},
           {"Dim s\n  For Each c In UserForm1.fraMain.Controls\n    s = s & c.Name & \",\"\n  Next\n  Main = s",
            "String \"txtName,chkOk,\""},
       }) {
    EXPECT_EQ(run_with_form(c.body), c.expected) << c.body;
  }
}

TEST(Forms, LoadUnloadAndNewInstances) {
  // The second Load finds the form loaded already and does not run Initialize again.
  EXPECT_EQ(run_with_form("Load UserForm1\n  Load UserForm1\n  Main = UserForm1.Inits"), "Long 1");
  // Unload discards the changed caption and the module's variables. The next mention of UserForm1
  // loads it afresh, so Inits is 1 and not 2.
  EXPECT_EQ(run_with_form("UserForm1.Caption = \"x\"\n  Unload UserForm1\n  Main = UserForm1.Caption & UserForm1.Inits"),
            "String \"Welcome1\"");
  // New makes an instance apart from the default one: its caption does not reach UserForm1, and
  // its own Initialize has run once.
  EXPECT_EQ(run_with_form("Dim f As Object\n  Set f = New UserForm1\n  f.Caption = \"mine\"\n  Main = f.Caption & UserForm1.Caption & f.Inits"),
            "String \"mineWelcome1\"");
  // Main is in a standard module, where Me names no form.
  EXPECT_EQ(run_with_form("Load Me"), "unknown-procedure: Load");
}

TEST(Forms, ShowAppliesTheHostsScriptedAnswers) {
  RecordingHost host;
  // The names are matched without regard to case, so cmdgo_click finds cmdGo_Click, and the check
  // box answer is trimmed before it is read as False. Picked is a variable of the form and not a
  // control, so its answer is ignored.
  host.form_actions["UserForm1"] =
      FormActions{{FormAnswer{"txtName", VbaValue::from_string("Bob")}, FormAnswer{"chkOk", VbaValue::from_string(" FALSE ")},
                   FormAnswer{"Picked", VbaValue::from_string("ignored")}},
                  std::string("cmdgo_click")};
  // The answers must be applied before the handler runs, because the handler copies the text and
  // the check box into Picked.
  EXPECT_EQ(run_with_form("UserForm1.Show\n  Main = UserForm1.Picked", &host), "String \"Bob/False\"");
  // The handler name set above stays in place; only the answers are replaced, and yes is not a
  // text the check box accepts.
  host.form_actions["UserForm1"].answers = {FormAnswer{"chkOk", VbaValue::from_string("yes")}};
  EXPECT_EQ(run_with_form("UserForm1.Show", &host),
            "language-feature-pending: form-control-checkbox-answer: UserForm1.chkOk=yes");
  // With no answers to apply, what is left to fail is the lookup of the handler.
  host.form_actions["UserForm1"] = FormActions{{}, std::string("NoSuchHandler")};
  EXPECT_EQ(run_with_form("UserForm1.Show", &host), "language-feature-pending: form-handler-not-found: UserForm1.NoSuchHandler");
  // With no host there is nobody to answer, so Show ends the run with a pending interaction and
  // does not return as if the form had been closed.
  EXPECT_EQ(run_with_form("UserForm1.Show"), "interaction-pending: UserForm1.Show asked \"\" and no host was bound to answer it");
}

TEST(Forms, WithoutDesignsAFormHasNoControls) {
  // The caption comes from the layout, so without one it is refused and not read as an empty text.
  EXPECT_EQ(run_with_form("Main = UserForm1.Caption", nullptr, default_environment()),
            "language-feature-pending: form-property-from-layout-not-read: UserForm1.Caption");
  // Tag reads as empty text without a layout, and Inits shows that Initialize still runs.
  EXPECT_EQ(run_with_form("Main = UserForm1.Tag & UserForm1.Inits", nullptr, default_environment()), "String \"1\"");
  // With no control list, txtName is not known as a control, and the whole path is reported as a
  // host operation.
  EXPECT_EQ(run_with_form("x = UserForm1.txtName.Text", nullptr, default_environment()),
            "host-op-pending-excel-host: UserForm1.txtName.Text");
}

}  // namespace
}  // namespace slides::vba::testing
