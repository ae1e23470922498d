/*
 * Checks the model picker's search against an independent reimplementation read straight from the
 * catalogue tables. It then checks the helpers around the search: query trimming and lower-casing,
 * word splitting, row order, name and brand lookup by picker index, the consumer-check flag and
 * the brand lists. Picker indices differ by catalogue. My-headphones rows run from 0 to
 * sourceModelCount - 1, target rows run from 1 to destinationModelCount, and target index 0 names
 * the FLAT entry. rowOf and indexOfName translate an index before a table is read. Each SearchCase
 * also pins its count and names literally, so the search and expectedNames cannot drift together
 * unnoticed.
 */
#include "catalogue/ModelChoice.h"
#include "editor/picker/ModelSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#if JUCE_LINUX
    #include <clocale>
    #include <cwctype>
#endif

namespace
{
// The only text outside ASCII in the catalogues: an O with stroke (U+00D8), two bytes in UTF-8.
const juce::String rodeBrand = juce::String::fromUTF8 ("R\303\230DE");
// The non-ASCII rows are reached through these decoded strings, so comparisons use the same UTF-8
// decoding as the search.
const juce::String rodeName = juce::String::fromUTF8 ("R\303\230DE NTH-100");

// Used only to label trace messages.
const char* catalogueName (PickerCatalogue catalogue)
{
    return catalogue == PickerCatalogue::myHeadphones ? "my headphones" : "targets";
}

// Callers pass only indices within the catalogue's picker range: those indexOfName walks, and
// those findModels returns.
const HeadphoneModel& rowOf (PickerCatalogue catalogue, int modelIndex)
{
    return catalogue == PickerCatalogue::myHeadphones ? *sourceModelForIndex (modelIndex)
                                                      : *destinationModelForIndex (modelIndex);
}

// Keeps the order findModels gave, so order as well as membership is compared.
std::vector<std::string> namesOf (PickerCatalogue catalogue, const juce::Array<int>& rows)
{
    std::vector<std::string> names;
    for (auto index : rows)
        names.emplace_back (rowOf (catalogue, index).name);
    return names;
}

/** The picker model index of the row with this display name. */
int indexOfName (PickerCatalogue catalogue, const char* name)
{
    // Walks each catalogue's own picker range: 0 to sourceModelCount - 1 for my headphones, and 1
    // to destinationModelCount for targets.
    const auto first = catalogue == PickerCatalogue::myHeadphones ? 0 : 1;
    const auto last = catalogue == PickerCatalogue::myHeadphones ? sourceModelCount - 1 : destinationModelCount;
    for (auto index = first; index <= last; ++index)
        if (std::string (rowOf (catalogue, index).name) == name)
            return index;

    // Records a failure that does not stop the test and returns the first index, so the calling
    // test keeps running.
    ADD_FAILURE() << "no row named " << name;
    return first;
}

// Only A to Z change. Bytes of multi-byte UTF-8 sequences lie outside that range and pass through
// untouched.
std::string asciiLower (std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');
    return text;
}

/** The expected rows, read straight from the catalogue tables: every row of the brand (any when
    none is given) whose name holds each blank-separated word, names that begin with the whole
    query first, the rest in name order ignoring case. The queries are ASCII, so lower-casing A to
    Z is the whole of the case rule. */
std::vector<std::string> expectedNames (PickerCatalogue catalogue, const std::string& text, const std::string& brand)
{
    // Trims blanks and tabs at both ends, and a text of blanks alone gives an empty query. For
    // example, "  HD 600  " has first = 2 and last = 7, so substr (2, 6) gives "HD 600", and then
    // "hd 600".
    const auto first = text.find_first_not_of (" \t");
    const auto query = first == std::string::npos ? std::string() : asciiLower (text.substr (first, text.find_last_not_of (" \t") - first + 1));

    std::vector<std::string> words;
    // Splits at single spaces and skips the empty pieces that runs of spaces leave. An end of npos
    // is clamped to the size so that the last word is taken. For example, "beats  pro" gives
    // "beats" (0 to 5), an empty piece at 6 that is skipped, then "pro" (7 to 10).
    for (std::size_t start = 0; start <= query.size();)
    {
        const auto end = std::min (query.find (' ', start), query.size());
        if (end > start)
            words.push_back (query.substr (start, end - start));
        start = end + 1;
    }

    std::vector<std::string> starting, others;
    // Reads the raw tables, so this model has no FLAT row at all, which matches the "FLAT is never
    // a row" case.
    const auto count = catalogue == PickerCatalogue::myHeadphones ? sourceModelCount : destinationModelCount;
    const HeadphoneModel* table = catalogue == PickerCatalogue::myHeadphones ? sourceModels.data() : destinationModels.data();

    for (int row = 0; row < count; ++row)
    {
        const std::string name = table[row].name;
        const auto lower = asciiLower (name);

        // An empty brand admits every row. Otherwise both sides are lower-cased over ASCII, so
        // "sONY" matches "Sony".
        if (! brand.empty() && asciiLower (table[row].brand) != asciiLower (brand))
            continue;
        // all_of over no words is true, so an empty query keeps every row of the brand.
        if (! std::all_of (words.begin(), words.end(), [&] (const std::string& w)
                           { return lower.find (w) != std::string::npos; }))
            continue;

        (! query.empty() && lower.rfind (query, 0) == 0 ? starting : others).push_back (name);
    }

    // Both groups sort with JUCE's case-insensitive comparison of the decoded UTF-8, as the search
    // is expected to.
    const auto byName = [] (const std::string& a, const std::string& b)
    { return juce::String::fromUTF8 (a.c_str()).compareIgnoreCase (juce::String::fromUTF8 (b.c_str())) < 0; };
    std::sort (starting.begin(), starting.end(), byName);
    std::sort (others.begin(), others.end(), byName);
    starting.insert (starting.end(), others.begin(), others.end());
    return starting;
}

// One search scenario: the inputs, the literal row count, the first names in order and the last
// name.
struct SearchCase
{
    const char* what;
    PickerCatalogue catalogue;
    const char* text;
    const char* brand;
    std::size_t rowCount;
    std::vector<std::string> leadingNames; // the first rows, literally
    std::string lastName;                  // empty: no rows
};

const auto mine = PickerCatalogue::myHeadphones;
const auto targets = PickerCatalogue::targets;

// Each case is checked both against expectedNames and against its own literals, so a change in the
// search or in the catalogue tables shows up in one or the other.
const std::vector<SearchCase> searchCases {
    { "model number with blanks at both ends", mine, "  HD 600  ", "", 1, { "Sennheiser HD 600" }, "Sennheiser HD 600" },
    { "model number of another brand", mine, "HD 600", "Sony", 0, {}, "" },
    { "upper case", mine, "SONY WH", "", 5, { "Sony WH-1000XM2", "Sony WH-1000XM3", "Sony WH-1000XM4", "Sony WH-1000XM5", "Sony WH-H900N" }, "Sony WH-H900N" },
    { "lower case", mine, "sony wh", "", 5, { "Sony WH-1000XM2", "Sony WH-1000XM3", "Sony WH-1000XM4", "Sony WH-1000XM5", "Sony WH-H900N" }, "Sony WH-H900N" },
    { "lower case, targets", targets, "sony wh", "", 5, { "Sony WH-1000XM2", "Sony WH-1000XM3", "Sony WH-1000XM4", "Sony WH-1000XM5", "Sony WH-H900N" }, "Sony WH-H900N" },
    { "blanks inside and around", targets, "  sony   WH ", "", 5, { "Sony WH-1000XM2", "Sony WH-1000XM3", "Sony WH-1000XM4", "Sony WH-1000XM5", "Sony WH-H900N" }, "Sony WH-H900N" },
    { "name starting with the query first", targets, "beats pro", "", 3, { "Beats Pro", "Beats Powerbeats Pro", "Beats PowerBeats Pro 2" }, "Beats PowerBeats Pro 2" },
    { "words in the other order", targets, "pro beats", "", 3, { "Beats Powerbeats Pro", "Beats PowerBeats Pro 2", "Beats Pro" }, "Beats Pro" },
    { "two blanks between the words", targets, "beats  pro", "", 3, { "Beats Powerbeats Pro", "Beats PowerBeats Pro 2", "Beats Pro" }, "Beats Pro" },
    { "last catalogue row first", targets, "one", "", 15, { "OnePlus Buds 3", "Anker Soundcore Space One" }, "Verum One" },
    { "same word, my headphones", mine, "one", "", 13, { "Anker Soundcore Space One" }, "Verum One" },
    { "one word, several brands", targets, "pro", "", 29, { "Anker Liberty 4 Pro", "Anker Soundcore Liberty 2 Pro" }, "Takstar Pro 82" },
    { "a repeated word", targets, "pro pro", "", 29, { "Anker Liberty 4 Pro", "Anker Soundcore Liberty 2 Pro" }, "Takstar Pro 82" },
    { "brand only, as a word", mine, "sennheiser", "", 38, { "Sennheiser ACCENTUM", "Sennheiser ACCENTUM Plus" }, "Sennheiser PXC 550-II Wireless" },
    { "model number only", mine, "k371", "", 1, { "AKG K371" }, "AKG K371" },
    { "model number only, targets", targets, "7506", "", 1, { "Sony MDR-7506" }, "Sony MDR-7506" },
    { "the brand outside ASCII", targets, "nth", "", 1, { rodeName.toStdString() }, rodeName.toStdString() },
    { "no match", targets, "sony hd 600", "", 0, {}, "" },
    { "FLAT is never a row", targets, "flat", "", 0, {}, "" },
    { "consumer-check rows", targets, "airpods", "", 6, { "Apple AirPods 2", "Apple AirPods 3", "Apple AirPods 4", "Apple AirPods Max" }, "Apple AirPods Pro 2" },
    { "consumer-check rows are targets only", mine, "airpods", "", 1, { "Apple AirPods Max" }, "Apple AirPods Max" },
    { "brand alone", mine, "", "Sony", 15, { "Sony MDR-1000X", "Sony MDR-7506" }, "Sony WH-H900N" },
    { "brand alone, in-ear models mixed in", targets, "", "Sony", 29, { "Sony IER-M9", "Sony IER-Z1R", "Sony INZONE Buds", "Sony LinkBuds", "Sony LinkBuds Fit", "Sony LinkBuds S", "Sony MDR-1000X" }, "Sony WH-H900N" },
    { "brand in another case, blank text", targets, "   ", "sONY", 29, { "Sony IER-M9" }, "Sony WH-H900N" },
    { "brand and words", mine, "hd 6", "Sennheiser", 9, { "Sennheiser HD 560S", "Sennheiser HD 569", "Sennheiser HD 600" }, "Sennheiser HD 6XX" },
    { "same words, other brand", mine, "hd 6", "Superlux", 5, { "Superlux HD 660", "Superlux HD 660 Pro 150 Ohm" }, "Superlux HD 681" },
    { "brand and a query that some names start with", mine, "sony m", "Sony", 12, { "Sony MDR-1000X", "Sony MDR-7506", "Sony MDR-CD900ST", "Sony MDR-MA900", "Sony MDR-MV1", "Sony MDR-Z1R", "Sony MDR-Z7", "Sony MDR-Z7M2", "Sony WH-1000XM2" }, "Sony WH-1000XM5" },
    { "brand missing from the catalogue", mine, "", "Samsung", 0, {}, "" },
};
} // namespace

