// The texts of the 77 entries of the shape style gallery, each the JSON form
// of one Tile, numbered from 1. Every text must read: the tests read them all.
#include <array>

#include "catalogue/shape_styles.h"

namespace slides::catalogue {

namespace {

// Entries come in eleven runs of seven, each run one look in the colours dk1, then accent1 to
// accent6. For entry n, (n - 1) / 7 gives the run and (n - 1) % 7 the colour: entry 30 gives run 4
// and colour 1, Moderate Effect in accent1. Adjacent literals join into one text with nothing
// added between them, so the lone comma is what ends an entry. Losing one would fuse two entries,
// shift the later ones down and leave an empty view at the end, still compiling; an entry too many
// would not compile.
constexpr std::array<std::string_view, kShapeStyleCount> kShapeStyleTexts = {
    // 1
    R"json({"kind":"theme","label":"Colored Outline - Black, Dark 1","fill":{"idx":1,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"line":{"idx":2,"color":{"slot":"dk1","ops":[]}},)json"
    R"json("effect":{"idx":0,"color":{"slot":"dk1","ops":[]}},"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 2
    R"json({"kind":"theme","label":"Colored Outline - Dark Teal, Accent 1","fill":{"idx":1,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"line":{"idx":2,"color":{"slot":"accent1","ops":[]}},)json"
    R"json("effect":{"idx":0,"color":{"slot":"accent1","ops":[]}},"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 3
    R"json({"kind":"theme","label":"Colored Outline - Orange, Accent 2","fill":{"idx":1,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"line":{"idx":2,"color":{"slot":"accent2","ops":[]}},)json"
    R"json("effect":{"idx":0,"color":{"slot":"accent2","ops":[]}},"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 4
    R"json({"kind":"theme","label":"Colored Outline - Dark Green, Accent 3","fill":{"idx":1,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"line":{"idx":2,"color":{"slot":"accent3","ops":[]}},)json"
    R"json("effect":{"idx":0,"color":{"slot":"accent3","ops":[]}},"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 5
    R"json({"kind":"theme","label":"Colored Outline - Turquoise, Accent 4","fill":{"idx":1,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"line":{"idx":2,"color":{"slot":"accent4","ops":[]}},)json"
    R"json("effect":{"idx":0,"color":{"slot":"accent4","ops":[]}},"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 6
    R"json({"kind":"theme","label":"Colored Outline - Plum, Accent 5","fill":{"idx":1,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"line":{"idx":2,"color":{"slot":"accent5","ops":[]}},)json"
    R"json("effect":{"idx":0,"color":{"slot":"accent5","ops":[]}},"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 7
    R"json({"kind":"theme","label":"Colored Outline - Green, Accent 6","fill":{"idx":1,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"line":{"idx":2,"color":{"slot":"accent6","ops":[]}},)json"
    R"json("effect":{"idx":0,"color":{"slot":"accent6","ops":[]}},"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 8
    R"json({"kind":"theme","label":"Colored Fill - Black, Dark 1","fill":{"idx":1,)json"
    R"json("color":{"slot":"dk1","ops":[]}},"line":{"idx":2,"color":{"slot":"dk1",)json"
    R"json("ops":[{"op":"shade","value":15000}]}},"effect":{"idx":0,"color":{"slot":"dk1",)json"
    R"json("ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 9
    R"json({"kind":"theme","label":"Colored Fill - Dark Teal, Accent 1","fill":{"idx":1,)json"
    R"json("color":{"slot":"accent1","ops":[]}},"line":{"idx":2,"color":{"slot":"accent1",)json"
    R"json("ops":[{"op":"shade","value":15000}]}},"effect":{"idx":0,"color":{"slot":"accent1",)json"
    R"json("ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 10
    R"json({"kind":"theme","label":"Colored Fill - Orange, Accent 2","fill":{"idx":1,)json"
    R"json("color":{"slot":"accent2","ops":[]}},"line":{"idx":2,"color":{"slot":"accent2",)json"
    R"json("ops":[{"op":"shade","value":15000}]}},"effect":{"idx":0,"color":{"slot":"accent2",)json"
    R"json("ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 11
    R"json({"kind":"theme","label":"Colored Fill - Dark Green, Accent 3","fill":{"idx":1,)json"
    R"json("color":{"slot":"accent3","ops":[]}},"line":{"idx":2,"color":{"slot":"accent3",)json"
    R"json("ops":[{"op":"shade","value":15000}]}},"effect":{"idx":0,"color":{"slot":"accent3",)json"
    R"json("ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 12
    R"json({"kind":"theme","label":"Colored Fill - Turquoise, Accent 4","fill":{"idx":1,)json"
    R"json("color":{"slot":"accent4","ops":[]}},"line":{"idx":2,"color":{"slot":"accent4",)json"
    R"json("ops":[{"op":"shade","value":15000}]}},"effect":{"idx":0,"color":{"slot":"accent4",)json"
    R"json("ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 13
    R"json({"kind":"theme","label":"Colored Fill - Plum, Accent 5","fill":{"idx":1,)json"
    R"json("color":{"slot":"accent5","ops":[]}},"line":{"idx":2,"color":{"slot":"accent5",)json"
    R"json("ops":[{"op":"shade","value":15000}]}},"effect":{"idx":0,"color":{"slot":"accent5",)json"
    R"json("ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 14
    R"json({"kind":"theme","label":"Colored Fill - Green, Accent 6","fill":{"idx":1,)json"
    R"json("color":{"slot":"accent6","ops":[]}},"line":{"idx":2,"color":{"slot":"accent6",)json"
    R"json("ops":[{"op":"shade","value":15000}]}},"effect":{"idx":0,"color":{"slot":"accent6",)json"
    R"json("ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 15
    R"json({"kind":"theme","label":"Light 1 Outline, Colored Fill - Black, Dark 1","fill":{"idx":1,)json"
    R"json("color":{"slot":"dk1","ops":[]}},"line":{"idx":3,"color":{"slot":"lt1","ops":[]}},)json"
    R"json("effect":{"idx":1,"color":{"slot":"dk1","ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 16
    R"json({"kind":"theme","label":"Light 1 Outline, Colored Fill - Dark Teal, Accent 1",)json"
    R"json("fill":{"idx":1,"color":{"slot":"accent1","ops":[]}},"line":{"idx":3,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"effect":{"idx":1,"color":{"slot":"accent1","ops":[]}},)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 17
    R"json({"kind":"theme","label":"Light 1 Outline, Colored Fill - Orange, Accent 2",)json"
    R"json("fill":{"idx":1,"color":{"slot":"accent2","ops":[]}},"line":{"idx":3,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"effect":{"idx":1,"color":{"slot":"accent2","ops":[]}},)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 18
    R"json({"kind":"theme","label":"Light 1 Outline, Colored Fill - Dark Green, Accent 3",)json"
    R"json("fill":{"idx":1,"color":{"slot":"accent3","ops":[]}},"line":{"idx":3,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"effect":{"idx":1,"color":{"slot":"accent3","ops":[]}},)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 19
    R"json({"kind":"theme","label":"Light 1 Outline, Colored Fill - Turquoise, Accent 4",)json"
    R"json("fill":{"idx":1,"color":{"slot":"accent4","ops":[]}},"line":{"idx":3,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"effect":{"idx":1,"color":{"slot":"accent4","ops":[]}},)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 20
    R"json({"kind":"theme","label":"Light 1 Outline, Colored Fill - Plum, Accent 5",)json"
    R"json("fill":{"idx":1,"color":{"slot":"accent5","ops":[]}},"line":{"idx":3,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"effect":{"idx":1,"color":{"slot":"accent5","ops":[]}},)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 21
    R"json({"kind":"theme","label":"Light 1 Outline, Colored Fill - Green, Accent 6",)json"
    R"json("fill":{"idx":1,"color":{"slot":"accent6","ops":[]}},"line":{"idx":3,)json"
    R"json("color":{"slot":"lt1","ops":[]}},"effect":{"idx":1,"color":{"slot":"accent6","ops":[]}},)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 22
    R"json({"kind":"theme","label":"Subtle Effect - Black, Dark 1","fill":{"idx":2,)json"
    R"json("color":{"slot":"dk1","ops":[]}},"line":{"idx":1,"color":{"slot":"dk1","ops":[]}},)json"
    R"json("effect":{"idx":1,"color":{"slot":"dk1","ops":[]}},"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 23
    R"json({"kind":"theme","label":"Subtle Effect - Dark Teal, Accent 1","fill":{"idx":2,)json"
    R"json("color":{"slot":"accent1","ops":[]}},"line":{"idx":1,"color":{"slot":"accent1",)json"
    R"json("ops":[]}},"effect":{"idx":1,"color":{"slot":"accent1","ops":[]}},"text":{"slot":"dk1",)json"
    R"json("ops":[]}})json"
    ,
    // 24
    R"json({"kind":"theme","label":"Subtle Effect - Orange, Accent 2","fill":{"idx":2,)json"
    R"json("color":{"slot":"accent2","ops":[]}},"line":{"idx":1,"color":{"slot":"accent2",)json"
    R"json("ops":[]}},"effect":{"idx":1,"color":{"slot":"accent2","ops":[]}},"text":{"slot":"dk1",)json"
    R"json("ops":[]}})json"
    ,
    // 25
    R"json({"kind":"theme","label":"Subtle Effect - Dark Green, Accent 3","fill":{"idx":2,)json"
    R"json("color":{"slot":"accent3","ops":[]}},"line":{"idx":1,"color":{"slot":"accent3",)json"
    R"json("ops":[]}},"effect":{"idx":1,"color":{"slot":"accent3","ops":[]}},"text":{"slot":"dk1",)json"
    R"json("ops":[]}})json"
    ,
    // 26
    R"json({"kind":"theme","label":"Subtle Effect - Turquoise, Accent 4","fill":{"idx":2,)json"
    R"json("color":{"slot":"accent4","ops":[]}},"line":{"idx":1,"color":{"slot":"accent4",)json"
    R"json("ops":[]}},"effect":{"idx":1,"color":{"slot":"accent4","ops":[]}},"text":{"slot":"dk1",)json"
    R"json("ops":[]}})json"
    ,
    // 27
    R"json({"kind":"theme","label":"Subtle Effect - Plum, Accent 5","fill":{"idx":2,)json"
    R"json("color":{"slot":"accent5","ops":[]}},"line":{"idx":1,"color":{"slot":"accent5",)json"
    R"json("ops":[]}},"effect":{"idx":1,"color":{"slot":"accent5","ops":[]}},"text":{"slot":"dk1",)json"
    R"json("ops":[]}})json"
    ,
    // 28
    R"json({"kind":"theme","label":"Subtle Effect - Green, Accent 6","fill":{"idx":2,)json"
    R"json("color":{"slot":"accent6","ops":[]}},"line":{"idx":1,"color":{"slot":"accent6",)json"
    R"json("ops":[]}},"effect":{"idx":1,"color":{"slot":"accent6","ops":[]}},"text":{"slot":"dk1",)json"
    R"json("ops":[]}})json"
    ,
    // 29
    R"json({"kind":"theme","label":"Moderate Effect - Black, Dark 1","fill":{"idx":3,)json"
    R"json("color":{"slot":"dk1","ops":[]}},"line":{"idx":1,"color":{"slot":"dk1","ops":[]}},)json"
    R"json("effect":{"idx":2,"color":{"slot":"dk1","ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 30
    R"json({"kind":"theme","label":"Moderate Effect - Dark Teal, Accent 1","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent1","ops":[]}},"line":{"idx":1,"color":{"slot":"accent1",)json"
    R"json("ops":[]}},"effect":{"idx":2,"color":{"slot":"accent1","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 31
    R"json({"kind":"theme","label":"Moderate Effect - Orange, Accent 2","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent2","ops":[]}},"line":{"idx":1,"color":{"slot":"accent2",)json"
    R"json("ops":[]}},"effect":{"idx":2,"color":{"slot":"accent2","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 32
    R"json({"kind":"theme","label":"Moderate Effect - Dark Green, Accent 3","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent3","ops":[]}},"line":{"idx":1,"color":{"slot":"accent3",)json"
    R"json("ops":[]}},"effect":{"idx":2,"color":{"slot":"accent3","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 33
    R"json({"kind":"theme","label":"Moderate Effect - Turquoise, Accent 4","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent4","ops":[]}},"line":{"idx":1,"color":{"slot":"accent4",)json"
    R"json("ops":[]}},"effect":{"idx":2,"color":{"slot":"accent4","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 34
    R"json({"kind":"theme","label":"Moderate Effect - Plum, Accent 5","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent5","ops":[]}},"line":{"idx":1,"color":{"slot":"accent5",)json"
    R"json("ops":[]}},"effect":{"idx":2,"color":{"slot":"accent5","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 35
    R"json({"kind":"theme","label":"Moderate Effect - Green, Accent 6","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent6","ops":[]}},"line":{"idx":1,"color":{"slot":"accent6",)json"
    R"json("ops":[]}},"effect":{"idx":2,"color":{"slot":"accent6","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 36
    R"json({"kind":"theme","label":"Intense Effect - Black, Dark 1","fill":{"idx":3,)json"
    R"json("color":{"slot":"dk1","ops":[]}},"line":{"idx":0,"color":{"slot":"dk1","ops":[]}},)json"
    R"json("effect":{"idx":3,"color":{"slot":"dk1","ops":[]}},"text":{"slot":"lt1","ops":[]}})json"
    ,
    // 37
    R"json({"kind":"theme","label":"Intense Effect - Dark Teal, Accent 1","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent1","ops":[]}},"line":{"idx":0,"color":{"slot":"accent1",)json"
    R"json("ops":[]}},"effect":{"idx":3,"color":{"slot":"accent1","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 38
    R"json({"kind":"theme","label":"Intense Effect - Orange, Accent 2","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent2","ops":[]}},"line":{"idx":0,"color":{"slot":"accent2",)json"
    R"json("ops":[]}},"effect":{"idx":3,"color":{"slot":"accent2","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 39
    R"json({"kind":"theme","label":"Intense Effect - Dark Green, Accent 3","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent3","ops":[]}},"line":{"idx":0,"color":{"slot":"accent3",)json"
    R"json("ops":[]}},"effect":{"idx":3,"color":{"slot":"accent3","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 40
    R"json({"kind":"theme","label":"Intense Effect - Turquoise, Accent 4","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent4","ops":[]}},"line":{"idx":0,"color":{"slot":"accent4",)json"
    R"json("ops":[]}},"effect":{"idx":3,"color":{"slot":"accent4","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 41
    R"json({"kind":"theme","label":"Intense Effect - Plum, Accent 5","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent5","ops":[]}},"line":{"idx":0,"color":{"slot":"accent5",)json"
    R"json("ops":[]}},"effect":{"idx":3,"color":{"slot":"accent5","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 42
    R"json({"kind":"theme","label":"Intense Effect - Green, Accent 6","fill":{"idx":3,)json"
    R"json("color":{"slot":"accent6","ops":[]}},"line":{"idx":0,"color":{"slot":"accent6",)json"
    R"json("ops":[]}},"effect":{"idx":3,"color":{"slot":"accent6","ops":[]}},"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 43
    R"json({"kind":"preset","label":"Transparent - Black, Dark 1","fill":{"kind":"none"},)json"
    R"json("line":null,"text":{"slot":"dk1","ops":[]}})json"
    ,
    // 44
    R"json({"kind":"preset","label":"Transparent - Dark Teal, Accent 1","fill":{"kind":"none"},)json"
    R"json("line":null,"text":{"slot":"accent1","ops":[]}})json"
    ,
    // 45
    R"json({"kind":"preset","label":"Transparent - Orange, Accent 2","fill":{"kind":"none"},)json"
    R"json("line":null,"text":{"slot":"accent2","ops":[]}})json"
    ,
    // 46
    R"json({"kind":"preset","label":"Transparent - Dark Green, Accent 3","fill":{"kind":"none"},)json"
    R"json("line":null,"text":{"slot":"accent3","ops":[]}})json"
    ,
    // 47
    R"json({"kind":"preset","label":"Transparent - Turquoise, Accent 4","fill":{"kind":"none"},)json"
    R"json("line":null,"text":{"slot":"accent4","ops":[]}})json"
    ,
    // 48
    R"json({"kind":"preset","label":"Transparent - Plum, Accent 5","fill":{"kind":"none"},)json"
    R"json("line":null,"text":{"slot":"accent5","ops":[]}})json"
    ,
    // 49
    R"json({"kind":"preset","label":"Transparent - Green, Accent 6","fill":{"kind":"none"},)json"
    R"json("line":null,"text":{"slot":"accent6","ops":[]}})json"
    ,
    // 50
    R"json({"kind":"preset","label":"Transparent, Colored Outline - Black, Dark 1",)json"
    R"json("fill":{"kind":"none"},"line":{"width":9525,"color":{"slot":"dk1","ops":[]}},)json"
    R"json("text":{"slot":"dk1","ops":[]}})json"
    ,
    // 51
    R"json({"kind":"preset","label":"Transparent, Colored Outline - Dark Teal, Accent 1",)json"
    R"json("fill":{"kind":"none"},"line":{"width":9525,"color":{"slot":"accent1","ops":[]}},)json"
    R"json("text":{"slot":"accent1","ops":[]}})json"
    ,
    // 52
    R"json({"kind":"preset","label":"Transparent, Colored Outline - Orange, Accent 2",)json"
    R"json("fill":{"kind":"none"},"line":{"width":9525,"color":{"slot":"accent2","ops":[]}},)json"
    R"json("text":{"slot":"accent2","ops":[]}})json"
    ,
    // 53
    R"json({"kind":"preset","label":"Transparent, Colored Outline - Dark Green, Accent 3",)json"
    R"json("fill":{"kind":"none"},"line":{"width":9525,"color":{"slot":"accent3","ops":[]}},)json"
    R"json("text":{"slot":"accent3","ops":[]}})json"
    ,
    // 54
    R"json({"kind":"preset","label":"Transparent, Colored Outline - Turquoise, Accent 4",)json"
    R"json("fill":{"kind":"none"},"line":{"width":9525,"color":{"slot":"accent4","ops":[]}},)json"
    R"json("text":{"slot":"accent4","ops":[]}})json"
    ,
    // 55
    R"json({"kind":"preset","label":"Transparent, Colored Outline - Plum, Accent 5",)json"
    R"json("fill":{"kind":"none"},"line":{"width":9525,"color":{"slot":"accent5","ops":[]}},)json"
    R"json("text":{"slot":"accent5","ops":[]}})json"
    ,
    // 56
    R"json({"kind":"preset","label":"Transparent, Colored Outline - Green, Accent 6",)json"
    R"json("fill":{"kind":"none"},"line":{"width":9525,"color":{"slot":"accent6","ops":[]}},)json"
    R"json("text":{"slot":"accent6","ops":[]}})json"
    ,
    // 57
    R"json({"kind":"preset","label":"Semitransparent - Black, Dark 1, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"dk1","ops":[],"alpha":50}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 58
    R"json({"kind":"preset","label":"Semitransparent - Dark Teal, Accent 1, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent1","ops":[],"alpha":50}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 59
    R"json({"kind":"preset","label":"Semitransparent - Orange, Accent 2, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent2","ops":[],"alpha":50}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 60
    R"json({"kind":"preset","label":"Semitransparent - Dark Green, Accent 3, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent3","ops":[],"alpha":50}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 61
    R"json({"kind":"preset","label":"Semitransparent - Turquoise, Accent 4, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent4","ops":[],"alpha":50}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 62
    R"json({"kind":"preset","label":"Semitransparent - Plum, Accent 5, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent5","ops":[],"alpha":50}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 63
    R"json({"kind":"preset","label":"Semitransparent - Green, Accent 6, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent6","ops":[],"alpha":50}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 64
    R"json({"kind":"preset","label":"Colored Fill - Black, Dark 1, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"dk1","ops":[]}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 65
    R"json({"kind":"preset","label":"Colored Fill - Dark Teal, Accent 1, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent1","ops":[]}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 66
    R"json({"kind":"preset","label":"Colored Fill - Orange, Accent 2, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent2","ops":[]}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 67
    R"json({"kind":"preset","label":"Colored Fill - Dark Green, Accent 3, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent3","ops":[]}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 68
    R"json({"kind":"preset","label":"Colored Fill - Turquoise, Accent 4, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent4","ops":[]}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 69
    R"json({"kind":"preset","label":"Colored Fill - Plum, Accent 5, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent5","ops":[]}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 70
    R"json({"kind":"preset","label":"Colored Fill - Green, Accent 6, No Outline",)json"
    R"json("fill":{"kind":"solid","color":{"slot":"accent6","ops":[]}},"line":null,)json"
    R"json("text":{"slot":"lt1","ops":[]}})json"
    ,
    // 71
    R"json({"kind":"preset","label":"Gradient Fill - Black, Dark 1, No Outline",)json"
    R"json("fill":{"kind":"gradient","angle":270,"scaled":true,"stops":[{"position":0,)json"
    R"json("color":{"slot":"dk1","ops":[{"op":"lumMod","value":67000}]}},{"position":48,)json"
    R"json("color":{"slot":"dk1","ops":[{"op":"lumMod","value":97000},{"op":"lumOff",)json"
    R"json("value":3000}]}},{"position":100,"color":{"slot":"dk1","ops":[{"op":"lumMod",)json"
    R"json("value":60000},{"op":"lumOff","value":40000}]}}]},"line":null,"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 72
    R"json({"kind":"preset","label":"Gradient Fill - Dark Teal, Accent 1, No Outline",)json"
    R"json("fill":{"kind":"gradient","angle":270,"scaled":true,"stops":[{"position":0,)json"
    R"json("color":{"slot":"accent1","ops":[{"op":"lumMod","value":67000}]}},{"position":48,)json"
    R"json("color":{"slot":"accent1","ops":[{"op":"lumMod","value":97000},{"op":"lumOff",)json"
    R"json("value":3000}]}},{"position":100,"color":{"slot":"accent1","ops":[{"op":"lumMod",)json"
    R"json("value":60000},{"op":"lumOff","value":40000}]}}]},"line":null,"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 73
    R"json({"kind":"preset","label":"Gradient Fill - Orange, Accent 2, No Outline",)json"
    R"json("fill":{"kind":"gradient","angle":270,"scaled":true,"stops":[{"position":0,)json"
    R"json("color":{"slot":"accent2","ops":[{"op":"lumMod","value":67000}]}},{"position":48,)json"
    R"json("color":{"slot":"accent2","ops":[{"op":"lumMod","value":97000},{"op":"lumOff",)json"
    R"json("value":3000}]}},{"position":100,"color":{"slot":"accent2","ops":[{"op":"lumMod",)json"
    R"json("value":60000},{"op":"lumOff","value":40000}]}}]},"line":null,"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 74
    R"json({"kind":"preset","label":"Gradient Fill - Dark Green, Accent 3, No Outline",)json"
    R"json("fill":{"kind":"gradient","angle":270,"scaled":true,"stops":[{"position":0,)json"
    R"json("color":{"slot":"accent3","ops":[{"op":"lumMod","value":67000}]}},{"position":48,)json"
    R"json("color":{"slot":"accent3","ops":[{"op":"lumMod","value":97000},{"op":"lumOff",)json"
    R"json("value":3000}]}},{"position":100,"color":{"slot":"accent3","ops":[{"op":"lumMod",)json"
    R"json("value":60000},{"op":"lumOff","value":40000}]}}]},"line":null,"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 75
    R"json({"kind":"preset","label":"Gradient Fill - Turquoise, Accent 4, No Outline",)json"
    R"json("fill":{"kind":"gradient","angle":270,"scaled":true,"stops":[{"position":0,)json"
    R"json("color":{"slot":"accent4","ops":[{"op":"lumMod","value":67000}]}},{"position":48,)json"
    R"json("color":{"slot":"accent4","ops":[{"op":"lumMod","value":97000},{"op":"lumOff",)json"
    R"json("value":3000}]}},{"position":100,"color":{"slot":"accent4","ops":[{"op":"lumMod",)json"
    R"json("value":60000},{"op":"lumOff","value":40000}]}}]},"line":null,"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 76
    R"json({"kind":"preset","label":"Gradient Fill - Plum, Accent 5, No Outline",)json"
    R"json("fill":{"kind":"gradient","angle":270,"scaled":true,"stops":[{"position":0,)json"
    R"json("color":{"slot":"accent5","ops":[{"op":"lumMod","value":67000}]}},{"position":48,)json"
    R"json("color":{"slot":"accent5","ops":[{"op":"lumMod","value":97000},{"op":"lumOff",)json"
    R"json("value":3000}]}},{"position":100,"color":{"slot":"accent5","ops":[{"op":"lumMod",)json"
    R"json("value":60000},{"op":"lumOff","value":40000}]}}]},"line":null,"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
    // 77
    R"json({"kind":"preset","label":"Gradient Fill - Green, Accent 6, No Outline",)json"
    R"json("fill":{"kind":"gradient","angle":270,"scaled":true,"stops":[{"position":0,)json"
    R"json("color":{"slot":"accent6","ops":[{"op":"lumMod","value":67000}]}},{"position":48,)json"
    R"json("color":{"slot":"accent6","ops":[{"op":"lumMod","value":97000},{"op":"lumOff",)json"
    R"json("value":3000}]}},{"position":100,"color":{"slot":"accent6","ops":[{"op":"lumMod",)json"
    R"json("value":60000},{"op":"lumOff","value":40000}]}}]},"line":null,"text":{"slot":"lt1",)json"
    R"json("ops":[]}})json"
    ,
};

}  // namespace

// The span refers to the constant array without copying it, and both the array and its literals
// last for the whole program, so callers may keep the views. Positions count from 0 while the
// gallery counts from 1: entry 1 is at position 0 and entry 77 at position 76. Readers must handle
// two shapes of text. Entries 1 to 42 are of kind "theme" and give an idx with a colour for fill,
// line and effect; entries 43 to 77 are of kind "preset", spell out the fill itself, have no
// effect member and may have a null line.
std::span<const std::string_view> shape_style_texts() { return kShapeStyleTexts; }

}  // namespace slides::catalogue
