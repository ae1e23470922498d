/*
 * Searches and orders headphone models for the picker. Each catalogue is walked by picker model
 * index: the headphone catalogue from 0 to sourceModelCount - 1, the targets from 1 to
 * destinationModelCount. findModels keeps models of the chosen brand, if there is one, whose
 * lower-cased name contains every word of the trimmed, lower-cased query. It then stable-sorts
 * them with ModelRowOrder. Lower-cased names for the walked indexes are built once per catalogue
 * into static tables that later searches read from.
 */
#include "ModelSearch.h"

#include "catalogue/ModelChoice.h"

#include <algorithm>

namespace
{
int firstModelIndex (PickerCatalogue catalogue)
{
    // Targets start at 1, so walks and the cached target names leave index 0 out.
    return catalogue == PickerCatalogue::myHeadphones ? 0 : 1;
}

int lastModelIndex (PickerCatalogue catalogue)
{
    // Target indexes run up to destinationModelCount itself, because they start at 1.
    return catalogue == PickerCatalogue::myHeadphones ? sourceModelCount - 1 : destinationModelCount;
}

/** The row of a picker model index after clamping, or nullptr for FLAT. */
const HeadphoneModel* clampedModel (PickerCatalogue catalogue, int modelIndex)
{
    // Indexes out of range are clamped by the catalogue's own function before the row is looked
    // up.
    if (catalogue == PickerCatalogue::myHeadphones)
        return sourceModelForIndex (clampSourceIndex (modelIndex));

    return destinationModelForIndex (clampDestinationIndex (modelIndex));
}

std::vector<juce::String> makeLowerCaseNames (PickerCatalogue catalogue)
{
    std::vector<juce::String> names;

    for (auto index = firstModelIndex (catalogue); index <= lastModelIndex (catalogue); ++index)
        names.push_back (pickerModelName (catalogue, index).toLowerCase());

    return names;
}

// Every keystroke searches and sorts the whole catalogue; the lower-cased names of the constant
// tables are made once instead of on every comparison.
juce::String lowerCaseName (PickerCatalogue catalogue, int modelIndex)
{
    // Built on the first call; C++ runs this initialisation only once, even across threads.
    static const auto sourceNames = makeLowerCaseNames (PickerCatalogue::myHeadphones);
    static const auto targetNames = makeLowerCaseNames (PickerCatalogue::targets);

    // Indexes outside the walk, such as target 0, are lower-cased afresh instead of read from the
    // cache.
    if (modelIndex < firstModelIndex (catalogue) || modelIndex > lastModelIndex (catalogue))
        return pickerModelName (catalogue, modelIndex).toLowerCase();

    const auto& names = catalogue == PickerCatalogue::myHeadphones ? sourceNames : targetNames;
    // Shifts by the first index, so target index 1 reads element 0.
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
    // Index 0 and below are answered here, before the row is dereferenced.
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
        // Brands are deduplicated ignoring case: of "Sony" and "SONY", the spelling met first is
        // kept.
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
    return searchText.trim().toLowerCase();
}

juce::StringArray searchWords (const juce::String& query)
{
    juce::StringArray words;
    // Splits on spaces only; removing empty strings drops the gaps left by double spaces, so "hd
    // 600" gives "hd" and "600".
    words.addTokens (query, " ", "");
    words.removeEmptyStrings (true);
    return words;
}

bool isBrandView (const juce::String& searchText, const juce::String& selectedBrand)
{
    // The brand list shows only while the search text is blank and no brand is chosen.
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
        // Names that start with the whole query come first: with query "hd", a name beginning "hd"
        // sorts before one that merely contains "hd", even if that one is alphabetically earlier.
        if (aStarts != lb.startsWith (query))
            return aStarts;
    }

    // Otherwise the order is alphabetical ignoring case; names that compare equal are not "less",
    // so the stable sort keeps them in index order.
    return la.compareIgnoreCase (lb) < 0;
}

juce::Array<int> findModels (PickerCatalogue catalogue, const juce::String& searchText, const juce::String& selectedBrand)
{
    const auto query = searchQuery (searchText);
    const auto words = searchWords (query);
    juce::Array<int> rows;

    for (auto index = firstModelIndex (catalogue); index <= lastModelIndex (catalogue); ++index)
    {
        // The brand is taken from the clamped row and compared ignoring case.
        if (selectedBrand.isNotEmpty() && ! pickerModelBrand (catalogue, index).equalsIgnoreCase (selectedBrand))
            continue;

        const auto name = lowerCaseName (catalogue, index);
        // An empty query has no words, so all_of is true and every model of the brand passes.
        if (std::all_of (words.begin(), words.end(), [&] (const juce::String& word)
                         { return name.contains (word); }))
            rows.add (index);
    }

    std::stable_sort (rows.begin(), rows.end(), ModelRowOrder (catalogue, query));
    return rows;
}
