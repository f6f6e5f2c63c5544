// Saving the session's deck: the snapshot's deck read back and written over the
// package the document was opened from, and the save command's replay of a
// recorded conversation.
#pragma once

#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/result.h"
#include "cli/session.h"
#include "pptx/write/save.h"

namespace slides::cli {

// Reads the "deck" of a deck_snapshot answer back into a deck and saves it: over
// the session's source package, or into a new package when it has none. The
// error is the reading error's or the save's text.
Result<pptx::SaveOutcome, std::string> save_snapshot_deck(const Session& session, const json::Value& deck);

// Saves the open document's deck with the outcome save_snapshot_deck gives for
// the deck of its deck_snapshot answer. The session must hold a deck.
Result<pptx::SaveOutcome, std::string> save_session_deck(const Session& session);
// The same, for opens within `limits` rather than the session's own.
Result<pptx::SaveOutcome, std::string> save_session_deck(const Session& session, const opc::OpenLimits& limits);

// The answer of deck_save for the open document (the session must hold a
// deck): the saved package in base64 with its kind and what could not be
// saved. The session does not change.
Result<json::Object, Refusal> save_deck_reply(const Session& session);

// Opens the source as a session would, runs every request line of the
// conversation through the session's envelope and dispatch, and saves the
// resulting deck into the package the session then holds. Without a
// conversation the deck is saved as read, with the outcome a session would
// give, without opening one. The error is the message the save command prints.
Result<pptx::SaveOutcome, std::string> replay_conversation(std::string source, std::string_view name_hint,
                                                           std::string_view conversation);

// What a save of a document just put in place (opened from the package of
// `weights`, or new) is taken to need until one is tried: as the estimate of
// what it will write has it.
SaveRoom unedited_save_room(SaveWeights weights);

// Whether the document that a request has just made can still be saved: a
// save of it, its reply included, must fit in the memory budget beside what
// the session holds, and give a package of at most the session's size limit
// whose parts inflate to no more than a session opens.
// What a save will write is weighed from what the request changed (its
// reply's `changed` report) and the edits before it (Session::save_room): the
// parts they made dirty and their sizes. While that leaves a save clearly in
// reach, nothing is tried; near the line a save is tried as deck_save would
// make it (held to the budget as it goes, and measured), and its measure kept.
// A save that would not fit refuses the request (kOutOfMemoryCode or
// "save-too-large", naming what it would need), and so does one that fails
// for another reason ("save-failed", with its reason); one that fits with less
// than as much again to spare gives the request a warning, once as the
// session reaches that point. `transient` is what the program holds only for
// the request (its line and its reply), which the judgement leaves out, as it
// leaves out the redo entries the request let go (CoreDocument::redoLetGo).
Result<std::optional<std::string>, Refusal> room_to_save(Session& session, uint64_t transient,
                                                         const json::Object* changed);

// {"removed", "touched", "unsaved"} of a save, as the save command prints it.
json::Value save_report(const pptx::SaveOutcome& outcome);

}  // namespace slides::cli
