#pragma once

#include "catalogue/HeadphoneModel.h"

#include <juce_core/juce_core.h>

#include <vector>

/*  What the model picker lists: its brands, the rows that match a brand filter and the words
    typed into the search box, and their order. Pure functions of the constant catalogues and the
    picker's inputs, so they need no window.

    A picker model index is a source index (0 ... 329) in the my-headphones catalogue and a
    destination index (1 ... 408; 0 is FLAT, which is never a row) in the target catalogue.
*/

/** The catalogue the picker offers: the headphones a listener wears, or the targets. */
enum class PickerCatalogue
{
    myHeadphones,
    targets
};

/** The display name of a picker model index. Out-of-range indices are clamped into the
    catalogue; in the target catalogue 0 and below name the FLAT choice. */
juce::String pickerModelName (PickerCatalogue catalogue, int modelIndex);

/** The brand of a picker model index, clamped like pickerModelName; "FLAT" for 0 and below in
    the target catalogue. */
juce::String pickerModelBrand (PickerCatalogue catalogue, int modelIndex);

/** True for a target row offered as a consumer-check target (an index above 408 counts as 408);
    never in the my-headphones catalogue, never for FLAT. */
bool isConsumerCheckModel (PickerCatalogue catalogue, int modelIndex);

/** The distinct brands of a catalogue, each once in the letter case of its first row, sorted
    ignoring case. FLAT is no brand. */
std::vector<juce::String> collectBrands (PickerCatalogue catalogue);

/** The distinct brands of the given rows, as collectBrands (PickerCatalogue) lists them. */
std::vector<juce::String> collectBrands (const HeadphoneModel* rows, int rowCount);

/** The search box's text stripped at both ends and lower-cased (in any locale for the letters of
    Latin-1 and Latin Extended-A); blanks inside stay as typed. */
juce::String searchQuery (const juce::String& searchText);

/** The words of a query: cut at every blank, empty and blank-only words dropped, order and
    repeats kept. */
juce::StringArray searchWords (const juce::String& query);

/** The open picker shows its brand grid while neither a brand nor any non-blank text is given,
    and a list of models otherwise. */
bool isBrandView (const juce::String& searchText, const juce::String& selectedBrand);

/** The order of the result rows: names that begin with the whole query first, then name order
    ignoring case. A strict weak ordering of picker model indices. */
class ModelRowOrder
{
public:
    ModelRowOrder (PickerCatalogue catalogue, juce::String query);

    bool operator() (int a, int b) const;

private:
    PickerCatalogue catalogue;
    juce::String query;
};

/** The rows of the list view, in display order: every model of the catalogue whose brand equals
    selectedBrand ignoring case (any brand when it is empty) and whose lower-cased display name
    holds each word of the search text, sorted stably by ModelRowOrder. */
juce::Array<int> findModels (PickerCatalogue catalogue, const juce::String& searchText, const juce::String& selectedBrand);
