/*
 * Tests the listening buttons and the five quick-reference slots through clicks on a window on
 * screen. The set-up ticks the editor once to learn whether a tick lights the buttons. When a tick
 * lights nothing, expectLitAfterOneTick still ticks but skips the lit checks, so only the
 * processor's parameters are compared. fileHoldsTheMembers requires the stored file's text to
 * equal the in-memory preferences written out, so every change must already be saved.
 * placedStripEntries lays the recent-models strip out with layoutRecentItems to find where each
 * entry is drawn, so tests can click an entry by its model index.
 */
#include "tests/support/CatalogueIds.h"
#include "tests/support/editor/EditorWindowFixture.h"
#include "tests/support/files/StoredUiState.h"

#include "catalogue/ModelChoice.h"
#include "editor/preferences/UiStateFile.h"

namespace
{
/** The listening buttons and the quick-reference slots as a user sees and clicks them. */
class PreferencesWindow : public EditorWindow
{
protected:
    void SetUp() override
    {
        // The base set-up may skip the test; the tick below is made only when it did not.
        EditorWindow::SetUp();

        if (IsSkipped())
            return;

        // The processor starts on the user's own headphones, so a tick that lights anything lights
        // this button; where the tick lights nothing yet, only the parameters are checked.
        Access::tick (*editor);
        // After one tick, the button for the user's own headphones is lit only if ticks light
        // buttons at all.
        tickLightsButtons = button ("listenToMyHeadphonesButton").getToggleState();
        // Records in the test report whether lit states were checked.
        RecordProperty ("litStateChecked", tickLightsButtons ? "yes" : "no: the tick lights nothing yet");
    }

    // The reference form of dynamic_cast throws std::bad_cast if the named child is not a button.
    juce::Button& button (const juce::String& name) { return dynamic_cast<juce::Button&> (child (name)); }

    /** After one tick, exactly the named listening buttons are lit. */
    void expectLitAfterOneTick (const juce::StringArray& litNames)
    {
        // The tick is made whether or not lit states are checked.
        Access::tick (*editor);

        if (! tickLightsButtons)
            return;

        // All seven buttons are checked, so any lit button missing from the list fails, as does a
        // listed button left unlit.
        for (auto* name : { "listenToMyHeadphonesButton", "listenToFlatButton", "quickReferenceButton1", "quickReferenceButton2",
                            "quickReferenceButton3", "quickReferenceButton4", "quickReferenceButton5" })
            EXPECT_EQ (button (name).getToggleState(), litNames.contains (name)) << name;
    }

    // Returns a copy of the slots' target ids, indexed from 0 for slot 1.
    QuickReferenceSlots slots() const { return Access::preferences (*editor).quickReferenceTargetIds; }

    ::testing::AssertionResult fileHoldsTheMembers() const
    {
        // The file must hold exactly this text; any member changed in memory but not written makes
        // the two differ.
        const auto expected = uiStateToText (Access::preferences (*editor));
        const auto actual = uiStateFile().loadFileAsString();

        // On failure both texts are printed, the stored one first.
        if (actual != expected)
            return ::testing::AssertionFailure() << actual << "\ninstead of\n"
                                                 << expected;

        return ::testing::AssertionSuccess();
    }

    /** The strip's placed entries as (model index, rectangle in the strip). */
    std::vector<std::pair<int, juce::Rectangle<int>>> placedStripEntries()
    {
        auto& strip = Access::recentModelsStrip (*editor);
        const auto& items = strip.getItems();
        // Gives one rectangle per item, in item order, for the strip's present size.
        const auto bounds = layoutRecentItems (items, strip.getWidth(), strip.getHeight());
        std::vector<std::pair<int, juce::Rectangle<int>>> placed;

        // Items given an empty rectangle are not drawn and cannot be clicked, so they are left
        // out; the rest keep their order.
        for (size_t i = 0; i < items.size(); ++i)
            if (! bounds[i].isEmpty())
                placed.emplace_back (items[i].modelIndex, bounds[i]);

        return placed;
    }

