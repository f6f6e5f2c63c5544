// The shapes of a source slide's p:spTree by cNvPr id: the node that stands
// for each shape, and the node whose range goes when the shape is cut out or
// deleted. An ink stroke inside alternate content is found by its own id but
// goes together with its wrapper; any other alternate-content block counts as
// one shape, found by the id of the frame in the branch that is read.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "opc/xml.h"

namespace slides::pptx {

// cNvPr id text (as the attribute reads, not parsed) to the shape's node, in
// byte order of the ids.
using SourceShapeIndex = std::map<std::string, opc::XmlNode, std::less<>>;

// The shapes of the tree in document order, a group's own entry before its
// members'. The error is the first id found twice.
Result<SourceShapeIndex, std::string> index_source_shapes(opc::XmlNode tree);

// Every shape of the tree whose id is the key, in document order (a slide may
// give one id to several shapes).
std::vector<opc::XmlNode> source_shapes_with_key(opc::XmlNode tree, std::string_view key);

// The frame a shape node stands for: the branch of an alternate-content block
// that the reader takes (null when it has none), else the node itself.
opc::XmlNode shape_frame(opc::XmlNode node);

// The node whose whole range stands for the shape of an index entry: the
// mc:AlternateContent around an ink content part, else the node itself.
opc::XmlNode outer_shape_node(opc::XmlNode node);

}  // namespace slides::pptx
