/*
 * Checks the headphone correction design against hand-worked numbers and against its own rules.
 * computeCorrectionGains gives the band gains, safety attenuation and flags, from two records or
 * from catalogue indices. computeCorrection adds the measured curves and a display response at a
 * sample rate, and its shared fields must match the gains-only result bit for bit. Destination 0
 * selects FLAT and destination n selects destinationModels[n - 1]. Separate tests cover
 * peakResponseDb, bandWeight, the display grid and rounding, and the processor's design for its
 * current indices.
 */
#include "tests/support/TestHelpers.h"

#include "processor/CorrectionDesign.h"
#include "processor/LarkspurAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Expected values were worked out by hand from the band levels below with IEEE doubles, the
// result rounded to float, independently of this code. Band 1 of the default pair, for example:
// diff = 1.489317374464 - (-5.455153668097) = 6.944471042561, the mid-band mean is 1.527037619829,
// so 5.417433422732 dB, limited to 5.0; band 0: (5.740674703328 - 1.527037619829) * 0.567 = 2.389.

namespace
{
using Levels = std::array<double, bandCount>;
using Gains = std::array<float, bandCount>;

// Row 0 "Sennheiser HD 600" of the source catalogue.
constexpr Levels hd600Levels { -6.44, -5.455153668097, -2.98, -0.167468476066, 1.149038495998, 0.23089665327, -0.54,
                               -0.596843234865, 0.608940623974, -0.833471432337, 1.021717606048, -0.096555316913,
                               -3.230730561183, -1.005332360683 };

// Row 24 "Sony MDR-7506", the default target (destination index 25).
constexpr Levels mdr7506Levels { -0.699325296672, 1.489317374464, 1.18, 1.829133729139, -0.042452103987, 0.72910334673,
                                 0.592737840478, 0.165055116704, 0.544834686371, 1.529052101726, 3.910276583368,
                                 5.261852197044, 4.199705844814, -0.655765049171 };

// The default target's levels with a strong boost at 50 Hz and a deep cut at 12.5 kHz: outside
// the mid-band mean, so they reach both limits of either case.
constexpr Levels extremeLevels { -0.699325296672, 12.0, 1.18, 1.829133729139, -0.042452103987, 0.72910334673,
                                 0.592737840478, 0.165055116704, 0.544834686371, 1.529052101726, 3.910276583368,
                                 5.261852197044, 4.199705844814, -25.0 };

// One-based destination index: destinationModels[24] is the MDR-7506 row, as the catalogue test
// asserts.
constexpr int defaultDestination = 25;
// The processor test compares its design with one made at this rate, so it expects an unprepared
// processor to design at 48 kHz.
constexpr double defaultRate = 48000.0;

// Every other field of the record is value-initialised. With the defaults the record is over-ear
// with both flag bytes zero, which is the case the tests hold to the -7.0 and +5.0 limits.
HeadphoneModel makeModel (const Levels& levels, FormFactor formFactor = FormFactor::overEar,
                          std::uint8_t crossType = 0, std::uint8_t consumerCheck = 0)
{
    HeadphoneModel model {};
    model.formFactor = formFactor;
    model.crossType = crossType;
    model.consumerCheck = consumerCheck;
    model.bandLevels = levels;
    return model;
}

// All other bands are zero, so the mid-band mean is zero. With silentModel as the source, the
// gains at 50 and 80 Hz are these levels rounded to hundredths.
Levels levelsAt50And80Hz (double at50Hz, double at80Hz = 0.0)
{
    Levels levels {};
    levels[1] = at50Hz;
    levels[2] = at80Hz;
    return levels;
}

// silentModel's zero levels make the correction depend on the target alone.
const HeadphoneModel hd600 = makeModel (hd600Levels);
const HeadphoneModel mdr7506 = makeModel (mdr7506Levels);
const HeadphoneModel silentModel = makeModel ({});

// Field by field: the record's padding bytes carry no value.
bool sameDesign (const CorrectionDesign& a, const CorrectionDesign& b)
{
    // Compared with sameBits rather than ==, so for example a -0.0 where +0.0 was expected counts
    // as a difference.
    return sameBits (a.bandGainsDb, b.bandGainsDb) && sameBits (a.responseDb, b.responseDb)
           && sameBits (a.sourceResponseDb, b.sourceResponseDb) && sameBits (a.targetResponseDb, b.targetResponseDb)
           && sameBits (a.correctionPeakDb, b.correctionPeakDb) && sameBits (a.correctionDipDb, b.correctionDipDb)
           && sameBits (a.safetyAttenuationDb, b.safetyAttenuationDb) && a.isFlat == b.isFlat
           && a.crossType == b.crossType && a.consumerCheck == b.consumerCheck;
}

// The design factory lets each case build its target record inside its own lambda. The
// expectations cover only the gains, attenuation and two flags, since no golden target sets a
// consumer byte.
struct GoldenCase
{
    std::string name;
    std::function<CorrectionDesign()> design;
    Gains bandGainsDb;
    float safetyAttenuationDb;
    bool isFlat;
    bool crossType;
};

// The record case and the catalogue case share this array, so index pair (0, 25) must give exactly
// what the HD 600 and MDR-7506 records give. Band 0 is the header's 2.389 rounded to 2.39.
const Gains defaultPairGains { 2.39f, 5.0f, 2.63f, 0.47f, -2.72f, -1.03f, -0.39f, -0.77f, -1.59f, 0.84f, 1.36f, 3.83f, 4.87f, -0.55f };
// FLAT is reached both by a null target pointer and by destination index 0.
const Gains hd600ToFlatGains { 3.7f, 5.0f, 3.07f, 0.25f, -1.06f, -0.14f, 0.63f, 0.68f, -0.52f, 0.92f, -0.94f, 0.18f, 2.74f, 0.51f };

std::vector<GoldenCase> goldenCases()
{
    // Band 1 sits at the in-ear upper limit and band 13 at its lower limit. The other bands follow
    // the over-ear gains scaled by 0.72 before rounding: 2.39 becomes 1.72 and 2.63 becomes 1.9,
    // not 1.89.
    const Gains inEarGains { 1.72f, 4.0f, 1.9f, 0.34f, -1.96f, -0.74f, -0.28f, -0.55f, -1.15f, 0.6f, 0.98f, 2.76f, 3.51f, -5.5f };
    // Equal to defaultPairGains except band 13. Band 1 was already at the 5.0 limit, and
    // extremeLevels changes only bands 1 and 13.
    const Gains overEarGains { 2.39f, 5.0f, 2.63f, 0.47f, -2.72f, -1.03f, -0.39f, -0.77f, -1.59f, 0.84f, 1.36f, 3.83f, 4.87f, -7.0f };

    // clang-format off
    return {
        { "default pair from its records", [] { return computeCorrectionGains (hd600, &mdr7506); }, defaultPairGains, 6.0f, false, false },
        { "default pair from the catalogue", [] { return computeCorrectionGains (0, defaultDestination); }, defaultPairGains, 6.0f, false, false },
        { "FLAT from its record", [] { return computeCorrectionGains (hd600, nullptr); }, hd600ToFlatGains, 6.0f, true, false },
        { "FLAT from the catalogue", [] { return computeCorrectionGains (0, 0); }, hd600ToFlatGains, 6.0f, true, false },
        { "in-ear target: scale 0.72, limits -5.5 and +4.0",
          [] {
              // The in-ear form factor alone sets crossType, so this case expects the true flag.
              const auto target = makeModel (extremeLevels, FormFactor::inEar);
              return computeCorrectionGains (hd600, &target);
          },
          inEarGains, 5.0f, false, true },
        { "the same levels over-ear: limits -7.0 and +5.0",
          [] {
              const auto target = makeModel (extremeLevels);
              return computeCorrectionGains (hd600, &target);
          },
          overEarGains, 6.0f, false, false },
        { "halves: 1.125 rounds up to 1.13, -1.125 up to -1.12",
          [] {
              // Band-gain ties go toward positive infinity: 1.125 gives 1.13 but -1.125 gives
              // -1.12.
              const auto target = makeModel (levelsAt50And80Hz (1.125, -1.125));
              return computeCorrectionGains (silentModel, &target);
          },
          { 0.0f, 1.13f, -1.12f }, 2.1f, false, false },
        { "largest gain 0.25 dB",
          [] {
              const auto target = makeModel (levelsAt50And80Hz (0.25));
              return computeCorrectionGains (silentModel, &target);
          },
          { 0.0f, 0.25f }, 1.3f, false, false },
        { "largest gain 5.0 dB",
          [] {
              const auto target = makeModel (levelsAt50And80Hz (5.0));
              return computeCorrectionGains (silentModel, &target);
          },
          { 0.0f, 5.0f }, 6.0f, false, false },
        { "target is the source's own model", [] { return computeCorrectionGains (hd600, &hd600); }, {}, 1.0f, false, false },
    };
    // clang-format on
}

TEST (CorrectionDesign, GainsAndAttenuationMatchHandCheckedValues)
{
    for (const auto& goldenCase : goldenCases())
    {
        // Names the failing case, since the lambdas carry no other label.
        SCOPED_TRACE (goldenCase.name);
        const auto design = goldenCase.design();

        // Bands that a short brace initialiser leaves out are zero, so those bands must come out
        // zero too.
        for (std::size_t band = 0; band < design.bandGainsDb.size(); ++band)
            EXPECT_TRUE (sameBits (design.bandGainsDb[band], goldenCase.bandGainsDb[band]))
                << "band " << band << ": " << design.bandGainsDb[band] << ", expected " << goldenCase.bandGainsDb[band];

        EXPECT_TRUE (sameBits (design.safetyAttenuationDb, goldenCase.safetyAttenuationDb))
            << design.safetyAttenuationDb << ", expected " << goldenCase.safetyAttenuationDb;
        EXPECT_EQ (design.isFlat, goldenCase.isFlat);
        EXPECT_EQ (design.crossType, goldenCase.crossType);
        // None of the golden targets sets the consumer byte.
        EXPECT_FALSE (design.consumerCheck);
    }
}

TEST (CorrectionDesign, DefaultPairIsTheCataloguesHd600AndMdr7506)
{
    ASSERT_STREQ (sourceModels[0].name, "Sennheiser HD 600");
    // Pins the catalogue rows so that the golden index cases still mean the HD 600 and MDR-7506.
    ASSERT_STREQ (destinationModels[defaultDestination - 1].name, "Sony MDR-7506");

    // Uses the full design, not the gains-only one, because this test reads the measured and
    // display curves.
    const auto design = computeCorrection (0, defaultDestination, defaultRate);

    // The measured curves are the rows' responses as floats; -0.0 at 958.92 Hz stays a zero.
    EXPECT_EQ (design.sourceResponseDb[0], -6.44f);
    // Point 120 of the display grid lies at 2 kHz, since 80 points span one decade from 20 Hz.
    EXPECT_EQ (design.sourceResponseDb[120], 9.96f);
    EXPECT_EQ (design.targetResponseDb[0], -4.1f);
    EXPECT_EQ (design.targetResponseDb[67], 0.0f);
    EXPECT_EQ (design.targetResponseDb[120], -1.9f);

    // The display sums fourteen peaking responses; its peak and dip are far from a rounding step.
    EXPECT_EQ (design.correctionPeakDb, 6.79f);
    EXPECT_EQ (design.correctionDipDb, -2.62f);

    // clang-format off
    const struct
    {
        std::size_t point;
        // Expected values are unrounded display levels, hence the 1e-4 tolerance.
        float levelDb;
    } displayPoints[] = { { 0, 1.58007f }, { 40, 5.73985f }, { 80, -2.50034f }, { 120, -1.33057f },
                          { 160, 1.20342f }, { 200, 5.83639f }, { 240, 0.0623019f } };
    // clang-format on

    for (const auto& expected : displayPoints)
        EXPECT_NEAR (design.responseDb[expected.point], expected.levelDb, 1.0e-4f) << "display point " << expected.point;
}

TEST (CorrectionDesign, FlatToHd600DisplaySummary)
{
    // Source 0 with destination 0, the FLAT target, whose curve must be zero at every point.
    const auto design = computeCorrection (0, 0, defaultRate);

    // The summary levels are compared exactly, so they are rounded values, unlike responseDb.
    EXPECT_EQ (design.correctionPeakDb, 7.51f);
    EXPECT_EQ (design.correctionDipDb, -0.4f);

    for (const auto level : design.targetResponseDb)
        ASSERT_EQ (level, 0.0f);
}

TEST (CorrectionDesign, DisplayLevelsRoundHalvesAwayFromZero)
{
    // Unlike the band gains, whose -1.125 becomes -1.12.
    EXPECT_EQ (roundDisplayLevelDb (-1.125f), -1.13f);
    EXPECT_EQ (roundDisplayLevelDb (1.125f), 1.13f);
    EXPECT_EQ (roundDisplayLevelDb (0.0f), 0.0f);
    // EXPECT_EQ treats -0.0f and 0.0f as equal, so either sign passes here.
    EXPECT_EQ (roundDisplayLevelDb (-0.004f), 0.0f);
}

// Out-of-range indices must give a design identical to the nearest valid index. Sources are held
// to 0 through sourceModelCount - 1, and destinations to 0 (FLAT) through destinationModelCount.
TEST (CorrectionDesign, IndicesAreClampedToTheirTables)
{
    const auto expectSameDesign = [] (int source, int destination, int clampedSource, int clampedDestination)
    {
        const auto design = computeCorrection (source, destination, defaultRate);
        const auto expected = computeCorrection (clampedSource, clampedDestination, defaultRate);

        EXPECT_TRUE (sameDesign (design, expected))
            << "(" << source << ", " << destination << ") differs from (" << clampedSource << ", " << clampedDestination << ")";
    };

    expectSameDesign (-1, defaultDestination, 0, defaultDestination);
    expectSameDesign (1000, defaultDestination, sourceModelCount - 1, defaultDestination);
    expectSameDesign (0, -5, 0, 0);
    expectSameDesign (0, 409, 0, destinationModelCount);
    expectSameDesign (0, 1000, 0, destinationModelCount);

    // Any destination at or below zero is FLAT whatever the source: flagged flat, with both flags
    // clear.
    for (const auto destination : { -5, 0 })
    {
        const auto design = computeCorrectionGains (7, destination);
        EXPECT_TRUE (design.isFlat) << destination;
        EXPECT_FALSE (design.crossType) << destination;
        EXPECT_FALSE (design.consumerCheck) << destination;
    }
}

// Each source row must also appear among the targets by id. Pairing a source with itself must give
// zero gains and the 1.0 dB floor of attenuation.
TEST (CorrectionDesign, EverySourceModelAsItsOwnTargetNeedsNoCorrection)
{
    for (int source = 0; source < sourceModelCount; ++source)
    {
        // findModelRow returns a zero-based row, hence row + 1 as the destination index below.
        const auto row = findModelRow (destinationModels, sourceModels[static_cast<std::size_t> (source)].id);
        ASSERT_GE (row, 0) << "source row " << source << " is no target";

        const auto design = computeCorrectionGains (source, row + 1);

        for (const auto gain : design.bandGainsDb)
            ASSERT_EQ (gain, 0.0f) << "source row " << source;

        ASSERT_EQ (design.safetyAttenuationDb, 1.0f) << "source row " << source;
    }

    // Destination 1 with source 0 must also give a display curve that is zero at every point, with
    // zero peak and dip.
    const auto design = computeCorrection (0, 1, defaultRate);

    for (std::size_t point = 0; point < design.responseDb.size(); ++point)
        ASSERT_EQ (design.responseDb[point], 0.0f) << "display point " << point;

    EXPECT_EQ (design.correctionPeakDb, 0.0f);
    EXPECT_EQ (design.correctionDipDb, 0.0f);
}

// Sweeps the whole catalogue to check that limits, flags and rounding hold for every pair, not
// only the golden cases.
TEST (CorrectionDesign, EveryPairStaysWithinTheLimitsOfItsCase)
{
    for (int destination = 1; destination <= destinationModelCount; ++destination)
    {
        const auto& target = destinationModels[static_cast<std::size_t> (destination - 1)];
        // A target is cross-type if it is not over-ear or if its cross-type byte is nonzero.
        // Either way it gets the narrower -5.5 to +4.0 range.
        const auto crossType = target.formFactor != FormFactor::overEar || target.crossType != 0;
        const auto lower = crossType ? -5.5f : -7.0f;
        const auto upper = crossType ? 4.0f : 5.0f;

        for (int source = 0; source < sourceModelCount; ++source)
        {
            const auto design = computeCorrectionGains (source, destination);
            ASSERT_EQ (design.crossType, crossType) << "destination " << destination;
            ASSERT_EQ (design.consumerCheck, target.consumerCheck != 0) << "destination " << destination;

            for (const auto gain : design.bandGainsDb)
            {
                ASSERT_GE (gain, lower) << source << " -> " << destination;
                ASSERT_LE (gain, upper) << source << " -> " << destination;
                // Gains must be whole hundredths of a dB; the 1e-3 slack absorbs float-to-double
                // error after scaling by 100.
                ASSERT_NEAR (gain * 100.0, std::round (gain * 100.0), 1.0e-3) << source << " -> " << destination;
            }

            ASSERT_GE (design.safetyAttenuationDb, 1.0f) << source << " -> " << destination;
            // The attenuation never goes beyond the case's upper gain limit plus 1 dB.
            ASSERT_LE (design.safetyAttenuationDb, upper + 1.0f) << source << " -> " << destination;
        }
    }
}

// Each flag must follow the target record alone, with the limits switching only on crossType. The
// consumer byte sets consumerCheck but leaves the over-ear limits.
TEST (CorrectionDesign, FlagsFollowTheTargetRecord)
{
    const struct
    {
        const char* name;
        HeadphoneModel target;
        bool crossType;
        bool consumerCheck;
    } cases[] = {
        { "in-ear", makeModel (extremeLevels, FormFactor::inEar), true, false },
        { "earbud", makeModel (extremeLevels, FormFactor::earbud), true, false },
        { "over-ear with its cross-type byte set", makeModel (extremeLevels, FormFactor::overEar, 1), true, false },
        { "over-ear consumer device", makeModel (extremeLevels, FormFactor::overEar, 0, 1), false, true },
    };

    for (const auto& flagCase : cases)
    {
        SCOPED_TRACE (flagCase.name);
        const auto design = computeCorrectionGains (hd600, &flagCase.target);

        EXPECT_EQ (design.crossType, flagCase.crossType);
        EXPECT_EQ (design.consumerCheck, flagCase.consumerCheck);
        // extremeLevels push band 1 up and band 13 down far enough to hit whichever limits apply.
        EXPECT_EQ (design.bandGainsDb[1], flagCase.crossType ? 4.0f : 5.0f);
        EXPECT_EQ (design.bandGainsDb[13], flagCase.crossType ? -5.5f : -7.0f);
    }
}

// Both loops start at -1, so clamped indices on the low side are covered along with valid ones.
TEST (CorrectionDesign, AudioThreadPartIsBitIdenticalToTheFullDesign)
{
    for (int source = -1; source <= sourceModelCount; source += 11)
    {
        for (int destination = -1; destination <= destinationModelCount + 1; destination += 13)
        {
            const auto full = computeCorrection (source, destination, defaultRate);
            const auto gains = computeCorrectionGains (source, destination);
            const auto pair = std::to_string (source) + " -> " + std::to_string (destination);

            ASSERT_TRUE (sameBits (full.bandGainsDb, gains.bandGainsDb)) << pair;
            ASSERT_TRUE (sameBits (full.safetyAttenuationDb, gains.safetyAttenuationDb)) << pair;
            ASSERT_EQ (full.isFlat, gains.isFlat) << pair;
            ASSERT_EQ (full.crossType, gains.crossType) << pair;
            ASSERT_EQ (full.consumerCheck, gains.consumerCheck) << pair;
            ASSERT_TRUE (sameBits (full.sourceResponseDb, gains.sourceResponseDb)) << pair;
            ASSERT_TRUE (sameBits (full.targetResponseDb, gains.targetResponseDb)) << pair;
        }
    }
}

// Any rate below 32 kHz, as well as zero, a negative rate or NaN, must give the same display as 32
// kHz.
TEST (CorrectionDesign, LowSampleRatesAreDisplayedAt32kHz)
{
    const auto at32k = computeCorrection (0, defaultDestination, 32000.0);

    for (const auto rate : { 22050.0, 0.0, -1.0, std::nan ("") })
    {
        const auto design = computeCorrection (0, defaultDestination, rate);
        EXPECT_EQ (design.responseDb, at32k.responseDb) << "rate " << rate;
        EXPECT_EQ (design.correctionPeakDb, at32k.correctionPeakDb) << "rate " << rate;
        EXPECT_EQ (design.correctionDipDb, at32k.correctionDipDb) << "rate " << rate;
    }

    // Above 0.49 * 32000 = 15680 Hz every display point repeats the value there.
    int repeatedPoints = 0;

    for (std::size_t point = 0; point < at32k.responseDb.size(); ++point)
    {
        // 15680 Hz is 0.49 of 32 kHz, the highest frequency the display reads at that rate.
        if (displayGridFrequency (static_cast<int> (point)) >= 15680.0)
        {
            EXPECT_EQ (at32k.responseDb[point], at32k.responseDb.back()) << "display point " << point;
            ++repeatedPoints;
        }
    }

    // More than one such point proves a flat tail, not just an equal last point.
    EXPECT_GT (repeatedPoints, 1);
}

// The grid is logarithmic with 80 points a decade, so 241 points cover 20 Hz to 20 kHz and point
// 240 is the last.
TEST (CorrectionDesign, DisplayGridRunsFrom20HzTo20kHz)
{
    EXPECT_EQ (displayGridFrequency (0), 20.0);
    EXPECT_DOUBLE_EQ (displayGridFrequency (80), 200.0);
    EXPECT_DOUBLE_EQ (displayGridFrequency (160), 2000.0);
    EXPECT_DOUBLE_EQ (displayGridFrequency (displayPointCount - 1), 20000.0);
}

// Across rates and signs, a peaking response must reach its full gain at its own centre.
TEST (PeakResponse, LevelAtTheCentreIsTheGain)
{
    const struct
    {
        double sampleRate;
        double centre;
        double gainDb;
    } cases[] = { { 48000.0, 31.5, 4.0 }, { 48000.0, 1000.0, -7.0 }, { 44100.0, 12500.0, 3.3 }, { 96000.0, 5000.0, -0.01 } };

    for (const auto& peak : cases)
        EXPECT_NEAR (peakResponseDb (peak.sampleRate, peak.centre, peak.centre, peak.gainDb), peak.gainDb, 1.0e-9)
            << peak.centre << " Hz at " << peak.sampleRate << " Hz";
}

// Zero gain must give exactly 0.0, even at 40 kHz, well above half of 48 kHz.
TEST (PeakResponse, ZeroGainIsZeroEverywhere)
{
    for (const auto centre : bandFrequencies)
        for (const auto frequency : { 10.0, 31.5, 440.0, 1000.0, 9999.0, 20000.0, 40000.0 })
            EXPECT_EQ (peakResponseDb (48000.0, frequency, centre, 0.0), 0.0) << frequency << " Hz, centre " << centre;
}

TEST (PeakResponse, FrequenciesAndCentresAreLimitedBelowNyquist)
{
    // Above 0.49 fs the response is read at 0.49 fs.
    EXPECT_EQ (peakResponseDb (32000.0, 18000.0, 8000.0, 3.0), peakResponseDb (32000.0, 15680.0, 8000.0, 3.0));

    // At 16 kHz both upper bands sit at 0.45 fs = 7200 Hz.
    EXPECT_EQ (peakResponseDb (16000.0, 3000.0, 12500.0, 3.0), peakResponseDb (16000.0, 3000.0, 8000.0, 3.0));
    // At 16 kHz the 12.5 kHz centre moves to 7200 Hz, so the full 3 dB appears there.
    EXPECT_NEAR (peakResponseDb (16000.0, 7200.0, 12500.0, 3.0), 3.0, 1.0e-9);
}

// A -1000 dB cut at its centre must stop at the -240 dB floor.
TEST (PeakResponse, NeverBelowMinus240dB)
{
    EXPECT_DOUBLE_EQ (peakResponseDb (48000.0, 1000.0, 1000.0, -1000.0), -240.0);
}

TEST (BandWeight, FollowsTheWeightingCurve)
{
    // clang-format off
    const struct
    {
        double centre;
        double weight;
    } cases[] = { { 0.0, 0.45 }, { 25.0, 0.45 }, { 31.5, 0.567 }, { 37.5, 0.675 }, { 50.0, 1.0 }, { 1000.0, 1.0 },
                  { 6000.0, 1.0 }, { 8000.0, 0.825 }, { 10000.0, 0.65 }, { 12500.0, 0.65 - 0.43 * 2500.0 / 6000.0 },
                  { 16000.0, 0.15 }, { 20000.0, 0.15 } };
    // clang-format on

    for (const auto& weightCase : cases)
        EXPECT_DOUBLE_EQ (bandWeight (weightCase.centre), weightCase.weight) << weightCase.centre << " Hz";

    // These checks pin both steps: just below 50 Hz the weight is still under 0.9, and just below
    // 16 kHz it is still above 0.15.
    EXPECT_GT (bandWeight (49.999), 0.899);
    EXPECT_LT (bandWeight (49.999), 0.9);
    EXPECT_LT (bandWeight (15999.0), 0.221);
}

// A new processor starts at source 0 and destination 25. The setters must redesign for the indices
// as given, including an out-of-range 300, which computeCorrection clamps the same way.
TEST (CorrectionDesign, ProcessorDesignsForItsCurrentParameters)
{
    LarkspurAudioProcessor processor;

    const auto expectDesignFor = [&processor] (int source, int destination)
    {
        const auto design = processor.getCorrectionDesign();
        const auto expected = computeCorrection (source, destination, defaultRate);
        EXPECT_TRUE (sameDesign (design, expected)) << source << " -> " << destination;
    };

    expectDesignFor (0, defaultDestination);

    processor.setSourceIndex (42);
    processor.setDestinationIndex (0);
    expectDesignFor (42, 0);

    processor.setDestinationIndex (300);
    expectDesignFor (42, 300);
}
} // namespace
