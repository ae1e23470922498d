/*
 * Tests the two headphone catalogues, the source table and the destination table, and the index
 * and id lookups built on them. Local helpers restate the rules the tables must keep: a byte-wise
 * name order that ignores letter case, the slug rule behind every id, runs of equal brands, the
 * map from source rows to destination indices, and log-frequency interpolation of the response
 * grid that yields each band level. Fixed-position tests pin the order of named rows and brand
 * runs. EveryCatalogue runs the same per-row invariants on both tables through NamedTable. The
 * ModelChoice tests treat destination index 0 as FLAT and every other destination index as row
 * index - 1.
 */
#include "catalogue/HeadphoneModel.h"
#include "catalogue/ModelChoice.h"
#include "tests/support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// The only texts outside ASCII: an O with stroke (U+00D8) is two bytes in UTF-8.
const char* const rodeBrand = "R\303\230DE";
const char* const rodeName = "R\303\230DE NTH-100";

/** Ascending display-name order: byte by byte, A to Z counting as a to z, and a name before every
    longer name that begins with it. */
int compareNames (const std::string& a, const std::string& b)
{
    // Works on the unsigned byte, so UTF-8 bytes (0x80 and up) sort after every ASCII character
    // instead of as negative chars. Only A to Z fold. Example: 'E' (69) becomes 'e' (101), so
    // "HEDD" compares 'e' against the 'a' (97) of "HarmonicDyne" and sorts after it.
    const auto fold = [] (char c)
    {
        const auto byte = (unsigned char) c;
        return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : (int) byte;
    };

    // Only the common prefix is compared. The first folded byte that differs decides, so digits
    // count as characters, not numbers: "K271" sorts before "K52" because '2' is less than '5'.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (fold (a[i]) != fold (b[i]))
            return fold (a[i]) < fold (b[i]) ? -1 : 1;

    // When one name begins with the other, the shorter comes first: "Sennheiser HD 598" sorts
    // before "Sennheiser HD 598 CS". Equal length and no differing byte gives 0, so names that
    // differ only in case compare equal.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Plain character-code order, with no folding: every capital (65 to 90) sorts before every
// lower-case letter (97 to 122). It exists to show where the stored order departs from
// compareNames.
int compareCharacterCodes (const std::string& a, const std::string& b)
{
    return std::strcmp (a.c_str(), b.c_str());
}

// Lowers ASCII capitals only and leaves every other byte as it is, so UTF-8 sequences pass
// unchanged and the result is the same in every locale.
std::string lowerCase (std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');

    return text;
}

// The slug rule: lower-case the name, keep a to z and 0 to 9, turn each run of any other bytes
// into one '-', then trim a '-' from either end. Example: "T+A Solitaire P" gives
// "t-a-solitaire-p". The two bytes of the Ø in the R?DE name form one run, which gives
// "r-de-nth-100".
std::string slugOf (const std::string& name)
{
    std::string slug;

    for (const auto c : lowerCase (name))
    {
        // lowerCase has already run, so capitals need no test here. A '-' is added only when the
        // slug does not already end in one, so a run such as " & " leaves a single '-'.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            slug += c;
        else if (slug.empty() || slug.back() != '-')
            slug += '-';
    }

    // Runs collapse into one '-', so at most one '-' can lead or trail, and one erase at each end
    // is enough. Example: "Beats Studio Buds +" first becomes "beats-studio-buds-", and the
    // trailing '-' is dropped.
    if (! slug.empty() && slug.front() == '-')
        slug.erase (0, 1);

    if (! slug.empty() && slug.back() == '-')
        slug.pop_back();

    return slug;
}

// Returns a std::string copy, so EXPECT_EQ compares text instead of pointers. The row must lie
// inside the table, because nothing here checks it.
template <std::size_t rowCount>
std::string nameAt (const std::array<HeadphoneModel, rowCount>& table, int row)
{
    return table[(std::size_t) row].name;
}

/** The rows r of first to last - 1 whose name does not come strictly before the name of row r + 1. */
template <std::size_t rowCount, typename Compare>
std::vector<int> rowsOutOfOrder (const std::array<HeadphoneModel, rowCount>& table, int first, int last, Compare compare)
{
    // Compares row r with row r + 1 for r from first to last - 1, so rows first through last are
    // all covered. Equal names give 0 and count as out of order, so a repeated name is reported
    // too.
    std::vector<int> rows;

    for (int row = first; row < last; ++row)
        if (compare (nameAt (table, row), nameAt (table, row + 1)) >= 0)
            rows.push_back (row);

    return rows;
}

using BrandGroups = std::vector<std::pair<std::string, int>>;

/** The runs of equal brands in rows first to last, with their lengths. */
template <std::size_t rowCount>
BrandGroups brandGroups (const std::array<HeadphoneModel, rowCount>& table, int first, int last)
{
    // Groups only consecutive rows: a brand that comes back after another brand starts a second
    // group. Comparing against an expected list therefore also checks that each brand stays in one
    // run. Both first and last are included.
    BrandGroups groups;

    for (int row = first; row <= last; ++row)
    {
        // Copied into a std::string so that the != below compares brand text, not pointers.
        const std::string brand = table[(std::size_t) row].brand;

        if (groups.empty() || groups.back().first != brand)
            groups.emplace_back (brand, 0);

        ++groups.back().second;
    }

    return groups;
}

// The distinct brands of rows first to last, both included, in set order. The row order of the
// table plays no part.
template <std::size_t rowCount>
std::set<std::string> brandsOf (const std::array<HeadphoneModel, rowCount>& table, int first, int last)
{
    std::set<std::string> brands;

    for (int row = first; row <= last; ++row)
        brands.insert (table[(std::size_t) row].brand);

    return brands;
}

/** The destination index that repeats source row s. */
int destinationIndexOfSourceRow (int s)
{
    // clang-format off
    const std::vector<std::pair<int, int>> lastSourceRowAndDistance { { 136, 1 }, { 149, 2 }, { 150, 3 }, { 157, 4 },
                                                                      { 159, 6 }, { 171, 7 }, { 176, 8 } };
    // clang-format on

    for (const auto& [lastSourceRow, distance] : lastSourceRowAndDistance)
        if (s <= lastSourceRow)
            return s + distance;

    // Destination indices start at 1, with 0 left for FLAT. Each pair gives the last source row
    // that shifts by that distance. Every step in distance marks destination-only rows placed in
    // between. Example: source row 136 maps to 137 and row 137 maps to 139, which leaves index 138
    // for "Beyerdynamic ET1000". A step of two, from 4 to 6 after row 157, leaves both 162 and 163
    // free. The last source row, 329, lands at 338, the final over-ear index.
    return s + 9;
}

/** The response read at a frequency between two neighbouring grid points F1 <= f <= F2. */
double interpolatedLevel (const HeadphoneModel& model, double frequency)
{
    // Moves k until the grid point after it is no lower than the frequency. The frequency must
    // therefore lie within the grid, or the loop would not stop inside it.
    std::size_t k = 0;

    while (responseFrequencies[k + 1] < frequency)
        ++k;

    // t is the frequency's position between the two grid points on a log axis. Example: between
    // 100 and 400, the frequency 200 is halfway in log terms, so t = 0.5.
    const auto t = (std::log (frequency) - std::log (responseFrequencies[k]))
                   / (std::log (responseFrequencies[k + 1]) - std::log (responseFrequencies[k]));
    // Level is interpolated linearly in t, between the two neighbouring response values.
    return model.response[k] + t * (model.response[k + 1] - model.response[k]);
}

// Printing with "%.12f" and reading the text back rounds to the twelfth decimal. Band levels are
// stored with at most that many decimals, for example -5.455153668097.
double roundedToTwelveDecimals (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.12f", value);
    return std::strtod (text, nullptr);
}

// A pointer with a row count, so one parameterized suite can run over both std::array tables even
// though their sizes differ.
struct NamedTable
{
    const char* name;
    const HeadphoneModel* rows;
    int rowCount;
};

// GoogleTest calls PrintTo to show a parameter in test output, so a failure names the table
// instead of dumping its bytes.
void PrintTo (const NamedTable& table, std::ostream* stream)
{
    *stream << table.name;
}

// The label used in failure messages: the table, the row and its name in quotes.
std::string describe (const NamedTable& table, int row)
{
    return std::string (table.name) + " row " + std::to_string (row) + " \"" + table.rows[row].name + "\"";
}

class EveryCatalogue : public ::testing::TestWithParam<NamedTable>
{
};

// The name generator uses each table's name, so tests report as EveryCatalogue.X/sourceModels and
// EveryCatalogue.X/destinationModels.
INSTANTIATE_TEST_SUITE_P (Catalogue, EveryCatalogue,
                          ::testing::Values (NamedTable { "sourceModels", sourceModels.data(), sourceModelCount },
                                             NamedTable { "destinationModels", destinationModels.data(), destinationModelCount }),
                          [] (const auto& parameterInfo)
                          { return std::string (parameterInfo.param.name); });
} // namespace

