// The presentation-properties part (presProps): the slide-show settings and the
// read-only recommendation.
#pragma once

#include <optional>
#include <string_view>

#include "model/deck.h"
#include "opc/package.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The p14:showMediaCtrls element among the descendants of p:showPr's p:extLst.
opc::XmlNode find_show_media_controls(opc::XmlNode show_pr);

// The show settings of the presentation part's presProps part; none when the
// part gives nothing beyond the defaults. An unreadable part costs the note
// "show-settings-unreadable"; only a failed relationship lookup is an error.
ReadResult<std::optional<model::ShowSettings>> read_show_settings(const opc::Package& package,
                                                                  std::string_view presentation_part,
                                                                  LoadNotes& notes);
// The same from the presentation part's relationships as read already.
std::optional<model::ShowSettings> read_show_settings(const opc::Package& package,
                                                      const std::vector<opc::Relationship>& presentation_relationships,
                                                      LoadNotes& notes);

// True when the presProps part recommends opening read-only; never false.
ReadResult<std::optional<bool>> read_readonly_recommended(const opc::Package& package,
                                                          std::string_view presentation_part);
std::optional<bool> read_readonly_recommended(const opc::Package& package,
                                              const std::vector<opc::Relationship>& presentation_relationships);

}  // namespace slides::pptx
