// The VBA and Office constants a macro may name without declaring them; the
// Excel enumerations are consulted between the two tables.
#include <array>

#include "vba/runtime/builtins.h"
#include "vba/runtime/excel_enums.h"

namespace slides::vba {

namespace {

// Selects which VbaValue factory value_of calls, so a macro sees the same subtype VBA would report
// for the constant.
enum class ConstantKind : uint8_t { Long, Integer, Text };

// For Long and Integer entries only `number` counts, and for Text entries only `text`; the other
// field stays zero or empty. The views point at string literals, so the tables own no memory and
// need no set-up at run time.
struct Constant {
  std::string_view name;
  ConstantKind kind;
  int32_t number;
  std::string_view text;
};

constexpr Constant L(std::string_view name, int32_t number) { return {name, ConstantKind::Long, number, {}}; }
// The int16_t parameter keeps each Integer entry in 16-bit range, so the later narrowing in
// value_of loses nothing.
constexpr Constant I(std::string_view name, int16_t number) { return {name, ConstantKind::Integer, number, {}}; }
constexpr Constant T(std::string_view name, std::string_view text) { return {name, ConstantKind::Text, 0, text}; }

using namespace std::string_view_literals;

// Names are stored in lowercase because the search compares them exactly. The array size has to
// follow the list: one entry too many does not compile, while one too few leaves a blank entry
// whose empty name would match an empty lookup. The `sv` suffix on "\0" keeps its length of one; a
// plain literal would end at the first NUL and become empty text.
constexpr std::array<Constant, 104> kVbaConstants{{
    // Characters.
    T("vbcr", "\r"), T("vblf", "\n"), T("vbcrlf", "\r\n"), T("vbnewline", "\r\n"), T("vbtab", "\t"),
    T("vbback", "\b"), T("vbformfeed", "\f"), T("vbverticaltab", "\v"), T("vbnullchar", "\0"sv),
    T("vbnullstring", ""),
    // MsgBox buttons and icons.
    L("vbokonly", 0), L("vbokcancel", 1), L("vbabortretryignore", 2), L("vbyesnocancel", 3), L("vbyesno", 4),
    L("vbretrycancel", 5), L("vbcritical", 16), L("vbquestion", 32), L("vbexclamation", 48),
    L("vbinformation", 64), L("vbmsgboxhelpbutton", 16384), L("vbmsgboxsetforeground", 65536),
    L("vbmsgboxright", 524288), L("vbmsgboxrtlreading", 1048576),
    // MsgBox default button and modality.
    I("vbdefaultbutton1", 0), I("vbdefaultbutton2", 256), I("vbdefaultbutton3", 512), I("vbdefaultbutton4", 768),
    I("vbapplicationmodal", 0), I("vbsystemmodal", 4096),
    // MsgBox answers.
    L("vbok", 1), L("vbcancel", 2), L("vbabort", 3), L("vbretry", 4), L("vbignore", 5), L("vbyes", 6), L("vbno", 7),
    // VarType numbers.
    L("vbempty", 0), L("vbnull", 1), L("vbinteger", 2), L("vblong", 3), L("vbsingle", 4), L("vbdouble", 5),
    L("vbcurrency", 6), L("vbdate", 7), L("vbstring", 8), L("vbobject", 9), L("vberror", 10), L("vbboolean", 11),
    L("vbvariant", 12), L("vbarray", 8192),
    // Colours.
    L("vbblack", 0), L("vbred", 255), L("vbgreen", 65280), L("vbyellow", 65535), L("vbblue", 16711680),
    L("vbmagenta", 16711935), L("vbcyan", 16776960), L("vbwhite", 16777215),
    // Tristate.
    I("vbtrue", -1), I("vbfalse", 0), I("vbusedefault", -2),
    // Compare modes.
    L("vbbinarycompare", 0), L("vbtextcompare", 1), L("vbdatabasecompare", 2),
    // Days of the week.
    I("vbusesystemdayofweek", 0), I("vbsunday", 1), I("vbmonday", 2), I("vbtuesday", 3), I("vbwednesday", 4),
    I("vbthursday", 5), I("vbfriday", 6), I("vbsaturday", 7),
    // First week of the year.
    I("vbfirstjan1", 1), I("vbfirstfourdays", 2), I("vbfirstfullweek", 3),
    // StrConv conversions.
    L("vbuppercase", 1), L("vblowercase", 2), L("vbpropercase", 3), L("vbwide", 4), L("vbnarrow", 8),
    L("vbkatakana", 16), L("vbhiragana", 32), L("vbunicode", 64), L("vbfromunicode", 128),
    // File attributes.
    L("vbnormal", 0), L("vbreadonly", 1), L("vbhidden", 2), L("vbsystem", 4), L("vbvolume", 8),
    L("vbdirectory", 16), L("vbarchive", 32), L("vbalias", 64),
    // Window styles.
    L("vbhide", 0), L("vbnormalfocus", 1), L("vbminimizedfocus", 2), L("vbmaximizedfocus", 3),
    L("vbnormalnofocus", 4), L("vbminimizednofocus", 6),
    // Call types.
    L("vbmethod", 1), L("vbget", 2), L("vblet", 4), L("vbset", 8),
    // Error base.
    L("vbobjecterror", -2147221504),
}};

// Searched last, so a name that also occurs in an earlier source never reaches this table.
constexpr std::array<Constant, 32> kOfficeConstants{{
    L("msotrue", -1), L("msofalse", 0), L("msoctrue", 1), L("msotristatemixed", -2), L("msotristatetoggle", -3),
    L("msoautoshape", 1), L("msochart", 3), L("msogroup", 6), L("msoformcontrol", 8), L("msoline", 9),
    L("msopicture", 13), L("msotextbox", 17),
    L("msofillsolid", 1), L("msolinesolid", 1),
    L("msoalignleft", 1), L("msoaligncenter", 2), L("msoanchortop", 1), L("msoanchormiddle", 3),
    L("msotextorientationhorizontal", 1), L("msotextorientationupward", 2),
    L("msobringtofront", 0), L("msosendtoback", 1),
    L("msoshaperectangle", 1), L("msoshapediamond", 4), L("msoshaperoundedrectangle", 5),
    L("msoshapeisoscelestriangle", 7), L("msoshapeoval", 9), L("msoshaperightarrow", 33),
    L("msoshapeleftarrow", 34), L("msoshapeflowchartprocess", 61), L("msoshapeflowchartdecision", 63),
    L("msothemecoloraccent1", 5),
}};

// A linear scan that gives the first match. The pointer refers to a table with static storage, so
// it stays valid for the whole run.
template <size_t N>
const Constant* find(const std::array<Constant, N>& table, std::string_view name) {
  for (const Constant& c : table) {
    // Case counts here: "vbcrlf" is found and "vbCrLf" is not, so callers must fold the name to
    // lowercase first.
    if (c.name == name) return &c;
  }
  return nullptr;
}

VbaValue value_of(const Constant& c) {
  switch (c.kind) {
    case ConstantKind::Long: return VbaValue::from_long(c.number);
    case ConstantKind::Integer: return VbaValue::from_integer(static_cast<int16_t>(c.number));
    // Built from the view with its stored length, so the single NUL of vbnullchar survives the
    // copy.
    case ConstantKind::Text: return VbaValue::from_string(std::string(c.text));
  }
  // Reached only by a kind outside the three enumerators.
  return VbaValue();
}

}  // namespace

// The order of the three lookups settles name clashes: the VBA table wins over Excel, and Excel
// over Office. For example, "vbyes" returns Long 6 from the first table without consulting the
// others. An empty result means that the name is no built-in constant, which is not an error here.
std::optional<VbaValue> lookup_builtin_constant(std::string_view name) {
  if (const Constant* c = find(kVbaConstants, name)) return value_of(*c);
  // Excel enumeration members carry no kind of their own and are given as Long.
  if (auto excel = lookup_excel_enum(name)) return VbaValue::from_long(*excel);
  if (const Constant* c = find(kOfficeConstants, name)) return value_of(*c);
  return std::nullopt;
}

}  // namespace slides::vba
