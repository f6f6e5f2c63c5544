// The texts of the theme designs' layout sets, in key order.
//
// Only "office-theme" is carried, and only in part: its master places, the
// names and types of its eleven layouts (the standard layouts that other
// designs' layouts are matched against) and the places of "Title Slide". The
// places of its other layouts, its text styles and its format-scheme markup
// are not carried, nor are the other designs.
#include <array>

#include "catalogue/theme_layouts.h"

namespace slides::catalogue {

namespace {

constexpr std::string_view kOfficeThemeLayouts = R"json({"master":{
  "title":{"box":[838200,365125,10515600,1325563],"size":44,"ink":{"slot":"dk1"}},
  "body":{"box":[838200,1825625,10515600,4351338],"size":28,"ink":{"slot":"dk1"}},
  "date":{"box":[838200,6356350,2743200,365125],"size":12,"ink":{"slot":"dk1","ops":[{"op":"tint","value":82000}]}},
  "footer":{"box":[4038600,6356350,4114800,365125],"size":12,"ink":{"slot":"dk1","ops":[{"op":"tint","value":82000}]}},
  "number":{"box":[8610600,6356350,2743200,365125],"size":12,"ink":{"slot":"dk1","ops":[{"op":"tint","value":82000}]}}},
 "layouts":[
  {"name":"Title Slide","type":"title","places":[
    {"kind":"title","idx":0,"box":[1524000,1122363,9144000,2387600],"size":60,"align":"center","anchor":"bottom"},
    {"kind":"subtitle","idx":1,"box":[1524000,3602038,9144000,1655762],"size":24,"align":"center"},
    {"kind":"date","idx":10},
    {"kind":"footer","idx":11},
    {"kind":"number","idx":12}]},
  {"name":"Title and Content","type":"obj","places":[]},
  {"name":"Section Header","type":"secHead","places":[]},
  {"name":"Two Content","type":"twoObj","places":[]},
  {"name":"Comparison","type":"twoTxTwoObj","places":[]},
  {"name":"Title Only","type":"titleOnly","places":[]},
  {"name":"Blank","type":"blank","places":[]},
  {"name":"Content with Caption","type":"objTx","places":[]},
  {"name":"Picture with Caption","type":"picTx","places":[]},
  {"name":"Title and Vertical Text","type":"vertTx","places":[]},
  {"name":"Vertical Title and Text","type":"vertTitleAndTx","places":[]}]})json";

constexpr std::array<DesignLayoutText, 1> kDesignTexts = {{{"office-theme", kOfficeThemeLayouts}}};

}  // namespace

std::span<const DesignLayoutText> design_layout_texts() { return kDesignTexts; }

}  // namespace slides::catalogue
