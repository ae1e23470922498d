/*
 * Maps parameter choice indexes to catalogue rows and back, shifted by one on the destination
 * side, where index 0 is FLAT. Clamping is kept apart from lookup, so callers clamp first when a
 * row must be found.
 */
#include "catalogue/ModelChoice.h"

#include <algorithm>

int clampSourceIndex (int sourceIndex) noexcept
{
    return std::clamp (sourceIndex, 0, sourceModelCount - 1);
}

int clampDestinationIndex (int destinationIndex) noexcept
{
    // The upper bound is destinationModelCount itself, since index 0 is FLAT: 408 rows give
    // indexes 0 ... 408.
    return std::clamp (destinationIndex, 0, destinationModelCount);
}

const HeadphoneModel* sourceModelForIndex (int sourceIndex) noexcept
{
    if (sourceIndex < 0 || sourceIndex >= sourceModelCount)
        return nullptr;

    return &sourceModels[static_cast<std::size_t> (sourceIndex)];
}

const HeadphoneModel* destinationModelForIndex (int destinationIndex) noexcept
{
    if (destinationIndex < 1 || destinationIndex > destinationModelCount)
        return nullptr;

    return &destinationModels[static_cast<std::size_t> (destinationIndex - 1)];
}

int sourceIndexForId (const char* id) noexcept
{
    return findModelRow (sourceModels, id);
}

int destinationIndexForId (const char* id) noexcept
{
    const auto row = findModelRow (destinationModels, id);
    // Row 0 becomes index 1; a miss stays -1 instead of becoming 0, which would name FLAT.
    return row < 0 ? -1 : row + 1;
}

const char* destinationDisplayName (int destinationIndex) noexcept
{
    if (destinationIndex == 0)
        return flatModelName;

    const auto* model = destinationModelForIndex (destinationIndex);
    return model != nullptr ? model->name : nullptr;
}
