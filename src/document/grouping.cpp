/*
 * Groups and ungroups slide elements by setting or clearing the group id that the members share.
 * Grouping also gathers the members into one unbroken run of the element list, so that nothing
 * else lies between them in the stacking order. Both handlers check the request, edit a copy of
 * the slide and hand it to commit_slide_edit, so a refused request leaves the slide as it was. The
 * two helpers between them decide what an animation may still refer to; they count a group id as a
 * valid target, which is why ungrouping has to clear animations too.
 */
#include "document/grouping.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/format.h"
#include "document/history.h"
#include "document/shared.h"
#include "document/slide_ops.h"

namespace slides::document {

// Refusals come in a fixed order: too few different ids, then the first id in request order that
// is not on the slide, then the first member that already has a group. Groups therefore do not
// nest.
DocResult<json::Object> handle_element_group(CoreDocument& document, const ElementGroupParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const json::Value* ids = given(params.elementIds);
  // Names and elements go by tables: a group of thousands on a slide of
  // thousands is made in time linear in them.
  std::vector<const json::Value*> distinct;
  // The views borrow the strings inside params.elementIds, which outlive this call. The set is
  // used again below to tell members from other elements.
  std::unordered_set<std::string_view> distinct_names;
  if (ids != nullptr && ids->is_array()) {
    for (const json::Value& id : ids->as_array()) {
      if (id.is_string()) {
        if (distinct_names.insert(id.as_string()).second) distinct.push_back(&id);
        continue;
      }
      // Ids that are not strings are kept and compared by value, so that they get a fitting
      // refusal later: ["a", 5] passes the count and fails with "no element 5", while [5, 5]
      // counts as one.
      auto same = [&id](const json::Value* seen) { return *seen == id; };
      if (std::none_of(distinct.begin(), distinct.end(), same)) distinct.push_back(&id);
    }
  }
  // A missing parameter or one that is not an array leaves the list empty and ends here as well.
  // Naming one element twice does not make two.
  if (distinct.size() < 2) return err(document_error("invalid-params", "group needs two different elements"));
  const model::Slide& slide = open_deck(document).slides[index.value()];
  std::unordered_map<std::string_view, const model::Element*> on_slide;
  on_slide.reserve(slide.elements.size());
  for (const model::Element& element : slide.elements) on_slide.emplace(model::element_id(element), &element);
  std::vector<std::string> members;
  std::vector<const model::Element*> member_elements;
  for (const json::Value* id : distinct) {
    const auto found = id->is_string() ? on_slide.find(id->as_string()) : on_slide.end();
    if (found == on_slide.end()) {
      return err(document_error("element-not-found", fill("no element {}", value_as_text(id))));
    }
    members.push_back(id->as_string());
    member_elements.push_back(found->second);
  }
  // A pass of its own, after all names are resolved, so an unknown id is reported ahead of a
  // grouped member.
  for (size_t i = 0; i < members.size(); ++i) {
    if (model::element_group_id(*member_elements[i])) {
      return err(document_error("invalid-params", fill("element {} is already grouped", members[i])));
    }
  }
  // The group id is asked for once the members have passed the checks, since from here on it will
  // be used.
  auto group_id = new_element_id(document, slide.id, true);
  if (!group_id.ok()) return err(std::move(group_id).error());

  // The members become one run in the stacking order, where the topmost of them was.
  auto is_member = [&distinct_names](const model::Element& element) {
    return distinct_names.contains(model::element_id(element));
  };
  // Ends as the index of the highest member. At least two different members were found on the
  // slide, so the starting 0 never stands in for a missing one.
  size_t top = 0;
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    if (is_member(slide.elements[i])) top = i;
  }
  // With a, b, c, d, e on the slide and b and d grouped, top is 3: a and c go below, b and d form
  // the run, e goes above, which gives a, c, b, d, e. The order within each part stays. The
  // element at top is itself a member, so it never reaches the comparison with top.
  std::vector<model::Element> below, grouped, above;
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    model::Element element = slide.elements[i];
    if (is_member(element)) {
      model::element_group_id(element) = group_id.value();
      grouped.push_back(std::move(element));
    } else {
      (i < top ? below : above).push_back(std::move(element));
    }
  }
  model::Slide edited = slide;
  edited.elements = std::move(below);
  edited.elements.insert(edited.elements.end(), std::make_move_iterator(grouped.begin()),
                         std::make_move_iterator(grouped.end()));
  edited.elements.insert(edited.elements.end(), std::make_move_iterator(above.begin()),
                         std::make_move_iterator(above.end()));
  const uint64_t rev = commit_slide_edit(document, index.value(), std::move(edited));

  json::Array listed;
  // Read again from the deck, because the slide there is the committed one. The ids are thus
  // answered in stacking order, not in the order of the request.
  for (const model::Element& element : open_deck(document).slides[index.value()].elements) {
    if (model::element_group_id(element) == group_id.value()) listed.emplace_back(model::element_id(element));
  }
  json::Object answer;
  answer.insert_or_assign("elementIds", json::Value(std::move(listed)));
  answer.insert_or_assign("groupId", json::Value(group_id.value()));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// Group ids count because an animation can name a whole group. Each call scans the slide's
// elements from the start.
bool slide_has_element(const model::Slide& slide, std::string_view id) {
  return std::any_of(slide.elements.begin(), slide.elements.end(), [id](const model::Element& element) {
    const auto& group = model::element_group_id(element);
    return model::element_id(element) == id || (group && *group == id);
  });
}

void drop_orphan_animations(model::Slide& slide) {
  auto orphaned = [&slide](const model::Animation& animation) {
    return !slide_has_element(slide, animation.elementId) ||
           (animation.triggeredBy && !slide_has_element(slide, *animation.triggeredBy));
  };
  // The test reads the slide's elements and not its animations, so it is unaffected by remove_if
  // shifting the animations while it runs.
  slide.animations.erase(std::remove_if(slide.animations.begin(), slide.animations.end(), orphaned),
                         slide.animations.end());
}

DocResult<json::Object> handle_element_ungroup(CoreDocument& document, const ElementUngroupParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const json::Value* name = given(params.groupId);
  if (name == nullptr || !name->is_string() || name->as_string().empty()) {
    return err(document_error("invalid-params", fill("group name must be a non-empty string, got {}", value_as_text(name))));
  }
  // The group ids are cleared on a copy, and an unknown group is noticed after the walk by the
  // empty member list; returning then simply drops the copy.
  model::Slide edited = open_deck(document).slides[index.value()];
  json::Array members;
  for (model::Element& element : edited.elements) {
    auto& group = model::element_group_id(element);
    if (group && *group == name->as_string()) {
      group.reset();
      members.emplace_back(model::element_id(element));
    }
  }
  if (members.empty()) return err(document_error("element-not-found", fill("no group {}", name->as_string())));
  // Must follow the loop above: as long as a member carried the group id, an animation of the
  // group would still count as attached. Animations that name a member by its own id stay.
  drop_orphan_animations(edited);
  const uint64_t rev = commit_slide_edit(document, index.value(), std::move(edited));
  json::Object answer;
  answer.insert_or_assign("elementIds", json::Value(std::move(members)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// The handlers are declared in the header too, so they can be called directly as well as by these
// operation names.
void register_grouping_ops(OperationTable& table) {
  table.add<handle_element_group>("element_group");
  table.add<handle_element_ungroup>("element_ungroup");
}

}  // namespace slides::document
