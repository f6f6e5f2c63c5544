// The small part of PowerPoint's object model that the slides host answers:
// ActivePresentation.Slides (Count, Item, Add), a Slide (Shapes, Delete), its
// Shapes (Count, Item, AddShape), a Shape (Left, Top, Width, Height in points,
// TextFrame.TextRange.Text, Delete). Objects are named by ids, never by
// positions; every read takes a fresh deck snapshot and every change is a deck
// operation. Whatever the model does not cover is refused with error 438
// naming the whole member path.
#pragma once

#include <string>
#include <variant>

#include "vba/host/slides_host.h"
#include "vba/runtime/member_path.h"

namespace slides::vba {

// Where a member path ends.
struct GeometryTarget {
  std::string slide_id;
  std::string element_id;
  std::string member;  // "left", "top", "width" or "height"
};
struct TextTarget {
  std::string slide_id;
  std::string element_id;
};
using HostResolution = std::variant<HostObjectDescriptor, VbaValue, GeometryTarget, TextTarget, VbaError>;

// Walks the path (without its trailing named arguments) from its first
// segment; the deck operations of Slides.Add, AddShape and Delete are sent
// during the walk, whoever asked.
HostResolution resolve_host_member(SlidesHost& host, const MemberPath& path);

// A read or a call: an object becomes a host-object value; geometry and text
// are read from a snapshot.
Result<VbaValue, VbaError> read_host_member(SlidesHost& host, const MemberPath& path);
// An assignment: only geometry and text can be assigned.
Result<void, VbaError> assign_host_member(SlidesHost& host, const MemberPath& path, const VbaValue& value);

}  // namespace slides::vba
