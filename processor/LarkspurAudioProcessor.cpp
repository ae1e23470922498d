/*
 * Sets up the plug-in processor with stereo input and output, a parameter tree named "STATE", and
 * a listener on each of its three parameters, removed again in the destructor. It takes no MIDI,
 * reports no tail, exposes a single named program and accepts only matching mono or stereo
 * layouts. getCorrectionDesign reads the current sample rate and both choice indices and computes
 * a full design, display curve included, on the calling thread.
 */
#include "processor/LarkspurAudioProcessor.h"

#include "editor/window/LarkspurAudioProcessorEditor.h"

LarkspurAudioProcessor::LarkspurAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, "STATE", createParameterLayout())
{
    parameters.addParameterListener (ParameterIDs::source, this);
    parameters.addParameterListener (ParameterIDs::destination, this);
    parameters.addParameterListener (ParameterIDs::mode, this);
}

LarkspurAudioProcessor::~LarkspurAudioProcessor()
{
    // First of all, so that an offline warning still queued on the message thread shows nothing.
    aliveFlag->store (false);

    // Removed in the destructor body, before the member tree is destroyed, so no change arrives at
    // a processor that is being torn down.
    parameters.removeParameterListener (ParameterIDs::source, this);
    parameters.removeParameterListener (ParameterIDs::destination, this);
    parameters.removeParameterListener (ParameterIDs::mode, this);
}

const juce::String LarkspurAudioProcessor::getName() const { return "Larkspur"; }

void LarkspurAudioProcessor::releaseResources() {}

// Leaves the buffer as it is, so audio processed in place passes through unchanged while bypassed.
void LarkspurAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

double LarkspurAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool LarkspurAudioProcessor::acceptsMidi() const { return false; }
bool LarkspurAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* LarkspurAudioProcessor::createEditor()
{
    return new LarkspurAudioProcessorEditor (*this);
}

bool LarkspurAudioProcessor::hasEditor() const { return true; }

int LarkspurAudioProcessor::getNumPrograms() { return 1; }
int LarkspurAudioProcessor::getCurrentProgram() { return 0; }
void LarkspurAudioProcessor::setCurrentProgram (int) {}

// Hosts' conformance checks reject an unnamed program, so the single program carries a name.
const juce::String LarkspurAudioProcessor::getProgramName (int) { return "Default"; }

void LarkspurAudioProcessor::changeProgramName (int, const juce::String&) {}

bool LarkspurAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A missing bus counts as disabled instead of indexing an empty array; two disabled buses pass
    // the equality test but fail the mono or stereo test below.
    const auto input = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.inputBuses.getReference (0);
    const auto output = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.outputBuses.getReference (0);

    if (input != output)
        return false;

    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

CorrectionDesign LarkspurAudioProcessor::computeCorrection (int sourceIndex, int destinationIndex, double sampleRate)
{
    // The leading :: selects the free design function rather than this member of the same name.
    return ::computeCorrection (sourceIndex, destinationIndex, sampleRate);
}

CorrectionDesign LarkspurAudioProcessor::getCorrectionDesign() const
{
    const auto sampleRate = currentSampleRate.load();
    const auto destinationIndex = getDestinationIndex();
    const auto sourceIndex = getSourceIndex();

    return computeCorrection (sourceIndex, destinationIndex, sampleRate);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LarkspurAudioProcessor();
}
