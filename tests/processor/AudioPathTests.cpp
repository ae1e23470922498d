/*
 * Tests the processor's audio path. The main test runs the processor beside ReferencePath, a plain
 * version of the path, over scripted parameter changes and block shapes, and requires identical
 * samples. Other tests check that the output does not depend on how blocks are cut, that the
 * output gain ramps, that parameter jumps leave no click, and that a steady sine comes out at the
 * designed level. The rest cover recovery from NaN and infinite samples, finite output under
 * random changes, no allocation within the announced block size, buffer growth and sample rates
 * that are no positive number.
 */
#include "tests/support/TestHelpers.h"
#include "tests/support/processor/AllocationCounter.h"
#include "tests/support/processor/LarkspurAudioProcessorTestAccess.h"

#include "processor/LarkspurAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Marks a Step field that changes nothing before its block.
constexpr int noChange = -1;
// Destination index 0 is flat, with no model behind it.
constexpr int flat = 0;

int firstDestinationOfKind (FormFactor kind)
{
    // Destination indices are shifted by one for flat: a match in row 4 gives index 5, and no
    // match gives flat.
    for (int row = 0; row < destinationModelCount; ++row)
        if (destinationModels[(size_t) row].formFactor == kind)
            return row + 1;

    return flat;
}

// Two sines per channel and a little noise: enough to exercise every band.
juce::AudioBuffer<float> makeSignal (int numChannels, int numSamples, double sampleRate, int seed = 1)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);
    juce::Random random (seed);

    // Channel c carries sines at 60 + 40c Hz and 3100 + 900c Hz, so channel 1 has 100 Hz and 4000
    // Hz, plus noise within ±0.025; peaks stay below 0.625. The seed makes equal calls give equal
    // signals.
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = (double) i / sampleRate;
            const auto low = 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * (60.0 + 40.0 * channel) * t);
            const auto high = 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * (3100.0 + 900.0 * channel) * t);
            signal.setSample (channel, i, (float) (low + high) + 0.05f * (random.nextFloat() - 0.5f));
        }

    return signal;
}

juce::AudioBuffer<float> copyOf (const juce::AudioBuffer<float>& source, int start, int numSamples)
{
    // A new buffer, so processing the copy leaves the source untouched.
    juce::AudioBuffer<float> block (source.getNumChannels(), numSamples);

    for (int channel = 0; channel < source.getNumChannels(); ++channel)
        block.copyFrom (channel, 0, source, channel, start, numSamples);

    return block;
}

// Feeds the signal through in blocks of the given size and returns the output.
juce::AudioBuffer<float> processInBlocks (LarkspurAudioProcessor& processor, const juce::AudioBuffer<float>& signal, int blockSize)
{
    juce::AudioBuffer<float> output (signal);
    juce::MidiBuffer midi;

    // The last block may be shorter: 9000 samples in blocks of 97 give 92 full blocks and one of
    // 76.
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, signal.getNumSamples() - start);
        // The buffer refers to output's own channel data from start on, so processing it writes
        // into output in place.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }

    return output;
}

bool allFinite (const juce::AudioBuffer<float>& signal, int skipSample = -1)
{
    // skipSample is passed over on every channel, not on one only.
    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            if (i != skipSample && ! std::isfinite (signal.getSample (channel, i)))
                return false;

    return true;
}

// The path written out plainly: one bank run after the other, channel by channel, the full
// design, and the mix in the single-precision form of the path. The processor must match it bit for bit.
struct ReferencePath
{
    void prepare (double rate, bool modeOn)
    {
        sampleRate = rate;
        // The crossfade lasts 30 ms, at least one sample: 1440 samples at 48 kHz.
        fadeLength = juce::jmax (1, (int) (rate * 0.03));
        // Mode and gain ramp over 20 ms: 960 samples at 48 kHz.
        const auto steps = (int) std::floor (rate * 0.02);
        mode.reset (steps);
        gain.reset (steps);
        modeTarget = modeOn ? 1.0f : 0.0f;
        mode.setCurrentAndTargetValue (modeTarget);
        // The gain starts from -0.5 dB; design() then sets the target the ramp moves to.
        gain.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (-0.5f));
        resetBank (banks[0]);
        resetBank (banks[1]);

