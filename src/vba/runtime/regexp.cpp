// The RegExp, MatchCollection, Match and SubMatches objects and their members.
#include "vba/runtime/regexp.h"

#include "base/format.h"
#include "base/text.h"
#include "vba/runtime/builtins_common.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/guarded.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// The stop for a RegExp whose lock an interrupted access left poisoned.
constexpr std::string_view kRegExpPoisoned = "regexp state";

// The settings sit in a Guarded because references to one RegExp share this object. Reads copy the
// whole snapshot out and writes pass a small edit in, so pattern matching runs outside the lock.
class RegExpState final : public RegExpObject {
 public:
  RegExpState() : settings_(kRegExpPoisoned) {}

  // The lambda returns by value, so no reference to the guarded settings outlives the lock.
  RegExpSnapshot snapshot() const {
    return settings_.with([](const RegExpSnapshot& s) { return s; });
  }
  // Const because state_of hands out a const reference; the Guarded still gives `edit` a mutable
  // snapshot. Do anything that can fail before calling this, as assign_regexp does with its
  // coercions.
  template <class F>
  void change(F&& edit) const {
    settings_.with(std::forward<F>(edit));
  }
  std::string display_text(RegExpSubKind) const override { return fill("<RegExp /{}/>", snapshot().pattern); }

 private:
  Guarded<RegExpSnapshot> settings_;
};

// A Match, also seen as its SubMatches. It never changes after it is made.
class MatchObject final : public RegExpObject {
 public:
  explicit MatchObject(RegExpMatch match) : match_(std::move(match)) {}
  const RegExpMatch& match() const { return match_; }
  // The sub-kind comes from the reference, not from the object: a match of "ab" with two capture
  // groups reads as <Match "ab"> through one reference and as <SubMatches of 2> through another.
  std::string display_text(RegExpSubKind sub_kind) const override {
    if (sub_kind == RegExpSubKind::SubMatches) return fill("<SubMatches of {}>", match_.submatches.size());
    return fill("<Match \"{}\">", match_.value);
  }

 private:
  RegExpMatch match_;
};

// Keeps the budget charge beside the matches it paid for. execute moves both out of the MatchList,
// so the charge is not dropped when that list goes out of scope.
class MatchCollectionObject final : public RegExpObject {
 public:
  MatchCollectionObject(std::vector<std::shared_ptr<MatchObject>> matches, SizeCharge charge)
      : matches_(std::move(matches)), charge_(std::move(charge)) {}
  const std::vector<std::shared_ptr<MatchObject>>& matches() const { return matches_; }
  std::string display_text(RegExpSubKind) const override { return fill("<MatchCollection of {}>", matches_.size()); }

 private:
  std::vector<std::shared_ptr<MatchObject>> matches_;
  SizeCharge charge_;
};

// These three casts are unchecked: the caller must have tested the sub-kind first, as the switch
// in access_regexp_member does. match_of serves both Match and SubMatches, because both refer to a
// MatchObject.
const RegExpState& state_of(const RegExpRef& ref) { return static_cast<const RegExpState&>(*ref.object); }
const MatchObject& match_of(const RegExpRef& ref) { return static_cast<const MatchObject&>(*ref.object); }
const MatchCollectionObject& collection_of(const RegExpRef& ref) {
  return static_cast<const MatchCollectionObject&>(*ref.object);
}

// False for an absent member whatever the name, so callers that support a default member must test
// `!member` separately.
bool member_name_is(std::optional<std::string_view> member, std::string_view name) {
  return member && text::ascii_iequals(*member, name);
}

std::string member_text(std::optional<std::string_view> member) {
  return member ? std::string(*member) : std::string("<default>");
}

// The fault names both the object and the member, as in "match-member: Foo"; an absent member
// shows as "<default>".
Fault member_fault(std::string_view object, std::optional<std::string_view> member) {
  return Fault::language_feature_pending(fill("{}-member: {}", object, member_text(member)));
}

// Shares the MatchObject instead of copying its texts, so reading the same item twice gives two
// values that refer to one object.
VbaValue match_value(std::shared_ptr<MatchObject> match, RegExpSubKind sub_kind) {
  return VbaValue::regexp(RegExpRef{sub_kind, std::move(match)});
}

