/*
 * Cuts a picture into tokens in one pass from left to right, splits the tokens into sections and
 * decides whether a picture is for text, numbers or dates. The mode settles whether digits,
 * letters and text signs gain a meaning or stay literals, so one picture can give different tokens
 * in different modes. Classification reads in the mode that recognises everything, then looks at
 * the first section alone. Sections are views into the token list and must not outlive it.
 */
#include "vba/runtime/format_picture.h"

#include "vba/runtime/collation.h"

namespace slides::vba {

namespace {

char32_t ascii_lower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }
bool ascii_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }

PictureToken token(PictureTokenKind kind, char32_t character = 0) {
  PictureToken t;
  t.kind = kind;
  t.character = character;
  return t;
}

// The longest run of each date letter.
uint64_t longest_date_run(char32_t lower) {
  switch (lower) {
    case U'c': case U'q': return 1;
    case U'd': return 6;
    case U'h': case U'n': case U's': case U'w': return 2;
    case U'm': case U'y': return 4;
    case U't': return 5;
    default: return 0;
  }
}

// Holds the text, a position and the tokens so far. Each step must move the position forward by at
// least one, or the loop would not end. An object serves for one run, as the tokens are moved out.
class PictureTokenizer {
 public:
  // The picture is held as code points, so an escape or a fill sign takes a whole character even
  // outside ASCII.
  PictureTokenizer(std::string_view picture, PictureMode mode) : text_(to_code_points(picture)), mode_(mode) {}

  std::vector<PictureToken> run() {
    tokens_.reserve(text_.size());
    while (at_ < text_.size()) step();
    return std::move(tokens_);
  }

 private:
  bool reads_numbers() const { return mode_ == PictureMode::Classify || mode_ == PictureMode::Number; }
  bool reads_letters() const { return mode_ == PictureMode::Classify || mode_ == PictureMode::Date; }
  bool reads_text() const { return mode_ != PictureMode::Number; }
  // Gives zero past the end, which matches none of the characters tested for.
  char32_t peek(size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : 0; }
  void emit(PictureToken t) { tokens_.push_back(t); }

  void step() {
    const char32_t c = text_[at_];
    switch (c) {
      case U'"': return quoted();
      case U'\\':
        // A backslash at the very end yields nothing. The position may then pass the end by one,
        // which the loop condition allows.
        if (at_ + 1 < text_.size()) emit(token(PictureTokenKind::Literal, text_[at_ + 1]));
        at_ += 2;
        return;
      case U'*':
        // The star and the character after it are both dropped.
        at_ += 2;
        return;
      case U'[': {
        // Bracketed text is dropped with its brackets; without a closing bracket the rest of the
        // picture goes.
        size_t close = at_ + 1;
        while (close < text_.size() && text_[close] != U']') ++close;
        at_ = close + 1;
        return;
      }
      case U';': emit(token(PictureTokenKind::SectionSeparator, c)); ++at_; return;
      case U'%': emit(token(PictureTokenKind::Percent, c)); ++at_; return;
      case U'/': emit(token(PictureTokenKind::Literal, c)); ++at_; return;
      case U',': return comma();
      default: break;
    }
    // Needs the sign right after the letter; a bare "E" falls through and becomes a literal.
    if ((c == U'E' || c == U'e') && (peek(1) == U'+' || peek(1) == U'-')) return exponent();
    if (c == U'0' || c == U'#') return single(reads_numbers() ? PictureTokenKind::DigitPlaceholder : PictureTokenKind::Literal);
    if (c == U'.') return single(reads_numbers() ? PictureTokenKind::DecimalPoint : PictureTokenKind::Literal);
    if (c == U'@' || c == U'&') return single(reads_text() ? PictureTokenKind::TextPlaceholder : PictureTokenKind::Literal);
    if (c == U'<' || c == U'>' || c == U'!') return single(reads_text() ? PictureTokenKind::TextOption : PictureTokenKind::Literal);
    if (reads_letters()) return letter();
    single(PictureTokenKind::Literal);
  }

  void single(PictureTokenKind kind) {
    emit(token(kind, text_[at_]));
    ++at_;
  }

  void quoted() {
    size_t i = at_ + 1;
    while (i < text_.size() && text_[i] != U'"') emit(token(PictureTokenKind::Literal, text_[i++]));
    at_ = i < text_.size() ? i + 1 : i;
  }