TEST (ModelSearch, QueriesGiveTheirRowsInOrder)
{
    for (const auto& c : searchCases)
    {
        SCOPED_TRACE (std::string (c.what) + " [" + catalogueName (c.catalogue) + ", text \"" + c.text + "\", brand \"" + c.brand + "\"]");

        const auto rows = findModels (c.catalogue, juce::String::fromUTF8 (c.text), juce::String::fromUTF8 (c.brand));
        const auto names = namesOf (c.catalogue, rows);

        // The computed comparison comes first. The ASSERT that follows ends the whole test on a
        // wrong count, skipping later cases, and protects the slice taken from the leading names.
        EXPECT_EQ (names, expectedNames (c.catalogue, c.text, c.brand));
        ASSERT_EQ (names.size(), c.rowCount);
        ASSERT_GE (names.size(), c.leadingNames.size());
        EXPECT_EQ (std::vector<std::string> (names.begin(), names.begin() + (std::ptrdiff_t) c.leadingNames.size()), c.leadingNames);
        // An empty lastName marks a case without rows, where back() must not be called.
        if (! c.lastName.empty())
        {
            EXPECT_EQ (names.back(), c.lastName);
        }

        // Every returned index must lie in the catalogue's picker range. Target results never
        // include index 0.
        for (auto index : rows)
            EXPECT_TRUE (c.catalogue == PickerCatalogue::myHeadphones ? index >= 0 && index < sourceModelCount
                                                                      : index >= 1 && index <= destinationModelCount)
                << index;
    }
}