// A group that took no part becomes Empty, while one that matched nothing becomes a zero-length
// String. With (a)|(b) on "b", the first group is Empty and the second is "b".
VbaValue submatch_value(const std::optional<std::string>& group) {
  return group ? VbaValue::from_string(*group) : VbaValue::empty();
}

// The value is coerced before the settings are touched, so a failed coercion leaves the RegExp as
// it was.
Result<VbaValue, RunError> assign_regexp(const RegExpRef& ref, std::optional<std::string_view> member,
                                         const VbaValue& assigned, const LocaleSettings& locale) {
  const RegExpState& state = state_of(ref);
  if (member_name_is(member, "Pattern")) {
    std::string pattern = SLIDES_TRY(coerce_to_string(assigned, locale));
    state.change([&](RegExpSnapshot& s) { s.pattern = std::move(pattern); });
    return VbaValue::empty();
  }
  // A pointer to member lets the three flags share one coercion and one edit. It stays null for an
  // unknown or absent name, which is refused before the value is coerced.
  bool RegExpSnapshot::*flag = nullptr;
  if (member_name_is(member, "Global")) flag = &RegExpSnapshot::global;
  else if (member_name_is(member, "IgnoreCase")) flag = &RegExpSnapshot::ignore_case;
  else if (member_name_is(member, "MultiLine")) flag = &RegExpSnapshot::multiline;
  if (flag == nullptr) return err(Fault::language_feature_pending(fill("regexp-member-write: {}", member_text(member))));
  const bool on = SLIDES_TRY(coerce_to_boolean(assigned, locale));
  state.change([&](RegExpSnapshot& s) { s.*flag = on; });
  return VbaValue::empty();
}

// The pattern compiled for a search of `subject`: its translation holds a few
// copies of the pattern while it is made, and the search reads the subject.
Result<CompiledPattern, RunError> compiled_for(const RegExpSnapshot& snapshot, std::string_view subject,
                                              const LocaleSettings& locale) {
  // Charged before the translation starts, so a pattern that does not fit the budget fails here. A
  // 100-byte pattern charges 400 bytes, held until this function returns.
  const SizeCharge translating = SLIDES_TRY(locale.size_budget.charge(4 * snapshot.pattern.size()));
  // Multiplied before the division by 4 so that short texts do not round down early: a 10-byte
  // pattern on a 30-byte subject notes 10 * kCharacterWork.
  locale.size_budget.note_work((snapshot.pattern.size() + subject.size()) * kCharacterWork / 4);
  return translate_regexp_pattern(snapshot, subject);
}

// Runs the search on a snapshot and turns its plain match records into shared objects, so that a
// Match can be referred to apart from its collection.
Result<VbaValue, RunError> execute(const RegExpSnapshot& snapshot, const VbaValue& subject,
                                   const LocaleSettings& locale) {
  // Kept as a named local because `text` is a view obtained from it and is used until the search
  // ends.
  const TextArgument argument = SLIDES_TRY(TextArgument::read(subject, locale));
  const std::string_view text = argument.view();
  const CompiledPattern pattern = SLIDES_TRY(compiled_for(snapshot, text, locale));
  MatchList found = SLIDES_TRY(regexp_execute(pattern, text, snapshot.global, locale.size_budget));
  std::vector<std::shared_ptr<MatchObject>> matches;
  matches.reserve(found.matches.size());
  for (RegExpMatch& m : found.matches) matches.push_back(std::make_shared<MatchObject>(std::move(m)));
  // The charge moves along with the matches; leaving it in `found` would end its life with this
  // call.
  auto collection = std::make_shared<MatchCollectionObject>(std::move(matches), std::move(found.charge));
  return VbaValue::regexp(RegExpRef{RegExpSubKind::MatchCollection, std::move(collection)});
}

