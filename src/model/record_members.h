// Copying, moving, destruction and equality of the large deck records, compiled
// once in the model library.
//
// A record that many files copy or compare declares these members with
// SLIDES_RECORD_MEMBERS(X) in place of a defaulted `operator==`; one file of
// the model library defines them with SLIDES_RECORD_MEMBERS_DEFINE(X). They
// stay memberwise: the same copies and the same equality as the defaulted
// members, but a file that copies a Slide calls one function instead of
// compiling the copying of every record a slide holds. Such a record is no
// longer an aggregate: build it field by field, not with braces.
#pragma once

#define SLIDES_RECORD_MEMBERS(X) \
  X();                           \
  X(const X&);                   \
  X(X&&) noexcept;               \
  X& operator=(const X&);        \
  X& operator=(X&&) noexcept;    \
  ~X();                          \
  bool operator==(const X&) const;

#define SLIDES_RECORD_MEMBERS_DEFINE(X)        \
  X::X() = default;                            \
  X::X(const X&) = default;                    \
  X::X(X&&) noexcept = default;                \
  X& X::operator=(const X&) = default;         \
  X& X::operator=(X&&) noexcept = default;     \
  X::~X() = default;                           \
  bool X::operator==(const X&) const = default;
