#include "editor/widgets/ModelModeButton.h"

#include "editor/widgets/DrawnShapes.h"
#include "editor/widgets/EditorPalette.h"

void ModelModeButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Hover and press shade only the fill; outline and text show whether the mode is heard.
    const auto lit = getToggleState();
    const auto fill = shadeForButtonState (lit ? litButtonFillColour : panelColour, highlighted, down);
    drawRoundedBox (g, getLocalBounds().toFloat(), 7.0f, fill, lit ? accentColour.withAlpha (0.85f) : outlineColour, lit ? 1.5f : 1.0f);

    g.setColour (lit ? juce::Colours::white : secondaryTextColour);
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawFittedText (getButtonText(), getLocalBounds().reduced (9, 4), juce::Justification::centred, 2, 0.76f);
}
