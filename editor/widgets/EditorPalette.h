#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's colours. With juce::Colours::white they are the only colours shared between
// components; a colour that one component alone uses is written where it is used.
inline const juce::Colour editorBackgroundColour = juce::Colour::fromRGB (0x14, 0x18, 0x1e);
inline const juce::Colour panelColour = juce::Colour::fromRGB (0x19, 0x1e, 0x25);
inline const juce::Colour outlineColour = juce::Colour::fromRGB (0x39, 0x42, 0x4e);
inline const juce::Colour accentColour = juce::Colour::fromRGB (0x42, 0xd3, 0x6b);
inline const juce::Colour secondaryTextColour = juce::Colour::fromRGB (0xaa, 0xb9, 0xc8);
inline const juce::Colour warningColour = juce::Colour::fromRGB (0xcb, 0x7b, 0x36);
