/*
 * Builds the segments of a member access, renders a path of them as text and splits off a trailing
 * list of named arguments. A factory sets the kind and the one field that belongs to it, leaving
 * the rest at their defaults. The renderer chooses the field to read by that kind, so a new kind
 * needs a matching factory and a matching case.
 */
#include "vba/runtime/member_path.h"

#include "vba/runtime/value_text.h"

namespace slides::vba {

PathSegment PathSegment::root(std::string name) {
  PathSegment segment;
  segment.kind = Kind::Root;
  segment.name = std::move(name);
  return segment;
}

PathSegment PathSegment::of_value(VbaValue value) {
  PathSegment segment;
  segment.kind = Kind::Value;
  segment.value = std::move(value);
  return segment;
}

PathSegment PathSegment::member(std::string name) {
  PathSegment segment;
  segment.kind = Kind::Member;
  segment.name = std::move(name);
  return segment;
}

PathSegment PathSegment::bang(std::string name) {
  PathSegment segment;
  segment.kind = Kind::Bang;
  segment.name = std::move(name);
  return segment;
}

PathSegment PathSegment::with_arguments(std::vector<VbaValue> arguments) {
  PathSegment segment;
  segment.kind = Kind::Arguments;
  segment.arguments = std::move(arguments);
  return segment;
}

PathSegment PathSegment::with_named_arguments(std::vector<NamedArgument> named) {
  PathSegment segment;
  segment.kind = Kind::NamedArguments;
  segment.named = std::move(named);
  return segment;
}

namespace {

// Appends to `out`, so the caller's order of segments becomes the order of the text. The
// separators belong to the segment that follows: a Member brings its own dot.
void render_segment(const PathSegment& segment, std::string& out) {
  switch (segment.kind) {
    case PathSegment::Kind::Root:
      out += segment.name;
      break;
    case PathSegment::Kind::Value:
      out += describe_value(segment.value);
      break;
    case PathSegment::Kind::Member:
      out += "." + segment.name;
      break;
    case PathSegment::Kind::Bang:
      out += "!" + segment.name;
      break;
    case PathSegment::Kind::Arguments:
      out += "(";
      // The comma goes before all items but the first, so an empty list gives "()".
      for (size_t i = 0; i < segment.arguments.size(); ++i) {
        if (i > 0) out += ", ";
        out += describe_value(segment.arguments[i]);
      }
      out += ")";
      break;
    case PathSegment::Kind::NamedArguments:
      out += "(";
      for (size_t i = 0; i < segment.named.size(); ++i) {
        if (i > 0) out += ", ";
        out += segment.named[i].name + ":=" + describe_value(segment.named[i].value);
      }
      out += ")";
      break;
  }
}

}  // namespace

std::string render_member_path(const MemberPath& path) {
  std::string out;
  for (const PathSegment& segment : path) render_segment(segment, out);
  return out;
}

std::pair<MemberPath, std::vector<NamedArgument>> split_call_arguments(const MemberPath& path) {
  // The emptiness test has to come first, since back() on an empty vector is undefined. Named
  // arguments anywhere but at the end stay in the path.
  if (path.empty() || path.back().kind != PathSegment::Kind::NamedArguments) return {path, {}};
  MemberPath rest(path.begin(), path.end() - 1);
  return {std::move(rest), path.back().named};
}

}  // namespace slides::vba
