/*
 * Checks the processor's fixed outward shape: the bus layouts it takes, its single declared buses,
 * what it reports about name, programs, MIDI, tail and latency, and its state before any
 * prepareToPlay. It also checks that a bypassed block is returned bit for bit and that its editor
 * can be made and dropped as a host does. Access reaches the processor's private banks, buffers
 * and flags.
 */
#include "tests/support/TestHelpers.h"
#include "tests/support/files/ScopedApplicationDataFolder.h"
#include "tests/support/notice/NoticeAddress.h"
#include "tests/support/processor/LarkspurAudioProcessorTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using Access = LarkspurAudioProcessorTestAccess;

// One row of the layout table; accepted is what isBusesLayoutSupported must return for the inputs
// and outputs given.
struct LayoutCase
{
    const char* label;
    juce::Array<juce::AudioChannelSet> inputs;
    juce::Array<juce::AudioChannelSet> outputs;
    bool accepted;
};

// True only when every section has b0 of 1, every other coefficient zero and both state arrays
// zeroed. A bank with no sections also gives true.
bool isPassThrough (const FilterBank& bank)
{
    for (const auto& s : bank.sections)
        if (s.b0 != 1.0 || s.b1 != 0.0 || s.b2 != 0.0 || s.a1 != 0.0 || s.a2 != 0.0
            || s.s1 != std::array<double, 2> {} || s.s2 != std::array<double, 2> {})
            return false;

    return true;
}
} // namespace

TEST (ProcessorObject, AcceptsOnlyMatchingMonoOrStereoMainBuses)
{
    using Set = juce::AudioChannelSet;

    // The rows accept only a matching mono or stereo pair; the last row shows that a further input
    // bus after a stereo main one is still accepted.
    const LayoutCase cases[] {
        { "mono in, mono out", { Set::mono() }, { Set::mono() }, true },
        { "stereo in, stereo out", { Set::stereo() }, { Set::stereo() }, true },
        { "mono in, stereo out", { Set::mono() }, { Set::stereo() }, false },
        { "stereo in, mono out", { Set::stereo() }, { Set::mono() }, false },
        { "no input bus, stereo out", {}, { Set::stereo() }, false },
        { "stereo in, no output bus", { Set::stereo() }, {}, false },
        { "disabled in, mono out", { Set::disabled() }, { Set::mono() }, false },
        { "both disabled", { Set::disabled() }, { Set::disabled() }, false },
        { "no buses at all", {}, {}, false },
        { "quadraphonic both", { Set::quadraphonic() }, { Set::quadraphonic() }, false },
        { "5.1 both", { Set::create5point1() }, { Set::create5point1() }, false },
        { "two discrete channels both", { Set::discreteChannels (2) }, { Set::discreteChannels (2) }, false },
        { "stereo main with a mono sidechain", { Set::stereo(), Set::mono() }, { Set::stereo() }, true },
    };

    // One processor serves every row, since isBusesLayoutSupported only answers and does not apply
    // the layout.
    LarkspurAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.label;
    }
}

TEST (ProcessorObject, DeclaresOneStereoInputAndOutputBusThatHostsCannotAddTo)
{
    LarkspurAudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (processor.addBus (true));
    EXPECT_FALSE (processor.removeBus (false));

    // The mono pair is applied; the mismatched request is then refused and leaves it in place,
    // which is why one output channel follows.
    EXPECT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    EXPECT_FALSE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::stereo() } }));
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 1);
}

TEST (ProcessorObject, ReportsItsNameSingleNamedProgramAndNoMidiOrTail)
{
    LarkspurAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Larkspur");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // Conformance checkers reject a program without a name.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Out-of-range indices, negative or large, give the same name as index 0.
    for (const auto index : { 0, 1, -1, 1000 })
        EXPECT_EQ (processor.getProgramName (index), "Default") << index;
}

TEST (ProcessorObject, FreshProcessorIsPassThroughAndWaitsForItsFirstDesign)
{
    LarkspurAudioProcessor processor;

    // Before prepareToPlay the rate is 48000, and the correction is marked dirty so that the first
    // design is still to come.
    EXPECT_EQ (Access::getSampleRate (processor), 48000.0);
    EXPECT_TRUE (Access::isCorrectionDirty (processor));
    EXPECT_EQ (Access::getModeTarget (processor), 0.0f);
    EXPECT_TRUE (isPassThrough (Access::getBankA (processor)));
    EXPECT_TRUE (isPassThrough (Access::getBankB (processor)));
    // Bank A starts active and bank B on standby.
    EXPECT_EQ (Access::getActiveBank (processor), &Access::getBankA (processor));
    EXPECT_EQ (Access::getStandbyBank (processor), &Access::getBankB (processor));

    // Built and dropped at once, as hosts do while scanning: nothing is allocated.
    for (const auto* buffer : { &Access::getActiveBankOutput (processor), &Access::getStandbyBankOutput (processor) })
    {
        // No channels and no samples mean the output buffers are left unsized until the processor
        // is prepared.
        EXPECT_EQ (buffer->getNumChannels(), 0);
        EXPECT_EQ (buffer->getNumSamples(), 0);
    }
}

TEST (ProcessorObject, BypassedBlockIsLeftExactlyAsItCameInEitherMode)
{
    LarkspurAudioProcessor processor;
    // Prepared at the same 256-sample block size that the blocks below use.
    processor.prepareToPlay (48000.0, 256);

    for (const auto listen : { false, true })
    {
        // Each pass sets a different listen flag and destination index, so the bypass is checked
        // with both settings.
        processor.setListenToDestination (listen);
        processor.setDestinationIndex (listen ? 0 : 300);

        juce::AudioBuffer<float> block (2, 256);
        // The fixed seed gives the same block on every run, so a failure repeats.
        juce::Random random (42);

        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        // The copy is taken before processing, so any change to the block shows against it.
        juce::AudioBuffer<float> original (block);
        juce::MidiBuffer midi;
        processor.processBlockBypassed (block, midi);

        // Float equality is exact here, and ASSERT stops at the first differing sample instead of
        // reporting all 512.
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                ASSERT_EQ (block.getSample (ch, i), original.getSample (ch, i)) << "listen " << listen << ", channel " << ch << ", sample " << i;
    }
}

TEST (ProcessorObject, CreatesAFixedSizeEditorThatHostsCanOpenAndClose)
{
    // Declared before the processor and editor, these two are destroyed after them, so they cover
    // the editor's whole life.
    const ScopedApplicationDataFolder applicationData;
    const ScopedNoticeFileAddress noticeAddress;
    LarkspurAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 580);
    EXPECT_EQ (editor->getHeight(), 620);

    // Tells the processor before the unique_ptr deletes the editor, in the order a host uses.
    processor.editorBeingDeleted (editor.get());
}
