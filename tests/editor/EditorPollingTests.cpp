/*
 * Checks that each editor tick reads the processor's state and writes it into the button toggles,
 * the labels and the export banner. Tests set the processor through the fixture's helpers, call
 * `tick`, then read the widgets, because the widgets change only on a tick. The target indices
 * used are found once, when the file loads, by scanning the destination catalogue for the first
 * row that fits each kind. The last tests follow the offline-bypass notice from the processor's
 * flag to the banner's tick count.
 */
#include "tests/support/CatalogueIds.h"
#include "tests/support/editor/EditorFixture.h"

#include "catalogue/HeadphoneModel.h"

#include <functional>

namespace
{
// Wraps the fixture's `Access` calls, so each test names a widget by its component name rather
// than reaching into the editor.
class EditorPolling : public EditorFixture
{
protected:
    void tick() { Access::tick (*editor); }
    juce::String text (const char* labelName) { return Access::label (*editor, labelName).getText(); }
    bool lit (const juce::String& buttonName) { return Access::button (*editor, buttonName).getToggleState(); }

    // Sets both processor values but does not tick, so the editor keeps showing the previous
    // choice until `tick` runs.
    void choose (int destinationIndex, bool listening)
    {
        processor.setDestinationIndex (destinationIndex);
        processor.setListenToDestination (listening);
    }
};

/** The destination index of the first target row that fits, or 0 (FLAT) when none does. */
int firstTarget (const std::function<bool (const HeadphoneModel&)>& fits)
{
    // Catalogue rows start at 0 but destination indices start at 1, since 0 is FLAT. A fit in row
    // 0 therefore returns 1, and a fit in row 9 returns 10.
    for (int row = 0; row < destinationModelCount; ++row)
        if (fits (destinationModels[(size_t) row]))
            return row + 1;

    return 0;
}

bool isSameTypeTarget (const HeadphoneModel& m) { return m.formFactor == FormFactor::overEar && m.crossType == 0; }

const int plainTarget = firstTarget ([] (const HeadphoneModel& m)
                                     { return isSameTypeTarget (m) && m.consumerCheck == 0; });
// Skips the row that `plainTarget` names by comparing addresses, so it relies on `plainTarget`
// being defined and initialised above it in this file.
const int otherPlainTarget = firstTarget ([] (const HeadphoneModel& m)
                                          { return isSameTypeTarget (m) && m.consumerCheck == 0 && &m != &destinationModels[(size_t) plainTarget - 1]; });
const int consumerOverEarTarget = firstTarget ([] (const HeadphoneModel& m)
                                               { return isSameTypeTarget (m) && m.consumerCheck != 0; });
const int inEarTarget = firstTarget ([] (const HeadphoneModel& m)
                                     { return m.formFactor == FormFactor::inEar; });

// Takes a destination index, not a row, so it subtracts 1 and is used here only with non-FLAT
// targets.
juce::String nameOf (int destinationIndex) { return juce::String::fromUTF8 (destinationModels[(size_t) destinationIndex - 1].name); }
} // namespace

// A 0 here would mean a lookup found no row, and the cases below would then quietly test FLAT
// instead.
TEST_F (EditorPolling, TheCatalogueHoldsEveryKindOfTargetTheseTestsUse)
{
    for (auto index : { plainTarget, otherPlainTarget, consumerOverEarTarget, inEarTarget })
        EXPECT_GT (index, 0);
}

