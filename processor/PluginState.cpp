#include "processor/LarkspurAudioProcessor.h"

#include "catalogue/ModelChoice.h"
#include "common/NumberText.h"
#include "processor/StateScreen.h"

#include <cmath>

namespace
{
const juce::Identifier stateVersionAttribute { "lkStateVersion" };
const juce::Identifier sourceIdAttribute { "sourceModelId" };
const juce::Identifier destinationIdAttribute { "destinationModelId" };
const juce::Identifier parameterElement { "PARAM" };
const juce::Identifier parameterIdAttribute { "id" };
const juce::Identifier parameterValueAttribute { "value" };
constexpr const char* parameterIds[] { ParameterIDs::source, ParameterIDs::destination, ParameterIDs::mode };

// States written before the model ids hold the two choices as normalised values, mapped onto
// the first 100 source rows and the first 201 destination indices.
const juce::Identifier legacySourceAttribute { "source" };
const juce::Identifier legacyDestinationAttribute { "destination" };
constexpr int legacyLastSourceIndex = 99;
constexpr int legacyLastDestinationIndex = 200;

constexpr int stateVersion = 3;

// A restored tree keeps what the plug-in does not know, elements and attributes alike, and every
// save writes it again. A number that is not finite ("nan", "-inf", "1e999") is left out there:
// JUCE's parameter tree writes none, and no state this plug-in saves holds one. Anything else,
// text that merely begins like such a number included, is saved as it came.
void dropNonFiniteNumbers (juce::XmlElement& element)
{
    for (int i = element.getNumAttributes(); --i >= 0;)
        if (isNonFiniteNumber (element.getAttributeValue (i)))
            element.removeAttribute (element.getAttributeName (i));

    for (auto* child : element.getChildIterator())
        dropNonFiniteNumbers (*child);
}

// A root tag is taken whatever the case of its letters ("state" as well), as JUCE's hasTagName
// takes it. JUCE folds case through the C library, which follows the host's locale: under a UTF-8
// locale a long s (U+017F) followed by "TATE" passes for "STATE", and every later save would write
// it. Only ASCII letters are folded here, the same in every locale.
bool equalsIgnoringAsciiCase (const juce::String& a, const juce::String& b)
{
    const auto lower = [] (juce::juce_wchar c)
    { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };

    auto p = a.getCharPointer(), q = b.getCharPointer();

    for (; ! p.isEmpty() && ! q.isEmpty(); ++p, ++q)
        if (lower (*p) != lower (*q))
            return false;

    return p.isEmpty() && q.isEmpty();
}

// The stored text may be anything ("inf", "nan", 1e300): it is brought into [0, 1] before the
// rounding, so that lround always sees a finite value. NaN reads as 0.
int legacyIndex (double normalisedValue, int lastIndex)
{
    const auto clamped = std::isnan (normalisedValue) ? 0.0 : juce::jlimit (0.0, 1.0, normalisedValue);
    return (int) std::lround (clamped * lastIndex);
}

// JUCE's parameter tree binds each parameter to the last child of the root that carries the
// parameter's ID, whatever the child's type, and takes the value from there. An earlier one stayed
// in the tree, and JUCE moves the binding to whichever of them changes next, so a state saved
// again drifted from its last save. Only the child that JUCE reads is kept. A "nan" in it would
// reach the parameter itself, and the host would see a value that is not a number: such a value
// is dropped, so the parameter takes its default.
void keepTheParameterChildrenJuceReads (juce::ValueTree& tree)
{
    for (const auto* id : parameterIds)
    {
        juce::ValueTree read;

        for (int i = tree.getNumChildren(); --i >= 0;)
        {
            if (tree.getChild (i).getProperty (parameterIdAttribute).toString() != id)
                continue;

            if (read.isValid())
                tree.removeChild (i, nullptr);
            else
                read = tree.getChild (i);
        }

        if (read.isValid() && std::isnan (static_cast<float> (read.getProperty (parameterValueAttribute))))
            read.removeProperty (parameterValueAttribute, nullptr);
    }
}

// JUCE's parameter tree writes a parameter's value into the tree only when the value changes, so a
// restored text that takes a parameter where it already stood ("inf" for "mode" while it is on)
// stays in the tree, and a save would write it again. A save writes the parameters' own values into
// the one child that carries each parameter's ID.
void writeParameterValues (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto* id : parameterIds)
        if (auto child = state.getChildWithProperty (parameterIdAttribute, id); child.isValid())
            child.setProperty (parameterValueAttribute, parameters.getRawParameterValue (id)->load(), nullptr);
}