TEST (ModelSearch, RowsCarryTheirCatalogueIndices)
{
    // An array holding the single index 0 for my headphones. "one" puts the last target row first,
    // and "hd 600" among the targets is the first table row, at picker index 1.
    EXPECT_EQ (findModels (mine, " HD 600 ", ""), juce::Array<int> (0));
    EXPECT_EQ (findModels (targets, "one", "")[0], destinationModelCount);
    EXPECT_EQ (findModels (targets, "hd 600", ""), juce::Array<int> (1));
    EXPECT_EQ (findModels (targets, "beats pro", ""),
               juce::Array<int> (indexOfName (targets, "Beats Pro"), indexOfName (targets, "Beats Powerbeats Pro"), indexOfName (targets, "Beats PowerBeats Pro 2")));
}

TEST (ModelSearch, QueryAndWords)
{
    // The query is trimmed of blanks and tabs and lower-cased, but keeps its inner double blank.
    // The words drop empty pieces and keep repeats.
    EXPECT_EQ (searchQuery ("  Beats  PRO \t"), "beats  pro");
    EXPECT_EQ (searchWords ("beats  pro"), juce::StringArray ("beats", "pro"));
    EXPECT_EQ (searchWords (" pro pro "), juce::StringArray ("pro", "pro"));
    EXPECT_TRUE (searchWords ("").isEmpty());

    // The brand view applies only when the text is blank and no brand is chosen.
    EXPECT_TRUE (isBrandView ("", ""));
    EXPECT_TRUE (isBrandView (" \t ", ""));
    EXPECT_FALSE (isBrandView ("", "Sony"));
    EXPECT_FALSE (isBrandView ("k", ""));
}