// Each pair is checked both ways, so the order must be antisymmetric as well as ascending.
TEST (CatalogueNameOrder, ComparesCharacterCodesIgnoringLetterCase)
{
    // The pairs show that punctuation and digits compare by code: '-' (45) comes before 'a' in
    // "V-MODA" against "Valco", and before '1' in "HE-X4" against "HE1000". "Elite 10" comes
    // before "Elite 7" because '1' is less than '7'.
    const std::vector<std::pair<const char*, const char*>> ascendingPairs {
        { "Sennheiser HD 598", "Sennheiser HD 598 CS" },
        { "AKG K271 MKII", "AKG K52" },
        { "AKG K280 Parabolic", "AKG K52" },
        { "Monoprice M1060", "Monoprice M650" },
        { "Bang & Olufsen Beoplay H95", "Bang & Olufsen Beoplay H9i" },
        { "HIFIMAN HE-X4", "HIFIMAN HE1000 Stealth" },
        { "Sennheiser HD 4.50 BTNC", "Sennheiser HD 450BT" },
        { "V-MODA M-200", "Valco VMK20" },
        { "Beyerdynamic DT 880 Black Edition", "Beyerdynamic DT770 Pro X Limited Edition" },
        { "Emotiva Airmotiv GR1", "ETA Mini Closed" },
        { "EarFun Wave", "ETA Mini Closed" },
        { "T+A Solitaire P", "Takstar Pro 82" },
        { "Jabra Elite 10", "Jabra Elite 7 Pro" },
    };

    // Both directions are checked, so a comparison that returned the same sign for both orders
    // would fail.
    for (const auto& [first, second] : ascendingPairs)
    {
        EXPECT_LT (compareNames (first, second), 0) << first << " / " << second;
        EXPECT_GT (compareNames (second, first), 0) << second << " / " << first;
    }

    // Names that differ only in case compare as equal. This is why the uniqueness test below also
    // refuses lower-cased duplicates.
    EXPECT_EQ (compareNames ("HEDD Heddphone 2", "hedd heddphone 2"), 0);
    // The two orders disagree on this pair. Folded, 'e' (101) comes after 'a' (97). By raw code,
    // 'E' (69) comes before 'a' (97).
    EXPECT_GT (compareNames ("HEDD Heddphone 2", "HarmonicDyne Zeus"), 0);
    EXPECT_LT (compareCharacterCodes ("HEDD Heddphone 2", "HarmonicDyne Zeus"), 0);
}

// Covers the slug rule's edge cases: runs of punctuation, a non-ASCII letter, a trailing " +", and
// a doubled closing parenthesis that becomes nothing at the end.
TEST (CatalogueSlug, FollowsTheSlugRule)
{
    const std::vector<std::pair<const char*, const char*>> cases {
        { "Audio-Technica ATH-M50x", "audio-technica-ath-m50x" },
        { "Allen & Heath XD-53", "allen-heath-xd-53" },
        { "T+A Solitaire P", "t-a-solitaire-p" },
        { "Creative Aurvana Live! 2", "creative-aurvana-live-2" },
        { rodeName, "r-de-nth-100" },
        { "Bowers & Wilkins Px8", "bowers-wilkins-px8" },
        { "Beats Studio Buds +", "beats-studio-buds" },
        { "Steven Slate Audio VSX (passive plugin inactive))", "steven-slate-audio-vsx-passive-plugin-inactive" },
    };

    // The name is streamed on failure, so the failing case shows in the output.
    for (const auto& [name, slug] : cases)
        EXPECT_EQ (slugOf (name), slug) << name;
}

// The std::array sizes and the exported count constants must agree. The loops below use the counts
// as bounds.
TEST (CatalogueTables, HoldTheirFixedRowCounts)
{
    EXPECT_EQ (sourceModels.size(), 330u);
    EXPECT_EQ (destinationModels.size(), 408u);
    EXPECT_EQ (sourceModelCount, 330);
    EXPECT_EQ (destinationModelCount, 408);
}

