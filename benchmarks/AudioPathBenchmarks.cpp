#include "processor/LarkspurAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;

juce::AudioBuffer<float> makeNoise (int numSamples)
{
    juce::AudioBuffer<float> noise (2, numSamples);
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, 0.5f * random.nextFloat() - 0.25f);

    return noise;
}

void reportPerFrame (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["time/frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A stereo processor at 48 kHz with the correction heard, fed the same block of noise each time.
struct ListeningProcessor
{
    explicit ListeningProcessor (int blockSize)
        : input (makeNoise (blockSize))
        , block (input)
    {
        processor.setListenToDestination (true);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void processBlock()
    {
        block.makeCopyOf (input, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    LarkspurAudioProcessor processor;
    const juce::AudioBuffer<float> input;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

// Long after the last change: both banks run, no fade.
void processBlockSteady (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    ListeningProcessor listening (blockSize);

    for (int i = 0; i < 4 * (int) sampleRate / blockSize; ++i)
        listening.processBlock();

    for (auto _ : state)
        listening.processBlock();

    reportPerFrame (state, blockSize);
}

// With a crossfade under way in every block. The design that starts each fade is made outside
// the timing, by a block of no samples, once the fade before it has ended (a change waits for
// that).
void processBlockCrossfading (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    ListeningProcessor listening (blockSize);
    juce::AudioBuffer<float> empty (2, 0);
    const auto fadeLength = (int) (sampleRate * 0.03);
    const auto blocksPerFade = (fadeLength + blockSize - 1) / blockSize;
    int blocksIntoFade = blocksPerFade;
    int destination = 1;

    for (auto _ : state)
    {
        if (blocksIntoFade == blocksPerFade)
        {
            state.PauseTiming();
            destination = destination % destinationModelCount + 1;
            listening.processor.setDestinationIndex (destination);
            listening.processor.processBlock (empty, listening.midi);
            blocksIntoFade = 0;
            state.ResumeTiming();
        }

        listening.processBlock();
        ++blocksIntoFade;
    }

    reportPerFrame (state, blockSize);
}

// A different pair of models on every iteration, so that no result can be carried over.
struct ModelPairs
{
    int source = 0;
    int destination = 0;

    void next() noexcept
    {
        source = (source + 7) % sourceModelCount;
        destination = (destination + 37) % (destinationModelCount + 1);
    }
};

// All that the audio thread does for one change, in the block after it: the band gains and the
// attenuation, the output gain's new target, and the standby bank's fourteen sections.
void changeOnAudioThread (benchmark::State& state)
{
    ModelPairs pairs;
    FilterBank bank;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGain;
    outputGain.reset (960);

    for (auto _ : state)
    {
        pairs.next();
        const auto design = computeCorrectionGains (pairs.source, pairs.destination);
        outputGain.setTargetValue (juce::Decibels::decibelsToGain (-design.safetyAttenuationDb));
        designBank (bank, sampleRate, design);
        benchmark::DoNotOptimize (bank);
        benchmark::DoNotOptimize (outputGain);
    }
}

// Of that, the band gains and the attenuation alone.
void gainsOnAudioThread (benchmark::State& state)
{
    ModelPairs pairs;

    for (auto _ : state)
    {
        pairs.next();
        benchmark::DoNotOptimize (computeCorrectionGains (pairs.source, pairs.destination));
    }
}

// The editor's full design with its display curve, for comparison.
void designWithDisplayCurve (benchmark::State& state)
{
    ModelPairs pairs;

    for (auto _ : state)
    {
        pairs.next();
        benchmark::DoNotOptimize (computeCorrection (pairs.source, pairs.destination, sampleRate));
    }
}
} // namespace

BENCHMARK (processBlockSteady)->Arg (32)->Arg (512);
BENCHMARK (processBlockCrossfading)->Arg (32)->Arg (512);
BENCHMARK (changeOnAudioThread)->Unit (benchmark::kMicrosecond);
BENCHMARK (gainsOnAudioThread)->Unit (benchmark::kMicrosecond);
BENCHMARK (designWithDisplayCurve)->Unit (benchmark::kMicrosecond);

// The processor's parameter tree wants JUCE's message manager, as inside a host.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
