#pragma once

#include "notice/NoticeFetchOwner.h"
#include "processor/CorrectionDesign.h"
#include "processor/FilterBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/** The IDs of the host parameters; they also key the parameter values in the saved state. */
namespace ParameterIDs
{
inline constexpr auto source = "source";
inline constexpr auto destination = "destination";
inline constexpr auto mode = "mode";
} // namespace ParameterIDs

/** The plug-in's processor: three host parameters, the state saved by model ids, two
    crossfaded correction filter banks with a level-matched listening switch, and the guard that
    passes audio through during offline renders. */
class LarkspurAudioProcessor : public juce::AudioProcessor,
                               private juce::AudioProcessorValueTreeState::Listener
{
public:
    LarkspurAudioProcessor();
    ~LarkspurAudioProcessor() override;

    const juce::String getName() const override;

    /** Host thread, while no block is processed. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    /** Audio thread. */
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    /** Audio thread: a bypassed block is left exactly as it came. */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** The host's state thread, normally the message thread. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Any thread. */
    int getSourceIndex() const;
    int getDestinationIndex() const;
    bool getListenToDestination() const;

    /** Message thread. */
    juce::String getSourceName() const;
    juce::String getDestinationName() const;

    /** Message thread or the host's state thread; each performs a whole change gesture. */
    void setSourceIndex (int sourceIndex);
    void setDestinationIndex (int destinationIndex);
    void setListenToDestination (bool shouldListen);

    /** Message thread: the design for the current parameters, computed afresh. */
    CorrectionDesign getCorrectionDesign() const;

    /** Pure; any thread: the free computeCorrection of CorrectionDesign.h. */
    static CorrectionDesign computeCorrection (int sourceIndex, int destinationIndex, double sampleRate);

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static void setParameterIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, int index);

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void updateCorrectionIfNeeded();
    void applyCorrectionDesign (const CorrectionDesign& design);
    void showOfflineWarningOnce();

    juce::AudioProcessorValueTreeState parameters;

    FilterBank filterBankA;
    FilterBank filterBankB;
    FilterBank* activeBank = &filterBankA;
    FilterBank* standbyBank = &filterBankB;

    juce::AudioBuffer<float> activeBankOutput;
    juce::AudioBuffer<float> standbyBankOutput;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> modeSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGainSmoother;

    std::atomic<float> modeTarget { 0.0f };
    std::atomic<bool> correctionDirty { true };

public:
    /** Set by every offline block; the editor's timer takes it. */
    std::atomic<bool> offlineBypassNotice { false };

private:
    std::atomic<bool> offlineWarningPosted { false };
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);
    std::atomic<double> currentSampleRate { 48000.0 };

    int crossfadeRemaining = 0;
    int crossfadeLength = 1;

    // The editors' notice fetches belong to no editor: the instances keep their owner alive, and
    // the last one to go cancels and waits for any fetch still running.
    juce::SharedResourcePointer<NoticeFetchOwner> noticeFetchOwner;

    // Lets the tests observe the hand-over atomics and the banks.
    friend struct LarkspurAudioProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LarkspurAudioProcessor)
};
