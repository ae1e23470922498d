#include "tests/support/notice/StalledNoticeCheck.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
// Closing the editor while a stall holds its notice fetch up: the time the host's message thread
// spends in the editor's deletion. Then, as a counter, deleting the instance, the last one, which
// cancels the fetch and waits for its worker.
void closingDuringAStalledNoticeCheck (benchmark::State& state)
{
    const auto stall = noticeStalls()[(size_t) state.range (0)];
    state.SetLabel (stall.name);

    for (auto _ : state)
    {
        StalledNoticeCheck check (stall);

        if (! check.isStalled())
        {
            state.SkipWithError ("the notice request never reached the server");
            break;
        }

        state.SetIterationTime (check.closeEditor() / 1000.0);
        state.counters["lastInstanceMs"] = check.deleteInstance();
    }
}
} // namespace

BENCHMARK (closingDuringAStalledNoticeCheck)
    ->DenseRange (0, 2)
    ->UseManualTime()
    ->Iterations (1)
    ->Repetitions (7)
    ->ComputeStatistics ("max", [] (const std::vector<double>& values)
                         { return *std::max_element (values.begin(), values.end()); })
    ->ReportAggregatesOnly()
    ->Unit (benchmark::kMillisecond);
