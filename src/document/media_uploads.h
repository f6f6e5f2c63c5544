// Media that pastes carry with them: reading and vetting the "media" list of a
// paste (pictures, sounds and videos told by their signatures), and storing the
// uploads under part names of the document's media store.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/element_snapshot.h"

namespace slides::document {

inline constexpr uint64_t kMediaSizeLimit = 67108864;

// One accepted item of a "media" list.
struct MediaUpload {
  std::string mediaId;
  std::string bytes;
  std::string contentType;
  std::string extension;
  bool isMedia = false;  // sound or video, stored under a media name
};

DocResult<std::vector<MediaUpload>> parse_media_uploads(const json::Value* media, const std::vector<MediaRef>& refs);

// Stores the uploads (equal bytes and type reuse the stored entry) and gives
// the pairs (upload id, stored id) in upload order.
std::vector<std::pair<std::string, std::string>> store_media_uploads(CoreDocument& document,
                                                                     std::vector<MediaUpload> uploads);
// Whether the document knows a media id: its store or its source package.
bool document_has_media(const CoreDocument& document, std::string_view id);

// The element's media references renamed by the pairs (the first matching pair wins).
void rename_element_media(model::Element& element, const std::vector<std::pair<std::string, std::string>>& renames);
void rename_media_ids(model::Slide& slide, const std::vector<std::pair<std::string, std::string>>& renames);
// Those of the pictures that fill a pasted diagram's shapes, which a save
// writes from the model where the diagram copies none of this document's: a
// copy keeps those of its origin.
void rename_frame_media(model::Element& element, const std::vector<std::pair<std::string, std::string>>& renames);

// The id of the video or sound of a picture that the document can neither
// measure nor hand out: no recorded length and no stored bytes; none otherwise.
std::optional<std::string> unmeasured_picture_media(const CoreDocument& document, const json::Value* slide_id,
                                                    const json::Value* element_id);
// "anim" and the next number of the document's id counter.
DocResult<std::string> new_animation_id(CoreDocument& document);

// The source element a copied element goes back to: the one it was copied
// from, or where that one is a copy too, the one that goes back to.
void record_element_origin(CoreDocument& document, const std::string& new_id, const std::string& source_id);
// The slide a copied slide goes back to: the one it was copied from, or where
// that one is a copy too, the one that goes back to.
void record_slide_origin(CoreDocument& document, const std::string& new_id, const std::string& source_id);

// The media ids under which the uploads give other bytes than this document
// holds under them (in its media store, or in the package it was opened from
// where the session lends it): a snapshot that names one shows a picture,
// sound or video of another deck, whatever its ids and names say.
std::set<std::string> media_of_other_decks(const CoreDocument& document, const std::vector<MediaUpload>& uploads);
// Whether a snapshot, or any value within it, names one of the media ids
// (as a "mediaId" or as the "preview" of a frame).
bool names_media_of(const json::Value& snapshot, const std::set<std::string>& ids);

// Whether the pasted snapshot of an opaque element is a copy of the frame its
// "id" names in this document: a graphic frame of the same kind showing the
// same content as the session holds it (where it stands left aside), on a
// slide of the deck, or on a slide as opened when the deck no longer holds
// that id. A snapshot of another deck may name an id of this one that holds
// something else.
bool pastes_frame_of_document(const CoreDocument& document, const json::Value& snapshot);
// The element of this document an element id names, with the slide it stands
// on: on a slide of the deck, or on the slide as opened when the deck no
// longer holds that id. Both null where neither holds it.
struct DocumentElement {
  const model::Element* element = nullptr;
  const model::Slide* slide = nullptr;
};
DocumentElement element_of_document(const CoreDocument& document, std::string_view id);
// The slide of this document of the id: on the deck, or as opened when the
// deck no longer holds it; null where neither does.
const model::Slide* slide_of_document(const CoreDocument& document, std::string_view slide_id);

// A pasted frame that copies none of this document and that a save makes anew
// from what the session holds (an equation of its text, a chart of its view, a
// diagram of its shapes): the picture that showed it in its own package is
// none of the new frame's, nor is the digest of the part it embedded there,
// and an equation written anew shows no picture, as one put in does. Other
// frames, which a save cannot make, stay as pasted.
void show_frame_made_anew(model::OpaqueElement& frame);

}  // namespace slides::document
