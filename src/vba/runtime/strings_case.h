// The character mappings of the string builtins: letter case as LCase, UCase and
// StrConv change it, the full Unicode case mapping of Format's text pictures,
// and the Windows-1252 codes of Chr, Asc and String.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slides::vba {

// The case of one character. Only a one-to-one mapping that leads back to the
// character is applied, so characters whose mapping has several characters,
// title-case letters, characters that share their partner and the exempt ones
// stay as they are.
char32_t lower_char(char32_t c);
char32_t upper_char(char32_t c);
// Characters whose case is never changed.
bool is_case_exempt(char32_t c);

void push_lower_case(std::string& out, std::string_view text);
void push_upper_case(std::string& out, std::string_view text);
std::string lower_text(std::string_view text);
std::string upper_text(std::string_view text);
// StrConv's proper case: a letter after a blank or a control character from
// U+0009 to U+000D starts a word; every other character continues one.
std::string proper_case(std::string_view text);

// The full Unicode case mapping of a whole text ('ß' becomes "SS").
std::string full_upper_text(std::string_view text);
std::string full_lower_text(std::string_view text);

// The character of a code from 0x80 to 0x9F in Windows-1252; the five codes the
// code page leaves undefined are their own code points.
char32_t windows_1252_high(uint8_t code);
// The character of a code from 0 to 255: Windows-1252 for 0x80 to 0x9F, the code
// point itself otherwise.
char32_t windows_1252_char(uint8_t code);

}  // namespace slides::vba