        // Preparing always designs, whatever was fading before.
        design();
    }

    void design()
    {
        // Changes made after this point mark the path dirty again and wait for the next design.
        dirty = false;
        const auto design = computeCorrection (source, destination, sampleRate);
        gain.setTargetValue (juce::Decibels::decibelsToGain (-design.safetyAttenuationDb));
        // The new design goes into the standby bank; the banks swap only when the fade ends in
        // process().
        designBank (banks[1 - active], sampleRate, design);
        remaining = fadeLength;
    }

    void process (juce::AudioBuffer<float>& block)
    {
        // A change is designed in the first block that starts with no fade running: a change made
        // during a fade waits for its end, and the changes made meanwhile count as one.
        if (dirty && remaining == 0)
            design();

        // A mode change reaches the smoothing only at a block's start, and ramps from wherever it
        // is then.
        mode.setTargetValue (modeTarget);

        // At most two channels are processed; a third is left as it came, and no channels means no
        // samples are touched.
        const auto numChannels = juce::jmin (2, block.getNumChannels());
        const auto numSamples = block.getNumSamples();
        juce::AudioBuffer<float> wetActive (2, numSamples), wetStandby (2, numSamples);

        // Both banks process every input sample, so the standby bank's filter state follows the
        // signal before it fades in.
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = block.getSample (channel, i);
                wetActive.setSample (channel, i, processBankSample (banks[active], x, channel));
                wetStandby.setSample (channel, i, processBankSample (banks[1 - active], x, channel));
            }

        // Taken at the block's start, so a fade that ends partway through still uses the fade
        // branch for the rest of the block.
        const auto fading = remaining > 0;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto mix = mode.getNextValue();
            const auto g = gain.getNextValue();

            for (int channel = 0; channel < numChannels; ++channel)
            {
                const auto dry = block.getSample (channel, i);
                const auto a = wetActive.getSample (channel, i);
                const auto s = wetStandby.getSample (channel, i);
                auto wet = a;

                // Weight 1 - remaining/fadeLength: with fadeLength 1440 and remaining 720 the
                // output lies halfway between the banks. Once remaining reaches 0 inside the
                // block, the standby bank alone is heard.
                if (fading)
                    wet = remaining > 0 ? (1.0f - (float) remaining / (float) fadeLength) * (s - a) + a : s;

                // Mix 0 gives the dry sample times the gain, mix 1 the wet one; this form matches
                // the processor's single-precision arithmetic.
                block.setSample (channel, i, ((wet - dry) * mix + dry) * g);
            }

            // Only as many samples as are left are counted, so a fade can end partway through a
            // block.
            if (remaining > 0)
                --remaining;
        }

        // A fade that ended in this block makes the standby bank the active one for the next
        // design.
        if (fading && remaining == 0)
            active = 1 - active;
    }

    FilterBank banks[2];
    int active = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> mode, gain;
    float modeTarget = 0.0f;
    double sampleRate = 48000.0;
    // Kept at one, with dirty true, when prepare() is never called, so the first block designs and
    // swaps within its first sample.
    int fadeLength = 1;
    int remaining = 0;
    bool dirty = true;
    int source = 0;
    int destination = 0;
};

struct Step
{
    // The block's length; zero is allowed.
    int numSamples;
    // Relative to the first in-ear model, except flat and noChange.
    int destination = noChange;
    int source = noChange;
    // 0 turns listening to the destination off, 1 turns it on.
    int mode = noChange;
};

struct PathCase
{
    const char* name;
    double sampleRate;
    int announcedBlockSize; // 0: the host never prepares the processor
    int numChannels;
    bool modeOnAtStart;
    std::vector<Step> steps;
};

class AudioPathMatchesReference : public ::testing::TestWithParam<PathCase>
{
};

