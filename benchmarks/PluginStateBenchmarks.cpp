#include "catalogue/HeadphoneModel.h"
#include "processor/LarkspurAudioProcessor.h"
#include "processor/StateScreen.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
enum class StateShape
{
    // Elements each holding one attribute fewer than the screen allows: every attribute's name is
    // compared with those before it, and JUCE's tree walks the element's list for each.
    fullElements,
    // One attribute of letters beyond ASCII, which JUCE writes as character references: every
    // reference is checked, then decoded.
    characterReferences,
};

// JUCE's frame around the text: the tree written as a host would keep it.
juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// A state with the plug-in's own content and as much more of the given shape as fits in sizeInBytes.
juce::MemoryBlock stateNearTheLimits (StateShape shape, int sizeInBytes)
{
    juce::XmlElement root ("STATE");
    root.setAttribute ("lkStateVersion", 3);
    root.setAttribute ("sourceModelId", juce::String::fromUTF8 (sourceModels[3].id));
    root.setAttribute ("destinationModelId", juce::String::fromUTF8 (destinationModels[41].id));

    for (const auto* id : { "source", "destination", "mode" })
    {
        auto* parameter = root.createNewChildElement ("PARAM");
        parameter->setAttribute ("id", id);
        parameter->setAttribute ("value", 1);
    }

    if (shape == StateShape::fullElements)
    {
        for (int element = 0;; ++element)
        {
            auto* added = root.createNewChildElement ("LATER" + juce::String (element));

            for (int i = 0; i < 63; ++i)
                added->setAttribute ("a" + juce::String (i), "v");

            if ((int) blockOf (root).getSize() > sizeInBytes)
            {
                root.removeChildElement (added, true);
                break;
            }
        }
    }
    else
    {
        const auto letter = juce::String::fromUTF8 ("\xc3\xa9");
        const auto referenceBytes = (int) juce::String ("&#233;").length();
        const auto room = sizeInBytes - (int) blockOf (root).getSize() - 16;
        root.setAttribute ("note", juce::String::repeatedString (letter, room / referenceBytes));
    }

    return blockOf (root);
}

// A restore as the host asks for one, screen included, of a state as large as a restore accepts.
void restoreStateNearTheLimits (benchmark::State& state, StateShape shape)
{
    const auto block = stateNearTheLimits (shape, (int) state.range (0));

    if (readScreenedStateXml (block.getData(), (int) block.getSize()) == nullptr)
    {
        state.SkipWithError ("the screen refuses the state: it measures nothing");
        return;
    }

    LarkspurAudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());

    state.SetComplexityN ((benchmark::IterationCount) block.getSize());
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
    state.SetLabel (std::to_string (block.getSize()) + " bytes");
}
} // namespace

// From an eighth of the largest block to the largest, each time twice the size: how the time grows
// with the size shows in the times and in how well a line fits them (the fit's RMS).
BENCHMARK_CAPTURE (restoreStateNearTheLimits, fullElements, StateShape::fullElements)
    ->RangeMultiplier (2)
    ->Range (maximumStateSize / 8, maximumStateSize)
    ->Complexity (benchmark::oN)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreStateNearTheLimits, characterReferences, StateShape::characterReferences)
    ->RangeMultiplier (2)
    ->Range (maximumStateSize / 8, maximumStateSize)
    ->Complexity (benchmark::oN)
    ->Unit (benchmark::kMicrosecond);
