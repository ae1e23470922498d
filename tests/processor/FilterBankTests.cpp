/*
 * Tests the filter bank that applies per-band correction gains as a chain of peak sections. A
 * default bank passes samples through bit for bit, and so does one designed with 0 dB in every
 * band. Peak coefficients must match fixed values exactly, and centres above 0.45 times the sample
 * rate are pulled down to that limit. The two channels keep separate states, and the bank output
 * equals its sections applied in order with a float between each. Designing or resetting the bank
 * zeroes the states, and a steady sine comes out at the level the summed band responses predict.
 */
#include "tests/support/TestHelpers.h"

#include "processor/CorrectionDesign.h"
#include "processor/FilterBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Gains = std::array<float, bandCount>;

// The band gains of the default pair (HD 600 worn, MDR-7506 heard): boosts and cuts in every region.
constexpr Gains defaultPairGains { 2.39f, 5.0f, 2.63f, 0.47f, -2.72f, -1.03f, -0.39f, -0.77f, -1.59f, 0.84f, 1.36f, 3.83f, 4.87f, -0.55f };

// Only bandGainsDb is set; every other field keeps CorrectionDesign's default.
CorrectionDesign designWithGains (const Gains& gains)
{
    CorrectionDesign design;
    design.bandGainsDb = gains;
    return design;
}

// designBank fills a bank in place; returning it by value gives each caller its own copy with its
// own states.
FilterBank designedBank (double sampleRate, const Gains& gains)
{
    FilterBank bank;
    designBank (bank, sampleRate, designWithGains (gains));
    return bank;
}

