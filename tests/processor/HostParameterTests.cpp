/*
 * Tests the three host parameters of the audio processor. They must appear in order with fixed
 * ids, names, defaults and choice texts taken from the model catalogues. Destination choice 0 is
 * FLAT and row r of destinationModels sits at choice r+1. Setters clamp indices and report each
 * call to the host as a full gesture, and host values outside 0..1 are clamped. Test access reads
 * the correction-dirty flag and the mode target to show which changes touch which. Helpers find
 * parameters by id, and a listener records the callbacks a host would receive.
 */
#include "tests/support/processor/LarkspurAudioProcessorTestAccess.h"
#include "tests/support/processor/ProcessorSoundness.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace
{
using Access = LarkspurAudioProcessorTestAccess;

// The host sees this text for destination choice 0, while getDestinationName reports only "FLAT".
const juce::String flatChoiceText { "FLAT - Correct My Headphones To A Neutral Response" };
// A catalogue name with a non-ASCII letter, given as UTF-8 bytes, used to check that such letters
// reach the host intact.
const juce::String rodeName { juce::CharPointer_UTF8 ("R\303\230DE NTH-100") };

// Only RangedAudioParameter carries a paramID, hence the cast. A missing id throws, so the test
// fails instead of dereferencing null.
juce::RangedAudioParameter& parameter (LarkspurAudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::RangedAudioParameter*> (p); withId != nullptr && withId->paramID == id)
            return *withId;

    throw std::runtime_error (("no parameter " + id).toStdString());
}

// A reference dynamic_cast throws std::bad_cast if the parameter is not a choice.
juce::AudioParameterChoice& choice (LarkspurAudioProcessor& processor, const juce::String& id)
{
    return dynamic_cast<juce::AudioParameterChoice&> (parameter (processor, id));
}

/** Records the calls a host would see, as text: "begin", "value <normalised>", "end". */
class RecordingListener : public juce::AudioProcessorParameter::Listener
{
public:
    // Registers on construction and unregisters on destruction. The parameter must outlive the
    // listener, so each test declares it after the processor.
    explicit RecordingListener (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~RecordingListener() override { watched.removeListener (this); }

    // Values are formatted with juce::String(float), the same formatting the expected strings use.
    void parameterValueChanged (int, float newValue) override { events.add ("value " + juce::String (newValue)); }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    juce::StringArray events;

private:
    juce::AudioProcessorParameter& watched;
};

// Catalogue names are stored as UTF-8 bytes; this decodes them into JUCE text for comparison.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

TEST (HostParameters, HostSeesThreeParametersInOrderWithNamesAndDefaults)
{
    LarkspurAudioProcessor processor;
    const auto& parameters = processor.getParameters();

    struct Expected
    {
        const char* id;
        const char* name;
        int numSteps;
        float defaultValue;
    };

    // The destination default is index 25 of 409 choices, normalised over 408 steps: 25/408. The
    // bool parameter reports two steps.
    const Expected expected[] {
        { "source", "My Headphones", 330, 0.0f },
        { "destination", "Flat Or Headphones To Experience", 409, 25.0f / 408.0f },
        { "mode", "Listen To Destination", 2, 0.0f },
    };

    // Fatal so that the loop below never indexes past the list.
    ASSERT_EQ (parameters.size(), 3);

    for (int i = 0; i < 3; ++i)
    {
        const auto& e = expected[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->paramID, e.id);
        EXPECT_EQ (p->getVersionHint(), 1) << e.id;
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_EQ (p->getNumSteps(), e.numSteps) << e.id;
        EXPECT_FLOAT_EQ (p->getDefaultValue(), e.defaultValue) << e.id;
        EXPECT_FLOAT_EQ (p->getValue(), e.defaultValue) << e.id;
        EXPECT_TRUE (p->isAutomatable()) << e.id;
        EXPECT_FALSE (p->isMetaParameter()) << e.id;
        EXPECT_TRUE (p->getLabel().isEmpty()) << e.id;
    }

    // "mode" is a bool parameter, and the processor offers no bypass parameter.
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameters[2]), nullptr);
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST (HostParameters, ChoiceTextsAreTheCatalogueNamesInTableOrder)
{
    LarkspurAudioProcessor processor;
    const auto& source = choice (processor, "source");
    const auto& destination = choice (processor, "destination");

    // The destination list has one row more than its catalogue because FLAT takes index 0. So
    // source row r is choice r, while destination row r is choice r+1.
    ASSERT_EQ (source.choices.size(), 330);
    ASSERT_EQ (destination.choices.size(), 409);

    for (int row = 0; row < sourceModelCount; ++row)
        ASSERT_EQ (source.choices[row], utf8 (sourceModels[(size_t) row].name)) << row;

    EXPECT_EQ (destination.choices[0], flatChoiceText);

    for (int row = 0; row < destinationModelCount; ++row)
        ASSERT_EQ (destination.choices[row + 1], utf8 (destinationModels[(size_t) row].name)) << row;

    // Non-ASCII letters reach the host intact, in both lists, also as the value text.
    EXPECT_TRUE (source.choices.contains (rodeName));
    EXPECT_TRUE (destination.choices.contains (rodeName));
    const auto rodeIndex = destination.choices.indexOf (rodeName);
    // getText is called through the base class, as a host calls it, with the normalised value of
    // the index.
    const auto& asHostSeesIt = static_cast<const juce::AudioProcessorParameter&> (destination);
    EXPECT_EQ (asHostSeesIt.getText (destination.convertTo0to1 ((float) rodeIndex), 100), rodeName);
}