// Source positions are 0-based rows. The destination list further down gives 1-based destination
// indices, which is why it subtracts 1.
TEST (CatalogueTables, NamedRowsStandAtTheirPlaces)
{
    EXPECT_EQ (nameAt (sourceModels, 0), "Sennheiser HD 600");
    EXPECT_EQ (nameAt (sourceModels, 24), "Sony MDR-7506");
    EXPECT_EQ (nameAt (sourceModels, 43), rodeName);
    EXPECT_EQ (nameAt (sourceModels, 297), "Steven Slate Audio VSX (passive plugin inactive))");
    EXPECT_EQ (nameAt (sourceModels, 329), "Stax SR-X9000");

    const std::vector<std::pair<int, const char*>> destinations {
        { 1, "Sennheiser HD 600" },
        { 25, "Sony MDR-7506" },
        { 44, rodeName },
        { 137, "Beyerdynamic DT770 Pro X Limited Edition" },
        { 138, "Beyerdynamic ET1000" },
        { 139, "Beyerdynamic Lagoon" },
        { 285, "Ploopy Ploopy Headphones" },
        { 306, "Steven Slate Audio VSX (passive plugin inactive))" },
        { 338, "Stax SR-X9000" },
        { 339, "Apple AirPods 2" },
        { 376, "Beats Studio Buds" },
        { 377, "Beats Studio Buds +" },
        { 408, "OnePlus Buds 3" },
    };

    // destinationIndex - 1 turns a destination index into a row. Example: index 25 is row 24,
    // which holds "Sony MDR-7506".
    for (const auto& [destinationIndex, name] : destinations)
        EXPECT_EQ (nameAt (destinationModels, destinationIndex - 1), name) << "destination index " << destinationIndex;

    // The default destination's name must appear in exactly one destination row, so a lookup by
    // that name finds a single row.
    int rowsNamedDefaultDestination = 0;

    for (const auto& model : destinationModels)
        rowsNamedDefaultDestination += std::strcmp (model.name, "Sony MDR-7506") == 0 ? 1 : 0;

    EXPECT_EQ (rowsNamedDefaultDestination, 1);
}

// Rows 0 to 84 are a featured list in a fixed brand order, not in alphabetical order. The group
// lengths add up to 85: 36 for the first five brands, then 9, 25 and 15 for the next three groups
// of five.
TEST (SourceModels, FeaturedListRunsInItsOwnOrder)
{
    // clang-format off
    const BrandGroups expectedGroups {
        { "Sennheiser", 12 }, { "Beyerdynamic", 6 }, { "Audio-Technica", 6 }, { "Sony", 5 }, { "AKG", 7 },
        { "Neumann", 2 }, { "Shure", 4 }, { "Yamaha", 1 }, { rodeBrand, 1 }, { "OLLO", 1 },
        { "Mackie", 1 }, { "Austrian Audio", 3 }, { "Audeze", 6 }, { "HIFIMAN", 7 }, { "Focal", 8 },
        { "Meze", 4 }, { "Philips", 2 }, { "Dan Clark Audio", 4 }, { "Denon", 3 }, { "Fostex", 2 },
    };
    // clang-format on
    EXPECT_EQ (brandGroups (sourceModels, 0, 84), expectedGroups);
    // The featured list is not in name order within a brand either: "HD 650" comes before "HD
    // 560S".
    EXPECT_EQ (nameAt (sourceModels, 1), "Sennheiser HD 650");
    EXPECT_EQ (nameAt (sourceModels, 2), "Sennheiser HD 560S");

    // Rows 85 to 99 are pinned only at these points. Their order in between is not checked.
    EXPECT_EQ (nameAt (sourceModels, 85), "Apple AirPods Max");
    EXPECT_EQ (nameAt (sourceModels, 95), "Anker Soundcore Space One");
    EXPECT_EQ (nameAt (sourceModels, 96), "HyperX Cloud Alpha");
    EXPECT_EQ (nameAt (sourceModels, 97), "HyperX Cloud II");
    EXPECT_EQ (nameAt (sourceModels, 98), "Sennheiser PC38X");
    EXPECT_EQ (nameAt (sourceModels, 99), "Beyerdynamic MMX 300");

    // Rows 100 to 113: brands without a row among rows 0 to 99.
    const auto earlierBrands = brandsOf (sourceModels, 0, 99);
    // Fourteen rows with 13 distinct brands means exactly one brand has two rows among rows 100 to
    // 113.
    const auto laterBrands = brandsOf (sourceModels, 100, 113);
    EXPECT_EQ (laterBrands.size(), 13u);

    // None of these 13 brands may already appear in rows 0 to 99.
    for (const auto& brand : laterBrands)
        EXPECT_EQ (earlierBrands.count (brand), 0u) << brand;

    // Rows 100 to 106 stand in character-code order, capitals first, which the name order breaks once.
    EXPECT_TRUE (rowsOutOfOrder (sourceModels, 100, 106, compareCharacterCodes).empty());
    // Row 105 is the only break in name order, because "HEDD" comes before "HarmonicDyne" by raw
    // code but after it when folded.
    EXPECT_EQ (rowsOutOfOrder (sourceModels, 100, 106, compareNames), std::vector<int> { 105 });
    EXPECT_EQ (nameAt (sourceModels, 105), "HEDD Heddphone 2");
    EXPECT_EQ (nameAt (sourceModels, 106), "HarmonicDyne Zeus");

    // The rest of that run, rows 107 to 113, follows name order.
    EXPECT_TRUE (rowsOutOfOrder (sourceModels, 107, 113, compareNames).empty());
    EXPECT_EQ (nameAt (sourceModels, 107), "Creative Aurvana Live!");
    EXPECT_EQ (nameAt (sourceModels, 113), "ZMF Verite");
}

// Rows 114 to 224 are 111 rows in per-brand blocks. The brand order is fixed, not alphabetical.
// The block lengths add up to 111.
TEST (SourceModels, BrandBlocksAreSortedByName)
{
    // clang-format off
    const BrandGroups expectedBlocks {
        { "Sennheiser", 18 }, { "Beyerdynamic", 10 }, { "Audio-Technica", 7 }, { "Sony", 8 }, { "AKG", 9 },
        { "Shure", 3 }, { "Audeze", 8 }, { "HIFIMAN", 18 }, { "Focal", 6 }, { "Dan Clark Audio", 12 },
        { "Meze", 3 }, { "Philips", 2 }, { "Fostex", 3 }, { "Austrian Audio", 1 }, { "Bowers & Wilkins", 1 },
        { "Bose", 1 }, { "OLLO", 1 },
    };
    // clang-format on
    EXPECT_EQ (brandGroups (sourceModels, 114, 224), expectedBlocks);

    // blockStart walks the blocks in turn: the first spans rows 114 to 131 and the next starts at
    // 132. Only the rows inside a block must be in name order.
    int blockStart = 114;

    for (const auto& block : expectedBlocks)
    {
        const auto blockEnd = blockStart + block.second - 1;
        EXPECT_TRUE (rowsOutOfOrder (sourceModels, blockStart, blockEnd, compareNames).empty()) << block.first;
        blockStart = blockEnd + 1;
    }
}

