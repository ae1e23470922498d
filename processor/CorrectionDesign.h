#pragma once

#include "catalogue/HeadphoneModel.h"

#include <array>

constexpr int displayPointCount = 241;

/** The result of one correction design: a plain value record, passed by value between threads. */
struct CorrectionDesign
{
    std::array<float, bandCount> bandGainsDb {};
    std::array<float, displayPointCount> responseDb {};
    std::array<float, responsePointCount> sourceResponseDb {};
    std::array<float, responsePointCount> targetResponseDb {};
    float correctionPeakDb = 0.0f;
    float correctionDipDb = 0.0f;
    float safetyAttenuationDb = 0.5f;
    bool isFlat = false;
    bool crossType = false;
    bool consumerCheck = false;
};

/** The whole design for a source index, a destination index (0 is FLAT) and a sample rate: a pure
    function of its arguments and the catalogue tables, for any thread. Indices outside their
    ranges are clamped to the nearest model. */
CorrectionDesign computeCorrection (int sourceIndex, int destinationIndex, double sampleRate) noexcept;

/** Everything of a design but the display curve (responseDb, correctionPeakDb and
    correctionDipDb stay at their defaults): what the audio thread needs, at a fraction of the
    cost. Band gains and attenuation are identical to those of the full design. */
CorrectionDesign computeCorrectionGains (int sourceIndex, int destinationIndex) noexcept;

/** The same for two given records: the model worn and the model to hear (null for FLAT). */
CorrectionDesign computeCorrectionGains (const HeadphoneModel& source, const HeadphoneModel* target) noexcept;

/** Frequency in Hz of point j (0 ... 240) of the display grid: 20 * 1000^(j/240). */
double displayGridFrequency (int pointIndex) noexcept;

/** A display level (peak or dip) rounded to 0.01 dB, halves away from zero. */
float roundDisplayLevelDb (float levelDb) noexcept;

/** The level in dB at a frequency of one peaking section designed for the given centre and gain. */
double peakResponseDb (double sampleRate, double frequency, double centreFrequency, double gainDb) noexcept;

/** The weight of a band by its centre frequency. */
double bandWeight (double centreFrequency) noexcept;
