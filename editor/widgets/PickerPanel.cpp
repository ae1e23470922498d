#include "editor/widgets/PickerPanel.h"

#include "editor/widgets/DrawnShapes.h"

void PickerPanel::paint (juce::Graphics& g)
{
    drawRoundedBox (g, getLocalBounds().toFloat(), 10.0f, juce::Colour::fromRGB (0x16, 0x1b, 0x22), juce::Colour::fromRGB (0x43, 0x4d, 0x59), 1.2f);
}
