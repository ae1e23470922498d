#include "editor/picker/ModelSearch.h"

#include <benchmark/benchmark.h>

namespace
{
// One keystroke in the list view: the whole target catalogue searched and the matches sorted.
void findModelsPerKeystroke (benchmark::State& state, const char* text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (findModels (PickerCatalogue::targets, text, {}));
}

// The brand view's refresh.
void collectTargetBrands (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (collectBrands (PickerCatalogue::targets));
}
} // namespace

BENCHMARK_CAPTURE (findModelsPerKeystroke, fewMatches, "sony wh");
BENCHMARK_CAPTURE (findModelsPerKeystroke, mostRowsMatch, "e");
BENCHMARK (collectTargetBrands);
