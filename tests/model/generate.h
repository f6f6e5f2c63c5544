// Test helpers driven by the record descriptions: values of any described
// type (empty, full and extreme ones), and the array form of a value.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "base/json/value.h"
#include "model/describe.h"
#include "model/json_read.h"
#include "model/json_write.h"

namespace slides::model::testing {

// Empty gives blanks or field defaults, Full gives ordinary values that mostly vary with the turn,
// and Extreme gives limits, awkward texts and cleared settable fields.
enum class Fill { Empty, Full, Extreme };

// One Gen is passed by reference through the whole recursion, so sibling values see different
// turns, and equal starting states give equal values.
struct Gen {
  Fill fill = Fill::Full;
  // Raised around each record, variant content, list item and map, and lowered again afterwards.
  // The limits on it are what end the generation of types that contain themselves.
  int depth = 0;
  size_t turn = 0;  // rotates enum values, variant alternatives and extremes
};

// Declared ahead because generate_fields and generate call each other.
template <class T>
void generate(T& out, Gen& g);

// Empty values take each field's default where it has one.
template <class R>
void generate_fields(R& out, Gen& g) {
  for_each_field(description<R>(), [&](const auto& f) {
    using M = std::remove_cvref_t<decltype(out.*(f.member))>;
    if constexpr (IsOptional<M>::value) {
      // Such an optional is engaged even for Empty, since leaving it unset would not be a valid
      // value of the record.
      if (f.required) {
        // A field the system always gives a value.
        generate((out.*(f.member)).emplace(), g);
        // Leaves only the lambda for this field; the walk goes on with the next one.
        return;
      }
    }
    // The default may differ from zero: a field whose default is 150 stays 150 in an empty value.
    // Copying it takes no turn.
    if (g.fill == Fill::Empty && f.has_default) {
      out.*(f.member) = f.dflt;
    } else {
      generate(out.*(f.member), g);
    }
  });
}

// How many items a list gets at this depth.
inline size_t list_length(const Gen& g, size_t alternatives) {
  // Two items near the top let order and separators show, or as many as there are alternatives if
  // that is more: five alternatives give five items. Deeper lists get one item to keep the value
  // small, and below depth 7 none.
  if (g.fill == Fill::Empty || g.depth > 7) return 0;
  if (g.depth <= 2) return alternatives > 2 ? alternatives : 2;
  return 1;
}

template <class T>
void generate(T& out, Gen& g) {
  // Every call takes a turn, containers included, so a list and its first item do not share one.
  size_t turn = g.turn++;
  if constexpr (std::is_same_v<T, std::string>) {
    if (g.fill == Fill::Empty) {
      out.clear();
    } else if (g.fill == Fill::Full) {
      out = "text " + std::to_string(turn);
    } else {
      static const char* texts[] = {"", "\"\\/\n\t\x01\x7f", "ü 𝄞 Привет", "slide-1 "};
      // Remainder 4 is handled first, which keeps the index within the four texts: turn 9 gives
      // 300 letters, turn 7 gives texts[2].
      out = turn % 5 == 4 ? std::string(300, 'x') : std::string(texts[turn % 5]);
    }
  } else if constexpr (std::is_same_v<T, PartDigest>) {
    // Gives the turn back so that the nested text takes it again. Entered at turn 6, a full digest
    // holds "text 6" and leaves the turn at 7, just as a plain string would.
    --g.turn;
    std::string text;
    generate(text, g);
    out = PartDigest(std::move(text));
  } else if constexpr (std::is_same_v<T, bool>) {
    out = g.fill == Fill::Empty ? false : g.fill == Fill::Full ? true : (turn % 2 == 0);
  } else if constexpr (std::is_same_v<T, double>) {
    // All of these are finite, because a NaN or infinity is written as null and would not read
    // back.
    static const double extremes[] = {std::numeric_limits<double>::max(),
                                      -std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::denorm_min(),
                                      -0.0,
                                      1e-300,
                                      9007199254740993.0,
                                      0.1};
    out = g.fill == Fill::Empty  ? 0.0
          : g.fill == Fill::Full ? 12.5 + static_cast<double>(turn)
                                 : extremes[turn % 7];
  } else if constexpr (std::is_same_v<T, int64_t>) {
    // Full values are negative to exercise the sign: turn 0 gives -914400, turn 6 gives -6400800,
    // and turn 7 starts again.
    out = g.fill == Fill::Empty  ? 0
          : g.fill == Fill::Full ? -914400 * static_cast<int64_t>(turn % 7 + 1)
          : turn % 2             ? std::numeric_limits<int64_t>::min()
                                 : std::numeric_limits<int64_t>::max();
  } else if constexpr (std::is_integral_v<T>) {
    // The range 1 to 100 fits even an 8-bit integer and avoids zero. bool and int64_t are integral
    // too, so their branches must stand before this one.
    out = g.fill == Fill::Empty  ? 0
          : g.fill == Fill::Full ? static_cast<T>(turn % 100 + 1)
                                 : std::numeric_limits<T>::max();
  } else if constexpr (IsOptional<T>::value) {
    using Inner = std::remove_cvref_t<decltype(*out)>;
    if (g.fill == Fill::Empty || g.depth > 8) {
      out = T{};
    } else if constexpr (IsOptional<Inner>::value && !std::is_same_v<T, Box<Inner>>) {
      // Settable: set in full values, cleared in extreme ones.
      out.emplace();
      // Without this step the outer optional is engaged and the inner one empty, which is the
      // cleared state. The third state, not given at all, comes from Empty.
      if (g.fill == Fill::Full) generate(out->emplace(), g);
    } else {
      out.emplace();
      generate(*out, g);
    }
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    // Only a described variant raises the count; records, enumerations and plain types get the
    // normal list length.
    size_t alternatives = 1;
    if constexpr (Described<E>) {
      if constexpr (desc_kind<E>() != DescKind::Record && desc_kind<E>() != DescKind::Enum) {
        alternatives = std::variant_size_v<VariantOf<E>>;
      }
    }
    out.clear();
    size_t n = list_length(g, alternatives);
    for (size_t i = 0; i < n; ++i) {
      E e{};
      // An item that is a record raises the depth again for its fields. A list in the outermost
      // record stands at depth 1 and one inside its items at depth 3, where list_length falls to a
      // single item.
      ++g.depth;
      generate(e, g);
      --g.depth;
      out.push_back(std::move(e));
    }
  } else if constexpr (IsArray<T>::value) {
    for (auto& e : out) generate(e, g);
  } else if constexpr (IsTextMap<T>::value) {
    out.clear();
    if (g.fill != Fill::Empty && g.depth <= 7) {
      ++g.depth;
      // The keys are deliberately out of order and include the empty one, so key sorting and odd
      // keys are exercised.
      for (const char* key : {"b", "a", ""}) generate(out[key], g);
      --g.depth;
    }
  } else if constexpr (UnitAlternative<T>) {
    (void)out;
  } else {
    constexpr DescKind kind = desc_kind<T>();
    const auto& d = description<T>();
    if constexpr (kind == DescKind::Enum) {
      // The cast relies on enumerators numbered from 0 in the order of the names: with three
      // names, turn 5 gives the third.
      out = static_cast<T>(g.fill == Fill::Empty ? 0 : turn % d.names.size());
    } else if constexpr (kind == DescKind::Record) {
      ++g.depth;
      generate_fields(out, g);
      --g.depth;
    } else {
      using Var = VariantOf<T>;
      constexpr size_t n = std::variant_size_v<Var>;
      read_detail::at_index<n>(turn % n, [&]<size_t I>() {
        auto& alt = as_variant(out).template emplace<I>();
        ++g.depth;
        generate(alt, g);
        --g.depth;
      });
    }
  }
}

// The starting turn shifts every choice in the value, so calling with successive turns covers
// different alternatives and extremes.
template <class T>
T generated(Fill fill, size_t turn = 0) {
  Gen g{fill, 0, turn};
  T out{};
  generate(out, g);
  return out;
}

// The array form: every record (that has one) as the array of its fields in
// declaration order, trailing fields that hold their defaults left off, tagged
// variants as [tag, fields...] or [tag, content]. A value that has no array
// form (an unset settable field before a field that must be written) clears
// `representable`.
template <class T>
json::Value array_form(const T& v, bool& representable);

// Matches an optional of an optional, whose unset state has no notation of its own in an array.
template <class T>
struct IsSettable : std::false_type {};
template <class T>
struct IsSettable<std::optional<std::optional<T>>> : std::true_type {};

template <class R>
void append_array_fields(json::Array& out, const R& rec, bool& representable) {
  // Starts after anything already in the array, so the tag of a variant is never cut off with the
  // trailing defaults.
  size_t keep = out.size();
  bool unset_pending = false;
  for_each_field(description<R>(), [&](const auto& f) {
    const auto& v = rec.*(f.member);
    using M = std::remove_cvref_t<decltype(v)>;
    // Defaults are pushed too, since an array field is known by its position alone; whether it
    // stays is settled by keep.
    out.push_back(array_form(v, representable));
    bool at_default = false;
    if constexpr (std::equality_comparable<M>) at_default = f.has_default && v == f.dflt;
    if (!at_default) {
      keep = out.size();
      // The unset field before this one would stand in the array as null and read back as cleared.
      // With fill unset and a later gap of 0 there is no array form; with gap at its default of
      // 150 both are cut and the value is fine.
      if (unset_pending) representable = false;
    }
    if constexpr (IsSettable<M>::value) {
      // Noted after the check above, so a field does not count as standing before itself.
      if (!v.has_value()) unset_pending = true;
    }
  });
  out.resize(keep);
}

template <class T>
json::Value array_form(const T& v, bool& representable) {
  if constexpr (IsOptional<T>::value) {
    // An unset and a cleared settable field both come out as null here, which is why
    // append_array_fields has to tell them apart.
    if (!v.has_value()) return json::Value();
    return array_form(*v, representable);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    json::Array a;
    for (const auto& item : v) a.push_back(array_form(item, representable));
    return json::Value(std::move(a));
  } else if constexpr (IsTextMap<T>::value) {
    // Maps stay objects because their keys are data; only the values take the array form.
    json::Object o;
    for (const auto& [k, item] : v) o.insert_or_assign(k, array_form(item, representable));
    return json::Value(std::move(o));
  } else if constexpr (!Described<T>) {
    return to_json(v);
  } else {
    constexpr DescKind kind = desc_kind<T>();
    const auto& d = description<T>();
    if constexpr (kind == DescKind::Enum) {
      return to_json(v);
    } else if constexpr (kind == DescKind::Record) {
      if (d.has_flat) return to_json(v);  // objects only
      json::Array a;
      append_array_fields(a, v, representable);
      return json::Value(std::move(a));
    } else if constexpr (kind == DescKind::Internal) {
      return std::visit(
          [&](const auto& alt) {
            using A = std::remove_cvref_t<decltype(alt)>;
            json::Array a;
            // Tag and fields share one array, as in ["move", 0.5, -1.0]; an alternative without
            // content gives just ["close"].
            a.push_back(json::Value(d.names[as_variant(v).index()]));
            if constexpr (!UnitAlternative<A>) append_array_fields(a, alt, representable);
            return json::Value(std::move(a));
          },
          as_variant(v));
    } else if constexpr (kind == DescKind::Adjacent) {
      return std::visit(
          [&](const auto& alt) {
            using A = std::remove_cvref_t<decltype(alt)>;
            json::Array a;
            a.push_back(json::Value(d.names[as_variant(v).index()]));
            if constexpr (UnitAlternative<A>) {
              // The adjacent form needs both places filled: the reader refuses ["noDrawing"] for
              // its length, so the missing content is written as null.
              a.push_back(json::Value());
            } else {
              a.push_back(array_form(alt, representable));
            }
            return json::Value(std::move(a));
          },
          as_variant(v));
    } else {
      // Untagged values stay as written: their records are read from maps only.
      return to_json(v);
    }
  }
}

}  // namespace slides::model::testing

// The generators and array forms of the deck records are compiled once, in
// generate_instances_*.cpp; the test files call them.
#include "model/json_instances.h"

// Names both templates for one type of slides::model. With extern as PREFIX it declares the
// instantiations, and with an empty PREFIX it defines them.
#define SLIDES_GENERATE_ENTRIES(PREFIX, T)                                   \
  PREFIX template void slides::model::testing::generate<slides::model::T>( \
      slides::model::T&, slides::model::testing::Gen&);                     \
  PREFIX template slides::json::Value slides::model::testing::array_form<slides::model::T>(const slides::model::T&, bool&);
#define SLIDES_GENERATE_DECLARE(T) SLIDES_GENERATE_ENTRIES(extern, T)
#define SLIDES_GENERATE_DEFINE(T) SLIDES_GENERATE_ENTRIES(, T)

// Including files leave these instantiations to the linker, so each listed type needs its
// definition in one of the instance files.
SLIDES_JSON_TYPES(SLIDES_GENERATE_DECLARE)
