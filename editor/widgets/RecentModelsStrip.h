#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** One model of the recent-models strip. */
struct RecentItem
{
    juce::String displayName;
    /** A source index while picking the headphones worn, a destination index while picking a target. */
    int modelIndex = 0;
};

/** The recently chosen models as clickable names flowing into rows behind the label "RECENT".
    Message thread only. */
class RecentModelsStrip : public juce::Component
{
public:
    RecentModelsStrip() = default;
    ~RecentModelsStrip() override = default;

    /** Called with the model index of the item under the mouse when the mouse is released there. */
    std::function<void (int)> onItemClicked;

    /** Replaces the items, clears the hover, lays them out and repaints. */
    void setItems (std::vector<RecentItem> newItems);

    const std::vector<RecentItem>& getItems() const noexcept { return recentItems; }

    /** Places the items for the strip's current size. */
    void layoutItems();

    /** The index of the first placed item whose rectangle holds the point, or -1. */
    int itemIndexAt (juce::Point<int> point) const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::vector<RecentItem> recentItems;
    std::vector<juce::Rectangle<int>> itemBounds;
    int hoveredIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecentModelsStrip)
};

/** The font that the strip measures and draws its names in. */
juce::Font recentItemFont();

/** The rectangle of each item in a strip of the given size, in item order; an empty rectangle
    for an item that does not fit. Rows are 17 px high; the first starts right of the label. */
std::vector<juce::Rectangle<int>> layoutRecentItems (const std::vector<RecentItem>& items, int width, int height);