  // A comma groups only when it directly follows a digit placeholder token and a '0' or '#' comes
  // next. In "#,##0,," the first groups and the last two scale.
  void comma() {
    const bool after_digit = !tokens_.empty() && tokens_.back().kind == PictureTokenKind::DigitPlaceholder;
    const bool before_digit = peek(1) == U'0' || peek(1) == U'#';
    const bool grouping = after_digit && at_ + 1 < text_.size() && before_digit;
    single(grouping ? PictureTokenKind::GroupingComma : PictureTokenKind::ScalingComma);
  }

  void exponent() {
    PictureToken t = token(PictureTokenKind::Exponent, text_[at_]);
    t.upper = text_[at_] == U'E';
    t.flag = text_[at_ + 1] == U'+';
    at_ += 2;
    // Digits after the sign are taken into the exponent's count and never become placeholders, so
    // "0.00E+00" has two decimals, not four.
    while (at_ < text_.size() && (text_[at_] == U'0' || text_[at_] == U'#')) {
      ++t.count;
      ++at_;
    }
    emit(t);
  }

  bool starts_with_lower(std::u32string_view word) const {
    if (text_.size() - at_ < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (ascii_lower(text_[at_ + i]) != word[i]) return false;
    }
    return true;
  }

  bool any_upper(size_t length) const {
    for (size_t i = 0; i < length; ++i) {
      if (ascii_upper(text_[at_ + i])) return true;
    }
    return false;
  }

  void am_pm(size_t length, bool one_letter, bool upper) {
    PictureToken t = token(PictureTokenKind::AmPm, text_[at_]);
    t.flag = one_letter;
    t.upper = upper;
    emit(t);
    at_ += length;
  }

  // The AM/PM forms come before the date letters, since otherwise the "m" in "am/pm" would be read
  // as a date code.
  void letter() {
    if (starts_with_lower(U"am/pm")) return am_pm(5, false, any_upper(5));
    if (starts_with_lower(U"a/p")) return am_pm(3, true, any_upper(3));
    if (starts_with_lower(U"ampm")) return am_pm(4, false, true);
    const char32_t lower = ascii_lower(text_[at_]);
    const uint64_t longest = longest_date_run(lower);
    if (longest == 0) return single(PictureTokenKind::Literal);
    uint64_t run = 0;
    while (run < longest && at_ + run < text_.size() && ascii_lower(text_[at_ + run]) == lower) ++run;
    // Only a full run of five t's is a code; in a shorter one each t becomes a literal in turn.
    if (lower == U't' && run != 5) return single(PictureTokenKind::Literal);
    // Three y's are read as a code of two, and the third is left to form its own code of one.
    if (lower == U'y' && run == 3) run = 2;
    PictureToken t = token(PictureTokenKind::DateCode, lower);
    t.count = run;
    emit(t);
    at_ += run;
  }

  std::u32string text_;
  PictureMode mode_;
  size_t at_ = 0;
  std::vector<PictureToken> tokens_;
};

}  // namespace

std::vector<PictureToken> tokenize_picture(std::string_view picture, PictureMode mode) {
  return PictureTokenizer(picture, mode).run();
}

std::vector<PictureSection> split_format_sections(std::span<const PictureToken> tokens) {
  std::vector<PictureSection> sections;
  size_t start = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != PictureTokenKind::SectionSeparator) continue;
    sections.push_back(tokens.subspan(start, i - start));
    start = i + 1;
  }
  sections.push_back(tokens.subspan(start));
  return sections;
}

// A text placeholder or option anywhere in the section wins, so that search runs first: "0@" is
// text. Otherwise the first digit or date token decides, and a picture with neither, such as an
// empty one, counts as a number.
PictureClass classify_picture(std::string_view picture) {
  const std::vector<PictureToken> tokens = tokenize_picture(picture, PictureMode::Classify);
  const PictureSection first = split_format_sections(tokens).front();
  for (const PictureToken& t : first) {
    if (t.kind == PictureTokenKind::TextPlaceholder || t.kind == PictureTokenKind::TextOption) {
      return PictureClass::Text;
    }
  }
  for (const PictureToken& t : first) {
    if (t.kind == PictureTokenKind::DigitPlaceholder) return PictureClass::Number;
    if (t.kind == PictureTokenKind::DateCode || t.kind == PictureTokenKind::AmPm ||
        (t.kind == PictureTokenKind::Literal && t.character == U'/')) {
      return PictureClass::Date;
    }
  }
  return PictureClass::Number;
}

}  // namespace slides::vba