// Rows 225 to 314 form one sorted run across brands, from "1MORE" to "ZMF". Byte order puts the
// digit '1' before every letter.
TEST (SourceModels, RemainingBrandsAndFurtherModelsAreSortedByName)
{
    EXPECT_TRUE (rowsOutOfOrder (sourceModels, 225, 314, compareNames).empty());
    EXPECT_EQ (nameAt (sourceModels, 225), "1MORE SonoFlow");
    EXPECT_EQ (nameAt (sourceModels, 314), "ZMF Atticus");

    const auto blockBrands = brandsOf (sourceModels, 114, 224);
    const auto remainingBrands = brandsOf (sourceModels, 225, 314);
    // The run holds 59 brands, and none of them has a block in rows 114 to 224.
    EXPECT_EQ (remainingBrands.size(), 59u);

    std::set<std::string> alsoAmongRows100To113;

    for (const auto& brand : remainingBrands)
    {
        EXPECT_EQ (blockBrands.count (brand), 0u) << brand;

        if (brandsOf (sourceModels, 100, 113).count (brand) != 0)
            alsoAmongRows100To113.insert (brand);
    }

    // Exactly five of these brands also appear in rows 100 to 113.
    EXPECT_EQ (alsoAmongRows100To113, (std::set<std::string> { "Creative", "HEDD", "Oppo", "Sendy", "ZMF" }));

    // Rows 315 to 329 hold further models of five brands, in name order of their own.
    EXPECT_TRUE (rowsOutOfOrder (sourceModels, 315, 329, compareNames).empty());
    EXPECT_EQ (nameAt (sourceModels, 315), "AKG K812");
    EXPECT_EQ (brandsOf (sourceModels, 315, 329),
               (std::set<std::string> { "AKG", "Dan Clark Audio", "HIFIMAN", "Sennheiser", "Stax" }));

    // Each further model sorts after every model of its brand in the two runs before it.
    for (int further = 315; further <= 329; ++further)
        for (int earlier = 114; earlier <= 314; ++earlier)
        {
            // Brands are compared as text. Only earlier rows of the same brand, within rows 114 to
            // 314, are compared with each further row.
            if (std::strcmp (sourceModels[(size_t) earlier].brand, sourceModels[(size_t) further].brand) == 0)
            {
                // Each further model must sort strictly after every earlier model of its brand. In
                // a merged sort it would therefore stand at the end of its brand.
                EXPECT_LT (compareNames (nameAt (sourceModels, earlier), nameAt (sourceModels, further)), 0)
                    << nameAt (sourceModels, earlier) << " / " << nameAt (sourceModels, further);
            }
        }
}

// The measurer, rig, grade, form factor and both flags are the same in every source row.
TEST (SourceModels, EveryRowIsAnAGradeOverEarModelWithoutFlags)
{
    for (const auto& model : sourceModels)
    {
        EXPECT_STREQ (model.measuredBy, "Tessaloam") << model.name;
        EXPECT_STREQ (model.rig, "") << model.name;
        EXPECT_EQ (model.grade, 'A') << model.name;
        EXPECT_EQ (model.formFactor, FormFactor::overEar) << model.name;
        EXPECT_EQ (model.crossType, 0) << model.name;
        EXPECT_EQ (model.consumerCheck, 0) << model.name;
    }

    // The source table holds 92 distinct brands. The destination brand count below builds on this
    // number.
    EXPECT_EQ (brandsOf (sourceModels, 0, sourceModelCount - 1).size(), 92u);
}

// The literals are copied from the listed measurements. sameBits checks each table array against
// them.
TEST (SourceModels, RowsZeroAndTwentyFourHoldTheirListedValues)
{
    const std::array<double, bandCount> bandLevels0 { -6.44, -5.455153668097, -2.98, -0.167468476066, 1.149038495998, 0.23089665327, -0.54, -0.596843234865, 0.608940623974, -0.833471432337, 1.021717606048, -0.096555316913, -3.230730561183, -1.005332360683 };
    const std::array<double, responsePointCount> response0 { -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.44, -6.16, -5.8, -5.4, -5.1, -4.8, -4.57, -4.29, -3.95, -3.65, -3.33, -2.98, -2.61, -2.22, -1.79, -1.39, -1.05, -0.73, -0.4, -0.08, 0.12, 0.34, 0.56, 0.66, 0.86, 0.97, 1.08, 1.16, 1.16, 1.12, 1.02, 0.87, 0.71, 0.55, 0.34, 0.19, 0.02, -0.12, -0.22, -0.33, -0.43, -0.44, -0.54, -0.54, -0.56, -0.64, -0.64, -0.64, -0.64, -0.64, -0.64, -0.59, -0.49, -0.32, -0.11, 0.03, 0.21, 0.42, 0.55, 0.65, 0.66, 0.65, 0.44, 0.21, -0.11, -0.42, -0.71, -0.88, -0.94, -0.89, -0.68, -0.25, 0.21, 0.57, 0.88, 1.12, 1.07, 0.6, -0.32, -1.46, -2.0, -1.31, -0.35, 0.08, 0.01, -0.73, -1.97, -3.11, -3.44, -3.17, -3.1, -3.28, -3.49, -3.54, -3.46, -3.26, -2.77, -2.14, -1.39, -0.54, 0.44, 1.6, 2.82, 4.22, 5.74, 7.36, 9.1, 9.96 };
    const std::array<double, bandCount> bandLevels24 { -0.699325296672, 1.489317374464, 1.18, 1.829133729139, -0.042452103987, 0.72910334673, 0.592737840478, 0.165055116704, 0.544834686371, 1.529052101726, 3.910276583368, 5.261852197044, 4.199705844814, -0.655765049171 };
    const std::array<double, responsePointCount> response24 { -4.1, -3.86, -3.56, -3.09, -2.51, -1.99, -1.45, -1.01, -0.65, -0.27, 0.05, 0.36, 0.7, 0.94, 1.1, 1.36, 1.51, 1.61, 1.7, 1.68, 1.57, 1.3, 1.07, 1.04, 1.18, 1.21, 1.04, 1.06, 1.36, 1.63, 1.77, 1.88, 1.81, 1.8, 1.71, 1.6, 1.4, 1.08, 0.73, 0.32, -0.1, -0.49, -0.77, -0.9, -0.77, -0.31, 0.27, 0.62, 0.77, 0.73, 0.7, 0.7, 0.7, 0.7, 0.7, 0.6, 0.59, 0.49, 0.4, 0.38, 0.3, 0.3, 0.3, 0.26, 0.15, 0.1, 0.04, -0.0, -0.0, 0.08, 0.27, 0.48, 0.59, 0.6, 0.71, 0.92, 1.12, 1.24, 1.43, 1.5, 1.54, 1.64, 1.84, 2.32, 3.01, 3.81, 4.45, 4.3, 3.64, 2.9, 2.07, 2.29, 3.74, 5.49, 6.43, 5.81, 4.88, 4.5, 4.68, 5.28, 5.75, 5.54, 5.07, 4.65, 4.03, 3.21, 2.29, 1.34, 0.57, 0.12, -0.2, -0.52, -0.82, -1.03, -1.24, -1.46, -1.63, -1.74, -1.84, -1.9, -1.9 };

    // Row 0's id follows the slug, kind word and tag rule that IdIsSlugKindWordAndTag checks for
    // every row.
    const auto& row0 = sourceModels[0];
    EXPECT_STREQ (row0.id, "sennheiser-hd-600-over-ear-7068c21c");
    EXPECT_STREQ (row0.brand, "Sennheiser");
    EXPECT_TRUE (sameBits (row0.bandLevels, bandLevels0));
    EXPECT_TRUE (sameBits (row0.response, response0));

    const auto& row24 = sourceModels[24];
    EXPECT_STREQ (row24.id, "sony-mdr-7506-over-ear-13120e7e");
    EXPECT_STREQ (row24.brand, "Sony");
    EXPECT_TRUE (sameBits (row24.bandLevels, bandLevels24));
    EXPECT_TRUE (sameBits (row24.response, response24));
    // EXPECT_EQ would treat -0.0 and 0.0 as equal, so std::signbit pins the negative zeros that
    // the list holds at points 67 and 68.
    EXPECT_TRUE (std::signbit (row24.response[67]) && std::signbit (row24.response[68]));

    const auto& hd800S = sourceModels[(size_t) findModelRow (sourceModels, "sennheiser-hd-800-s-over-ear-20257910")];

    // == 0.0 holds for either zero. signbit then requires the negative one at each of these three
    // points.
    for (const auto k : { 62, 63, 68 })
        EXPECT_TRUE (hd800S.response[(size_t) k] == 0.0 && std::signbit (hd800S.response[(size_t) k])) << k;

    // The default destination repeats row 24 value for value.
    EXPECT_TRUE (sameBits (destinationModels[24].bandLevels, bandLevels24));
    // Row 24 of the destination table is destination index 25, which is where source row 24 maps
    // (24 + 1).
    EXPECT_TRUE (sameBits (destinationModels[24].response, response24));
}