// A plug-in runs in the "C" locale, where the C library lower-cases A to Z alone.
TEST (ModelSearch, LettersOfLatin1AndLatinExtendedAMatchInEitherCase)
{
    // Each spelling, whatever the case of its non-ASCII letter, must find exactly the one row that
    // holds it.
    for (const auto* text : { "r\303\270de", "R\303\230DE", "R\303\270dE nth", "\303\270" })
        EXPECT_EQ (findModels (mine, juce::String::fromUTF8 (text), {}), juce::Array<int> (indexOfName (mine, "R\303\230DE NTH-100")))
            << text;

#if JUCE_LINUX
    // The C library's own mapping in a UTF-8 locale, asked without touching the process's locale.
    const auto utf8 = newlocale (LC_CTYPE_MASK, "C.UTF-8", (locale_t) 0);
    ASSERT_NE (utf8, (locale_t) 0);

    // Every character from U+0021 to U+017F must lower-case in searchQuery exactly as towlower_l
    // maps it in C.UTF-8. Characters without a lower-case form map to themselves.
    for (juce::juce_wchar c = 0x21; c < 0x180; ++c)
    {
        const auto small = (juce::juce_wchar) towlower_l ((wint_t) c, utf8);
        EXPECT_EQ (searchQuery ("a" + juce::String::charToString (c)), "a" + juce::String::charToString (small)) << "U+" << std::hex << (int) c;
    }

    freelocale (utf8);
#endif
}

