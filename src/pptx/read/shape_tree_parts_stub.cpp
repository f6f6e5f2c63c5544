// TEMPORARY: minimal stand-ins for the readers declared in shape_tree_parts.h,
// so that the walker and the shape reader link and run before the real readers
// exist. The element readers read nothing and record nothing; the fill, outline
// and effect readers give nothing. Each function here goes when its real reader
// lands (and this file with the last of them).
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {

void read_graphic_frame(const ReadContext&, opc::XmlNode, const std::optional<opc::Xfrm>&,
                        const std::optional<std::string>&, std::vector<model::Element>&, LoadNotes&) {}

}  // namespace slides::pptx