TEST (HostParameters, FreshProcessorStartsOnRowZeroTheSonyAndListeningOff)
{
    LarkspurAudioProcessor processor;

    EXPECT_EQ (processor.getSourceIndex(), 0);
    EXPECT_EQ (processor.getSourceName(), utf8 (sourceModels[0].name));
    EXPECT_EQ (processor.getSourceName(), "Sennheiser HD 600");
    // Index 25 is the destination default; with FLAT at 0, this is destinationModels[24].
    EXPECT_EQ (processor.getDestinationIndex(), 25);
    EXPECT_EQ (processor.getDestinationName(), "Sony MDR-7506");
    EXPECT_EQ (choice (processor, "destination").getCurrentChoiceName(), "Sony MDR-7506");
    EXPECT_FALSE (processor.getListenToDestination());
}

TEST (HostParameters, SettersClampIndicesToTheCatalogues)
{
    struct Case
    {
        bool isSource;
        int requested;
        int expected;
    };

    // clang-format off
    const Case cases[] {
        { true, -1, 0 }, { true, INT_MIN, 0 }, { true, 0, 0 }, { true, 17, 17 }, { true, 329, 329 }, { true, 330, 329 }, { true, INT_MAX, 329 },
        { false, -3, 0 }, { false, INT_MIN, 0 }, { false, 0, 0 }, { false, 1, 1 }, { false, 408, 408 }, { false, 409, 408 }, { false, INT_MAX, 408 },
    };
    // clang-format on

    LarkspurAudioProcessor processor;

    for (const auto& c : cases)
    {
        if (c.isSource)
            processor.setSourceIndex (c.requested);
        else
            processor.setDestinationIndex (c.requested);

        const auto actual = c.isSource ? processor.getSourceIndex() : processor.getDestinationIndex();
        EXPECT_EQ (actual, c.expected) << (c.isSource ? "source " : "destination ") << c.requested;
    }
}

TEST (HostParameters, DestinationNamesFollowTheIndexConvention)
{
    LarkspurAudioProcessor processor;
    auto& destination = parameter (processor, "destination");

    processor.setDestinationIndex (0);
    // getDestinationName gives the short "FLAT", while the parameter's text is the full choice
    // string.
    EXPECT_EQ (processor.getDestinationName(), "FLAT");
    EXPECT_EQ (destination.getCurrentValueAsText(), flatChoiceText);
    EXPECT_EQ (destination.getValue(), 0.0f);

    processor.setDestinationIndex (1);
    EXPECT_EQ (processor.getDestinationName(), utf8 (destinationModels[0].name));

    processor.setDestinationIndex (408);
    EXPECT_EQ (processor.getDestinationName(), utf8 (destinationModels[407].name));
    // The last index normalises to exactly 1.0, and index 0 to exactly 0.0.
    EXPECT_EQ (destination.getValue(), 1.0f);

    processor.setSourceIndex (329);
    EXPECT_EQ (processor.getSourceName(), utf8 (sourceModels[329].name));
    EXPECT_EQ (parameter (processor, "source").getValue(), 1.0f);
}

