#pragma once

#include "editor/preferences/UiState.h"

/*  The rules of the two preference lists that change while the editor runs. Both leave the file to
    the caller, which saves after every change it makes through them.
*/

/** Puts id first among the recent ids: every equal entry goes, and the list keeps its newest six.
    An empty id (FLAT, an index without a model) is not recorded: returns false, list unchanged. */
bool rememberRecentId (juce::StringArray& recentIds, const juce::String& id);

/** Stores id in slot 0 to 4 and empties every other slot that holds it, so that an assigned id
    stands in one slot only. Returns false, slots unchanged, for a slot outside 0 to 4 or an empty id. */
bool assignQuickReferenceId (QuickReferenceSlots& slots, int slot, const juce::String& id);