// Windows' C library, as MinGW declares it, takes a character in 16 bits: a character beyond them
// must not come back as another one.
TEST (ModelSearch, CharactersBeyondTheBasicPlaneAreKeptAsTyped)
{
    // Characters above U+FFFF, up to the last code point U+10FFFF, must come back unchanged.
    for (const juce::juce_wchar c : { 0x10041, 0x10400, 0x1f3a7, 0x10ffff })
        EXPECT_EQ (searchQuery ("a" + juce::String::charToString (c)), "a" + juce::String::charToString (c)) << "U+" << std::hex << (int) c;
}

// ModelRowOrder is a strict comparator, so an element is never before itself. With a query, a name
// starting with it comes first. With an empty query, name order ignoring case applies, and "Beats
// Po…" precedes "Beats Pr…" because 'o' sorts before 'r'.
TEST (ModelSearch, RowOrderPutsNamesStartingWithTheWholeQueryFirst)
{
    const auto beatsPro = indexOfName (targets, "Beats Pro");
    const auto powerbeatsPro = indexOfName (targets, "Beats Powerbeats Pro");

    const ModelRowOrder byQuery (targets, "beats pro");
    EXPECT_TRUE (byQuery (beatsPro, powerbeatsPro));
    EXPECT_FALSE (byQuery (powerbeatsPro, beatsPro));
    EXPECT_FALSE (byQuery (beatsPro, beatsPro));

    const ModelRowOrder byName (targets, "");
    EXPECT_TRUE (byName (powerbeatsPro, beatsPro));
    EXPECT_FALSE (byName (beatsPro, powerbeatsPro));
}

TEST (ModelSearch, NamesAndBrandsOfModelIndices)
{
    // Indices at or below 0 in the targets give the FLAT entry: 0 gives its name, and -3 gives its
    // brand as well.
    EXPECT_EQ (pickerModelName (targets, 0), "FLAT - Correct My Headphones To A Neutral Response");
    EXPECT_EQ (pickerModelBrand (targets, 0), "FLAT");
    EXPECT_EQ (pickerModelBrand (targets, -3), "FLAT");
    EXPECT_EQ (pickerModelName (targets, 1), juce::String::fromUTF8 (destinationModels[0].name));
    EXPECT_EQ (pickerModelName (targets, 409), "OnePlus Buds 3");
    EXPECT_EQ (pickerModelBrand (targets, 409), "OnePlus");

    // Index -1 in my headphones resolves to the Sennheiser HD 600 row.
    EXPECT_EQ (pickerModelName (mine, -1), "Sennheiser HD 600");
    EXPECT_EQ (pickerModelBrand (mine, -1), "Sennheiser");
    EXPECT_EQ (pickerModelName (mine, 330), juce::String::fromUTF8 (sourceModels[329].name));
    EXPECT_EQ (pickerModelBrand (mine, 330), juce::String::fromUTF8 (sourceModels[329].brand));

    // Name and brand come back decoded from UTF-8, equal to the decoded constants.
    const auto rode = findModels (mine, "nth-100", "");
    ASSERT_EQ (rode.size(), 1);
    EXPECT_EQ (pickerModelName (mine, rode[0]), rodeName);
    EXPECT_EQ (pickerModelBrand (mine, rode[0]), rodeBrand);
}

TEST (ModelSearch, ConsumerCheckModelsAreTargetRowsWithTheFlag)
{
    int tagged = 0;
    for (int index = 1; index <= destinationModelCount; ++index)
    {
        // Target picker index i mirrors the flag of table row i - 1. The catalogue holds 93 such
        // rows.
        EXPECT_EQ (isConsumerCheckModel (targets, index), destinationModels[(std::size_t) index - 1].consumerCheck != 0) << index;
        tagged += isConsumerCheckModel (targets, index) ? 1 : 0;
    }
    EXPECT_EQ (tagged, 93);

    // Index 0, negative indices and every my-headphones index always give false.
    EXPECT_FALSE (isConsumerCheckModel (targets, 0));
    EXPECT_FALSE (isConsumerCheckModel (targets, -1));
    EXPECT_EQ (isConsumerCheckModel (targets, 409), destinationModels[407].consumerCheck != 0);

    EXPECT_TRUE (isConsumerCheckModel (targets, indexOfName (targets, "Apple AirPods Max")));
    EXPECT_FALSE (isConsumerCheckModel (targets, indexOfName (targets, "Sennheiser HD 600")));
    for (int index = -1; index <= sourceModelCount; ++index)
        EXPECT_FALSE (isConsumerCheckModel (mine, index)) << index;
}

