// Reads arbitrary bytes as the user's preferences file, as every opening editor does with
// whatever ui-state.json holds.

#include "editor/UiState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    UiState state;

    if (readUiStateText (data, size, state))
    {
        // What was read must write back as the one-line text and read again to the same state.
        const auto text = uiStateToText (state);
        UiState again;

        if (! readUiStateText (text.toRawUTF8(), text.getNumBytesAsUTF8(), again) || uiStateToText (again) != text)
            __builtin_trap();
    }

    return 0;
}
