#pragma once

#include "editor/picker/ModelSearch.h"
#include "editor/picker/PickerMode.h"

/*  The look-ups between the model indices of an editor operation and the model ids that the
    user's preferences store. Pure functions of the constant catalogues; an id names a model only
    when it matches the model's id exactly, letter case included.
*/

/** The catalogue that an operation of this kind means: the headphones a listener wears for
    pickingMyHeadphones, the targets otherwise. */
PickerCatalogue catalogueOf (PickerMode kind);

/** The id of the model with this index, or an empty text when the index names none (FLAT and
    indices outside the catalogue) or the kind names no catalogue (pickerClosed). */
juce::String modelIdOf (PickerMode kind, int modelIndex);

/** The index of the model with this id, or -1 when none has it or the kind names no catalogue. */
int modelIndexOf (PickerMode kind, const juce::String& id);

/** A target's name for the slot buttons: its display name without the brand in front, or
    "UNAVAILABLE" when the destination index names no target model. */
juce::String shortTargetName (int destinationIndex);
