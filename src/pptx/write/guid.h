// GUID texts derived from the text ids of the deck model, so that the same id
// gives the same GUID in every save and in every writer.
#pragma once

#include <string>
#include <string_view>

namespace slides::pptx {

// A well-formed braced GUID comes back unchanged (its letters keep their case);
// any other id gives "{5EC7…}" built from the 64-bit FNV-1a hash of its bytes.
std::string guid_from_id(std::string_view id);

// A braced GUID built from two 64-bit FNV-1a hashes of the key's bytes (the
// standard offset basis and a second one): the id of a comment reply or author.
std::string hashed_guid(std::string_view key);

}  // namespace slides::pptx
