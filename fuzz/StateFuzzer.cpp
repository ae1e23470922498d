// Hands arbitrary bytes to setStateInformation, as a host does with a project file, then checks
// that the processor is still sound (tests/support/ProcessorSoundness.h). The sanitizers report any
// out-of-bounds access or undefined behaviour on the way.
#include "tests/support/ProcessorSoundness.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Real states are a few hundred bytes; longer inputs only slow the search down.
constexpr size_t largestInput = 4096;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The parameter tree's timer needs JUCE initialised, for the whole run. Never destroyed:
    // libFuzzer ends with exit(), after JUCE's own statics are gone.
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > largestInput)
        return -1;

    LarkspurAudioProcessor processor;
    processor.setStateInformation (data, (int) size);

    if (const auto problem = findUnsoundness (processor); problem.isNotEmpty())
    {
        std::fprintf (stderr, "Unsound processor after the state: %s\n", problem.toRawUTF8());
        std::abort();
    }

    return 0;
}
