#pragma once

#include "catalogue/HeadphoneModel.h"

/*  How a parameter's choice index names a catalogue row. Source index i is row i of
    sourceModels; destination index 0 is FLAT, which has no row, and destination index n is row
    n - 1 of destinationModels. These functions never clamp: an index outside its range names no
    model, and callers that must always name one (the processor) clamp first.
*/

/** The name that destination index 0 shows wherever a single model name is expected. */
inline constexpr auto flatModelName = "FLAT";

/** The text of destination index 0 where it stands among the model names: the first choice of
    "destination" and the picker's name for it. */
inline constexpr auto flatChoiceText = "FLAT - Correct My Headphones To A Neutral Response";

/** The nearest valid source index: 0 ... sourceModelCount - 1. */
int clampSourceIndex (int sourceIndex) noexcept;

/** The nearest valid destination index: 0 (FLAT) ... destinationModelCount. */
int clampDestinationIndex (int destinationIndex) noexcept;

/** The row of a source index, or nullptr outside 0 ... sourceModelCount - 1. */
const HeadphoneModel* sourceModelForIndex (int sourceIndex) noexcept;

/** The row of a destination index, or nullptr for FLAT (0) and outside 1 ... destinationModelCount. */
const HeadphoneModel* destinationModelForIndex (int destinationIndex) noexcept;

/** The source index whose model has exactly this UTF-8 id, or -1 when none has. */
int sourceIndexForId (const char* id) noexcept;

/** The destination index (1 ... destinationModelCount) whose model has exactly this UTF-8 id,
    or -1 when none has. "FLAT" is no model id, so it finds nothing. */
int destinationIndexForId (const char* id) noexcept;

/** The UTF-8 display name of a destination index: flatModelName for 0, the model's name for
    1 ... destinationModelCount, nullptr outside that range. */
const char* destinationDisplayName (int destinationIndex) noexcept;
