#pragma once

#include <array>
#include <cstdint>

/** The kind of a headphone model. The kind word of each value stands inside model ids. */
enum class FormFactor : std::uint8_t
{
    overEar = 0,
    inEar = 1,
    earbud = 2
};

/** "over-ear", "in-ear" or "earbud". */
const char* kindWord (FormFactor formFactor) noexcept;

constexpr int bandCount = 14;
constexpr int responsePointCount = 121;

/** Centres of the correction bands, in Hz; also the frequencies of bandLevels. */
extern const std::array<double, bandCount> bandFrequencies;

/** 20 * 2^(k/12) Hz rounded to 0.01 Hz, k = 0..120: the grid of response. The stored rounded
    values are the grid, not the exact powers. */
extern const std::array<double, responsePointCount> responseFrequencies;

/** One measured headphone model: constant data with static storage, read in place by any thread. */
struct HeadphoneModel
{
    const char* id;
    const char* name;
    const char* brand;
    const char* measuredBy;
    const char* rig;
    char grade;
    FormFactor formFactor;
    std::uint8_t crossType;
    std::uint8_t consumerCheck;
    std::array<double, bandCount> bandLevels;
    std::array<double, responsePointCount> response;
};

constexpr int sourceModelCount = 330;
constexpr int destinationModelCount = 408;

/** The over-ear models a listener may be wearing; row r is the choice r of "source". */
extern const std::array<HeadphoneModel, sourceModelCount> sourceModels;

/** The models a listener may choose to hear; row n - 1 is the choice n of "destination". */
extern const std::array<HeadphoneModel, destinationModelCount> destinationModels;

/** The first row whose id equals the given UTF-8 text exactly (case-sensitive), scanning from
    row 0, or -1 when none does. An empty or null id finds nothing. */
int findModelRow (const HeadphoneModel* table, int rowCount, const char* id) noexcept;

template <std::size_t rowCount>
int findModelRow (const std::array<HeadphoneModel, rowCount>& table, const char* id) noexcept
{
    return findModelRow (table.data(), static_cast<int> (rowCount), id);
}