TEST_P (AudioPathMatchesReference, SampleForSample)
{
    const auto& pathCase = GetParam();
    // Step destinations count from this index.
    const auto inEar = firstDestinationOfKind (FormFactor::inEar);

    LarkspurAudioProcessor processor;
    ReferencePath reference;
    // The reference starts from the processor's own source, destination and mode.
    processor.setListenToDestination (pathCase.modeOnAtStart);
    reference.modeTarget = pathCase.modeOnAtStart ? 1.0f : 0.0f;
    reference.source = processor.getSourceIndex();
    reference.destination = processor.getDestinationIndex();

    // A zero announced size tests a processor that the host never prepares.
    if (pathCase.announcedBlockSize > 0)
    {
        processor.prepareToPlay (pathCase.sampleRate, pathCase.announcedBlockSize);
        reference.prepare (pathCase.sampleRate, pathCase.modeOnAtStart);
    }

    int total = 0;

    for (const auto& step : pathCase.steps)
        total += step.numSamples;

    const auto signal = makeSignal (pathCase.numChannels, total, pathCase.sampleRate);
    juce::MidiBuffer midi;
    int start = 0;

    // Parameter changes are made before their step's block, in both paths alike.
    for (size_t stepIndex = 0; stepIndex < pathCase.steps.size(); ++stepIndex)
    {
        const auto& step = pathCase.steps[stepIndex];

        if (step.destination != noChange)
        {
            // Step destination 3 becomes inEar + 3; flat stays 0.
            const auto destination = step.destination == flat ? flat : inEar + step.destination;
            processor.setDestinationIndex (destination);
            reference.destination = destination;
            // A destination or source change marks the reference dirty; a mode change only moves
            // the smoothing target.
            reference.dirty = true;
        }

        if (step.source != noChange)
        {
            processor.setSourceIndex (step.source);
            reference.source = step.source;
            reference.dirty = true;
        }

        if (step.mode != noChange)
        {
            processor.setListenToDestination (step.mode != 0);
            reference.modeTarget = (float) step.mode;
        }

        // Both paths get the same samples, and their outputs must be equal to the bit.
        auto block = copyOf (signal, start, step.numSamples);
        auto expected = copyOf (signal, start, step.numSamples);
        processor.processBlock (block, midi);
        reference.process (expected);
        ASSERT_TRUE (sameSamples (block, expected)) << "block " << stepIndex;

        start += step.numSamples;
    }
}

