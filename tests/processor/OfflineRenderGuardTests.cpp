/*
 * Checks that a processor switched to non-realtime passes its blocks through unchanged, raises
 * offlineBypassNotice and posts a warning box. The fixture swaps offlineWarningBox for a recorder
 * that appends each box's title and message to shownBoxes. Boxes go through the message queue, so
 * a test drains it before counting them. The interruption tests run a second processor through the
 * same blocks as a reference, so any state that the guarded blocks disturbed shows up as a sample
 * difference.
 */
#include "tests/support/TestHelpers.h"
#include "tests/support/processor/AllocationCounter.h"

#include "processor/LarkspurAudioProcessor.h"
#include "processor/OfflineWarningBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Every recorded box must carry exactly this title and text; the last test passes them to the real
// box.
constexpr auto warningTitle = "Larkspur - Monitoring Only";
constexpr auto warningText = "An offline export or bounce was detected. Larkspur was automatically bypassed. Turn off the plug-in before exporting.";

// The boxes the recorder was called with, in order; SetUp empties it so each test counts only its
// own.
std::vector<std::pair<juce::String, juce::String>> shownBoxes;

class OfflineRenderGuard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shownBoxes.clear();
    }

    // A warning posted by the test is shown (recorded) before the recorder goes.
    void TearDown() override { drainMessageQueue(); }

    // Runs a block of seeded noise and throws the output away, only to move the processor's state
    // on.
    static void process (LarkspurAudioProcessor& processor, int seed)
    {
        auto block = makeNoise (2, 256, seed, 0.5f);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
    }

    // Listening is switched on before prepareToPlay; the block size matches the 256 samples that
    // process uses.
    static void prepareListening (LarkspurAudioProcessor& processor)
    {
        processor.setListenToDestination (true);
        processor.prepareToPlay (48000.0, 256);
    }

    // The setter puts the previous box function back when the fixture is destroyed, which is after
    // TearDown has drained the queue.
    const juce::ScopedValueSetter<decltype (offlineWarningBox)> warningBoxRecorder {
        offlineWarningBox, [] (const juce::String& title, const juce::String& message)
        { shownBoxes.emplace_back (title, message); }
    };
};

TEST_F (OfflineRenderGuard, OfflineBlocksPassThroughBitForBit)
{
    LarkspurAudioProcessor processor;
    prepareListening (processor);
    process (processor, 1);

    // A fade, the mode ramp and a new design are all under way when the render begins.
    processor.setDestinationIndex (300);
    processor.setListenToDestination (false);
    processor.setNonRealtime (true);

    for (int seed = 2; seed < 6; ++seed)
    {
        const auto input = makeNoise (2, 256, seed, 0.5f);
        auto block = input;
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        ASSERT_TRUE (sameSamples (block, input)) << "block " << seed;
    }

    // The flag is set by the offline blocks themselves, with no queue drained.
    EXPECT_TRUE (processor.offlineBypassNotice.load());
}

// One way of interrupting a running processor: offline turns on non-realtime, bypassed uses
// processBlockBypassed, and name becomes the test's name.
struct Interruption
{
    const char* name;
    bool offline;
    bool bypassed;
};

class OfflineRenderGuardInterruption : public OfflineRenderGuard,
                                       public ::testing::WithParamInterface<Interruption>
{
};

