/*
 * Each function reaches one private member of the processor directly. Atomics are read or written
 * through load and store, and the bank accessors return references and pointers that stay valid
 * only while the processor lives.
 */
#pragma once

#include "processor/LarkspurAudioProcessor.h"

/** Reads what the processor hands from thread to thread, which no public call shows. */
struct LarkspurAudioProcessorTestAccess
{
    static bool isCorrectionDirty (const LarkspurAudioProcessor& p) { return p.correctionDirty.load(); }
    /* Clearing the flag lets a test see whether a later change sets it again. */
    static void clearCorrectionDirty (LarkspurAudioProcessor& p) { p.correctionDirty.store (false); }
    static float getModeTarget (const LarkspurAudioProcessor& p) { return p.modeTarget.load(); }
    static juce::ValueTree getLiveState (const LarkspurAudioProcessor& p) { return p.parameters.state; }
    static double getSampleRate (const LarkspurAudioProcessor& p) { return p.currentSampleRate.load(); }

    static const FilterBank& getBankA (const LarkspurAudioProcessor& p) { return p.filterBankA; }
    static const FilterBank& getBankB (const LarkspurAudioProcessor& p) { return p.filterBankB; }
    /* Compare the result with getBankA and getBankB to tell which bank is active. */
    static const FilterBank* getActiveBank (const LarkspurAudioProcessor& p) { return p.activeBank; }
    static const FilterBank* getStandbyBank (const LarkspurAudioProcessor& p) { return p.standbyBank; }
    static const juce::AudioBuffer<float>& getActiveBankOutput (const LarkspurAudioProcessor& p) { return p.activeBankOutput; }
    static const juce::AudioBuffer<float>& getStandbyBankOutput (const LarkspurAudioProcessor& p) { return p.standbyBankOutput; }
};