// Destinations are given relative to the first in-ear model, so that each change is a real one.
INSTANTIATE_TEST_SUITE_P (
    AudioPath,
    AudioPathMatchesReference,
    ::testing::Values (
        // The first fade (1440 samples) ends inside the third block; the next design fades from the swapped bank.
        PathCase { "FadeEndsInsideBlock", 48000.0, 512, 2, true, { { 512 }, { 512 }, { 512 }, { 512 }, { 700, 3 }, { 512 }, { 512 }, { 512 } } },
        PathCase { "NewDesignDuringFade", 48000.0, 512, 2, true, { { 512 }, { 512, 1 }, { 256, 2, 7 }, { 512 }, { 512, flat }, { 512 }, { 512 }, { 512 } } },
        // The first fade ends exactly with the fifth block; the changes made during it give one design, in the empty block after it.
        PathCase { "SeveralChangesDuringOneFade", 48000.0, 512, 2, true, { { 512 }, { 512, 1 }, { 100, 2 }, { 100, noChange, 7 }, { 216 }, { 0 }, { 64, 3 }, { 2000 }, { 512 } } },
        PathCase { "ModeOffFollowsEveryDesign", 48000.0, 256, 2, false, { { 256 }, { 256, 5 }, { 256 }, { 256, flat }, { 256 }, { 256 }, { 256 }, { 256 } } },
        PathCase { "ModeTurnsBackWithinRamp", 48000.0, 128, 2, false, { { 128 }, { 128, noChange, noChange, 1 }, { 128 }, { 128, noChange, noChange, 0 }, { 128 }, { 1024 }, { 128, noChange, noChange, 1 }, { 1024 } } },
        PathCase { "BlocksLongerThanAnnounced", 48000.0, 64, 2, true, { { 64 }, { 1000 }, { 3000, 4 }, { 64 }, { 2000 } } },
        PathCase { "ZeroLengthBlocks", 48000.0, 512, 2, true, { { 0 }, { 512 }, { 0, 2 }, { 100 }, { 0 }, { 0, flat }, { 2000 } } },
        PathCase { "Mono", 48000.0, 512, 1, true, { { 512 }, { 512, 2 }, { 512 }, { 512 }, { 512 } } },
        PathCase { "ThreeChannelsLeaveTheThirdAlone", 48000.0, 512, 3, true, { { 512 }, { 512, 6 }, { 512 }, { 512 }, { 512 } } },
        PathCase { "NoChannels", 48000.0, 512, 0, true, { { 512 }, { 512, 1 }, { 512 } } },
        PathCase { "BeforePrepareToPlay", 48000.0, 0, 2, true, { { 300 }, { 300 }, { 300, 3 }, { 300 }, { 0, 1 }, { 300 } } },
        PathCase { "At44100", 44100.0, 480, 2, true, { { 480 }, { 480 }, { 480, 8 }, { 480 }, { 480 }, { 480 } } },
        PathCase { "At22050LowBandsMove", 22050.0, 256, 2, true, { { 256 }, { 256, 9 }, { 256 }, { 256 }, { 256 } } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (AudioPath, OutputDoesNotDependOnHowTheHostCutsBlocks)
{
    const auto signal = makeSignal (2, 9000, 48000.0);
    LarkspurAudioProcessor whole, cut;
    // Both are prepared alike and get no parameter changes, so only the cutting of blocks differs.
    whole.prepareToPlay (48000.0, 4096);
    cut.prepareToPlay (48000.0, 4096);

    // 4096-sample blocks here against 97-sample ones below; 97 divides neither 4096 nor 9000.
    const auto expected = processInBlocks (whole, signal, 4096);
    const auto actual = processInBlocks (cut, signal, 97);

    EXPECT_TRUE (sameSamples (actual, expected));
}

TEST (AudioPath, ModeOffIsInputTimesTheRampingOutputGain)
{
    LarkspurAudioProcessor processor;
    processor.setDestinationIndex (flat);
    processor.prepareToPlay (48000.0, 512);
    // Settles the processor on flat before the change.
    processInBlocks (processor, makeSignal (2, 4800, 48000.0), 512);

    const auto before = juce::Decibels::decibelsToGain (-LarkspurAudioProcessor::computeCorrection (0, flat, 48000.0).safetyAttenuationDb);
    const auto inEar = firstDestinationOfKind (FormFactor::inEar);
    const auto after = juce::Decibels::decibelsToGain (-LarkspurAudioProcessor::computeCorrection (0, inEar, 48000.0).safetyAttenuationDb);
    // The two attenuations must differ, or the ramp below could not be seen.
    ASSERT_NE (before, after);

    // The destination change ramps the output gain from before to after.
    processor.setDestinationIndex (inEar);
    const auto input = makeSignal (2, 2048, 48000.0, 7);
    const auto output = processInBlocks (processor, input, 512);

    // Over the 960-sample ramp the gain moves in equal steps from the old level to the new one.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // Sample i has moved (i + 1)/960 of the way: sample 0 by 1/960, sample 959 and later
            // the whole way.
            const auto progress = (float) juce::jmin (i + 1, 960) / 960.0f;
            const auto gain = before + (after - before) * progress;
            const auto dry = input.getSample (channel, i);
            // The tolerance grows with the sample's size, allowing for rounding in the gain.
            ASSERT_NEAR (output.getSample (channel, i), dry * gain, 1.0e-4f * std::abs (dry)) << "sample " << i;
        }

    // Long after the ramp, the output must be exactly the input times the new gain.
    ASSERT_EQ (output.getSample (0, 2000), input.getSample (0, 2000) * after);
}

struct ParameterJump
{
    const char* name;
    std::function<void (LarkspurAudioProcessor&)> before;
    std::function<void (LarkspurAudioProcessor&)> jump;
    std::function<void (LarkspurAudioProcessor&)> secondChange;
    int secondChangeDelay = 480; // samples after the jump; a block ends there
};

class AudioPathParameterJump : public ::testing::TestWithParam<ParameterJump>
{
};

// A low sine moves little from one sample to the next; a switch without a fade would jump by a
// good part of its amplitude.
TEST_P (AudioPathParameterJump, LeavesNoClick)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 240;
    // A block boundary: 48000 is 200 blocks of 240.
    constexpr int jumpStart = 48000;
    const auto& jump = GetParam();
    const auto secondChangeStart = jumpStart + jump.secondChangeDelay;

    LarkspurAudioProcessor processor;
    // The starting state is set before prepareToPlay, so the jump starts from a settled path.
    jump.before (processor);
    processor.prepareToPlay (rate, blockSize);

    const auto signal = makeSine (2, 96000, rate, 100.0, 0.5f);
    auto output = signal;
    juce::MidiBuffer midi;

    for (int start = 0; start < signal.getNumSamples();)
    {
        if (start == jumpStart)
            jump.jump (processor);

        if (start == secondChangeStart)
            jump.secondChange (processor);

        // A block ends at the second change when it falls inside one: with delay 1439 the block
        // from 49200 ends at 49439, and a one-sample block runs to 49440.
        const auto nextBoundary = (start / blockSize + 1) * blockSize;
        const auto end = start < secondChangeStart && secondChangeStart < nextBoundary ? secondChangeStart : nextBoundary;
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, end - start);
        processor.processBlock (block, midi);
        start = end;
    }

    // The steady step comes from windows well before and after the jump; the 10000 samples before
    // 48000 include no change.
    const auto steady = juce::jmax (largestStep (output, 38000, jumpStart), largestStep (output, 86000, 96000));
    // The window covering the jump, its fades and ramps.
    const auto largest = largestStep (output, jumpStart, 86000);

    // Up to 10% more than the steady step plus 1e-3 is allowed.
    EXPECT_LE (largest, 1.1f * steady + 1.0e-3f) << largest / steady << " times the steady step " << steady;
}

