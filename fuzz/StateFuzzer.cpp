// Hands arbitrary bytes to the plug-in as JUCE's VST3 wrapper does with a host's block: the
// wrapper's trailer is read off its end (processor/PrivateDataTrailer.h) and the rest goes to
// setStateInformation. Then checks that the processor is still sound
// (tests/support/processor/ProcessorSoundness.h). The sanitizers report any out-of-bounds access or
// undefined behaviour on the way.
#include "processor/PrivateDataTrailer.h"
#include "processor/StateScreen.h"
#include "tests/support/processor/ProcessorSoundness.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Beyond the largest state a restore accepts, with room for a trailer behind it: the screen's
// limits are fuzzed too. Longer inputs only slow the search down.
constexpr size_t largestInput = 2 * maximumStateSize;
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

    const auto trailer = readPrivateDataTrailer (data, size);

    LarkspurAudioProcessor processor;
    processor.setStateInformation (data, (int) trailer.stateSize);

    if (const auto problem = findUnsoundness (processor); problem.isNotEmpty())
    {
        std::fprintf (stderr, "Unsound processor after the state: %s\n", problem.toRawUTF8());
        std::abort();
    }

    return 0;
}
