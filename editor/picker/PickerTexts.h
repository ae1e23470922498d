#pragma once

#include "editor/picker/ModelSearch.h"

#include <juce_graphics/juce_graphics.h>

/*  The texts that the model picker writes into its heading, instruction, count line and search
    box, and the consumer-check information.
*/

/** The heading: "MY HEADPHONES", or "ASSIGN QUICK REFERENCE " and the slot's number (slot 0 is
    number 1) for a target, then "  |  " and the version text. */
juce::String pickerTitle (PickerCatalogue catalogue, int assigningSlot, const juce::String& versionText);

/** The instruction line under the heading. */
juce::String pickerInstruction (PickerCatalogue catalogue);

/** The count line of the brand grid: the catalogue's size and the number of brands shown. */
juce::String brandViewCountLine (PickerCatalogue catalogue, int brandCount);

/** The count line of the result list, with the brand filter in front when there is one. */
juce::String listViewCountLine (const juce::String& selectedBrand, int matchCount);

/** The search box's placeholder: an invitation to search the selected brand, or the whole
    catalogue when no brand is selected. */
juce::String searchPlaceholder (const juce::String& selectedBrand);

/** The colour of every placeholder of the search box. */
juce::Colour searchPlaceholderColour();

inline constexpr auto consumerCheckTagText = "CONSUMER CHECK";
inline constexpr auto consumerCheckInfoTitle = "Consumer Check";
inline constexpr auto consumerCheckInfoMessage =
    "Use this target to check how your mix may translate to a common consumer listening device.\n\n"
    "In-ear fit, ear tips, seal, ANC, adaptive processing, and device DSP can change the actual "
    "response. Use this simulation as a practical listening reference, not as an exact reproduction.";