const auto nothing = [] (LarkspurAudioProcessor&) {};
const auto toInEar = [] (LarkspurAudioProcessor& p)
{ p.setDestinationIndex (firstDestinationOfKind (FormFactor::inEar)); };
const auto toEarbud = [] (LarkspurAudioProcessor& p)
{ p.setDestinationIndex (firstDestinationOfKind (FormFactor::earbud)); };
const auto modeOn = [] (LarkspurAudioProcessor& p)
{ p.setListenToDestination (true); };
const auto modeOff = [] (LarkspurAudioProcessor& p)
{ p.setListenToDestination (false); };

INSTANTIATE_TEST_SUITE_P (
    AudioPath,
    AudioPathParameterJump,
    ::testing::Values (
        ParameterJump { "DestinationToInEar", modeOn, toInEar, nothing },
        ParameterJump { "DestinationToFlat", modeOn, [] (auto& p)
                        { p.setDestinationIndex (flat); },
                        nothing },
        ParameterJump { "SourceChanges", modeOn, [] (auto& p)
                        { p.setSourceIndex (200); },
                        nothing },
        ParameterJump { "DesignThenModeOffDuringItsFade", modeOn, [] (auto& p)
                        { p.setDestinationIndex (300); },
                        modeOff },
        ParameterJump { "ModeOn", modeOff, modeOn, nothing },
        ParameterJump { "ModeOff", modeOn, modeOff, nothing },
        ParameterJump { "ModeOnAndBackWithinTheRamp", modeOff, modeOn, modeOff },
        ParameterJump { "DesignWhileModeOff", modeOff, toEarbud, nothing },
        // A second change while the first one still fades in: one block later, and up to the
        // fade's last sample (1440 samples at 48 kHz).
        ParameterJump { "SecondChangeDuringTheFadeAfterOneBlock", modeOn, toInEar, toEarbud, 240 },
        ParameterJump { "SecondChangeDuringTheFadeAfter10ms", modeOn, toInEar, toEarbud, 480 },
        ParameterJump { "SecondChangeDuringTheFadeAfter20ms", modeOn, toInEar, toEarbud, 960 },
        ParameterJump { "SecondChangeDuringTheFadeAfter25ms", modeOn, toInEar, toEarbud, 1200 },
        ParameterJump { "SecondChangeDuringTheFadeAtItsLastSample", modeOn, toInEar, toEarbud, 1439 },
        ParameterJump { "SecondChangeOfTheSourceDuringTheFade", modeOn, toInEar, [] (auto& p)
                        { p.setSourceIndex (200); },
                        720 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// The amplitude of a sine of a known frequency, by correlation over whole periods.
double sineAmplitude (const float* samples, int numSamples, double frequency, double sampleRate)
{
    double inPhase = 0.0, quadrature = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        // Correlating with a sine and a cosine at the known frequency measures the component
        // whatever its phase.
        const auto phase = 2.0 * juce::MathConstants<double>::pi * frequency * (double) i / sampleRate;
        inPhase += samples[i] * std::sin (phase);
        quadrature += samples[i] * std::cos (phase);
    }

    // Over whole periods each sum is about half the amplitude times numSamples, so doubling their
    // combined size and dividing by numSamples gives the amplitude.
    return 2.0 * std::hypot (inPhase, quadrature) / numSamples;
}

TEST (AudioPath, SteadySineComesOutAtTheDesignedLevel)
{
    constexpr double rate = 48000.0;
    // Flat, the first model, the first in-ear model and index 250, each designed for source 17.
    const int destinations[] = { flat, 1, firstDestinationOfKind (FormFactor::inEar), 250 };
    const double frequencies[] = { 50.0, 125.0, 200.0, 1000.0, 2000.0, 8000.0 };

    for (const auto destination : destinations)
    {
        const auto design = LarkspurAudioProcessor::computeCorrection (17, destination, rate);

        for (const auto frequency : frequencies)
            for (const auto listen : { true, false })
            {
                LarkspurAudioProcessor processor;
                processor.setSourceIndex (17);
                processor.setDestinationIndex (destination);
                processor.setListenToDestination (listen);
                processor.prepareToPlay (rate, 480);

                const auto output = processInBlocks (processor, makeSine (2, 72000, rate, frequency, 0.25f), 480);

                // With listening off only the safety attenuation applies.
                auto expectedDb = (double) -design.safetyAttenuationDb;

                // With listening on, each band's response at the frequency adds to the level in
                // decibels.
                if (listen)
                    for (int k = 0; k < bandCount; ++k)
                        expectedDb += peakResponseDb (rate, frequency, bandFrequencies[(size_t) k], design.bandGainsDb[(size_t) k]);

                // The last half second, long after the fade and the filters' own transients.
                const auto amplitude = sineAmplitude (output.getReadPointer (1) + 48000, 24000, frequency, rate);
                // Channel 1, samples 48000 to 71999, measured against the input amplitude 0.25,
                // within 0.01 dB.
                EXPECT_NEAR (juce::Decibels::gainToDecibels (amplitude / 0.25), expectedDb, 0.01)
                    << "destination " << destination << ", " << frequency << " Hz, mode " << listen;
            }
    }
}

struct BadSample
{
    const char* name;
    float value;
    bool listen;
};

class AudioPathBadInput : public ::testing::TestWithParam<BadSample>
{
};

TEST_P (AudioPathBadInput, CostsAtMostItsOwnBlock)
{
    constexpr int blockSize = 512;
    constexpr int badIndex = 100;
    const auto& bad = GetParam();

    LarkspurAudioProcessor processor;
    processor.setListenToDestination (bad.listen);
    processor.prepareToPlay (48000.0, blockSize);
    // Four warm-up blocks bring the path to a steady state before the bad sample.
    processInBlocks (processor, makeSignal (2, 4 * blockSize, 48000.0), blockSize);

    auto block = makeSignal (2, blockSize, 48000.0, 3);
    // The bad value goes into channel 0, at sample 100 only.
    block.setSample (0, badIndex, bad.value);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    // Switched off, only the bad sample itself is passed on, scaled like the rest.
    if (! bad.listen)
    {
        // Every other sample of both channels must stay finite.
        EXPECT_TRUE (allFinite (block, badIndex));
    }

    // The other channel has filters of its own.
    const juce::AudioBuffer<float> otherChannel (block.getArrayOfWritePointers() + 1, 1, blockSize);
    // A one-channel view over channel 1's data, checked in every case.
    EXPECT_TRUE (allFinite (otherChannel));

    // Each following block must be finite, and channel 0 must not have gone silent.
    for (int n = 0; n < 20; ++n)
    {
        auto next = makeSignal (2, blockSize, 48000.0, 10 + n);
        processor.processBlock (next, midi);
        ASSERT_TRUE (allFinite (next)) << "block " << n << " after the bad one";
        ASSERT_GT (next.getMagnitude (0, 0, blockSize), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P (
    AudioPath,
    AudioPathBadInput,
    ::testing::Values (BadSample { "NaNModeOn", std::numeric_limits<float>::quiet_NaN(), true },
                       BadSample { "NaNModeOff", std::numeric_limits<float>::quiet_NaN(), false },
                       BadSample { "InfinityModeOn", std::numeric_limits<float>::infinity(), true },
                       BadSample { "MinusInfinityModeOff", -std::numeric_limits<float>::infinity(), false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (AudioPath, LoudNoiseAndRandomChangesGiveOnlyFiniteOutput)
{
    LarkspurAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // A fixed seed makes each run repeat the same changes and blocks.
    juce::Random random (42);
    juce::MidiBuffer midi;

    for (int n = 0; n < 300; ++n)
    {
        // Ranges over flat and every destination model.
        if (random.nextInt (3) == 0)
            processor.setDestinationIndex (random.nextInt (destinationModelCount + 1));

        if (random.nextInt (5) == 0)
            processor.setSourceIndex (random.nextInt (sourceModelCount));

        if (random.nextInt (4) == 0)
            processor.setListenToDestination (random.nextBool());

        // Lengths from 0 to 699, some longer than the 512 announced.
        juce::AudioBuffer<float> block (2, random.nextInt (700));

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, 2.0f * random.nextFloat() - 1.0f);

        processor.processBlock (block, midi);
        ASSERT_TRUE (allFinite (block)) << "block " << n;
    }
}

TEST (AudioPath, AllocatesNothingWithinTheAnnouncedBlockSize)
{
    LarkspurAudioProcessor processor;
    processor.setListenToDestination (true);
    processor.prepareToPlay (48000.0, 512);
    const auto signal = makeSignal (2, 512, 48000.0);
    juce::MidiBuffer midi;
    // Includes empty, one-sample and odd lengths, cycled through every six blocks.
    const int lengths[] = { 512, 0, 1, 37, 512, 256 };

    // Even blocks set destination 1 + 11n, from 1 up to 243, each a new design.
    for (int n = 0; n < 24; ++n)
    {
        // Every other block makes a new design, as after a change from the host or the editor.
        if (n % 2 == 0)
            processor.setDestinationIndex (1 + n * 11);

        juce::AudioBuffer<float> block (signal);
        // The buffers are made before the counter starts, so only processBlock is counted.
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), 2, 0, lengths[n % 6]);

        ScopedAllocationCounter counter;
        processor.processBlock (view, midi);
        ASSERT_EQ (counter.getCount(), 0) << "block " << n;
    }
}

TEST (AudioPath, GrowsItsBuffersForALongerBlockOnly)
{
    // Without malloc counted, growth could not be seen and the first expectation would fail.
    if (! ScopedAllocationCounter::countsMalloc)
        GTEST_SKIP() << "JUCE's audio buffers allocate with malloc, which is counted only on glibc and without a sanitizer";

    LarkspurAudioProcessor processor;
    // Prepared for 64 samples, so the 1024-sample block below is longer than announced.
    processor.prepareToPlay (48000.0, 64);
    juce::MidiBuffer midi;
    auto longBlock = makeSignal (2, 1024, 48000.0);
    auto sameAgain = makeSignal (2, 1024, 48000.0);

    long grown = 0;
    {
        ScopedAllocationCounter counter;
        processor.processBlock (longBlock, midi);
        grown = counter.getCount();
    }
    // The longer block must make the processor allocate.
    EXPECT_GT (grown, 0);

    ScopedAllocationCounter counter;
    processor.processBlock (sameAgain, midi);
    // Once grown, a block of the same length allocates nothing more.
    EXPECT_EQ (counter.getCount(), 0);
}
TEST (AudioPath, SampleRateThatIsNoPositiveNumberKeepsTheLastGoodOne)
{
    const double badRates[] = { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };

    for (const auto badRate : badRates)
    {
        LarkspurAudioProcessor unprepared;
        // With no good rate ever given, the processor keeps its starting 48000.
        unprepared.prepareToPlay (badRate, 256);
        EXPECT_EQ (LarkspurAudioProcessorTestAccess::getSampleRate (unprepared), 48000.0) << badRate;

        LarkspurAudioProcessor processor, reference;
        processor.prepareToPlay (44100.0, 256);
        processor.prepareToPlay (badRate, 256);
        // The reference is prepared twice at 44100, so the processor's bad call must act like a
        // second good preparation.
        reference.prepareToPlay (44100.0, 256);
        reference.prepareToPlay (44100.0, 256);
        EXPECT_EQ (LarkspurAudioProcessorTestAccess::getSampleRate (processor), 44100.0) << badRate;

        const auto signal = makeSignal (2, 4096, 44100.0);
        const auto actual = processInBlocks (processor, signal, 256);
        const auto expected = processInBlocks (reference, signal, 256);
        EXPECT_TRUE (sameSamples (actual, expected)) << badRate;
    }
}
} // namespace
