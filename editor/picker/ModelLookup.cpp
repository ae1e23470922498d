/*
 * Translates between an editor operation's model index and the model id kept in preferences,
 * choosing the source or destination table by the picker mode. The pickerClosed mode matches
 * neither table, so it yields an empty id or -1. shortTargetName trims a target's display name for
 * the slot buttons.
 */
#include "editor/picker/ModelLookup.h"

#include "catalogue/ModelChoice.h"

PickerCatalogue catalogueOf (PickerMode kind)
{
    return kind == pickingMyHeadphones ? PickerCatalogue::myHeadphones : PickerCatalogue::targets;
}

juce::String modelIdOf (PickerMode kind, int modelIndex)
{
    const HeadphoneModel* model = nullptr;

    // The pointer stays null for pickerClosed, and when the table has no model at this index; both
    // cases return an empty text.
    if (kind == pickingMyHeadphones)
        model = sourceModelForIndex (modelIndex);
    else if (kind == pickingTarget)
        model = destinationModelForIndex (modelIndex);

    return model != nullptr ? juce::String::fromUTF8 (model->id) : juce::String();
}

int modelIndexOf (PickerMode kind, const juce::String& id)
{
    // An empty id names no model, so it returns -1 without asking either table.
    if (id.isEmpty())
        return -1;

    if (kind == pickingMyHeadphones)
        return sourceIndexForId (id.toRawUTF8());

    if (kind == pickingTarget)
        return destinationIndexForId (id.toRawUTF8());

    return -1;
}

juce::String shortTargetName (int destinationIndex)
{
    const auto* model = destinationModelForIndex (destinationIndex);

    if (model == nullptr)
        return "UNAVAILABLE";

    // For example, brand "Brand" and name "brand Model 1" give "Model 1": the match ignores case
    // but needs a space after the brand. A name that is only the brand stays whole.
    const auto name = juce::String::fromUTF8 (model->name);
    const auto brand = juce::String::fromUTF8 (model->brand);

    // Counts the brand in characters, not in UTF-8 bytes: "RØDE" is four long.
    return name.startsWithIgnoreCase (brand + " ") ? name.substring (brand.length() + 1) : name;
}
