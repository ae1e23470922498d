#pragma once

#include <juce_graphics/juce_graphics.h>

// Every colour of the editor, written once, as 0xAARRGGBB. A component that shades one (a hover,
// a fainter text) derives it from these with withAlpha or brighter; juce::Colours::white is the
// one named colour used beside them.

// The window and its panels.
inline const juce::Colour editorBackgroundColour { 0xff14181e };
inline const juce::Colour panelColour { 0xff191e25 };
inline const juce::Colour outlineColour { 0xff39424e };
inline const juce::Colour accentColour { 0xff42d36b };
inline const juce::Colour secondaryTextColour { 0xffaab9c8 };
inline const juce::Colour warningColour { 0xffcb7b36 };
inline const juce::Colour exportBannerColour { 0xffa82b2c };

// The listening-mode and slot buttons while lit.
inline const juce::Colour litButtonFillColour { 0xff1f3b32 };

// The model picker: its panel, the brand grid, the FLAT choice and the result list.
inline const juce::Colour pickerPanelColour { 0xff161b22 };
inline const juce::Colour pickerPanelOutlineColour { 0xff434d59 };
inline const juce::Colour hoveredBrandCellColour { 0xff26302e };
inline const juce::Colour flatChoiceColour { 0xff1f362d };
inline const juce::Colour modelListBackgroundColour { 0xff151a20 };
inline const juce::Colour modelNameColour { 0xffe2eaf3 };
// The fill of a selected row; the search box highlights its text and the FLAT choice lights in it.
inline const juce::Colour selectedRowColour { 0xff27483a };

// The correction graph.
inline const juce::Colour graphBackgroundColour { 0xff11151a };
inline const juce::Colour gridLineColour { 0xff2b323b };
inline const juce::Colour zeroLineColour { 0xff636f7c };
inline const juce::Colour myHeadphonesCurveColour { 0xffff465b };
inline const juce::Colour targetCurveColour { 0xffffa64a };
inline const juce::Colour correctionCurveColour { 0xff5edc81 };
