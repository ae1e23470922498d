#include "editor/picker/ModelListRowPainter.h"

#include "editor/picker/PickerTexts.h"
#include "editor/widgets/EditorPalette.h"

namespace
{
// A click this far from the list's right edge falls on the tag.
constexpr int tagZoneWidth = 151;
} // namespace

void paintModelListRow (juce::Graphics& g, const ModelListRow& row, int width, int height, bool selected)
{
    if (selected)
    {
        g.setColour (selectedRowColour);
        g.fillRect (0, 0, width, height);
    }

    g.setColour (selected ? juce::Colours::white : modelNameColour);
    g.setFont (juce::Font (12.8f, juce::Font::bold));
    // The name ends where the tag's box begins; the shorter brand leaves it 41 pixels more.
    const auto nameWidth = width - (row.consumerCheck ? 151 : 110);
    g.drawFittedText (row.name, 12, 1, nameWidth, height - 2, juce::Justification::centredLeft, 1, 0.84f);

    g.setFont (juce::Font (10.2f, juce::Font::bold));
    if (row.consumerCheck)
    {
        g.setColour (warningColour);
        g.drawText (consumerCheckTagText, width - 139, 1, 126, height - 2, juce::Justification::centredRight, false);
    }
    else
    {
        g.setColour (selected ? accentColour : secondaryTextColour.withAlpha (0.72f));
        g.drawText (row.brand, width - 103, 1, 88, height - 2, juce::Justification::centredRight, false);
    }

    g.setColour (outlineColour.withAlpha (0.55f));
    g.drawHorizontalLine (height - 1, 8.0f, (float) (width - 8));
}

bool isOnConsumerCheckTag (int x, int listWidth)
{
    return x >= listWidth - tagZoneWidth;
}