// One snapshot is taken at the start, so a call works with a single consistent set of settings.
// Each member is tied to its argument count: Execute without an argument, or Pattern with one,
// falls through to the fault at the end, as does the default member.
Result<VbaValue, RunError> call_regexp(const RegExpRef& ref, std::optional<std::string_view> member,
                                       std::span<const VbaValue> args, const LocaleSettings& locale) {
  const RegExpSnapshot snapshot = state_of(ref).snapshot();
  const size_t n = args.size();
  if (n == 0) {
    if (member_name_is(member, "Pattern")) return VbaValue::from_string(snapshot.pattern);
    if (member_name_is(member, "Global")) return VbaValue::from_boolean(snapshot.global);
    if (member_name_is(member, "IgnoreCase")) return VbaValue::from_boolean(snapshot.ignore_case);
    if (member_name_is(member, "MultiLine")) return VbaValue::from_boolean(snapshot.multiline);
  }
  if (n == 1 && member_name_is(member, "Execute")) return execute(snapshot, args[0], locale);
  // Global plays no part here, since one match settles the answer.
  if (n == 1 && member_name_is(member, "Test")) {
    const TextArgument text = SLIDES_TRY(TextArgument::read(args[0], locale));
    const CompiledPattern pattern = SLIDES_TRY(compiled_for(snapshot, text.view(), locale));
    return VbaValue::from_boolean(regexp_test(pattern, text.view()));
  }
  if (n == 2 && member_name_is(member, "Replace")) {
    const TextArgument source = SLIDES_TRY(TextArgument::read(args[0], locale));
    const TextArgument replacement = SLIDES_TRY(TextArgument::read(args[1], locale));
    // The pattern is checked against the source only; the replacement is not searched, so its
    // characters cannot cause a refusal at this step.
    const CompiledPattern pattern = SLIDES_TRY(compiled_for(snapshot, source.view(), locale));
    return regexp_replace(pattern, source.view(), replacement.view(), snapshot.global, locale.size_budget);
  }
  return err(member_fault("regexp", member));
}

Result<VbaValue, RunError> call_match_collection(const RegExpRef& ref, std::optional<std::string_view> member,
                                                 std::span<const VbaValue> args, const LocaleSettings& locale) {
  const auto& matches = collection_of(ref).matches();
  if (member_name_is(member, "Count") && args.empty()) {
    return VbaValue::from_long(static_cast<int32_t>(matches.size()));
  }
  // The default member and Item are the same call, so matches(0) and matches.Item(0) both end up
  // here.
  if (!member || member_name_is(member, "Item")) {
    const int32_t index = SLIDES_TRY(read_item_index(args, locale));
    // Indexes start at 0: with two matches, 0 and 1 are valid and 2 is an invalid argument. The
    // cast cannot wrap, because read_item_index has already rejected negative values.
    if (static_cast<size_t>(index) >= matches.size()) return err(invalid_argument());
    return match_value(matches[static_cast<size_t>(index)], RegExpSubKind::Match);
  }
  return err(member_fault("matchcollection", member));
}

// Works on the MatchObject itself: a SubMatches value is a second view of the match and has no
// storage of its own.
Result<VbaValue, RunError> call_submatches(const RegExpRef& ref, std::optional<std::string_view> member,
                                           std::span<const VbaValue> args, const LocaleSettings& locale) {
  const auto& groups = match_of(ref).match().submatches;
  if (member_name_is(member, "Count") && args.empty()) return VbaValue::from_long(static_cast<int32_t>(groups.size()));
  if (!member || member_name_is(member, "Item")) {
    const int32_t index = SLIDES_TRY(read_item_index(args, locale));
    if (static_cast<size_t>(index) >= groups.size()) {
      // Unlike a MatchCollection, an index past the last group stops with a named fault and not
      // with a numbered error.
      return err(Fault::language_feature_pending("submatches-index-out-of-range"));
    }
    return submatch_value(groups[static_cast<size_t>(index)]);
  }
  return err(member_fault("submatches", member));
}