// Rows 1 and 9 hold the same band levels and response under different ids and names.
TEST (SourceModels, RowsOneAndNineShareTheirMeasurementUnderTheirOwnIds)
{
    EXPECT_EQ (nameAt (sourceModels, 1), "Sennheiser HD 650");
    EXPECT_EQ (nameAt (sourceModels, 9), "Sennheiser HD 6XX");
    EXPECT_STRNE (sourceModels[1].id, sourceModels[9].id);
    EXPECT_TRUE (sameBits (sourceModels[1].bandLevels, sourceModels[9].bandLevels));
    EXPECT_TRUE (sameBits (sourceModels[1].response, sourceModels[9].response));
    // findModelRow goes by id, so row 9's id finds row 9, not the earlier row with the same data.
    EXPECT_EQ (findModelRow (sourceModels, sourceModels[9].id), 9);
}

// For each source row, the destination row at its mapped index must repeat every field.
TEST (DestinationModels, RepeatEachSourceRowAtItsIndex)
{
    std::set<int> repeatingIndices;

    for (int s = 0; s < sourceModelCount; ++s)
    {
        const auto destinationIndex = destinationIndexOfSourceRow (s);
        repeatingIndices.insert (destinationIndex);

        const auto& source = sourceModels[(size_t) s];
        // The mapped index is 1-based, so the row is index - 1.
        const auto& destination = destinationModels[(size_t) destinationIndex - 1];
        // SCOPED_TRACE adds the source row to every failure in this iteration.
        SCOPED_TRACE ("source row " + std::to_string (s) + " \"" + source.name + "\"");

        EXPECT_STREQ (destination.id, source.id);
        EXPECT_STREQ (destination.name, source.name);
        EXPECT_STREQ (destination.brand, source.brand);
        EXPECT_STREQ (destination.measuredBy, source.measuredBy);
        EXPECT_STREQ (destination.rig, source.rig);
        EXPECT_EQ (destination.grade, source.grade);
        EXPECT_EQ (destination.formFactor, source.formFactor);
        EXPECT_EQ (destination.crossType, source.crossType);
        EXPECT_TRUE (sameBits (destination.bandLevels, source.bandLevels));
        EXPECT_TRUE (sameBits (destination.response, source.response));
    }

    // The rest of the over-ear rows are the table's own.
    // clang-format off
    const std::map<int, std::string> ownRows {
        { 138, "Beyerdynamic ET1000" }, { 152, "Sony MDR-F1" }, { 154, "Sony MDR-R10" }, { 162, "AKG K240 Sextett" },
        { 163, "AKG K250" }, { 166, "AKG K280 Parabolic" }, { 179, "Audeze LCD-24" }, { 185, "Audeze LCD-R" },
    };
    // clang-format on

    for (int destinationIndex = 1; destinationIndex <= 338; ++destinationIndex)
    {
        // Any over-ear index that no source row maps to must be one of the eight destination-only
        // rows.
        if (repeatingIndices.count (destinationIndex) != 0)
            continue;

        // ASSERT stops the test here, so ownRows.at below is never reached for an index it lacks.
        ASSERT_EQ (ownRows.count (destinationIndex), 1u) << "destination index " << destinationIndex;
        const auto& own = destinationModels[(size_t) destinationIndex - 1];
        EXPECT_EQ (own.name, ownRows.at (destinationIndex));
        // A destination-only row's id must not appear in the source table.
        EXPECT_EQ (findModelRow (sourceModels, own.id), -1) << own.name;
    }

    // The set holds 330 indices only when no two source rows map to the same index. With the 8
    // destination-only rows, that covers all 338 over-ear indices.
    EXPECT_EQ (repeatingIndices.size() + ownRows.size(), 338u);
}

// Destination rows 114 to 232 are 119 rows: the 111 block rows of the source table plus the 8
// destination-only rows. They keep the source brand order.
TEST (DestinationModels, OverEarRunsFollowTheirOrder)
{
    // clang-format off
    const std::vector<std::string> expectedBrands {
        "Sennheiser", "Beyerdynamic", "Audio-Technica", "Sony", "AKG", "Shure", "Audeze", "HIFIMAN", "Focal",
        "Dan Clark Audio", "Meze", "Philips", "Fostex", "Austrian Audio", "Bowers & Wilkins", "Bose", "OLLO",
    };
    // clang-format on
    const auto groups = brandGroups (destinationModels, 114, 232);
    // ASSERT is needed because the loop below indexes expectedBrands by g.
    ASSERT_EQ (groups.size(), expectedBrands.size());

    int groupStart = 114;

    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        // Each group is checked for name order within itself, with groupEnd inclusive, as in the
        // source blocks.
        const auto groupEnd = groupStart + groups[g].second - 1;
        EXPECT_EQ (groups[g].first, expectedBrands[g]);
        EXPECT_TRUE (rowsOutOfOrder (destinationModels, groupStart, groupEnd, compareNames).empty()) << groups[g].first;
        groupStart = groupEnd + 1;
    }

    // "Audeze LCD-R" sorts last among the Audeze rows, at destination index 185. The next row
    // belongs to another brand.
    EXPECT_EQ (nameAt (destinationModels, 184), "Audeze LCD-R");
    EXPECT_STRNE (destinationModels[185].brand, "Audeze");

    // The sorted run is source rows 225 to 314, moved down 8 rows by the destination-only rows.
    EXPECT_TRUE (rowsOutOfOrder (destinationModels, 233, 322, compareNames).empty());
    EXPECT_EQ (nameAt (destinationModels, 233), "1MORE SonoFlow");
    EXPECT_EQ (nameAt (destinationModels, 322), "ZMF Atticus");

    // The further models, source rows 315 to 329, also move down 8 rows and end with the last
    // over-ear row, 337.
    EXPECT_TRUE (rowsOutOfOrder (destinationModels, 323, 337, compareNames).empty());
    EXPECT_EQ (nameAt (destinationModels, 323), "AKG K812");
    EXPECT_EQ (nameAt (destinationModels, 337), "Stax SR-X9000");
}

