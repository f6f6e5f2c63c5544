/*
 * Builds and edits the markup of media time nodes as plain text, while tracking where the p:cTn id
 * values stand in it. The helpers change the text through edit(), which shifts those places, so
 * settings can be applied in any number before numbering. Numbering comes last: it copies the text
 * and puts counter values into the tracked places, leaving the node itself unchanged.
 */
#include "pptx/write/media_nodes.h"

#include "base/fatal.h"
#include "base/format.h"

namespace slides::pptx {

namespace {

// Replaces `length` bytes at `at` by the text and moves the id places behind.
void edit(MediaTimingEntry& node, size_t at, size_t length, std::string_view text) {
  node.markup.replace(at, length, text);
  for (auto& [start, end] : node.id_positions) {
    // Places before the edit stay put; those behind it move by the difference in length. Inserting
    // the 9 bytes of ` mute="1"` at 20 moves a place 50..51 to 59..60.
    if (start >= at + length) {
      start = start - length + text.size();
      end = end - length + text.size();
    } else if (start >= at && length > 0) {
      // A place that starts inside the replaced bytes has no position to move to.
      fatal("место номера задето");
    }
  }
}

// Removes the first ` name="…"` of the node.
void remove_attribute(MediaTimingEntry& node, std::string_view name) {
  // The leading space and the `="` make this match a whole attribute name rather than the tail of
  // a longer one. The space is removed along with the attribute.
  const std::string start = fill(" {}=\"", name);
  const size_t at = node.markup.find(start);
  if (at == std::string::npos) return;
  const size_t close = node.markup.find('"', at + start.size());
  if (close == std::string::npos) return;
  edit(node, at, close + 1 - at, "");
}

// A missing anchor leaves the node unchanged, as in the two helpers below.
void insert_after(MediaTimingEntry& node, std::string_view anchor, std::string_view text) {
  const size_t at = node.markup.find(anchor);
  if (at != std::string::npos) edit(node, at + anchor.size(), 0, text);
}

void insert_before(MediaTimingEntry& node, std::string_view anchor, std::string_view text) {
  const size_t at = node.markup.find(anchor);
  if (at != std::string::npos) edit(node, at, 0, text);
}

void replace_first(MediaTimingEntry& node, std::string_view from, std::string_view to) {
  const size_t at = node.markup.find(from);
  if (at != std::string::npos) edit(node, at, from.size(), to);
}

}  // namespace

std::optional<MediaTimingEntry> new_media_node(std::string_view kind, uint32_t shape_id) {
  // The kind is also used as the element name in the markup.
  if (kind != "video" && kind != "audio") return std::nullopt;
  const std::string_view end_conditions =
      kind == "audio" ? "<p:endCondLst><p:cond evt=\"onStopAudio\" delay=\"0\"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond>"
                        "</p:endCondLst>"
                      : "";
  MediaTimingEntry node;
  node.markup = fill("<p:{}><p:cMediaNode><p:cTn id=\"0\" fill=\"hold\" display=\"0\"><p:stCondLst>"
                     "<p:cond delay=\"indefinite\"/></p:stCondLst>{}</p:cTn><p:tgtEl><p:spTgt spid=\"{}\"/></p:tgtEl>"
                     "</p:cMediaNode></p:{}>",
                     kind, end_conditions, shape_id, kind);
  // The first match is the p:cTn id, since spid comes later in the template. Adding 4 skips
  // `id="`, so the place covers just the digit: 34..35 for either kind.
  const size_t at = node.markup.find("id=\"0\"") + 4;
  node.id_positions.emplace_back(at, at + 1);
  node.shape_id = shape_id;
  return node;
}

void apply_media_options(MediaTimingEntry& node, const model::MediaLink& link) {
  // Clearing these first means a setting that is absent or at its default leaves no old attribute
  // behind.
  for (std::string_view name : {"vol", "mute", "fullScrn", "showWhenStopped", "repeatCount"}) {
    remove_attribute(node, name);
  }
  // A node whose timing states no fill (as LibreOffice writes it) holds: it
  // gains the attribute that looping and rewinding are written beside.
  const bool fill_stated =
      node.markup.find(" fill=\"hold\"") != std::string::npos || node.markup.find(" fill=\"remove\"") != std::string::npos;
  // Must run before the loop and rewind steps, which search for an existing fill attribute.
  if (!fill_stated && (link.loopPlay.value_or(false) || link.rewind.value_or(false))) {
    insert_after(node, "<p:cTn", " fill=\"hold\"");
  }
  // Each insertion lands directly behind the tag name, so later ones stand in front: volume 50
  // plus mute gives `mute="1" vol="50"`.
  if (link.volume) insert_after(node, "<p:cMediaNode", fill(" vol=\"{}\"", *link.volume));
  if (link.mute.value_or(false)) insert_after(node, "<p:cMediaNode", " mute=\"1\"");
  // The anchor starts at the `>` that closes the parent's opening tag, so the attribute lands on
  // p:video or p:audio, not on p:cMediaNode.
  if (link.fullScreen.value_or(false)) insert_before(node, "><p:cMediaNode", " fullScrn=\"1\"");
  if (!link.showWhenStopped.value_or(true)) insert_after(node, "<p:cMediaNode", " showWhenStopped=\"0\"");
  if (link.loopPlay.value_or(false)) insert_before(node, " fill=\"", " repeatCount=\"indefinite\"");
  if (link.rewind.value_or(false)) {
    replace_first(node, "fill=\"hold\"", "fill=\"remove\"");
  } else {
    // Without rewind an earlier "remove" is turned back; a node with no fill stays without one.
    replace_first(node, "fill=\"remove\"", "fill=\"hold\"");
  }
}

std::string renumber_node_ids(const MediaTimingEntry& node, int32_t& counter) {
  std::string out;
  size_t from = 0;
  for (const auto& [start, end] : node.id_positions) {
    // Places must ascend without overlap and lie within the text, or the copy length below would
    // wrap around.
    if (start < from || end < start || end > node.markup.size()) fatal("места номеров не по порядку");
    out.append(node.markup, from, start - from);
    // The counter is the caller's and runs on across nodes: starting at 5, a node with one place
    // gets id 5 and leaves 6 for the next.
    out += std::to_string(counter++);
    from = end;
  }
  out.append(node.markup, from);
  return out;
}

void append_media_nodes(const std::vector<MediaTimingEntry>& nodes, int32_t& counter, std::string& out) {
  for (const MediaTimingEntry& node : nodes) out += renumber_node_ids(node, counter);
}

}  // namespace slides::pptx
