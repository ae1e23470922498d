/*
 * Runs host-like checks in a fixed order and stops at the first problem text. It checks parameter
 * ranges, then makes a save whose XML is scanned for non-finite numbers. It then loads that save
 * into a fresh processor, compares it parameter by parameter and compares a second save byte for
 * byte. Last, it plays four stereo blocks through each processor. Both saves happen before any
 * playing.
 */
#include "tests/support/processor/ProcessorSoundness.h"

#include "common/NumberText.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
// Four blocks of 256 give 1024 samples per processor.
constexpr int blockCount = 4;

juce::String findUnsoundParameter (const LarkspurAudioProcessor& processor)
{
    for (const auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();

        // isfinite rejects NaN and infinities; the bounds reject finite values outside 0..1.
        if (! (std::isfinite (value) && value >= 0.0f && value <= 1.0f))
            return "parameter \"" + parameter->getName (100) + "\" is " + juce::String (value);
    }

    return {};
}

// Every attribute at every depth: a restore keeps what the plug-in does not know, and saves it again.
juce::String findNonFiniteNumber (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (isNonFiniteNumber (element.getAttributeValue (i)))
            return "the saved state holds " + element.getAttributeName (i) + "=\"" + element.getAttributeValue (i) + "\" in <"
                   + element.getTagName() + ">";

    // Depth first, so the first offending attribute in document order is the one reported.
    for (const auto* child : element.getChildIterator())
        if (auto problem = findNonFiniteNumber (*child); problem.isNotEmpty())
            return problem;

    return {};
}

// The XML text of a state block the plug-in saved, between the header and the closing zero byte.
juce::String textOf (const juce::MemoryBlock& state)
{
    // A block from copyXmlToBinary holds an 8-byte header, the text and a closing zero byte, so a
    // 20-byte block yields 11 characters; nine bytes or fewer yield empty text.
    return state.getSize() > 9 ? juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + 8, (int) state.getSize() - 9) : juce::String();
}

juce::String findUnsoundSavedValue (const juce::MemoryBlock& state)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());

    if (xml == nullptr)
        return "the saved state does not parse";

    return findNonFiniteNumber (*xml);
}

juce::String findUnsoundOutput (LarkspurAudioProcessor& processor)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < blockCount; ++block)
    {
        // A full-scale sine on the left, its echo at half level on the right.
        for (int i = 0; i < blockSize; ++i)
        {
            // The phase follows the absolute sample index, so the 997 Hz wave runs on across
            // blocks without a jump: block 1, sample 0 is index 256.
            const auto phase = juce::MathConstants<double>::twoPi * 997.0 * (block * blockSize + i) / sampleRate;
            buffer.setSample (0, i, (float) std::sin (phase));
            buffer.setSample (1, i, 0.5f * (float) std::sin (phase - 1.0));
        }

        // processBlock writes its output into the buffer, which is why every block refills it.
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    return "output sample " + juce::String (block * blockSize + i) + " of channel " + juce::String (channel)
                           + " is " + juce::String (buffer.getSample (channel, i));
    }

    return {};
}
} // namespace

juce::String findUnsoundness (LarkspurAudioProcessor& processor)
{
    if (auto problem = findUnsoundParameter (processor); problem.isNotEmpty())
        return problem;

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    if (auto problem = findUnsoundSavedValue (state); problem.isNotEmpty())
        return problem;

    LarkspurAudioProcessor reloaded;
    reloaded.setStateInformation (state.getData(), (int) state.getSize());

    // Matches parameters by index and by exact float equality, so even the smallest drift on the
    // round trip is reported.
    for (int i = 0; i < processor.getParameters().size(); ++i)
    {
        const auto* parameter = processor.getParameters()[i];
        const auto* reloadedParameter = reloaded.getParameters()[i];

        if (reloadedParameter->getValue() != parameter->getValue())
            return "parameter \"" + parameter->getName (100) + "\" saved as " + juce::String (parameter->getValue()) + " loads as "
                   + juce::String (reloadedParameter->getValue());
    }

    // A project saved again without a change must not drift from one save to the next.
    juce::MemoryBlock savedAgain;
    reloaded.getStateInformation (savedAgain);

    if (savedAgain != state)
        return "the saved state, restored and saved again, becomes " + textOf (savedAgain).quoted() + " instead of " + textOf (state).quoted();

    // findUnsoundOutput prepares each processor itself, so the reloaded one needs no setup here.
    if (auto problem = findUnsoundOutput (processor); problem.isNotEmpty())
        return problem;

    return findUnsoundOutput (reloaded);
}