// Compares the five coefficients with exact equality and ignores s1 and s2, so sections with
// different histories still count as equal.
bool sameCoefficients (const BiquadSection& a, const BiquadSection& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

// Each section holds two state values per channel, index 0 for channel 0 and index 1 for channel
// 1; all four must be exactly zero.
bool statesAreZero (const FilterBank& bank)
{
    for (const auto& section : bank.sections)
        if (section.s1[0] != 0.0 || section.s1[1] != 0.0 || section.s2[0] != 0.0 || section.s2[1] != 0.0)
            return false;

    return true;
}

TEST (FilterBank, DefaultBankPassesEverySampleUnchanged)
{
    FilterBank bank;

    for (const auto& section : bank.sections)
    {
        // With b0 of 1 and the other coefficients 0, each section computes y = x.
        EXPECT_EQ (section.b0, 1.0);
        EXPECT_TRUE (section.b1 == 0.0 && section.b2 == 0.0 && section.a1 == 0.0 && section.a2 == 0.0);
    }

    EXPECT_TRUE (statesAreZero (bank));

    auto samples = makeNoiseSamples (1000, 1);
    // The extremes are zero, plus and minus one, a tiny normal value, the smallest denormal, and
    // the largest and lowest finite floats. sameBits requires a bit-identical result, so none of
    // them may be rounded, flushed or overflowed.
    samples.insert (samples.end(), { 0.0f, 1.0f, -1.0f, 1.0e-30f, std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest() });

    for (const auto channel : { 0, 1 })
        for (const auto x : samples)
            ASSERT_TRUE (sameBits (processBankSample (bank, x, channel), x)) << x << " on channel " << channel;

    // A negative zero leaves as a positive zero.
    for (const auto channel : { 0, 1 })
    {
        const auto y = processBankSample (bank, -0.0f, channel);
        EXPECT_EQ (y, 0.0f);
        EXPECT_FALSE (std::signbit (y)) << "channel " << channel;
    }
}

TEST (FilterBank, ZeroDecibelDesignLeavesEverySampleUnchanged)
{
    for (const auto sampleRate : { 48000.0, 44100.0, 96000.0, 16000.0, 8000.0 })
    {
        // An empty initialiser gives 0 dB in every band.
        auto bank = designedBank (sampleRate, {});

        for (const auto& section : bank.sections)
        {
            EXPECT_EQ (section.b0, 1.0) << sampleRate;
            // With b0 of 1, b1 equal to a1 and b2 equal to a2, numerator and denominator match, so
            // each section is an exact identity. The loop below checks this bit for bit over one
            // second of noise.
            EXPECT_EQ (section.b1, section.a1) << sampleRate;
            EXPECT_EQ (section.b2, section.a2) << sampleRate;
        }

        const auto samples = makeNoiseSamples (48000, 2);

        for (const auto channel : { 0, 1 })
            for (const auto x : samples)
                ASSERT_TRUE (sameBits (processBankSample (bank, x, channel), x)) << x << " at " << sampleRate << " Hz";
    }
}

TEST (FilterBank, PeakCoefficientsMatchHandCheckedValues)
{
    // Worked out separately in IEEE doubles with this platform's pow, sin and cos.
    const struct
    {
        double sampleRate, centre, gainDb;
        double b0, b1, b2, a2;
    } cases[] = {
        { 48000.0, 1000.0, 6.0, 0x1.086e6c70acacap+0, -0x1.ead25f1a07c02p+0, 0x1.cd405c28d8ee0p-1, 0x1.de1d350a32475p-1 },
        { 44100.0, 12500.0, -3.5, 0x1.cbdcf953e60eep-1, 0x1.280e4f0b90d4dp-2, 0x1.f377c1ab17a4fp-2, 0x1.8b31b452e3c2ap-2 },
        { 16000.0, 12500.0, 2.0, 0x1.0622b01c119d4p+0, 0x1.b9de5242a92f1p+0, 0x1.94f1e85af9db1p-1, 0x1.a13748931d15ap-1 },
    };

    for (const auto& peak : cases)
    {
        SCOPED_TRACE (std::to_string (peak.centre) + " Hz at " + std::to_string (peak.sampleRate) + " Hz");

        // The states start nonzero and distinct so the checks below show that computing
        // coefficients leaves them alone.
        BiquadSection section;
        section.s1 = { 0.25, -0.5 };
        section.s2 = { 0.125, 2.0 };
        computePeakCoefficients (section, peak.sampleRate, peak.centre, correctionBandQ, peak.gainDb);

        EXPECT_EQ (section.b0, peak.b0);
        EXPECT_EQ (section.b1, peak.b1);
        EXPECT_EQ (section.b2, peak.b2);
        // a1 is checked against the table's b1: in this peak form the two coefficients are equal,
        // so the table stores the value only once.
        EXPECT_EQ (section.a1, peak.b1);
        EXPECT_EQ (section.a2, peak.a2);

        // Coefficients only: the states are left as they were.
        EXPECT_EQ (section.s1[0], 0.25);
        EXPECT_EQ (section.s1[1], -0.5);
        EXPECT_EQ (section.s2[0], 0.125);
        EXPECT_EQ (section.s2[1], 2.0);
    }
}

TEST (FilterBank, LowSampleRatesMoveUpperBandsTo045TimesTheRate)
{
    Gains equalGains;
    // The same gain in every band makes sections differ only by centre frequency. Once centres are
    // clamped, neighbouring sections therefore become identical.
    equalGains.fill (3.0f);

    // The first band whose centre lies above 0.45 fs; from there on all sections are identical.
    const struct
    {
        double sampleRate;
        int firstMovedBand;
    } cases[] = { { 48000.0, bandCount }, { 44100.0, bandCount }, { 27000.0, 13 }, { 16000.0, 12 }, { 11000.0, 11 }, { 8000.0, 11 } };

    for (const auto& rateCase : cases)
    {
        SCOPED_TRACE ("at " + std::to_string (rateCase.sampleRate) + " Hz");
        const auto bank = designedBank (rateCase.sampleRate, equalGains);

        for (int band = 1; band < bandCount; ++band)
        {
            const auto& section = bank.sections[static_cast<std::size_t> (band)];
            const auto& previous = bank.sections[static_cast<std::size_t> (band - 1)];
            // A band equals its predecessor only when both lie above the limit. At 16000 Hz the
            // limit is 7200 Hz and firstMovedBand is 12, so only band 13 matches band 12. At 48000
            // and 44100 Hz no pair matches.
            EXPECT_EQ (sameCoefficients (section, previous), band > rateCase.firstMovedBand) << "band " << band;
        }

        if (rateCase.firstMovedBand < bandCount)
        {
            BiquadSection atLimit;
            // The last section must equal one computed directly at 0.45 fs. The gain 3.0 equals
            // the design's 3.0f exactly.
            computePeakCoefficients (atLimit, rateCase.sampleRate, 0.45 * rateCase.sampleRate, correctionBandQ, 3.0);
            EXPECT_TRUE (sameCoefficients (bank.sections.back(), atLimit));
        }
    }
}

TEST (FilterBank, ChannelsDoNotDisturbEachOther)
{
    const auto left = makeNoiseSamples (4096, 3);
    const auto right = makeNoiseSamples (4096, 4);

    // Both copies start from the same design with zero states. Each is then fed only one channel,
    // so any sharing of state between channels would change the interleaved bank's output.
    auto both = designedBank (48000.0, defaultPairGains);
    auto leftOnly = both;
    auto rightOnly = both;

    for (std::size_t i = 0; i < left.size(); ++i)
    {
        const auto bothLeft = processBankSample (both, left[i], 0);
        const auto bothRight = processBankSample (both, right[i], 1);

        ASSERT_TRUE (sameBits (bothLeft, processBankSample (leftOnly, left[i], 0))) << "sample " << i;
        ASSERT_TRUE (sameBits (bothRight, processBankSample (rightOnly, right[i], 1))) << "sample " << i;
    }
}

TEST (FilterBank, BankIsItsSectionsInSeriesWithFloatBetweenThem)
{
    auto bank = designedBank (44100.0, defaultPairGains);
    // This copy has the same coefficients and zero states. Chaining processSection through it with
    // a float y between steps must reproduce the bank bit for bit.
    auto sections = bank;

    for (const auto channel : { 0, 1 })
    {
        for (const auto x : makeNoiseSamples (4096, 5))
        {
            auto y = x;

            for (auto& section : sections.sections)
                y = processSection (section, y, channel);

            ASSERT_TRUE (sameBits (processBankSample (bank, x, channel), y)) << "channel " << channel;
        }
    }
}

TEST (FilterBank, DesignAndResetStartFromZeroStates)
{
    // Feeds x to channel 0 and -x to channel 1, interleaved, so both channels build up history.
    const auto run = [] (FilterBank& bank, int seed)
    {
        std::vector<float> output;

        for (const auto x : makeNoiseSamples (512, seed))
        {
            output.push_back (processBankSample (bank, x, 0));
            output.push_back (processBankSample (bank, -x, 1));
        }

        return output;
    };

    Gains otherGains = defaultPairGains;
    // Changing band 6 yields a design that differs from the default pair.
    otherGains[6] = -4.0f;

    auto bank = designedBank (48000.0, defaultPairGains);
    run (bank, 6);
    // This guard makes the later zero-state checks meaningful: the states really were nonzero
    // before.
    ASSERT_FALSE (statesAreZero (bank));

    // A new design forgets what ran before.
    designBank (bank, 48000.0, designWithGains (otherGains));
    EXPECT_TRUE (statesAreZero (bank));
    auto freshOther = designedBank (48000.0, otherGains);
    // Matching a fresh bank sample for sample shows that no history leaked through the redesign.
    EXPECT_EQ (run (bank, 7), run (freshOther, 7));

    // A reset forgets the history too, but keeps the design.
    const auto before = bank;
    resetBank (bank);
    EXPECT_TRUE (statesAreZero (bank));

    for (std::size_t band = 0; band < bank.sections.size(); ++band)
        EXPECT_TRUE (sameCoefficients (bank.sections[band], before.sections[band])) << "band " << band;

    // freshOther is rebuilt because the previous run left its states nonzero.
    freshOther = designedBank (48000.0, otherGains);
    EXPECT_EQ (run (bank, 8), run (freshOther, 8));
}

// A steady sine must come out at the level the display response predicts for it.
TEST (FilterBank, SineComesOutAtTheDisplayedLevel)
{
    // clang-format off
    const struct
    {
        double sampleRate;
        double frequency;
    } cases[] = { { 48000.0, 31.5 }, { 48000.0, 100.0 }, { 48000.0, 1000.0 }, { 48000.0, 3150.0 }, { 48000.0, 8000.0 },
                  { 48000.0, 12500.0 }, { 48000.0, 17000.0 }, { 44100.0, 50.0 }, { 44100.0, 12500.0 },
                  { 16000.0, 1000.0 }, { 16000.0, 7200.0 } };
    // clang-format on

    // The measuring window holds a whole number of periods of every frequency above, so the RMS
    // of a pure sine needs no window function.
    constexpr double settleSeconds = 1.0;
    // Each case fits whole periods into 2 s. For example, 31.5 Hz gives 63 periods and 7200 Hz
    // gives 14400. 7200 Hz at 16000 Hz lies exactly on the 0.45 fs limit.
    constexpr double measureSeconds = 2.0;
    constexpr double toleranceDb = 0.005;
    constexpr double twoPi = 6.283185307179586;

    for (const auto& sineCase : cases)
    {
        const auto name = std::to_string (sineCase.frequency) + " Hz at " + std::to_string (sineCase.sampleRate) + " Hz";
        auto bank = designedBank (sineCase.sampleRate, defaultPairGains);

        const auto settleLength = static_cast<int> (settleSeconds * sineCase.sampleRate);
        const auto measureLength = static_cast<int> (measureSeconds * sineCase.sampleRate);
        auto inputEnergy = 0.0;
        auto outputEnergy = 0.0;

        for (int i = 0; i < settleLength + measureLength; ++i)
        {
            const auto phase = twoPi * sineCase.frequency * static_cast<double> (i) / sineCase.sampleRate;
            // Input energy is summed from this float-rounded x, the same value the bank receives.
            const auto x = static_cast<float> (0.5 * std::sin (phase));
            const auto y = static_cast<double> (processBankSample (bank, x, 0));

            if (i >= settleLength)
            {
                inputEnergy += static_cast<double> (x) * static_cast<double> (x);
                outputEnergy += y * y;
            }
        }

        // Both sums run over the same number of samples, so their ratio is the ratio of mean
        // powers.
        const auto measuredDb = 10.0 * std::log10 (outputEnergy / inputEnergy);
        auto displayedDb = 0.0;

        // The sections run in series, so their magnitudes multiply and their dB responses add band
        // by band.
        for (std::size_t band = 0; band < bandFrequencies.size(); ++band)
            displayedDb += peakResponseDb (sineCase.sampleRate, sineCase.frequency, bandFrequencies[band],
                                           static_cast<double> (defaultPairGains[band]));

        EXPECT_NEAR (measuredDb, displayedDb, toleranceDb) << name;
    }
}
} // namespace