void writeStateBlock (const juce::ValueTree& state, juce::MemoryBlock& destData)
{
    if (const auto xml = state.createXml())
    {
        dropNonFiniteNumbers (*xml);
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
    }
}

// The root with the version and the two ids, and the three parameters' children with their IDs
// and values: everything this plug-in reads, nothing it does not know.
juce::ValueTree withOwnContentOnly (const juce::ValueTree& state)
{
    juce::ValueTree own (state.getType());

    for (const auto& attribute : { stateVersionAttribute, sourceIdAttribute, destinationIdAttribute })
        own.setProperty (attribute, state.getProperty (attribute), nullptr);

    for (const auto* id : parameterIds)
        if (const auto child = state.getChildWithProperty (parameterIdAttribute, id); child.isValid())
            own.appendChild ({ parameterElement, { { parameterIdAttribute, id }, { parameterValueAttribute, child.getProperty (parameterValueAttribute) } } }, nullptr);

    return own;
}
} // namespace

void LarkspurAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    if (! state.isValid())
        return;

    const auto* source = sourceModelForIndex (clampSourceIndex (getSourceIndex()));
    const auto* destination = destinationModelForIndex (clampDestinationIndex (getDestinationIndex()));

    writeParameterValues (state, parameters);
    state.setProperty (stateVersionAttribute, stateVersion, nullptr);
    state.setProperty (sourceIdAttribute, juce::String::fromUTF8 (source->id), nullptr);
    state.setProperty (destinationIdAttribute, juce::String::fromUTF8 (destination != nullptr ? destination->id : flatModelName), nullptr);

    writeStateBlock (state, destData);

    // What a restore kept of another version's state can grow past what a restore accepts once it
    // is written again: JUCE escapes each character beyond ASCII into up to nine bytes, and the save
    // adds the ids. Such a state is saved with the plug-in's own content alone, never as one that no
    // later restore would take.
    if (readScreenedStateXml (destData.getData(), (int) destData.getSize()) == nullptr)
        writeStateBlock (withOwnContentOnly (state), destData);
}

void LarkspurAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readScreenedStateXml (data, sizeInBytes);

    if (xml == nullptr || ! equalsIgnoringAsciiCase (xml->getTagName(), parameters.state.getType().toString()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    const auto sourceId = tree.getProperty (sourceIdAttribute).toString();
    const auto destinationId = tree.getProperty (destinationIdAttribute).toString();
    const auto legacySource = static_cast<double> (tree.getProperty (legacySourceAttribute, 0.0));
    const auto legacyDestination = static_cast<double> (tree.getProperty (legacyDestinationAttribute, 0.0));

    keepTheParameterChildrenJuceReads (tree);
    parameters.replaceState (tree);

    if (sourceId.isEmpty())
    {
        setSourceIndex (legacyIndex (legacySource, legacyLastSourceIndex));
    }
    else
    {
        const auto index = sourceIndexForId (sourceId.toRawUTF8());

        if (index >= 0)
            setSourceIndex (index);
    }

    if (destinationId == flatModelName)
    {
        setDestinationIndex (0);
    }
    else if (destinationId.isEmpty())
    {
        setDestinationIndex (legacyIndex (legacyDestination, legacyLastDestinationIndex));
    }
    else
    {
        const auto index = destinationIndexForId (destinationId.toRawUTF8());

        if (index >= 0)
            setDestinationIndex (index);
    }

    correctionDirty.store (true);
}
