#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The brands of a catalogue as a grid of four columns of cells; a click chooses one. It sizes
    itself and is scrolled by a viewport. Message thread only. */
class BrandGrid : public juce::Component
{
public:
    BrandGrid() = default;
    ~BrandGrid() override = default;

    /** Called with the brand of the cell under the mouse when the mouse is released there. */
    std::function<void (const juce::String&)> onBrandClicked;

    /** Replaces the brands, sizes the grid to hold them all, clears the hover and repaints. */
    void setBrands (std::vector<juce::String> newBrandNames);

    /** The index of the cell that holds the point, in the grid's coordinates, or -1. */
    int cellIndexAt (juce::Point<int> point) const;

    /** The rectangle of a cell at the grid's current width; the index is not checked. */
    juce::Rectangle<int> getCellBounds (int index) const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    std::vector<juce::String> brandNames;
    int hoveredIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrandGrid)
};
