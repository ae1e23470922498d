/*
 * Both functions edit a list in place and return whether it changed, leaving storage to the
 * caller.
 */
#include "editor/preferences/PreferenceLists.h"

bool rememberRecentId (juce::StringArray& recentIds, const juce::String& id)
{
    if (id.isEmpty())
        return false;

    recentIds.removeString (id, false);
    recentIds.insert (0, id);
    // removeRange stops at the array's end, so a list of six or fewer loses nothing and a seventh
    // entry is the one dropped.
    recentIds.removeRange (maximumRecentModels, recentIds.size());
    return true;
}

bool assignQuickReferenceId (QuickReferenceSlots& slots, int slot, const juce::String& id)
{
    if (! juce::isPositiveAndBelow (slot, quickReferenceSlotCount) || id.isEmpty())
        return false;

    for (auto& held : slots)
        if (held == id)
            held.clear();

    slots[(size_t) slot] = id;
    return true;
}