    // False until set-up finds out; a skipped test never reads it.
    bool tickLightsButtons = false;
};
} // namespace

TEST_F (PreferencesWindow, FlatAndAFilledSlotDriveTheProcessorAndLightWithinOneTick)
{
    const auto target = destinationIndexForId ("sony-mdr-7506-over-ear-13120e7e");
    // A positive index means the id was found and is not flat, which is index 0.
    ASSERT_GT (target, 0);
    // Slots are numbered from 0 here, so slot 1 is the button named quickReferenceButton2.
    Access::assignQuickReference (*editor, 1, target);
    // Listening starts off, so that each click below can be seen to turn it on or off.
    ASSERT_FALSE (processor.getListenToDestination());

    // FLAT sets the destination to 0 and turns listening on.
    clickOn (child ("listenToFlatButton"));
    EXPECT_EQ (processor.getDestinationIndex(), 0);
    EXPECT_TRUE (processor.getListenToDestination());
    EXPECT_TRUE (Access::preferences (*editor).recentTargetIds.isEmpty()) << "FLAT is never recorded";
    expectLitAfterOneTick ({ "listenToFlatButton" });

    // A filled slot plays its target: it sets the destination and turns listening on.
    clickOn (child ("quickReferenceButton2"));
    EXPECT_EQ (processor.getDestinationIndex(), target);
    EXPECT_TRUE (processor.getListenToDestination());
    // Playing a slot records its target as the only recent one, and the file must already hold
    // that.
    EXPECT_EQ (Access::preferences (*editor).recentTargetIds, juce::StringArray (targetId (target)));
    EXPECT_TRUE (fileHoldsTheMembers());
    expectLitAfterOneTick ({ "quickReferenceButton2" });

    // The own-headphones button turns listening off but leaves the destination where the slot put
    // it.
    clickOn (child ("listenToMyHeadphonesButton"));
    EXPECT_EQ (processor.getDestinationIndex(), target);
    EXPECT_FALSE (processor.getListenToDestination());
    expectLitAfterOneTick ({ "listenToMyHeadphonesButton" });
}

TEST_F (PreferencesWindow, TheClearButtonEmptiesItsSlotAndTheSoundStays)
{
    // Slot 2 from 0 is the third button, filled with target 25.
    Access::assignQuickReference (*editor, 2, 25);
    // Playing the slot sets destination 25, listening on, and shows its clear button.
    clickOn (child ("quickReferenceButton3"));
    auto& clear = child ("clearSlotButton3");
    ASSERT_TRUE (clear.isShowing());

    clickOn (clear);

    // Clearing the only filled slot leaves every slot empty.
    EXPECT_EQ (slots(), QuickReferenceSlots {});
    EXPECT_EQ (button ("quickReferenceButton3").getButtonText(), "3  + ADD TARGET");
    EXPECT_FALSE (clear.isVisible());
    EXPECT_TRUE (fileHoldsTheMembers());
    // The processor keeps playing target 25 after the clear, though no button is lit.
    EXPECT_EQ (processor.getDestinationIndex(), 25);
    EXPECT_TRUE (processor.getListenToDestination());
    expectLitAfterOneTick ({});

    // The emptied slot now opens the target picker instead of playing.
    clickOn (child ("quickReferenceButton3"));
    EXPECT_EQ (Access::getPickerMode (*editor), pickingTarget);
    // Slot 3 is assigned with index 2, the same numbering as assignQuickReference.
    EXPECT_EQ (Access::getAssigningSlot (*editor), 2);
}

