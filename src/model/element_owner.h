// Element ids that name the layout or master holding them.
#pragma once

#include <string_view>
#include <vector>

#include "model/element.h"

namespace slides::model {

// The elements of a copied layout or master: ids and group ids that begin with
// the owner id `from` and "-" begin with `to` and "-" instead, as a package
// reader names the elements of the copy's part.
void move_elements_to_owner(std::vector<Element>& elements, std::string_view from, std::string_view to);

}  // namespace slides::model