// The interrupted processor must go on exactly where it stood, as if the interruption had not
// happened: fade, ramps and filter states wait.
TEST_P (OfflineRenderGuardInterruption, LeavesAudioAndPathAsTheyWere)
{
    const auto& interruption = GetParam();
    // Both get the same history before the interruption, so their states match when it starts;
    // reference never sees it.
    LarkspurAudioProcessor interrupted, reference;

    for (auto* processor : { &interrupted, &reference })
    {
        prepareListening (*processor);
        process (*processor, 1);
        processor->setDestinationIndex (120);
        process (*processor, 2);
    }

    interrupted.setNonRealtime (interruption.offline);

    for (int n = 0; n < 3; ++n)
    {
        const auto input = makeNoise (2, 256, 100 + n, 0.5f);
        auto block = input;
        juce::MidiBuffer midi;

        if (interruption.bypassed)
            interrupted.processBlockBypassed (block, midi);
        else
            interrupted.processBlock (block, midi);

        // Whether offline or bypassed, each interrupted block must come back equal to its input.
        ASSERT_TRUE (sameSamples (block, input));
    }

    interrupted.setNonRealtime (false);

    // Seeds 3 to 11 carry the reference on from its seed-2 block, so equal output means the three
    // interrupted blocks left no trace.
    for (int seed = 3; seed < 12; ++seed)
    {
        auto expected = makeNoise (2, 256, seed, 0.5f);
        auto actual = expected;
        juce::MidiBuffer midi;
        reference.processBlock (expected, midi);
        interrupted.processBlock (actual, midi);
        ASSERT_TRUE (sameSamples (actual, expected)) << "block " << seed;
    }

    // Only offline processBlock calls warn; bypassed blocks during an offline render raise neither
    // the notice nor a box.
    const auto warned = interruption.offline && ! interruption.bypassed;
    EXPECT_EQ (interrupted.offlineBypassNotice.load(), warned);
    drainMessageQueue();
    EXPECT_EQ (shownBoxes.size(), warned ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P (OfflineRenderGuard,
                          OfflineRenderGuardInterruption,
                          ::testing::Values (Interruption { "OfflineRender", true, false },
                                             Interruption { "BypassedWhileRealtime", false, true },
                                             Interruption { "BypassedDuringOfflineRender", true, true }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

TEST_F (OfflineRenderGuard, EachInstanceWarnsOncePerEpisode)
{
    LarkspurAudioProcessor first, second;

    for (auto* processor : { &first, &second })
    {
        prepareListening (*processor);
        processor->setNonRealtime (true);

        for (int n = 0; n < 3; ++n)
            process (*processor, n);
    }

    drainMessageQueue();
    ASSERT_EQ (shownBoxes.size(), 2u);

    for (const auto& [title, message] : shownBoxes)
    {
        EXPECT_EQ (title, warningTitle);
        EXPECT_EQ (message, warningText);
    }

    // Switching to offline and back without a block is no episode; a realtime block re-arms.
    first.setNonRealtime (false);
    first.setNonRealtime (true);
    process (first, 7);
    drainMessageQueue();
    // Still two: the offline block with seed 7 belongs to the episode that was already warned.
    EXPECT_EQ (shownBoxes.size(), 2u);

    first.setNonRealtime (false);
    process (first, 8);
    first.setNonRealtime (true);
    process (first, 9);
    process (first, 10);
    drainMessageQueue();
    // The realtime block with seed 8 opened a new episode, whose two offline blocks add exactly
    // one box.
    EXPECT_EQ (shownBoxes.size(), 3u);

    // Clearing the flag by hand shows that later blocks set it too, not only the first of an
    // episode.
    first.offlineBypassNotice.store (false);
    process (first, 11);
    EXPECT_TRUE (first.offlineBypassNotice.load()) << "every offline block raises the banner";
}

TEST_F (OfflineRenderGuard, WarningOfADeletedProcessorShowsNothing)
{
    auto processor = std::make_unique<LarkspurAudioProcessor>();
    prepareListening (*processor);
    processor->setNonRealtime (true);
    process (*processor, 1);
    // The processor goes before the queue runs; the posted warning must then show nothing.
    processor.reset();

    drainMessageQueue();
    EXPECT_TRUE (shownBoxes.empty());
}

TEST_F (OfflineRenderGuard, OnlyTheFirstBlockOfAnEpisodeAllocates)
{
    LarkspurAudioProcessor processor;
    prepareListening (processor);
    processor.setNonRealtime (true);
    auto block = makeNoise (2, 256, 1, 0.5f);
    juce::MidiBuffer midi;

    // The braces end the first counter before the second starts, so each counts a single block.
    long firstBlock = 0;
    {
        ScopedAllocationCounter counter;
        processor.processBlock (block, midi);
        firstBlock = counter.getCount();
    }
    EXPECT_GT (firstBlock, 0) << "posting the warning allocates its message";

    ScopedAllocationCounter counter;
    processor.processBlock (block, midi);
    // Once the episode's warning is posted, further offline blocks allocate nothing.
    EXPECT_EQ (counter.getCount(), 0);
}

TEST (OfflineWarningBox, IsSkippedWithoutADisplay)
{
    // Only meaningful headless; with a display the real box would appear.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "a display is present";

    showWarningBoxIfDisplayed (warningTitle, warningText);
    // Gives any posted box 50 ms to appear before the checks below.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}
} // namespace