// Rows 338 to 407 are the 70 in-ear and earbud rows, grouped by brand. The group lengths add up to
// 42 for the first six groups and 28 for the last six.
TEST (DestinationModels, InEarAndEarbudRowsComeInBrandGroups)
{
    // clang-format off
    const BrandGroups expectedGroups {
        { "Apple", 6 }, { "Samsung", 10 }, { "Sony", 12 }, { "Bose", 6 }, { "Beats", 5 }, { "Google", 3 },
        { "Sennheiser", 10 }, { "JBL", 5 }, { "Anker", 6 }, { "Jabra", 5 }, { "Nothing", 1 }, { "OnePlus", 1 },
    };
    // clang-format on
    EXPECT_EQ (brandGroups (destinationModels, 338, 407), expectedGroups);

    // Only these five brand groups must be in name order. The Samsung, Sony, Sennheiser, JBL and
    // Anker groups are not checked.
    const std::set<std::string> sortedBrands { "Apple", "Bose", "Beats", "Google", "Jabra" };
    int groupStart = 338;

    for (const auto& group : expectedGroups)
    {
        const auto groupEnd = groupStart + group.second - 1;

        // A group whose brand is not in the set is skipped, but groupStart still advances past it.
        if (sortedBrands.count (group.first) != 0)
        {
            EXPECT_TRUE (rowsOutOfOrder (destinationModels, groupStart, groupEnd, compareNames).empty()) << group.first;
        }

        groupStart = groupEnd + 1;
    }

    // Over-ear rows are rows 0 to 337. These five brands appear only among the in-ear and earbud
    // rows.
    const auto overEarBrands = brandsOf (destinationModels, 0, 337);

    for (const auto* brand : { "Samsung", "Google", "JBL", "Nothing", "OnePlus" })
        EXPECT_EQ (overEarBrands.count (brand), 0u) << brand;

    // The over-ear rows hold exactly the source brands. Together with the count of 97, this makes
    // the five listed brands the only ones added: 92 + 5.
    EXPECT_EQ (overEarBrands, brandsOf (sourceModels, 0, sourceModelCount - 1));
    EXPECT_EQ (brandsOf (destinationModels, 0, destinationModelCount - 1).size(), 97u);
}

TEST (DestinationModels, FlagsFollowTheFormFactorAndTheChosenConsumerChecks)
{
    // The twelve listed indices plus the eleven from 86 to 96 give 23. Indices 86 to 96 repeat
    // source rows 85 to 95, from "Apple AirPods Max" to "Anker Soundcore Space One".
    std::set<int> consumerCheckIndices { 115, 158, 159, 173, 231, 244, 245, 246, 248, 259, 271, 334 };

    for (int destinationIndex = 86; destinationIndex <= 96; ++destinationIndex)
        consumerCheckIndices.insert (destinationIndex);

    ASSERT_EQ (consumerCheckIndices.size(), 23u);
    std::map<std::tuple<FormFactor, int, int>, int> combinations;

    for (int row = 0; row < destinationModelCount; ++row)
    {
        const auto& model = destinationModels[(size_t) row];
        // Row 337 is the last over-ear row. The set holds 1-based indices, hence row + 1.
        const auto overEar = row < 338;
        // Every in-ear and earbud row carries the consumer check. Among over-ear rows, only the
        // listed indices do.
        const auto consumerCheck = ! overEar || consumerCheckIndices.count (row + 1) != 0;

        EXPECT_EQ (model.formFactor == FormFactor::overEar, overEar) << model.name;
        EXPECT_EQ (model.crossType, overEar ? 0 : 1) << model.name;
        EXPECT_EQ (model.consumerCheck, consumerCheck ? 1 : 0) << model.name;
        ++combinations[{ model.formFactor, model.crossType, model.consumerCheck }];
    }

    const std::map<std::tuple<FormFactor, int, int>, int> expected {
        { { FormFactor::overEar, 0, 0 }, 315 },
        { { FormFactor::overEar, 0, 1 }, 23 },
        { { FormFactor::inEar, 1, 1 }, 62 },
        { { FormFactor::earbud, 1, 1 }, 8 },
    };
    // The totals split 315 + 23 = 338 over-ear rows and 62 + 8 = 70 others, so every row is
    // counted once.
    EXPECT_EQ (combinations, expected);
}

// Grade A depends only on the measurer and the rig: it holds for the measurer of all source rows,
// or for either of the two listed rigs.
TEST (DestinationModels, GradeIsAExactlyForTessaloamOrTheTwoGradeARigs)
{
    std::map<std::tuple<std::string, std::string, char, FormFactor>, int> combinations;

    for (const auto& model : destinationModels)
    {
        const std::string measuredBy = model.measuredBy;
        const std::string rig = model.rig;
        // Grade A for every other combination would fail the EXPECT_EQ below.
        const auto gradeA = measuredBy == "Tessaloam" || rig == "GRAS RA0045" || rig == "711";
        EXPECT_EQ (model.grade, gradeA ? 'A' : 'B') << model.name;
        ++combinations[{ measuredBy, rig, model.grade, model.formFactor }];
    }

    const std::map<std::tuple<std::string, std::string, char, FormFactor>, int> expected {
        { { "Tessaloam", "", 'A', FormFactor::overEar }, 338 },
        { { "Tessaloam", "", 'A', FormFactor::inEar }, 27 },
        { { "Purlstone", "", 'B', FormFactor::inEar }, 12 },
        { { "Rtings", "Bruel & Kjaer 5128", 'B', FormFactor::inEar }, 8 },
        { { "Rtings", "Bruel & Kjaer 5128", 'B', FormFactor::earbud }, 2 },
        { { "Gorsemoth", "GRAS RA0045", 'A', FormFactor::inEar }, 5 },
        { { "Ambrelquist", "", 'B', FormFactor::inEar }, 4 },
        { { "Mossgrave", "", 'B', FormFactor::earbud }, 3 },
        { { "Wendrip", "711", 'A', FormFactor::inEar }, 3 },
        { { "Rtings", "HMS II.3", 'B', FormFactor::earbud }, 2 },
        { { "Brume", "", 'B', FormFactor::inEar }, 1 },
        { { "Gorsemoth", "", 'B', FormFactor::earbud }, 1 },
        { { "Oskery", "", 'B', FormFactor::inEar }, 1 },
        { { "Tindleby", "", 'B', FormFactor::inEar }, 1 },
    };
    // The counts add up to all 408 rows, so every combination of measurer, rig, grade and form
    // factor is listed.
    EXPECT_EQ (combinations, expected);
}

TEST_P (EveryCatalogue, EveryRowIsComplete)
{
    // A table written with too few rows would end in rows of null texts.
    const auto& table = GetParam();

    for (int row = 0; row < table.rowCount; ++row)
    {
        const auto& model = table.rows[row];
        // ASSERT ends the test at the first null text, so no later check reads it.
        ASSERT_TRUE (model.id != nullptr && model.name != nullptr && model.brand != nullptr
                     && model.measuredBy != nullptr && model.rig != nullptr)
            << table.name << " row " << row;
    }
}

