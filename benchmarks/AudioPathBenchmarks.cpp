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

// Stereo at 48 kHz with the correction heard, long after the last change: both banks run, no fade.
void processBlockSteady (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    LarkspurAudioProcessor processor;
    processor.setListenToDestination (true);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto input = makeNoise (blockSize);
    auto block = input;
    juce::MidiBuffer midi;

    for (int i = 0; i < 4 * (int) sampleRate / blockSize; ++i)
        processor.processBlock (block, midi);

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    reportPerFrame (state, blockSize);
}

// The same, with a crossfade always under way. The design that starts each fade is made outside
// the timing, by a block of no samples.
void processBlockCrossfading (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    LarkspurAudioProcessor processor;
    processor.setListenToDestination (true);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto input = makeNoise (blockSize);
    auto block = input;
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    const auto blocksPerFade = (int) (sampleRate * 0.03) / blockSize;
    int blocksIntoFade = blocksPerFade;
    int destination = 1;

    for (auto _ : state)
    {
        if (blocksIntoFade == blocksPerFade)
        {
            state.PauseTiming();
            destination = destination % destinationModelCount + 1;
            processor.setDestinationIndex (destination);
            processor.processBlock (empty, midi);
            blocksIntoFade = 0;
            state.ResumeTiming();
        }

        block.makeCopyOf (input, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        ++blocksIntoFade;
    }

    reportPerFrame (state, blockSize);
}

// The design made on the audio thread after a change.
void designOnAudioThread (benchmark::State& state)
{
    int destination = 0;

    for (auto _ : state)
    {
        destination = (destination + 37) % (destinationModelCount + 1);
        benchmark::DoNotOptimize (computeCorrectionGains (destination % sourceModelCount, destination));
    }
}

// The editor's full design with its display curve, for comparison.
void designWithDisplayCurve (benchmark::State& state)
{
    int destination = 0;

    for (auto _ : state)
    {
        destination = (destination + 37) % (destinationModelCount + 1);
        benchmark::DoNotOptimize (LarkspurAudioProcessor::computeCorrection (destination % sourceModelCount, destination, sampleRate));
    }
}
} // namespace

BENCHMARK (processBlockSteady)->Arg (32)->Arg (512);
BENCHMARK (processBlockCrossfading)->Arg (32)->Arg (512);
BENCHMARK (designOnAudioThread)->Unit (benchmark::kMicrosecond);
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
