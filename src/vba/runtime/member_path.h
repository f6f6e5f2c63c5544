// A member access as the interpreter builds it, such as
// ActivePresentation.Slides(1).Shapes.AddShape(1, 10, 10, 100, 100): rendered in
// messages, handed to the host and judged by the capability gate.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vba/runtime/value.h"

namespace slides::vba {

struct NamedArgument {
  std::string name;
  VbaValue value;
};

struct PathSegment {
  enum class Kind : uint8_t {
    Root = 0,            // a root name, as it is
    Value = 1,           // a value (an object or an index), rendered by describe_value
    Member = 2,          // ".name"
    Bang = 3,            // "!name"
    Arguments = 4,       // positional arguments or indexes: "(a, b)"
    NamedArguments = 5,  // "(name:=a, other:=b)"
  };

  Kind kind = Kind::Root;
  // The name of Root, Member and Bang.
  std::string name;
  // The value of a Value segment.
  VbaValue value;
  std::vector<VbaValue> arguments;
  std::vector<NamedArgument> named;

  static PathSegment root(std::string name);
  static PathSegment of_value(VbaValue value);
  static PathSegment member(std::string name);
  static PathSegment bang(std::string name);
  static PathSegment with_arguments(std::vector<VbaValue> arguments);
  static PathSegment with_named_arguments(std::vector<NamedArgument> named);
};

using MemberPath = std::vector<PathSegment>;

// The segments' texts one after another: 'Slides(1).Name', 'Shapes("Title 1")'.
std::string render_member_path(const MemberPath& path);

// Takes a trailing list of named arguments off the path: the path without it and
// its arguments, or the whole path and no arguments when it does not end in one.
std::pair<MemberPath, std::vector<NamedArgument>> split_call_arguments(const MemberPath& path);

}  // namespace slides::vba