TEST_F (EditorPolling, LightsTheModeAndSlotButtonsOfWhatIsHeard)
{
    // Slots 1 and 3 hold the same target; slot 4 holds its id in other letters and slot 5 an id
    // of no model: neither may ever light.
    Access::setQuickReferenceTargetIds (*editor, { targetId (plainTarget), targetId (otherPlainTarget), targetId (plainTarget),
                                                   targetId (plainTarget).toUpperCase(), "no-such-model-over-ear-00000000" });

    // One row of the table: the widgets' expected toggle states after choosing `destination` with
    // `listening` and ticking.
    struct Case
    {
        const char* what;
        int destination;
        bool listening;
        bool myHeadphonesLit, flatLit;
        std::array<bool, 5> slotsLit;
    };

    // When not listening, only "my headphones" lights, whatever the destination. A slot lights
    // only while its exact id is heard, so both slots 1 and 3 light, but the upper-case copy in
    // slot 4 does not.
    const Case cases[] = {
        { "FLAT", 0, true, false, true, { false, false, false, false, false } },
        { "FLAT, not listening", 0, false, true, false, { false, false, false, false, false } },
        { "slot target, not listening", plainTarget, false, true, false, { false, false, false, false, false } },
        { "target of slots 1 and 3", plainTarget, true, false, false, { true, false, true, false, false } },
        { "target of slot 2", otherPlainTarget, true, false, false, { false, true, false, false, false } },
        { "target in no slot", inEarTarget, true, false, false, { false, false, false, false, false } },
    };

    for (const auto& c : cases)
    {
        choose (c.destination, c.listening);
        tick();

        EXPECT_EQ (lit ("listenToMyHeadphonesButton"), c.myHeadphonesLit) << c.what;
        EXPECT_EQ (lit ("listenToFlatButton"), c.flatLit) << c.what;

        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ (lit ("quickReferenceButton" + juce::String (slot + 1)), c.slotsLit[(size_t) slot]) << c.what << ", slot " << slot + 1;
    }
}

// A change made after a tick stays invisible until the next tick, even though the processor
// already holds it.
TEST_F (EditorPolling, ShowsAChoiceOnlyAtTheNextTick)
{
    choose (0, true);
    tick();
    processor.setListenToDestination (false);

    EXPECT_TRUE (lit ("listenToFlatButton"));
    tick();
    EXPECT_FALSE (lit ("listenToFlatButton"));
    EXPECT_TRUE (lit ("listenToMyHeadphonesButton"));
}

TEST_F (EditorPolling, WritesTheStatusQualityAndCaptionLines)
{
    // Source 7 stays fixed, so the headphones button and the not-listening status show its name in
    // every case.
    processor.setSourceIndex (7);
    const auto sourceName = juce::String::fromUTF8 (sourceModels[7].name);
    const juce::String listeningCaption = "HEADPHONE RESPONSE AND APPLIED CORRECTION | 20 Hz - 20 kHz";
    const juce::String offCaption = "MY HEADPHONES RESPONSE | TARGET OFF | 20 Hz - 20 kHz";

    struct Case
    {
        int destination;
        bool listening;
        juce::String status, quality, caption;
    };

    // When not listening, the status names the source even when an in-ear target is chosen. The
    // quality line depends on the target's kind: same collection, consumer over-ear, or in-ear.
    const Case cases[] = {
        { 0, true, "LISTENING TO  |  FLAT", "HIGH | A-GRADE SOURCE | CONTROLLED NEUTRAL CORRECTION", listeningCaption },
        { 0, false, "LISTENING TO  |  MY HEADPHONES  |  " + sourceName, "MY HEADPHONES | TARGET OFF | LEVEL-MATCHED BASELINE", offCaption },
        { inEarTarget, false, "LISTENING TO  |  MY HEADPHONES  |  " + sourceName, "MY HEADPHONES | TARGET OFF | LEVEL-MATCHED BASELINE", offCaption },
        { plainTarget, true, "LISTENING TO  |  " + nameOf (plainTarget), "HIGH | A-GRADE | SAME MEASUREMENT COLLECTION", listeningCaption },
        { consumerOverEarTarget, true, "LISTENING TO  |  " + nameOf (consumerOverEarTarget), "CONSUMER CHECK | HIGH | SAME-TYPE REFERENCE", listeningCaption },
        { inEarTarget, true, "LISTENING TO  |  " + nameOf (inEarTarget), "CONSUMER CHECK | LISTENING REFERENCE | FIT-DEPENDENT TARGET", listeningCaption },
    };

    for (const auto& c : cases)
    {
        choose (c.destination, c.listening);
        tick();

        EXPECT_EQ (Access::button (*editor, "chooseHeadphonesButton").getButtonText(), sourceName);
        EXPECT_EQ (text ("statusLabel"), c.status);
        EXPECT_EQ (text ("qualityLabel"), c.quality) << c.status;
        EXPECT_EQ (text ("graphCaptionLabel"), c.caption) << c.status;
    }
}