TEST_P (EveryCatalogue, IdIsSlugKindWordAndTag)
{
    const auto& table = GetParam();

    for (int row = 0; row < table.rowCount; ++row)
    {
        const auto& model = table.rows[row];
        const std::string id = model.id;
        // Example: "Sony MDR-7506", over ear, gives the prefix "sony-mdr-7506-over-ear-". The id's
        // tag is then "13120e7e".
        const auto prefix = slugOf (model.name) + "-" + kindWord (model.formFactor) + "-";
        // std::min keeps substr from throwing on an id shorter than its prefix. Such an id gives
        // an empty tag, which the size check then reports.
        const auto tag = id.substr (std::min (id.size(), prefix.size()));

        EXPECT_EQ (id.substr (0, prefix.size()), prefix) << describe (table, row);
        EXPECT_EQ (tag.size(), 8u) << describe (table, row);
        // The tag must be exactly eight lower-case hexadecimal digits. Capitals would fail.
        EXPECT_EQ (tag.find_first_not_of ("0123456789abcdef"), std::string::npos) << describe (table, row);
        // Ids are at most 64 bytes and names at most 49.
        EXPECT_LE (id.size(), 64u) << describe (table, row);
        EXPECT_LE (std::strlen (model.name), 49u) << describe (table, row);
    }
}

// Cases where slugs alone would collide or look odd. "Beats Studio Buds" and "Beats Studio Buds +"
// share slug and kind, so only their tags tell them apart. "1MORE Triple Driver Over Ear" repeats
// "over-ear" in its id.
TEST (CatalogueIds, TellingCasesHaveTheirListedIds)
{
    const std::vector<std::pair<const char*, const char*>> cases {
        { rodeName, "r-de-nth-100-over-ear-acec48c0" },
        { "Steven Slate Audio VSX (passive plugin inactive))", "steven-slate-audio-vsx-passive-plugin-inactive-over-ear-2857cb53" },
        { "1MORE Triple Driver Over Ear", "1more-triple-driver-over-ear-over-ear-27018e55" },
        { "Beats Studio Buds", "beats-studio-buds-in-ear-b5035e98" },
        { "Beats Studio Buds +", "beats-studio-buds-in-ear-5ca1c64b" },
        { "Sony MDR-7506", "sony-mdr-7506-over-ear-13120e7e" },
        { "Creative Aurvana Live!", "creative-aurvana-live-over-ear-81df9561" },
        { "Creative Aurvana Live! 2", "creative-aurvana-live-2-over-ear-31283338" },
        { "Audeze LCD-R", "audeze-lcd-r-over-ear-7508e205" },
        { "Sony LinkBuds", "sony-linkbuds-earbud-55928f7b" },
    };

    for (const auto& [name, id] : cases)
    {
        // ASSERT_GE makes sure a missing id stops the test before -1 is used as a row.
        const auto row = findModelRow (destinationModels, id);
        ASSERT_GE (row, 0) << id;
        EXPECT_STREQ (destinationModels[(size_t) row].name, name);
    }
}

TEST_P (EveryCatalogue, IdsTagsAndNamesAreUnique)
{
    const auto& table = GetParam();
    std::set<std::string> ids, tags, names, foldedNames;

    for (int row = 0; row < table.rowCount; ++row)
    {
        const std::string id = table.rows[row].id;
        const std::string name = table.rows[row].name;

        EXPECT_TRUE (ids.insert (id).second) << describe (table, row);
        // std::min keeps an id shorter than 8 bytes from wrapping size() - 8 around. Such an id
        // contributes the whole id as its tag.
        EXPECT_TRUE (tags.insert (id.substr (id.size() - std::min<std::size_t> (8, id.size()))).second) << describe (table, row);
        EXPECT_TRUE (names.insert (name).second) << describe (table, row);
        // Names must also be unique after lower-casing, which matches compareNames treating names
        // that differ only in case as equal.
        EXPECT_TRUE (foldedNames.insert (lowerCase (name)).second) << describe (table, row);
        // "FLAT" and the FLAT display texts are reserved for destination index 0, so no model may
        // use them as id or name.
        EXPECT_NE (id, "FLAT");
        EXPECT_NE (name, "FLAT");
        EXPECT_NE (name, "FLAT - Correct My Headphones To A Neutral Response");
    }
}

TEST_P (EveryCatalogue, TextsAreCleanAndNamesBeginWithTheirBrand)
{
    const auto& table = GetParam();
    std::map<std::string, std::string> brandsByFoldedText;

    for (int row = 0; row < table.rowCount; ++row)
    {
        const auto& model = table.rows[row];
        const std::string name = model.name;
        const std::string brand = model.brand;

        for (const auto& text : { std::string (model.id), name, brand, std::string (model.measuredBy), std::string (model.rig) })
        {
            // Applies to id, name, brand, measurer and rig alike: no double blanks and no blank at
            // either end.
            EXPECT_EQ (text.find ("  "), std::string::npos) << describe (table, row);
            EXPECT_TRUE (text.empty() || (text.front() != ' ' && text.back() != ' ')) << describe (table, row);

            // Bytes below 0x20 are control characters. Bytes from 0x80 up also pass this check, as
            // UTF-8.
            for (const auto c : text)
                EXPECT_GE ((unsigned char) c, 0x20) << describe (table, row);

            const auto nonAscii = std::find_if (text.begin(), text.end(), [] (char c)
                                                { return (unsigned char) c >= 0x80; });
            // Only the one brand with Ø and its model name may hold non-ASCII bytes.
            EXPECT_TRUE (nonAscii == text.end() || text == rodeBrand || text == rodeName) << describe (table, row);
        }

        EXPECT_FALSE (std::string (model.id).empty() || name.empty() || brand.empty() || std::string (model.measuredBy).empty());
        // Each name is its brand, one blank, and at least one more character.
        EXPECT_EQ (name.substr (0, brand.size() + 1), brand + " ") << describe (table, row);
        EXPECT_GT (name.size(), brand.size() + 1) << describe (table, row);

        // A brand is written alike in all its rows.
        const auto stored = brandsByFoldedText.emplace (lowerCase (brand), brand).first->second;
        // emplace keeps the first spelling seen for each lower-cased brand, so a later row that
        // writes the brand in other case fails here.
        EXPECT_EQ (stored, brand) << describe (table, row);
    }

    // No brand followed by a blank begins another brand.
    for (const auto& a : brandsByFoldedText)
        for (const auto& b : brandsByFoldedText)
            EXPECT_NE (lowerCase (b.second).rfind (a.first + " ", 0), 0u) << a.second << " / " << b.second;
}