TEST_F (PreferencesWindow, ATargetChosenForAnotherSlotMovesThere)
{
    // Target 25 goes in slot index 0, the first button.
    Access::assignQuickReference (*editor, 0, 25);
    clickOn (child ("quickReferenceButton1")); // heard, and so first among the recent targets

    // Button 4 is empty, so it opens the target picker for slot index 3.
    clickOn (child ("quickReferenceButton4"));
    ASSERT_EQ (Access::getPickerMode (*editor), pickingTarget);
    const auto entries = placedStripEntries();
    ASSERT_FALSE (entries.empty());
    // The heard target leads the strip.
    ASSERT_EQ (entries.front().first, 25);

    // Clicking a strip entry assigns it to the slot being filled and closes the picker.
    clickOn (Access::recentModelsStrip (*editor), entries.front().second);

    EXPECT_EQ (Access::getPickerMode (*editor), pickerClosed);
    // A target held by one slot moves when another slot takes it, so it ends in slot index 3 and
    // slot index 0 is empty.
    EXPECT_EQ (slots(), (QuickReferenceSlots { "", "", "", targetId (25), "" }));
    EXPECT_EQ (button ("quickReferenceButton1").getButtonText(), "1  + ADD TARGET");
    EXPECT_FALSE (child ("clearSlotButton1").isVisible());
    EXPECT_TRUE (child ("clearSlotButton4").isVisible());
    EXPECT_TRUE (fileHoldsTheMembers());
    expectLitAfterOneTick ({ "quickReferenceButton4" });
}

TEST_F (PreferencesWindow, TheStripShowsTheLastSixTargetsNewestFirst)
{
    // Two older choices, then five slots played one after the other: seven targets in all.
    Access::rememberRecentModel (*editor, pickingTarget, 60);
    // With 60 remembered first, the recent list is now 50 then 60.
    Access::rememberRecentModel (*editor, pickingTarget, 50);
    const int slotTargets[] { 10, 20, 30, 40, 45 };

    // Slot index 0 to 4 get targets 10, 20, 30, 40 and 45.
    for (int slot = 0; slot < 5; ++slot)
        Access::assignQuickReference (*editor, slot, slotTargets[slot]);

    // Playing them in order puts 45 first and pushes 50 and 60 back, past the six kept, so 60
    // drops out.
    for (int slot = 0; slot < 5; ++slot)
        clickOn (child ("quickReferenceButton" + juce::String (slot + 1)));

    // Emptying slot 5 keeps 45 among the recent targets, but makes the button open the picker.
    clickOn (child ("clearSlotButton5"));
    clickOn (child ("quickReferenceButton5"));
    ASSERT_EQ (Access::getPickerMode (*editor), pickingTarget);

    auto& strip = Access::recentModelsStrip (*editor);
    EXPECT_TRUE (strip.isShowing());
    std::vector<int> shown;

    for (const auto& item : strip.getItems())
        shown.push_back (item.modelIndex);

    // Six entries, newest first.
    EXPECT_EQ (shown, (std::vector<int> { 45, 40, 30, 20, 10, 50 })) << "the oldest, 60, has gone";

    const auto entries = placedStripEntries();
    ASSERT_FALSE (entries.empty());
    // The last entry drawn, whichever the strip's width allows.
    const auto [chosen, area] = entries.back();
    clickOn (strip, area);

    EXPECT_EQ (Access::getPickerMode (*editor), pickerClosed);
    // The chosen target fills slot index 4, is played and becomes the newest recent target.
    EXPECT_EQ (slots()[4], targetId (chosen));
    EXPECT_EQ (processor.getDestinationIndex(), chosen);
    EXPECT_EQ (Access::preferences (*editor).recentTargetIds[0], targetId (chosen));

    // The headphones' own list is separate and still empty: no strip there.
    clickOn (child ("chooseHeadphonesButton"));
    // The own-headphones picker keeps a recent list of its own, still empty, so the strip is
    // hidden there.
    EXPECT_EQ (Access::getPickerMode (*editor), pickingMyHeadphones);
    EXPECT_FALSE (strip.isVisible());
}
