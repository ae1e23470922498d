// Reads arbitrary bytes as the user's preferences file, as every opening editor does with
// whatever ui-state.json holds.

#include "editor/preferences/UiState.h"
#include "editor/preferences/UiStateFile.h"
#include "notice/MakerLink.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    UiState state;

    if (readUiStateText (data, size, state))
    {
        // The editor writes what it read as the one-line text: the next editor must read that
        // file, which the size limit refuses unread when it is too large, to the same state.
        const auto text = uiStateToText (state);
        UiState again;

        if ((juce::int64) text.getNumBytesAsUTF8() > maximumUiStateFileSize
            || ! readUiStateText (text.toRawUTF8(), text.getNumBytesAsUTF8(), again) || uiStateToText (again) != text)
            __builtin_trap();

        // A link kept is a link that opens: the address of the click passes the same check.
        if (! isMakerLink (buildWebToolUrl (state.noticeUrl).toString (true)))
            __builtin_trap();
    }

    return 0;
}