TEST_P (EveryCatalogue, MeasuredValuesFollowTheInvariants)
{
    const auto& table = GetParam();

    for (int row = 0; row < table.rowCount; ++row)
    {
        const auto& model = table.rows[row];

        // Every response value must be finite and hold at most two decimals. "%.2f" of -0.0 prints
        // "-0.00", which reads back as -0.0, so negative zeros pass.
        for (const auto value : model.response)
        {
            ASSERT_TRUE (std::isfinite (value)) << describe (table, row);

            char text[64];
            std::snprintf (text, sizeof (text), "%.2f", value);
            EXPECT_TRUE (sameBits (std::strtod (text, nullptr), value)) << describe (table, row) << ": " << value;
        }

        for (std::size_t b = 0; b < (size_t) bandCount; ++b)
        {
            const auto level = model.bandLevels[b];
            ASSERT_TRUE (std::isfinite (level)) << describe (table, row);
            // Band levels, unlike response points, must never be negative zero.
            EXPECT_FALSE (level == 0.0 && std::signbit (level)) << describe (table, row) << ", band " << b;
            // Exact equality: the stored band level is the interpolated response at the band
            // frequency, rounded to twelve decimals. Example: row 0's band 2 is -2.98.
            EXPECT_EQ (level, roundedToTwelveDecimals (interpolatedLevel (model, bandFrequencies[b])))
                << describe (table, row) << ", band " << b;
        }

        // Band 2's level must equal the level of response point 24 in every row.
        EXPECT_EQ (model.bandLevels[2], model.response[24]) << describe (table, row);
        // Every response passes within 0.1 of zero at 1000.
        EXPECT_LE (std::abs (interpolatedLevel (model, 1000.0)), 0.1) << describe (table, row);
    }
}

TEST (CatalogueLookup, FindsExactIdsOnly)
{
    // Sony sits at row 24 in both tables, because source row 24 maps to destination row 24.
    EXPECT_EQ (findModelRow (sourceModels, "sony-mdr-7506-over-ear-13120e7e"), 24);
    EXPECT_EQ (findModelRow (destinationModels, "sony-mdr-7506-over-ear-13120e7e"), 24);
    EXPECT_EQ (findModelRow (destinationModels, "audeze-lcd-r-over-ear-7508e205"), 184);
    // The destination-only "Audeze LCD-R" is absent from the source table.
    EXPECT_EQ (findModelRow (sourceModels, "audeze-lcd-r-over-ear-7508e205"), -1);
    EXPECT_EQ (findModelRow (destinationModels, "beats-studio-buds-in-ear-5ca1c64b"), 376);

    // Matching is exact and case-sensitive. A changed case, a missing or extra character, a bare
    // prefix, an empty id and "FLAT" each give -1.
    for (const auto* id : { "Sony-mdr-7506-over-ear-13120e7e", "SONY-MDR-7506-OVER-EAR-13120E7E",
                            "sony-mdr-7506-over-ear-13120e7", "sony-mdr-7506-over-ear-13120e7e ",
                            "sony-mdr-7506-over-ear", "", "FLAT" })
    {
        EXPECT_EQ (findModelRow (sourceModels, id), -1) << '"' << id << '"';
        EXPECT_EQ (findModelRow (destinationModels, id), -1) << '"' << id << '"';
    }

    // A null id must give -1 rather than be read.
    EXPECT_EQ (findModelRow (destinationModels, nullptr), -1);

    // Every destination id must lead back to its own row, so no two rows can share an id.
    for (int row = 0; row < destinationModelCount; ++row)
        EXPECT_EQ (findModelRow (destinationModels, destinationModels[(size_t) row].id), row);
}

TEST (ModelChoice, IndicesNameRowsAndFlatHasNone)
{
    // Index 0 is FLAT: it has a display name but no model.
    EXPECT_EQ (destinationModelForIndex (0), nullptr);
    EXPECT_STREQ (destinationDisplayName (0), "FLAT");
    EXPECT_STREQ (flatModelName, "FLAT");

    // Source indices are rows, starting at 0.
    for (int index = 0; index < sourceModelCount; ++index)
        ASSERT_EQ (sourceModelForIndex (index), &sourceModels[(size_t) index]) << index;

    // Destination indices 1 to 408 give row index - 1. The display name is the model's own name
    // pointer, not a copy.
    for (int index = 1; index <= destinationModelCount; ++index)
    {
        ASSERT_EQ (destinationModelForIndex (index), &destinationModels[(size_t) index - 1]) << index;
        ASSERT_EQ (destinationDisplayName (index), destinationModels[(size_t) index - 1].name) << index;
    }

    // Out-of-range indices give null, including both ends of int, so the range checks must hold at
    // the extremes.
    for (const auto index : { -1, sourceModelCount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        EXPECT_EQ (sourceModelForIndex (index), nullptr) << index;

    for (const auto index : { -1, destinationModelCount + 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        EXPECT_EQ (destinationModelForIndex (index), nullptr) << index;
        EXPECT_EQ (destinationDisplayName (index), nullptr) << index;
    }
}

TEST (ModelChoice, IdsFindTheirIndices)
{
    // Lookup by id inverts lookup by index for every row of both tables.
    for (int index = 0; index < sourceModelCount; ++index)
        ASSERT_EQ (sourceIndexForId (sourceModels[(size_t) index].id), index);

    for (int index = 1; index <= destinationModelCount; ++index)
        ASSERT_EQ (destinationIndexForId (destinationModels[(size_t) index - 1].id), index);

    // A model that only the destination table holds.
    EXPECT_EQ (sourceIndexForId ("audeze-lcd-r-over-ear-7508e205"), -1);
    // 185 is the destination index, one more than the row 184 that findModelRow gives.
    EXPECT_EQ (destinationIndexForId ("audeze-lcd-r-over-ear-7508e205"), 185);

    // FLAT is destination index 0 but no model id.
    for (const auto* id : { "FLAT", "flat", "no-such-model-over-ear-00000000", "", static_cast<const char*> (nullptr) })
    {
        // A null id prints as "null", since streaming a null const char* would be undefined.
        EXPECT_EQ (sourceIndexForId (id), -1) << (id != nullptr ? id : "null");
        EXPECT_EQ (destinationIndexForId (id), -1) << (id != nullptr ? id : "null");
    }
}

// Out-of-range indices move to the nearest end: source indices to 0 through 329, destination
// indices to 0 through 408, with 0 for FLAT.
TEST (ModelChoice, ClampingGivesTheNearestValidIndex)
{
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();

    // clang-format off
    const struct
    {
        int index, source, destination;
    } cases[] = {
        { lowest,  0,   0   },
        { -1,      0,   0   },
        { 0,       0,   0   },
        { 1,       1,   1   },
        { 329,     329, 329 },
        { 330,     329, 330 },
        { 408,     329, 408 },
        { 409,     329, 408 },
        { highest, 329, 408 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        // 330 is the first index the two clamps treat differently: 330 is past the last source row
        // but a valid destination index.
        EXPECT_EQ (clampSourceIndex (c.index), c.source) << c.index;
        EXPECT_EQ (clampDestinationIndex (c.index), c.destination) << c.index;
    }
}
