#pragma once

#include <juce_graphics/juce_graphics.h>

/*  One row of the picker's result list, drawn in the row's own coordinates. A consumer-check
    target shows the tag "CONSUMER CHECK" in place of its brand, and its name gets a narrower box.
*/

/** What one row shows. */
struct ModelListRow
{
    juce::String name;
    juce::String brand;
    bool consumerCheck = false;
};

/** Draws a row of the given size: the selection fill, the name, the brand or the tag, and the
    separator at its foot. */
void paintModelListRow (juce::Graphics& g, const ModelListRow& row, int width, int height, bool selected);

/** Whether a click at x (in the row's coordinates) falls on the consumer-check tag of a list
    listWidth pixels wide. The zone is measured against the list, not the narrower row. */
bool isOnConsumerCheckTag (int x, int listWidth);