TEST (HostParameters, EverySetterCallIsAWholeGestureEvenWithoutAChange)
{
    struct Case
    {
        const char* label;
        const char* id;
        std::function<void (LarkspurAudioProcessor&)> set;
        float normalised;
    };

    // clang-format off
    const Case cases[] {
        { "source 10", "source", [] (auto& p) { p.setSourceIndex (10); }, 10.0f / 329.0f },
        { "source 400 (clamped)", "source", [] (auto& p) { p.setSourceIndex (400); }, 1.0f },
        { "destination 204", "destination", [] (auto& p) { p.setDestinationIndex (204); }, 0.5f },
        { "destination -3 (clamped)", "destination", [] (auto& p) { p.setDestinationIndex (-3); }, 0.0f },
        { "listen on", "mode", [] (auto& p) { p.setListenToDestination (true); }, 1.0f },
        { "listen off", "mode", [] (auto& p) { p.setListenToDestination (false); }, 0.0f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        LarkspurAudioProcessor processor;
        RecordingListener listener (parameter (processor, c.id));

        c.set (processor);
        // The second call sets an unchanged value, yet it must still produce a complete begin,
        // value, end sequence.
        c.set (processor);

        const juce::StringArray once { "begin", "value " + juce::String (c.normalised), "end" };
        juce::StringArray twice (once);
        twice.addArray (once);
        EXPECT_EQ (listener.events, twice) << c.label << ": " << listener.events.joinIntoString (", ");
    }
}

TEST (HostParameters, ModelChangesMarkTheCorrectionDirtyAndModeChangesOnlyMoveTheModeTarget)
{
    struct Case
    {
        const char* label;
        std::function<void (LarkspurAudioProcessor&)> change;
        bool dirty;
        float modeTarget;
    };

    // Each case starts with listening on and the flag cleared, so a wrongly touched atomic shows.
    // clang-format off
    const Case cases[] {
        { "setSourceIndex", [] (auto& p) { p.setSourceIndex (5); }, true, 1.0f },
        { "setDestinationIndex", [] (auto& p) { p.setDestinationIndex (0); }, true, 1.0f },
        { "host automates source", [] (auto& p) { parameter (p, "source").setValueNotifyingHost (1.0f); }, true, 1.0f },
        { "host automates destination", [] (auto& p) { parameter (p, "destination").setValueNotifyingHost (0.5f); }, true, 1.0f },
        { "setListenToDestination false", [] (auto& p) { p.setListenToDestination (false); }, false, 0.0f },
        { "host sets mode to 0.49", [] (auto& p) { parameter (p, "mode").setValueNotifyingHost (0.49f); }, false, 0.0f },
        { "re-choosing the current destination", [] (auto& p) { p.setDestinationIndex (25); }, false, 1.0f },
        { "re-choosing the current source", [] (auto& p) { p.setSourceIndex (0); }, false, 1.0f },
        { "listening on again", [] (auto& p) { p.setListenToDestination (true); }, false, 1.0f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        LarkspurAudioProcessor processor;

        // The parameter tree passes the first notification of each parameter on unconditionally.
        processor.setSourceIndex (0);
        processor.setDestinationIndex (25);
        processor.setListenToDestination (true);
        ASSERT_EQ (Access::getModeTarget (processor), 1.0f);
        // The flag is cleared after setup so that only the case's own change can set it.
        Access::clearCorrectionDirty (processor);

        c.change (processor);

        EXPECT_EQ (Access::isCorrectionDirty (processor), c.dirty) << c.label;
        EXPECT_EQ (Access::getModeTarget (processor), c.modeTarget) << c.label;
    }
}

// A host may set any float. The two choices bring it into their range themselves, and "mode" does
// the same, so that the parameter tree, its listener and the saved state see a value in 0..1.
TEST (HostParameters, HostValuesOutsideZeroToOneAreClampedByEveryParameter)
{
    // Pairs of a host value and the clamped result expected, including values far outside the
    // range.
    const std::pair<float, float> cases[] { { -1.0f, 0.0f }, { 2.0f, 1.0f }, { 1.0e30f, 1.0f }, { -1.0e30f, 0.0f } };

    for (const auto* id : { "source", "destination", "mode" })
    {
        for (const auto& [value, expected] : cases)
        {
            LarkspurAudioProcessor processor;
            auto& p = parameter (processor, id);

            // setValue changes the value without notifying the host. The notifying path first
            // moves to 0.5 so that setting the out-of-range value is a real change.
            p.setValue (value);
            EXPECT_EQ (p.getValue(), expected) << id << " set to " << value;

            p.setValueNotifyingHost (0.5f);
            p.setValueNotifyingHost (value);
            EXPECT_EQ (p.getValue(), expected) << id << " set to " << value << " notifying the host";
            EXPECT_EQ (findUnsoundness (processor), juce::String()) << id << " set to " << value;

            // The listener must also see the clamped value, so the mode target lands on 0 or 1.
            if (juce::String (id) == "mode")
            {
                EXPECT_EQ (Access::getModeTarget (processor), expected) << value;
            }
        }
    }
}

TEST (HostParameters, ModeValueOfOneHalfCountsAsListening)
{
    LarkspurAudioProcessor processor;
    // Exactly one half counts as on, while 0.49 counts as off, as the dirty-flag test shows.
    parameter (processor, "mode").setValueNotifyingHost (0.5f);

    EXPECT_TRUE (processor.getListenToDestination());
    EXPECT_EQ (Access::getModeTarget (processor), 1.0f);
}
