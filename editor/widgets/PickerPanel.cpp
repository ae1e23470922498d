/*
 * Fills and outlines the picker overlay's rounded box; the panel draws nothing else.
 */
#include "editor/widgets/PickerPanel.h"

#include "editor/widgets/DrawnShapes.h"
#include "editor/widgets/EditorPalette.h"

void PickerPanel::paint (juce::Graphics& g)
{
    drawRoundedBox (g, getLocalBounds().toFloat(), 10.0f, pickerPanelColour, pickerPanelOutlineColour, 1.2f);
}