TEST_F (EditorPolling, WritesTheCorrectionFiguresToOneDecimal)
{
    for (auto destination : { 0, plainTarget, consumerOverEarTarget, inEarTarget })
    {
        for (auto listening : { true, false })
        {
            choose (destination, listening);
            tick();

            // The expected text is built from the processor's own design, so this checks only the
            // layout and the one-decimal rounding of `juce::String(double, 1)`.
            const auto design = processor.getCorrectionDesign();
            const auto attenuation = "-" + juce::String (design.safetyAttenuationDb, 1) + " dB";
            const auto expected = listening ? "Correction Peak  +" + juce::String (design.correctionPeakDb, 1) + " dB | Correction Dip  "
                                                  + juce::String (design.correctionDipDb, 1) + " dB | Safety Attenuation  " + attenuation
                                            : "Target processing off | Shared Safety Attenuation  " + attenuation;

            EXPECT_EQ (text ("correctionStatsLabel"), expected);
        }
    }
}

TEST_F (EditorPolling, ExportBannerStaysUpFor32QuietTicks)
{
    auto& banner = Access::label (*editor, "exportBannerLabel");
    ASSERT_FALSE (banner.isVisible());

    // Counts the ticks until the banner hides. The cap of 100 ends the loop if the banner never
    // hides.
    const auto quietTicksUntilHidden = [&]
    {
        int ticks = 0;

        while (banner.isVisible() && ticks < 100)
        {
            tick();
            ++ticks;
        }

        return ticks;
    };

    // The tick shows the banner and clears the atomic flag, so one notice is counted only once.
    processor.offlineBypassNotice = true;
    tick();
    EXPECT_TRUE (banner.isVisible());
    EXPECT_FALSE (processor.offlineBypassNotice.load()) << "the tick takes the notice";
    EXPECT_EQ (quietTicksUntilHidden(), 32);

    // Another offline block while it is up starts the count again.
    processor.offlineBypassNotice = true;
    tick();

    // After 20 of the 32 ticks, a new notice resets the count to 32 rather than adding to it, so a
    // full 32 more ticks are needed.
    for (int i = 0; i < 20; ++i)
        tick();

    processor.offlineBypassNotice = true;
    tick();
    EXPECT_EQ (Access::getExportBannerTicks (*editor), 32);
    EXPECT_EQ (quietTicksUntilHidden(), 32);

    // Once the banner is hidden, further ticks leave it hidden and the count stays at 0.
    tick();
    EXPECT_FALSE (banner.isVisible());
    EXPECT_EQ (Access::getExportBannerTicks (*editor), 0);
}

TEST_F (EditorPolling, AnEditorOpenedAfterAnOfflineRenderShowsTheBannerAtOnce)
{
    // The processor is told before the editor is destroyed, so it does not keep a pointer to an
    // editor that no longer exists.
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    processor.offlineBypassNotice = true;
    // The constructor itself takes the pending notice, so the banner is up with a full count
    // before any tick.
    editor = std::make_unique<LarkspurAudioProcessorEditor> (processor);

    EXPECT_TRUE (Access::label (*editor, "exportBannerLabel").isVisible());
    EXPECT_EQ (Access::getExportBannerTicks (*editor), 32);
}
