#include "editor/picker/ModelSearch.h"

#include "catalogue/ModelChoice.h"

#include <algorithm>

namespace
{
int firstModelIndex (PickerCatalogue catalogue)
{
    return catalogue == PickerCatalogue::myHeadphones ? 0 : 1;
}

int lastModelIndex (PickerCatalogue catalogue)
{
    return catalogue == PickerCatalogue::myHeadphones ? sourceModelCount - 1 : destinationModelCount;
}

/** The row of a picker model index after clamping, or nullptr for FLAT. */
const HeadphoneModel* clampedModel (PickerCatalogue catalogue, int modelIndex)
{
    if (catalogue == PickerCatalogue::myHeadphones)
        return sourceModelForIndex (clampSourceIndex (modelIndex));

    return destinationModelForIndex (clampDestinationIndex (modelIndex));
}

/*  The small letter of a capital. JUCE's toLowerCase asks the C library, which in a plug-in's
    "C" locale knows only A to Z. Latin-1 and Latin Extended-A, which hold the catalogues' letters
    beyond ASCII ("RØDE") and most that European users type, are mapped here whatever the locale;
    further letters of the Basic Multilingual Plane are left to the C library. Beyond it a
    character is returned as it is: MinGW's wint_t holds 16 bits, and its C library would lower
    another character in its place (U+10041 as 'a').
*/
juce::juce_wchar toSmallLetter (juce::juce_wchar c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7))
        return c + 32;

    if (c == 0x130) // the capital I with a dot
        return 'i';

    if (c == 0x178) // the capital Y with diaeresis, whose small letter is in Latin-1
        return 0xff;

    // Latin Extended-A pairs each capital with the small letter after it: on even code points,
    // but on odd ones from L with acute to N with caron, and from Z with acute on.
    const auto capitalIsOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
    const auto capitalIsEven = (c >= 0x100 && c <= 0x137) || (c >= 0x14a && c <= 0x177);

    if ((capitalIsOdd && c % 2 == 1) || (capitalIsEven && c % 2 == 0))
        return c + 1;

    return c < 0x180 || c > 0xffff ? c : juce::CharacterFunctions::toLowerCase (c);
}

juce::String toSmallLetters (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        result += toSmallLetter (p.getAndAdvance());

    return result;
}

std::vector<juce::String> makeLowerCaseNames (PickerCatalogue catalogue)
{
    std::vector<juce::String> names;

    for (auto index = firstModelIndex (catalogue); index <= lastModelIndex (catalogue); ++index)
        names.push_back (toSmallLetters (pickerModelName (catalogue, index)));

    return names;
}

// Every keystroke searches and sorts the whole catalogue; the lower-cased names of the constant
// tables are made once instead of on every comparison.
juce::String lowerCaseName (PickerCatalogue catalogue, int modelIndex)
{
    static const auto sourceNames = makeLowerCaseNames (PickerCatalogue::myHeadphones);
    static const auto targetNames = makeLowerCaseNames (PickerCatalogue::targets);

    if (modelIndex < firstModelIndex (catalogue) || modelIndex > lastModelIndex (catalogue))
        return toSmallLetters (pickerModelName (catalogue, modelIndex));

    const auto& names = catalogue == PickerCatalogue::myHeadphones ? sourceNames : targetNames;
    return names[(std::size_t) (modelIndex - firstModelIndex (catalogue))];
}
} // namespace

juce::String pickerModelName (PickerCatalogue catalogue, int modelIndex)
{
    const auto* model = clampedModel (catalogue, modelIndex);
    return model != nullptr ? juce::String::fromUTF8 (model->name) : juce::String (flatChoiceText);
}

juce::String pickerModelBrand (PickerCatalogue catalogue, int modelIndex)
{
    const auto* model = clampedModel (catalogue, modelIndex);
    return model != nullptr ? juce::String::fromUTF8 (model->brand) : juce::String (flatModelName);
}

bool isConsumerCheckModel (PickerCatalogue catalogue, int modelIndex)
{
    if (catalogue != PickerCatalogue::targets || modelIndex <= 0)
        return false;

    return clampedModel (catalogue, modelIndex)->consumerCheck != 0;
}

std::vector<juce::String> collectBrands (PickerCatalogue catalogue)
{
    // Every row of each table is a picker model index of its catalogue.
    if (catalogue == PickerCatalogue::myHeadphones)
        return collectBrands (sourceModels.data(), sourceModelCount);

    return collectBrands (destinationModels.data(), destinationModelCount);
}

std::vector<juce::String> collectBrands (const HeadphoneModel* rows, int rowCount)
{
    std::vector<juce::String> brands;

    for (int row = 0; row < rowCount; ++row)
    {
        auto brand = juce::String::fromUTF8 (rows[row].brand);
        const auto known = std::any_of (brands.begin(), brands.end(), [&] (const juce::String& b)
                                        { return b.equalsIgnoreCase (brand); });
        if (! known)
            brands.push_back (std::move (brand));
    }

    std::sort (brands.begin(), brands.end(), [] (const juce::String& a, const juce::String& b)
               { return a.compareIgnoreCase (b) < 0; });
    return brands;
}

juce::String searchQuery (const juce::String& searchText)
{
    return toSmallLetters (searchText.trim());
}

juce::StringArray searchWords (const juce::String& query)
{
    juce::StringArray words;
    words.addTokens (query, " ", "");
    words.removeEmptyStrings (true);
    return words;
}

bool isBrandView (const juce::String& searchText, const juce::String& selectedBrand)
{
    return searchText.trim().isEmpty() && selectedBrand.isEmpty();
}

ModelRowOrder::ModelRowOrder (PickerCatalogue catalogueToOrder, juce::String queryToPutFirst)
    : catalogue (catalogueToOrder)
    , query (std::move (queryToPutFirst))
{
}

bool ModelRowOrder::operator() (int a, int b) const
{
    const auto la = lowerCaseName (catalogue, a);
    const auto lb = lowerCaseName (catalogue, b);

    if (query.isNotEmpty())
    {
        const auto aStarts = la.startsWith (query);
        if (aStarts != lb.startsWith (query))
            return aStarts;
    }

    return la.compareIgnoreCase (lb) < 0;
}

juce::Array<int> findModels (PickerCatalogue catalogue, const juce::String& searchText, const juce::String& selectedBrand)
{
    const auto query = searchQuery (searchText);
    const auto words = searchWords (query);
    juce::Array<int> rows;

    for (auto index = firstModelIndex (catalogue); index <= lastModelIndex (catalogue); ++index)
    {
        if (selectedBrand.isNotEmpty() && ! pickerModelBrand (catalogue, index).equalsIgnoreCase (selectedBrand))
            continue;

        const auto name = lowerCaseName (catalogue, index);
        if (std::all_of (words.begin(), words.end(), [&] (const juce::String& word)
                         { return name.contains (word); }))
            rows.add (index);
    }

    std::stable_sort (rows.begin(), rows.end(), ModelRowOrder (catalogue, query));
    return rows;
}
