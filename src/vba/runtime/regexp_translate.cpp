// Translation of VBScript patterns into RE2's syntax. Only what differs between
// the two dialects is rewritten; every construct whose VBScript meaning is not
// reproduced is refused by name.
#include <re2/re2.h>

#include "base/format.h"
#include "base/utf8.h"
#include "vba/runtime/regexp.h"

namespace slides::vba {

namespace {

// Bodies without brackets, so that they fit inside an open class as well as between new brackets.
// The doubled backslashes leave the escapes for RE2 to read.
constexpr std::string_view kDigitBody = "0-9";
constexpr std::string_view kWordBody = "0-9A-Za-z_";
constexpr std::string_view kSpaceBody = " \\t\\n\\r\\x0B\\x0C";

Fault refusal(std::string detail) { return Fault::language_feature_pending(std::move(detail)); }

bool is_ascii_punctuation(char32_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

bool is_hex_digit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

// Upper and lower case give the same body; escape() adds the "^" for the negated forms. The
// default stands for s and S, the only other letters passed in.
std::string_view class_body(char32_t letter) {
  switch (letter) {
    case U'd': case U'D': return kDigitBody;
    case U'w': case U'W': return kWordBody;
    default: return kSpaceBody;
  }
}

// One left-to-right pass over decoded characters. An instance serves a single run, because run()
// moves the output away.
class Translator {
 public:
  explicit Translator(std::string_view pattern) : pattern_(pattern) {
    size_t pos = 0;
    while (pos < pattern.size()) chars_.push_back(utf8::decode_at(pattern, pos));
  }

  Result<PatternTranslation, Fault> run() {
    while (at_ < chars_.size()) {
      if (auto refused = step()) return err(std::move(*refused));
    }
    return PatternTranslation{std::move(out_), word_boundary_used_};
  }

 private:
  // Gives 0 past the end, which matches none of the characters it is compared with; has() is for
  // cases where the end itself matters.
  char32_t peek(size_t ahead) const { return at_ + ahead < chars_.size() ? chars_[at_ + ahead] : 0; }
  bool has(size_t ahead) const { return at_ + ahead < chars_.size(); }
  void copy(char32_t c) { utf8::append(out_, c); }

  // Handles one construct and moves `at_` past it; a returned fault ends the translation. Escapes
  // are tested first because they occur both inside and outside brackets.
  std::optional<Fault> step() {
    const char32_t c = chars_[at_];
    if (c == U'\\') return escape();
    if (!in_class_) {
      if (c == U'(') return group();
      if (c == U'[') {
        in_class_ = true;
        if (peek(1) == U'^') {
          out_ += "[^";
          at_ += 2;
        } else {
          out_ += '[';
          ++at_;
        }
        return std::nullopt;
      }
    } else {
      if (c == U']') in_class_ = false;
      // Escaped inside brackets to stay literal: RE2 would read "[:" there as the start of a named
      // class. "[[a]" becomes "[\[a]".
      if (c == U'[' || c == U'&' || c == U'~') out_ += '\\';
    }
    copy(c);
    ++at_;
    return std::nullopt;
  }

  std::optional<Fault> group() {
    // Only "(?:" is accepted among the "(?" forms. Plain groups are copied one for one, so the
    // group numbers of the written pattern hold in the compiled one.
    if (peek(1) == U'?') {
      if (peek(2) == U':') {
        out_ += "(?:";
        at_ += 3;
        return std::nullopt;
      }
      return refusal(fill("regexp-lookaround-or-group-flag: {}", pattern_));
    }
    out_ += '(';
    ++at_;
    return std::nullopt;
  }

  std::optional<Fault> escape() {
    // A backslash at the end of the pattern has nothing to escape.
    if (!has(1)) return refusal(fill("regexp-pattern-not-modelled: {}", pattern_));
    const char32_t c = chars_[at_ + 1];
    // Both characters are consumed before the switch, so unicode_escape finds its first digit at
    // `at_`.
    at_ += 2;
    switch (c) {
      case U'd': case U'w': case U's':
        // "[\d.]" becomes "[0-9.]", while "\d" alone becomes "[0-9]".
        if (in_class_) out_ += class_body(c);
        else out_ += fill("[{}]", class_body(c));
        return std::nullopt;
      case U'D': case U'W': case U'S':
        if (in_class_) return refusal(fill("regexp-negated-class-escape-inside-brackets: {}", pattern_));
        out_ += fill("[^{}]", class_body(c));
        return std::nullopt;
      case U'b': case U'B': {
        if (in_class_) return not_modelled_escape(c);
        // RE2's word boundaries are ASCII-only, as the translation needs.
        out_ += c == U'b' ? "\\b" : "\\B";
        // Remembered for translate_regexp_pattern, since whether the boundary is acceptable
        // depends on the subject.
        word_boundary_used_ = true;
        return std::nullopt;
      }
      // Passed on unchanged; the digits after \x follow as ordinary characters in later steps.
      case U'f': case U'n': case U'r': case U't': case U'v': case U'x':
        out_ += '\\';
        copy(c);
        return std::nullopt;
      case U'u':
        return unicode_escape();
      default: break;
    }
    if (c >= U'1' && c <= U'9') return refusal(fill("regexp-backreference: {}", pattern_));
    // An escaped space or punctuation mark stays escaped, so "\." still means a plain dot.
    // Remaining letters and \0 are refused below.
    if (c == U' ' || is_ascii_punctuation(c)) {
      out_ += '\\';
      copy(c);
      return std::nullopt;
    }
    return not_modelled_escape(c);
  }

  // \uXXXX is written in RE2's \x{XXXX} form; without four hexadecimal digits it
  // stays as written and the engine refuses it.
  std::optional<Fault> unicode_escape() {
    bool four = has(3);
    for (size_t i = 0; four && i < 4; ++i) four = is_hex_digit(chars_[at_ + i]);
    if (!four) {
      out_ += "\\u";
      return std::nullopt;
    }
    out_ += "\\x{";
    for (size_t i = 0; i < 4; ++i) copy(chars_[at_ + i]);
    out_ += '}';
    at_ += 4;
    return std::nullopt;
  }

  Fault not_modelled_escape(char32_t c) const {
    std::string letter;
    utf8::append(letter, c);
    return refusal(fill("regexp-escape-not-modelled: \\{} in {}", letter, pattern_));
  }

  std::string_view pattern_;
  std::u32string chars_;
  size_t at_ = 0;
  bool in_class_ = false;
  bool word_boundary_used_ = false;
  std::string out_;
};

bool has_non_ascii(std::string_view text) {
  for (unsigned char b : text) {
    if (b >= 0x80) return true;
  }
  return false;
}

}  // namespace

// These members are defined here because the header only declares RE2, and destroying a unique_ptr
// needs the complete type.
CompiledPattern::CompiledPattern(std::unique_ptr<re2::RE2> engine) : engine_(std::move(engine)) {}
CompiledPattern::CompiledPattern(CompiledPattern&&) noexcept = default;
CompiledPattern& CompiledPattern::operator=(CompiledPattern&&) noexcept = default;
CompiledPattern::~CompiledPattern() = default;
int CompiledPattern::group_count() const { return engine_->NumberOfCapturingGroups(); }

Result<PatternTranslation, Fault> translate_regexp_syntax(std::string_view pattern) {
  return Translator(pattern).run();
}

// Refusals from the syntax come first, then those that depend on the subject, and the engine is
// built last. The same pattern can therefore work on one subject and be refused on another.
Result<CompiledPattern, RunError> translate_regexp_pattern(const RegExpSnapshot& snapshot, std::string_view subject) {
  PatternTranslation translation = SLIDES_TRY(translate_regexp_syntax(snapshot.pattern));
  if (translation.word_boundary_used && has_non_ascii(subject)) {
    return err(refusal("regexp-word-boundary-beside-non-ascii: VBScript decides by code page (measured E06)"));
  }
  if (snapshot.multiline && subject.find('\r') != std::string_view::npos) {
    return err(refusal("regexp-multiline-with-carriage-return"));
  }
  std::string text;
  if (snapshot.ignore_case || snapshot.multiline) {
    // The flags go in front of the pattern: with both on, "a" becomes "(?im)a". The prefix opens
    // no capture group, so group numbers do not shift.
    text = fill("(?{}){}", std::string(snapshot.ignore_case ? "i" : "") + (snapshot.multiline ? "m" : ""),
                translation.text);
  } else {
    text = std::move(translation.text);
  }
  re2::RE2::Options options;
  // Failure is read from error_code below, so RE2 need not log it as well.
  options.set_log_errors(false);
  auto engine = std::make_unique<re2::RE2>(text, options);
  switch (engine->error_code()) {
    case re2::RE2::NoError: return CompiledPattern(std::move(engine));
    case re2::RE2::ErrorMissingParen: return err(make_runtime_error(5020));
    case re2::RE2::ErrorRepeatArgument: return err(make_runtime_error(5018));
    // Shows the pattern as the macro wrote it, not its translation.
    default: return err(refusal(fill("regexp-pattern-not-modelled: {}", snapshot.pattern)));
  }
}

}  // namespace slides::vba
