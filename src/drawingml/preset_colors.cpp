/*
 * Turns a preset colour name into "#" and six hex digits, or none when the name is unknown. The
 * name is lowercased, a short prefix such as "dk" is spelled out, and the result is looked up by
 * binary search in a constant table. The three steps depend on this order, since both the prefixes
 * and the table rows are lowercase. The table's sort order is checked at compile time, so a
 * misplaced row stops the build instead of making lookups miss.
 */
#include "drawingml/preset_colors.h"

#include <algorithm>
#include <array>

namespace slides::drawingml {

namespace {

// Both views point at string literals, which live as long as the program, so rows can be constexpr
// and own nothing.
struct PresetColor {
  std::string_view name;
  // Six uppercase hex digits in red, green, blue order without the "#", which is added when a
  // result is built.
  std::string_view hex;
};

// Sorted by name for the binary search.
constexpr std::array<PresetColor, 147> kPresetColors = {{
    {"aliceblue", "F0F8FF"},
    {"antiquewhite", "FAEBD7"},
    {"aqua", "00FFFF"},
    {"aquamarine", "7FFFD4"},
    {"azure", "F0FFFF"},
    {"beige", "F5F5DC"},
    {"bisque", "FFE4C4"},
    {"black", "000000"},
    {"blanchedalmond", "FFEBCD"},
    {"blue", "0000FF"},
    {"blueviolet", "8A2BE2"},
    {"brown", "A52A2A"},
    {"burlywood", "DEB887"},
    {"cadetblue", "5F9EA0"},
    {"chartreuse", "7FFF00"},
    {"chocolate", "D2691E"},
    {"coral", "FF7F50"},
    {"cornflowerblue", "6495ED"},
    {"cornsilk", "FFF8DC"},
    {"crimson", "DC143C"},
    {"cyan", "00FFFF"},
    {"darkblue", "00008B"},
    {"darkcyan", "008B8B"},
    {"darkgoldenrod", "B8860B"},
    {"darkgray", "A9A9A9"},
    {"darkgreen", "006400"},
    {"darkgrey", "A9A9A9"},
    {"darkkhaki", "BDB76B"},
    {"darkmagenta", "8B008B"},
    {"darkolivegreen", "556B2F"},
    {"darkorange", "FF8C00"},
    {"darkorchid", "9932CC"},
    {"darkred", "8B0000"},
    {"darksalmon", "E9967A"},
    {"darkseagreen", "8FBC8F"},
    {"darkslateblue", "483D8B"},
    {"darkslategray", "2F4F4F"},
    {"darkslategrey", "2F4F4F"},
    {"darkturquoise", "00CED1"},
    {"darkviolet", "9400D3"},
    {"deeppink", "FF1493"},
    {"deepskyblue", "00BFFF"},
    {"dimgray", "696969"},
    {"dimgrey", "696969"},
    {"dodgerblue", "1E90FF"},
    {"firebrick", "B22222"},
    {"floralwhite", "FFFAF0"},
    {"forestgreen", "228B22"},
    {"fuchsia", "FF00FF"},
    {"gainsboro", "DCDCDC"},
    {"ghostwhite", "F8F8FF"},
    {"gold", "FFD700"},
    {"goldenrod", "DAA520"},
    {"gray", "808080"},
    {"green", "008000"},
    {"greenyellow", "ADFF2F"},
    {"grey", "808080"},
    {"honeydew", "F0FFF0"},
    {"hotpink", "FF69B4"},
    {"indianred", "CD5C5C"},
    {"indigo", "4B0082"},
    {"ivory", "FFFFF0"},
    {"khaki", "F0E68C"},
    {"lavender", "E6E6FA"},
    {"lavenderblush", "FFF0F5"},
    {"lawngreen", "7CFC00"},
    {"lemonchiffon", "FFFACD"},
    {"lightblue", "ADD8E6"},
    {"lightcoral", "F08080"},
    {"lightcyan", "E0FFFF"},
    {"lightgoldenrodyellow", "FAFAD2"},
    {"lightgray", "D3D3D3"},
    {"lightgreen", "90EE90"},
    {"lightgrey", "D3D3D3"},
    {"lightpink", "FFB6C1"},
    {"lightsalmon", "FFA07A"},
    {"lightseagreen", "20B2AA"},
    {"lightskyblue", "87CEFA"},
    {"lightslategray", "778899"},
    {"lightslategrey", "778899"},
    {"lightsteelblue", "B0C4DE"},
    {"lightyellow", "FFFFE0"},
    {"lime", "00FF00"},
    {"limegreen", "32CD32"},
    {"linen", "FAF0E6"},
    {"magenta", "FF00FF"},
    {"maroon", "800000"},
    {"mediumaquamarine", "66CDAA"},
    {"mediumblue", "0000CD"},
    {"mediumorchid", "BA55D3"},
    {"mediumpurple", "9370DB"},
    {"mediumseagreen", "3CB371"},
    {"mediumslateblue", "7B68EE"},
    {"mediumspringgreen", "00FA9A"},
    {"mediumturquoise", "48D1CC"},
    {"mediumvioletred", "C71585"},
    {"midnightblue", "191970"},
    {"mintcream", "F5FFFA"},
    {"mistyrose", "FFE4E1"},
    {"moccasin", "FFE4B5"},
    {"navajowhite", "FFDEAD"},
    {"navy", "000080"},
    {"oldlace", "FDF5E6"},
    {"olive", "808000"},
    {"olivedrab", "6B8E23"},
    {"orange", "FFA500"},
    {"orangered", "FF4500"},
    {"orchid", "DA70D6"},
    {"palegoldenrod", "EEE8AA"},
    {"palegreen", "98FB98"},
    {"paleturquoise", "AFEEEE"},
    {"palevioletred", "DB7093"},
    {"papayawhip", "FFEFD5"},
    {"peachpuff", "FFDAB9"},
    {"peru", "CD853F"},
    {"pink", "FFC0CB"},
    {"plum", "DDA0DD"},
    {"powderblue", "B0E0E6"},
    {"purple", "800080"},
    {"red", "FF0000"},
    {"rosybrown", "BC8F8F"},
    {"royalblue", "4169E1"},
    {"saddlebrown", "8B4513"},
    {"salmon", "FA8072"},
    {"sandybrown", "F4A460"},
    {"seagreen", "2E8B57"},
    {"seashell", "FFF5EE"},
    {"sienna", "A0522D"},
    {"silver", "C0C0C0"},
    {"skyblue", "87CEEB"},
    {"slateblue", "6A5ACD"},
    {"slategray", "708090"},
    {"slategrey", "708090"},
    {"snow", "FFFAFA"},
    {"springgreen", "00FF7F"},
    {"steelblue", "4682B4"},
    {"tan", "D2B48C"},
    {"teal", "008080"},
    {"thistle", "D8BFD8"},
    {"tomato", "FF6347"},
    {"turquoise", "40E0D0"},
    {"violet", "EE82EE"},
    {"wheat", "F5DEB3"},
    {"white", "FFFFFF"},
    {"whitesmoke", "F5F5F5"},
    {"yellow", "FFFF00"},
    {"yellowgreen", "9ACD32"},
}};

// The comparison is strict, so a repeated name fails as well as one out of order. Alternative
// spellings such as "gray" and "grey" are separate rows, each at its own sorted place. Starting at
// 1 keeps the index i - 1 valid.
constexpr bool sorted_by_name() {
  for (size_t i = 1; i < kPresetColors.size(); ++i) {
    if (!(kPresetColors[i - 1].name < kPresetColors[i].name)) return false;
  }
  return true;
}
static_assert(sorted_by_name(), "the preset colour table must stay sorted by name");

// A prefix pair: names starting with short_form are looked up as if they started with long_form.
// Both must be lowercase, because they are compared with the lowercased name.
struct ShortPrefix {
  std::string_view short_form;
  std::string_view long_form;
};
constexpr std::array<ShortPrefix, 3> kShortPrefixes = {{{"dk", "dark"}, {"lt", "light"}, {"med", "medium"}}};

}  // namespace

// Traced for "dkBlue": lowercasing gives "dkblue", the prefix step "darkblue", and the search
// finds 00008B, so the result is "#00008B". Full names such as "darkBlue" reach the same row
// without the prefix step.
std::optional<std::string> preset_color_rgb(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    // Only ASCII letters change, whatever the locale. Other bytes stay as they are and can match
    // no row, since the table's names are plain lowercase letters.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const ShortPrefix& p : kShortPrefixes) {
    std::string_view k = key;
    // The second test matters for "med", which is itself the start of "medium": without it
    // "mediumblue" would become "mediumiumblue" and not be found. "medBlue" passes both tests and
    // becomes "mediumblue".
    if (k.starts_with(p.short_form) && !k.starts_with(p.long_form)) {
      // k is a view into key, so the new string is built completely before the assignment replaces
      // the text k refers to.
      key = std::string(p.long_form) + std::string(k.substr(p.short_form.size()));
      // After the assignment k may dangle, and leaving the loop here ensures it is not read again.
      // It also limits a name to one expansion.
      break;
    }
  }
  // Finds the first row whose name is not less than key, which is the match if there is one, and
  // otherwise the place where the name would be inserted.
  auto it = std::lower_bound(kPresetColors.begin(), kPresetColors.end(), key,
                             [](const PresetColor& row, const std::string& k) { return row.name < k; });
  // Both tests are needed, and the end test must come first. A key after "yellowgreen", such as
  // "zinc", gives end(), which must not be dereferenced; "blues" lands on "blueviolet" and is
  // rejected by the name comparison. A bare "dk" becomes "dark", lands on "darkblue" and gives
  // none too.
  if (it == kPresetColors.end() || it->name != key) return std::nullopt;
  return "#" + std::string(it->hex);
}

}  // namespace slides::drawingml
