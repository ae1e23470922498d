#include "tests/support/editor/LarkspurAudioProcessorEditorTestAccess.h"
#include "tests/support/files/ScopedApplicationDataFolder.h"

#include "catalogue/HeadphoneModel.h"
#include "processor/LarkspurAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
using Access = LarkspurAudioProcessorEditorTestAccess;

/** An editor of its own, its preferences in a home folder of their own, listening to a target
    while nothing changes: the idle window's tick. Every slot holds an id of no model, so each
    tick looks through the whole target catalogue five times. */
struct IdleEditor
{
    IdleEditor()
    {
        processor.setDestinationIndex (12);
        processor.setListenToDestination (true);
        Access::setQuickReferenceTargetIds (*editor, { "a-over-ear-00000000", "b-over-ear-00000000", "c-over-ear-00000000",
                                                       "d-over-ear-00000000", "e-over-ear-00000000" });
    }

    ~IdleEditor() { processor.editorBeingDeleted (editor.get()); }

    ScopedApplicationDataFolder applicationData;
    LarkspurAudioProcessor processor;
    std::unique_ptr<LarkspurAudioProcessorEditor> editor = std::make_unique<LarkspurAudioProcessorEditor> (processor);
};

// One tick: the five reads, a whole correction design, the slot look-ups and the texts, which
// are unchanged and so repaint nothing but the graph.
void editorTick (benchmark::State& state)
{
    IdleEditor idle;

    for (auto _ : state)
        Access::tick (*idle.editor);
}

// The graph's repaint that each tick asks for on screen, drawn into an image of its size.
void correctionGraphRepaint (benchmark::State& state)
{
    IdleEditor idle;
    Access::tick (*idle.editor);

    auto& graph = Access::child (*idle.editor, "correctionGraph");
    juce::Image image (juce::Image::ARGB, graph.getWidth(), graph.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        graph.paintEntireComponent (g, false);
    }
}
} // namespace

BENCHMARK (editorTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (correctionGraphRepaint)->Unit (benchmark::kMicrosecond);
