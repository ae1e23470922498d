#include "tests/support/files/ScopedApplicationDataFolder.h"

#include "editor/preferences/UiStateFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// The largest file that is read at all, filled in the ways that cost JUCE's parser most.
std::string worstCaseText (int kind)
{
    const auto size = (size_t) maximumUiStateFileSize;
    std::string text = "{";

    switch (kind)
    {
        case 0: // as many distinct keys as are allowed, each as long as the space allows
        {
            const auto keyLength = size / (size_t) uiStateJsonLimits.maximumMembersPerObject - 8;

            for (int i = 0; i < uiStateJsonLimits.maximumMembersPerObject; ++i)
                text += (i > 0 ? ",\"" : "\"") + std::to_string (i) + std::string (keyLength, 'k') + "\":0";

            break;
        }

        case 1: // one text of escapes
        {
            text += "\"noticeLine1\": \"";

            while (text.size() + 16 < size)
                text += "\\ud83c\\udfa7";

            text += "\"";
            break;
        }

        default: // one list of the smallest entries, nested as deep as allowed
            text += "\"recentSource\": [";

            while (text.size() + 64 < size)
                text += std::string ((size_t) uiStateJsonLimits.maximumDepth - 2, '[') + std::string ((size_t) uiStateJsonLimits.maximumDepth - 2, ']') + ",";

            text += "null]";
            break;
    }

    return text + "}";
}

void readTypicalFile (benchmark::State& state)
{
    UiState written;
    written.recentSourceIds = { "sennheiser-hd-600-over-ear-7068c21c", "sony-mdr-7506-over-ear-13120e7e" };
    written.recentTargetIds = written.recentSourceIds;
    written.quickReferenceTargetIds = { "sony-mdr-7506-over-ear-13120e7e", "", "", "", "" };
    const auto text = uiStateToText (written);

    for (auto _ : state)
    {
        UiState read;
        benchmark::DoNotOptimize (readUiStateText (text.toRawUTF8(), text.getNumBytesAsUTF8(), read));
    }
}

void readWorstCaseFile (benchmark::State& state)
{
    const auto text = worstCaseText ((int) state.range (0));
    state.SetLabel (std::to_string (text.size()) + " bytes");

    for (auto _ : state)
    {
        UiState read;
        benchmark::DoNotOptimize (readUiStateText (text.data(), text.size(), read));
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}

// One save as the editor makes it, flushed to the disk, in a folder of its own.
void writeFile (benchmark::State& state)
{
    const ScopedApplicationDataFolder applicationData;

    UiState written;
    written.recentSourceIds = { "sennheiser-hd-600-over-ear-7068c21c" };

    for (auto _ : state)
        benchmark::DoNotOptimize (writeUiStateFile (written));
}
} // namespace

BENCHMARK (readTypicalFile);
BENCHMARK (readWorstCaseFile)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (writeFile)->Unit (benchmark::kMicrosecond);
