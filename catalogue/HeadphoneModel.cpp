/*
 * Defines the catalogue's shared constants and lookups: the kind word of each form factor, the
 * fourteen band centres, the 121-point response grid and a linear search of a model table by id.
 * The tables are constant data read in place, so findModelRow only compares texts and returns a
 * row number for the caller to index with.
 */
#include "catalogue/HeadphoneModel.h"

#include <cstring>

const char* kindWord (FormFactor formFactor) noexcept
{
    // Over-ear breaks out to the return after the switch, so a value outside the three enumerators
    // also yields "over-ear".
    switch (formFactor)
    {
        case FormFactor::inEar: return "in-ear";
        case FormFactor::earbud: return "earbud";
        case FormFactor::overEar: break;
    }

    return "over-ear";
}

const std::array<double, bandCount> bandFrequencies { 31.5, 50.0, 80.0, 125.0, 200.0, 315.0, 500.0,
                                                      800.0, 1250.0, 2000.0, 3150.0, 5000.0, 8000.0, 12500.0 };

// clang-format off
const std::array<double, responsePointCount> responseFrequencies {
    20.0, 21.19, 22.45, 23.78, 25.2, 26.7, 28.28, 29.97, 31.75, 33.64, 35.64, 37.75,
    40.0, 42.38, 44.9, 47.57, 50.4, 53.39, 56.57, 59.93, 63.5, 67.27, 71.27, 75.51,
    80.0, 84.76, 89.8, 95.14, 100.79, 106.79, 113.14, 119.86, 126.99, 134.54, 142.54, 151.02,
    160.0, 169.51, 179.59, 190.27, 201.59, 213.57, 226.27, 239.73, 253.98, 269.09, 285.09, 302.04,
    320.0, 339.03, 359.19, 380.55, 403.17, 427.15, 452.55, 479.46, 507.97, 538.17, 570.18, 604.08,
    640.0, 678.06, 718.38, 761.09, 806.35, 854.3, 905.1, 958.92, 1015.94, 1076.35, 1140.35, 1208.16,
    1280.0, 1356.11, 1436.75, 1522.19, 1612.7, 1708.6, 1810.19, 1917.83, 2031.87, 2152.69, 2280.7, 2416.32,
    2560.0, 2712.23, 2873.5, 3044.37, 3225.4, 3417.19, 3620.39, 3835.67, 4063.75, 4305.39, 4561.4, 4832.64,
    5120.0, 5424.45, 5747.01, 6088.74, 6450.8, 6834.38, 7240.77, 7671.33, 8127.49, 8610.78, 9122.8, 9665.27,
    10240.0, 10848.9, 11494.01, 12177.48, 12901.59, 13668.76, 14481.55, 15342.66, 16254.99, 17221.56, 18245.61, 19330.55,
    20480.0
};
// clang-format on

int findModelRow (const HeadphoneModel* table, int rowCount, const char* id) noexcept
{
    // Returning -1 before the scan keeps an empty id from matching a row whose own id is empty.
    if (id == nullptr || *id == '\0')
        return -1;

    // First match wins: with duplicate ids the lower row is returned.
    for (int row = 0; row < rowCount; ++row)
        if (std::strcmp (table[row].id, id) == 0)
            return row;

    return -1;
}