// Without arguments the properties are read, and the default member is Value. With arguments only
// SubMatches is accepted; the others reach the fault.
Result<VbaValue, RunError> call_match(const RegExpRef& ref, std::optional<std::string_view> member,
                                      std::span<const VbaValue> args, const LocaleSettings& locale) {
  const RegExpMatch& match = match_of(ref).match();
  if (args.empty()) {
    if (!member || member_name_is(member, "Value")) return VbaValue::from_string(match.value);
    if (member_name_is(member, "FirstIndex")) return VbaValue::from_long(match.first_index);
    if (member_name_is(member, "Length")) return VbaValue::from_long(match.length);
    // The new reference points to the same object and differs only in its sub-kind, which later
    // sends member access to call_submatches.
    if (member_name_is(member, "SubMatches")) return VbaValue::regexp(RegExpRef{RegExpSubKind::SubMatches, ref.object});
  } else if (member_name_is(member, "SubMatches")) {
    // m.SubMatches(0) arrives as one call with an argument, so it is passed on as the default
    // member of the SubMatches, the same as m.SubMatches.Item(0).
    return call_submatches(RegExpRef{RegExpSubKind::SubMatches, ref.object}, std::nullopt, args, locale);
  }
  return err(member_fault("match", member));
}

}  // namespace

VbaValue create_regexp() { return VbaValue::regexp(RegExpRef{RegExpSubKind::RegExp, std::make_shared<RegExpState>()}); }

// The sub-kind picks the handler, which is what makes the unchecked casts behind it valid.
// Assignment is possible only on a RegExp; the three result objects are read-only and refuse it
// whatever the member.
Result<VbaValue, RunError> access_regexp_member(const VbaValue& object, std::optional<std::string_view> member,
                                                std::span<const VbaValue> arguments, const VbaValue* assigned,
                                                const LocaleSettings& locale) {
  // A copy of the reference, whose shared pointer keeps the object alive for the whole call.
  const RegExpRef ref = object.regexp();
  switch (ref.sub_kind) {
    case RegExpSubKind::RegExp:
      if (assigned != nullptr) return assign_regexp(ref, member, *assigned, locale);
      return call_regexp(ref, member, arguments, locale);
    case RegExpSubKind::MatchCollection:
      if (assigned != nullptr) return err(member_fault("matchcollection", member));
      return call_match_collection(ref, member, arguments, locale);
    case RegExpSubKind::Match:
      if (assigned != nullptr) return err(member_fault("match", member));
      return call_match(ref, member, arguments, locale);
    case RegExpSubKind::SubMatches:
      if (assigned != nullptr) return err(member_fault("submatches", member));
      return call_submatches(ref, member, arguments, locale);
  }
  return err(member_fault("regexp", member));
}

std::string describe_regexp_object(const VbaValue& object) {
  const RegExpRef ref = object.regexp();
  return ref.object->display_text(ref.sub_kind);
}

// A collection without matches gives an empty list, so a loop over it runs zero times; nullopt
// instead says that the object cannot be enumerated. Groups that took no part appear as Empty and
// keep their place.
std::optional<std::vector<VbaValue>> enumerate_regexp_object(const VbaValue& object) {
  const RegExpRef ref = object.regexp();
  std::vector<VbaValue> items;
  if (ref.sub_kind == RegExpSubKind::MatchCollection) {
    for (const auto& match : collection_of(ref).matches()) items.push_back(match_value(match, RegExpSubKind::Match));
    return items;
  }
  if (ref.sub_kind == RegExpSubKind::SubMatches) {
    for (const auto& group : match_of(ref).match().submatches) items.push_back(submatch_value(group));
    return items;
  }
  return std::nullopt;
}

// The sub-kind is not checked here: any other object would be read as the wrong class.
RegExpSnapshot snapshot_regexp(const VbaValue& regexp) { return state_of(regexp.regexp()).snapshot(); }

// Checks only what needs no knowledge of the collection; callers must test the upper bound. A
// missing argument is error 450, so the default member of a collection called without an index
// ends there.
Result<int32_t, RunError> read_item_index(std::span<const VbaValue> arguments, const LocaleSettings& locale) {
  if (arguments.size() != 1) return err(make_runtime_error(450));
  const int32_t index = SLIDES_TRY(coerce_to_long(arguments[0], locale));
  // Tested after the rounding: -0.4 becomes 0 and is accepted, -0.6 becomes -1 and is refused.
  if (index < 0) return err(invalid_argument());
  return index;
}

}  // namespace slides::vba
