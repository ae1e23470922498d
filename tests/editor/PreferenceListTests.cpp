/*
 * Checks the two preference-list helpers. The recent-id list keeps ids newest first, without
 * repeats, and holds six at most. Among the five quick-reference slots, assigning an id empties
 * every other slot that held it. Each helper returns false for input it rejects and then leaves
 * the list untouched.
 */
#include "editor/preferences/PreferenceLists.h"

#include <gtest/gtest.h>

namespace
{
TEST (RecentIds, NewestFirstWithoutRepeatsAndAtMostSix)
{
    juce::StringArray recent;

    for (const auto* id : { "a", "b", "c", "d", "e", "f" })
        ASSERT_TRUE (rememberRecentId (recent, id));

    EXPECT_EQ (recent, juce::StringArray ({ "f", "e", "d", "c", "b", "a" }));

    // Remembering the id already in front returns true even though the list is unchanged.
    EXPECT_TRUE (rememberRecentId (recent, "f"));
    EXPECT_EQ (recent, juce::StringArray ({ "f", "e", "d", "c", "b", "a" })) << "the first stays first";

    EXPECT_TRUE (rememberRecentId (recent, "c"));
    EXPECT_EQ (recent, juce::StringArray ({ "c", "f", "e", "d", "b", "a" })) << "a further one moves to the front";

    EXPECT_TRUE (rememberRecentId (recent, "g"));
    // A seventh id pushes out the oldest, "a".
    EXPECT_EQ (recent, juce::StringArray ({ "g", "c", "f", "e", "d", "b" })) << "a seventh drops the last";

    // Matching is case-sensitive, so "G" joins the list next to "g".
    EXPECT_TRUE (rememberRecentId (recent, "G"));
    EXPECT_EQ (recent[0], "G");
    EXPECT_EQ (recent[1], "g") << "ids differing in case are different ids";

    // An empty id is rejected, and the size and order are kept.
    EXPECT_FALSE (rememberRecentId (recent, {}));
    EXPECT_EQ (recent.size(), 6);
    EXPECT_EQ (recent[0], "G");
}

TEST (RecentIds, AListLoadedWithRepeatsLosesThemWhenTheIdIsChosen)
{
    juce::StringArray recent { "x", "y", "x" };
    // Remembering an id clears every copy of it loaded earlier, not only the first.
    rememberRecentId (recent, "x");
    EXPECT_EQ (recent, juce::StringArray ({ "x", "y" }));
}

TEST (QuickReferenceSlots, AnAssignedIdStandsInOneSlotOnly)
{
    // Slots are indexed from 0, so slot 3 below is the fourth.
    QuickReferenceSlots slots { "t", "", "u", "", "" };

    EXPECT_TRUE (assignQuickReferenceId (slots, 3, "t"));
    EXPECT_EQ (slots, (QuickReferenceSlots { "", "", "u", "t", "" })) << "moved from slot 1 to slot 4";

    // Two slots loaded with one id: assigning it to a third empties both.
    slots = { "same", "", "same", "", "" };
    EXPECT_TRUE (assignQuickReferenceId (slots, 4, "same"));
    EXPECT_EQ (slots, (QuickReferenceSlots { "", "", "", "", "same" }));

    // Assigning an id to the slot that already holds it succeeds and changes nothing.
    EXPECT_TRUE (assignQuickReferenceId (slots, 4, "same"));
    EXPECT_EQ (slots, (QuickReferenceSlots { "", "", "", "", "same" }));

    // Slots outside 0 to 4 are rejected.
    for (const auto slot : { -1, 5 })
        EXPECT_FALSE (assignQuickReferenceId (slots, slot, "other"));

    // An empty id is rejected, and the slots stay as they were.
    EXPECT_FALSE (assignQuickReferenceId (slots, 0, {}));
    EXPECT_EQ (slots, (QuickReferenceSlots { "", "", "", "", "same" }));
}
} // namespace
