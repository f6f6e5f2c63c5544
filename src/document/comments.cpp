// Review comments of slides: adding, answering, editing, resolving and
// removing comments and replies, and clearing them from a slide or the deck.
// The author and time of a comment are what the request says; the document
// reads no clock.
#include "document/comments.h"

#include "base/format.h"
#include "base/text.h"
#include "document/history.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "model/comment_params.h"
#include "model/deck_json.h"

namespace slides::document {

namespace {

// Each member is a Param, which may be absent or of the wrong type until the handler checks it.
// slideId, text, author and created are needed; elementId and position exclude each other, and
// both may be absent.
struct CommentAddParams {
  Param slideId, text, author, created, elementId, position;
};
inline auto describe(model::Tag<CommentAddParams>) {
  using P = CommentAddParams;
  return model::record<P>("CommentAddParams", model::field("slideId", &P::slideId), model::field("text", &P::text),
                          model::field("author", &P::author), model::field("created", &P::created),
                          model::field("elementId", &P::elementId), model::field("position", &P::position));
}
struct CommentReplyParams {
  Param slideId, commentId, text, author, created;
};
inline auto describe(model::Tag<CommentReplyParams>) {
  using P = CommentReplyParams;
  return model::record<P>("CommentReplyParams", model::field("slideId", &P::slideId),
                          model::field("commentId", &P::commentId), model::field("text", &P::text),
                          model::field("author", &P::author), model::field("created", &P::created));
}
// replyId chooses the target: with it the text of that reply is replaced, without it the text of
// the comment itself.
struct CommentEditParams {
  Param slideId, commentId, text, replyId;
};
inline auto describe(model::Tag<CommentEditParams>) {
  using P = CommentEditParams;
  return model::record<P>("CommentEditParams", model::field("slideId", &P::slideId),
                          model::field("commentId", &P::commentId), model::field("text", &P::text),
                          model::field("replyId", &P::replyId));
}
// Without replyId the whole comment goes, and its replies with it; with replyId the comment stays
// and loses that one reply.
struct CommentDeleteParams {
  Param slideId, commentId, replyId;
};
inline auto describe(model::Tag<CommentDeleteParams>) {
  using P = CommentDeleteParams;
  return model::record<P>("CommentDeleteParams", model::field("slideId", &P::slideId),
                          model::field("commentId", &P::commentId), model::field("replyId", &P::replyId));
}
struct CommentResolveParams {
  Param slideId, commentId, resolved;
};
inline auto describe(model::Tag<CommentResolveParams>) {
  using P = CommentResolveParams;
  return model::record<P>("CommentResolveParams", model::field("slideId", &P::slideId),
                          model::field("commentId", &P::commentId), model::field("resolved", &P::resolved));
}
struct CommentsClearParams {
  Param slideId;
};
inline auto describe(model::Tag<CommentsClearParams>) {
  return model::record<CommentsClearParams>("CommentsClearParams",
                                            model::field("slideId", &CommentsClearParams::slideId));
}


// Serializes the comment as it is at the call, so it has to run after the last change to the
// comment and before the slide holding it is moved into a commit.
json::Object comment_answer(const model::Comment& comment) {
  json::Object answer;
  answer.insert_or_assign("comment", model::serialize_comment(comment));
  return answer;
}

// Commits the edited copy of a slide and answers with `answer` and the new revision.
DocResult<json::Object> commit_comments_of(CoreDocument& document, size_t slide_index, model::Slide edited,
                                           json::Object answer) {
  // slide_index must still name the slide that `edited` was copied from, since no id is compared
  // here. The handlers find the index and commit without changing the deck in between.
  const uint64_t rev = commit_slide_edit(document, slide_index, std::move(edited));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// Edits one comment on a copy of its slide; when `edit` succeeds, commits the
// slide and answers with the edited comment. A refused edit changes nothing.
template <class Edit>
DocResult<json::Object> edit_comment(CoreDocument& document, std::pair<size_t, size_t> at, Edit&& edit) {
  model::Slide edited = open_deck(document).slides[at.first];
  model::Comment& comment = edited.comments[at.second];
  if (auto done = edit(comment); !done.ok()) return err(std::move(done).error());
  // The answer is built before the commit, because `comment` refers into `edited`, which the next
  // line moves away.
  json::Object answer = comment_answer(comment);
  return commit_comments_of(document, at.first, std::move(edited), std::move(answer));
}

// The index of the reply of the comment with the id that `reply_id` holds, or
// comment-not-found "no reply {} in comment {}".
DocResult<size_t> find_reply(const model::Comment& comment, const json::Value* reply_id, const json::Value* comment_id) {
  // An absent or non-string id is not an error of its own: it skips the search and ends in the
  // same comment-not-found.
  if (reply_id != nullptr && reply_id->is_string()) {
    for (size_t i = 0; i < comment.replies.size(); ++i) {
      if (comment.replies[i].id == reply_id->as_string()) return i;
    }
  }
  return err(document_error("comment-not-found", fill("no reply {} in comment {}", value_as_text(reply_id),
                                                      value_as_text(comment_id))));
}

// The checks run before the id is drawn and the slide copied, so a refused request spends no
// number and leaves the deck alone. The comment is then appended to a copy of the slide, and that
// copy is committed.
DocResult<json::Object> handle_comment_add(CoreDocument& document, const CommentAddParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  // The as_string calls further down dereference text, author and created without a test of their
  // own, so they rely on this check to have refused an absent or non-string one.
  if (auto reason = model::check_comment_params(given(params.text), given(params.author), given(params.created))) {
    return err(invalid_params(std::move(*reason)));
  }
  if (params.elementId && params.position) {
    return err(invalid_params("a comment is anchored to an element or to a point, not both"));
  }
  const model::Slide& slide = open_deck(document).slides[slide_index.value()];
  model::Comment comment;
  // The anchor is one of three: an element that must exist on this slide, a point that parses, or,
  // with neither given, the point 0,0. An element that is only on another slide is refused as
  // element-not-found.
  if (params.elementId) {
    const json::Value* element_id = given(params.elementId);
    if (!element_id->is_string() || model::find_element(slide.elements, element_id->as_string()) == nullptr) {
      return err(document_error("element-not-found", fill("no element {}", value_as_text(element_id))));
    }
    comment.elementId = element_id->as_string();
  } else if (params.position) {
    auto point = model::parse_comment_position(given(params.position));
    if (!point.ok()) return err(invalid_params(std::move(point).error()));
    comment.position = point.value();
  } else {
    comment.position = model::SlidePoint{0, 0};
  }
  auto id = take_next_id(document, "cm");
  if (!id.ok()) return err(std::move(id).error());
  comment.id = std::move(id).value();
  comment.author = params.author->as_string();
  comment.created = params.created->as_string();
  comment.text = params.text->as_string();
  model::Slide edited = slide;
  edited.comments.push_back(comment);
  return commit_comments_of(document, slide_index.value(), std::move(edited), comment_answer(comment));
}

// The new reply goes to the end of the comment's flat list. Its id comes from the same counter and
// prefix as the ids of comments, and is drawn only after the checks have passed.
DocResult<json::Object> handle_comment_reply(CoreDocument& document, const CommentReplyParams& params) {
  auto found = find_comment(document, given(params.slideId), given(params.commentId));
  if (!found.ok()) return err(std::move(found).error());
  if (auto reason = model::check_comment_params(given(params.text), given(params.author), given(params.created))) {
    return err(invalid_params(std::move(*reason)));
  }
  auto id = take_next_id(document, "cm");
  if (!id.ok()) return err(std::move(id).error());
  model::CommentReply reply{std::move(id).value(), params.author->as_string(), params.created->as_string(),
                            params.text->as_string()};
  // The lambda moves `reply` away, so it may run only once; edit_comment calls it a single time.
  return edit_comment(document, found.value(), [&reply](model::Comment& comment) -> DocResult<void> {
    comment.replies.push_back(std::move(reply));
    return {};
  });
}

DocResult<json::Object> handle_comment_edit(CoreDocument& document, const CommentEditParams& params) {
  auto found = find_comment(document, given(params.slideId), given(params.commentId));
  if (!found.ok()) return err(std::move(found).error());
  const json::Value* text = given(params.text);
  // Trimming serves the test only: a text of nothing but spaces is refused, while " ok " is stored
  // with its spaces.
  if (text == nullptr || !text->is_string() || text::trim(text->as_string()).empty()) {
    return err(invalid_params("text must be a non-empty string"));
  }
  return edit_comment(document, found.value(), [&params, text](model::Comment& comment) -> DocResult<void> {
    if (!params.replyId) {
      comment.text = text->as_string();
      return {};
    }
    // The reply is looked up in the copied comment, so the index fits the list it is used on, and
    // an unknown reply returns its error before the commit.
    auto reply = find_reply(comment, given(params.replyId), given(params.commentId));
    if (!reply.ok()) return err(std::move(reply).error());
    comment.replies[reply.value()].text = text->as_string();
    return {};
  });
}

// This makes its own copy instead of using edit_comment, because dropping a comment changes the
// slide's list and the answer is the list that remains. Removing a single reply answers with the
// same full list.
DocResult<json::Object> handle_comment_delete(CoreDocument& document, const CommentDeleteParams& params) {
  auto found = find_comment(document, given(params.slideId), given(params.commentId));
  if (!found.ok()) return err(std::move(found).error());
  const auto [slide_index, comment_index] = found.value();
  model::Slide edited = open_deck(document).slides[slide_index];
  model::Comment& comment = edited.comments[comment_index];
  if (params.replyId) {
    auto reply = find_reply(comment, given(params.replyId), given(params.commentId));
    if (!reply.ok()) return err(std::move(reply).error());
    comment.replies.erase(comment.replies.begin() + static_cast<std::ptrdiff_t>(reply.value()));
  } else {
    // `comment` refers into this list, so it must not be used after the erase.
    edited.comments.erase(edited.comments.begin() + static_cast<std::ptrdiff_t>(comment_index));
  }
  json::Array comments;
  comments.reserve(edited.comments.size());
  for (const model::Comment& c : edited.comments) comments.push_back(model::serialize_comment(c));
  json::Object answer;
  answer.insert_or_assign("comments", json::Value(std::move(comments)));
  return commit_comments_of(document, slide_index, std::move(edited), std::move(answer));
}

DocResult<json::Object> handle_comment_resolve(CoreDocument& document, const CommentResolveParams& params) {
  auto found = find_comment(document, given(params.slideId), given(params.commentId));
  if (!found.ok()) return err(std::move(found).error());
  const json::Value* resolved = given(params.resolved);
  if (resolved == nullptr || !resolved->is_bool()) return err(invalid_params("resolved must be a boolean"));
  const auto [slide_index, comment_index] = found.value();
  const model::Comment& current = open_deck(document).slides[slide_index].comments[comment_index];
  // Setting the flag to what it already is commits nothing: resolved=true on a resolved comment at
  // revision 12 answers with that comment and revision 12.
  if (current.resolved == resolved->as_bool()) {
    return reply_with_rev(open_deck(document).rev, json::Value(comment_answer(current)));
  }
  const bool value = resolved->as_bool();
  return edit_comment(document, found.value(), [value](model::Comment& comment) -> DocResult<void> {
    comment.resolved = value;
    return {};
  });
}

// The slides are handled as a range from `first` up to but not including `end`: the whole deck
// when slideId is absent, or one slide, so index 3 gives 3 to 4. One commit covers all the slides
// cleared.
DocResult<json::Object> handle_comments_clear(CoreDocument& document, const CommentsClearParams& params) {
  const model::Deck& deck = open_deck(document);
  size_t first = 0;
  size_t end = deck.slides.size();
  if (params.slideId) {
    auto index = find_slide_index(document, given(params.slideId));
    if (!index.ok()) return err(std::move(index).error());
    first = index.value();
    end = first + 1;
  }
  change::ClearComments cleared;
  json::Array slide_ids;
  for (size_t i = first; i < end; ++i) {
    // With comments on slides 0 and 2 of four, the change gets entries for 0 and 2, and the answer
    // gets their two ids in deck order.
    if (deck.slides[i].comments.empty()) continue;
    cleared.slides.emplace_back(i, deck.slides[i].comments);
    slide_ids.emplace_back(deck.slides[i].id);
  }
  // With nothing to clear the request still succeeds, with an empty slideIds and the revision as
  // it was.
  uint64_t rev = deck.rev;
  if (!cleared.slides.empty()) rev = commit_change(document, DeckChange{std::move(cleared)});
  json::Object answer;
  answer.insert_or_assign("slideIds", json::Value(std::move(slide_ids)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

}  // namespace

// The slide is settled first, so a wrong slide id is reported even when the comment id is wrong
// too. The result holds positions, not ids: use it before slides or comments are added, removed or
// moved.
DocResult<std::pair<size_t, size_t>> find_comment(const CoreDocument& document, const json::Value* slide_id,
                                                  const json::Value* comment_id) {
  auto slide_index = find_slide_index(document, slide_id);
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const auto& comments = open_deck(document).slides[slide_index.value()].comments;
  if (comment_id != nullptr && comment_id->is_string()) {
    for (size_t i = 0; i < comments.size(); ++i) {
      if (comments[i].id == comment_id->as_string()) return std::pair{slide_index.value(), i};
    }
  }
  return err(document_error("comment-not-found", fill("no comment {}", value_as_text(comment_id))));
}

void register_comment_ops(OperationTable& table) {
  table.add<handle_comment_add>("comment_add");
  table.add<handle_comment_reply>("comment_reply");
  table.add<handle_comment_edit>("comment_edit");
  table.add<handle_comment_delete>("comment_delete");
  table.add<handle_comment_resolve>("comment_resolve");
  table.add<handle_comments_clear>("comments_clear");
}

}  // namespace slides::document