TEST (ModelSearch, BrandsOfEachCatalogue)
{
    for (auto catalogue : { mine, targets })
    {
        SCOPED_TRACE (catalogueName (catalogue));
        const auto brands = collectBrands (catalogue);

        // The lists hold 92 and 97 brands and start with the same six. The loop on strict
        // ascending order, ignoring case, also proves that no brand appears twice in any case.
        EXPECT_EQ (brands.size(), catalogue == mine ? 92u : 97u);
        ASSERT_GE (brands.size(), 6u);
        EXPECT_EQ (std::vector<juce::String> (brands.begin(), brands.begin() + 6),
                   (std::vector<juce::String> { "1MORE", "Abyss", "Adam", "Advanced", "Aiaiai", "AKG" }));
        EXPECT_EQ (brands.back(), "ZMF");

        const auto position = [&] (const juce::String& brand)
        { return std::find (brands.begin(), brands.end(), brand) - brands.begin(); };
        // The order follows character codes once case is ignored, so '-' and '+' sort before
        // letters: "E-Mu" precedes "EarFun", and "T+A" precedes "Takstar".
        EXPECT_LT (position ("E-Mu"), position ("EarFun"));
        EXPECT_LT (position ("T+A"), position ("Takstar"));
        EXPECT_EQ (position (rodeBrand), position ("Rosson Audio Design") + 1);
        // A position equal to the size means not found, so FLAT is never listed as a brand.
        EXPECT_EQ (position ("FLAT"), (std::ptrdiff_t) brands.size());

        for (std::size_t i = 1; i < brands.size(); ++i)
            EXPECT_LT (brands[i - 1].compareIgnoreCase (brands[i]), 0) << brands[i - 1] << " / " << brands[i];

        // Every brand of the catalogue is listed: each row's brand is found.
        const auto count = catalogue == mine ? sourceModelCount : destinationModelCount;
        for (int row = 0; row < count; ++row)
        {
            const auto brand = juce::String::fromUTF8 (catalogue == mine ? sourceModels[(std::size_t) row].brand : destinationModels[(std::size_t) row].brand);
            EXPECT_LT (position (brand), (std::ptrdiff_t) brands.size()) << brand;
        }
    }

    const auto mineOnly = collectBrands (mine);
    // Brands found only among the targets must be absent from the my-headphones list.
    for (const auto* targetOnly : { "Google", "JBL", "Nothing", "OnePlus", "Samsung" })
        EXPECT_EQ (std::find (mineOnly.begin(), mineOnly.end(), targetOnly), mineOnly.end()) << targetOnly;
}

TEST (ModelSearch, BrandsInSeveralLetterCasesAreListedOnceInTheirFirstForm)
{
    std::vector<HeadphoneModel> rows;
    for (const auto* brand : { "beyerdynamic", "AKG", "Beyerdynamic", "Zeta", "akg", "BEYERDYNAMIC" })
    {
        // Value-initialised so that every other field is zero or null. Only the brand matters to
        // collectBrands.
        HeadphoneModel row {};
        row.brand = brand;
        rows.push_back (row);
    }

    // Spellings that differ only in case merge into the first one met, "beyerdynamic", and the
    // result sorts ignoring case. No rows give an empty list.
    EXPECT_EQ (collectBrands (rows.data(), (int) rows.size()), (std::vector<juce::String> { "AKG", "beyerdynamic", "Zeta" }));
    EXPECT_TRUE (collectBrands (rows.data(), 0).empty());
}
