// Braced GUID texts derived from model ids, so that the same id always gives
// the same GUID. The package writers use them where an extension wants a GUID
// (sections, caption tracks, text fields, comments), and the session uses them
// for ids that are stored as GUIDs.
#pragma once

#include <string>
#include <string_view>

namespace slides::guids {

// An id that already is a braced GUID (38 characters, hexadecimal digits of
// either case, dashes at 9, 14, 19 and 24) is returned unchanged; any other id
// is hashed (64-bit FNV-1a over its UTF-8 bytes) into "{5EC7…}".
std::string guid_from_id(std::string_view id);

// A braced GUID from two 64-bit FNV-1a hashes of the key's bytes (the standard
// offset basis and a second one): the id of a comment reply or author.
std::string hashed_guid(std::string_view key);

// Whether the text is a braced GUID as guid_from_id keeps it.
bool is_braced_guid(std::string_view text);

}  // namespace slides::guids
