#include "processor/LarkspurAudioProcessor.h"

#include "catalogue/ModelChoice.h"
#include "common/NumberText.h"
#include "common/Utf8Text.h"

#include <cmath>
#include <string_view>

namespace
{
const juce::Identifier stateVersionAttribute { "lkStateVersion" };
const juce::Identifier sourceIdAttribute { "sourceModelId" };
const juce::Identifier destinationIdAttribute { "destinationModelId" };
const juce::Identifier parameterElement { "PARAM" };
const juce::Identifier parameterIdAttribute { "id" };
const juce::Identifier parameterValueAttribute { "value" };

// States written before the model ids hold the two choices as normalised values, mapped onto
// the first 100 source rows and the first 201 destination indices.
const juce::Identifier legacySourceAttribute { "source" };
const juce::Identifier legacyDestinationAttribute { "destination" };
constexpr int legacyLastSourceIndex = 99;
constexpr int legacyLastDestinationIndex = 200;

constexpr int stateVersion = 3;
constexpr int blockHeaderSize = 8;
constexpr int maximumElementCount = 256;

// JUCE's XML parser reads a character reference up to its ';' and then steps over the character
// that ended it, so a reference that breaks off ("&#x" at the end of the text, "&#x1 ") makes it step
// over whatever follows, the end of the text included. It also stops counting at 8 hexadecimal or 12
// decimal digits and reads a longer reference as another character. JUCE itself writes only
// "&#" decimal digits ";" (for every character outside plain ASCII in an attribute value, say).
constexpr size_t longestHexReference = 8;
constexpr size_t longestDecimalReference = 12;

bool hasOnlyWellFormedCharacterReferences (std::string_view text)
{
    for (auto start = text.find ("&#"); start != std::string_view::npos; start = text.find ("&#", start + 2))
    {
        auto digits = text.substr (start + 2);
        const auto isHex = ! digits.empty() && (digits[0] == 'x' || digits[0] == 'X');

        if (isHex)
            digits.remove_prefix (1);

        const auto length = digits.find_first_not_of (isHex ? "0123456789abcdefABCDEF" : "0123456789");

        if (length == 0 || length == std::string_view::npos || digits[length] != ';'
            || length > (isHex ? longestHexReference : longestDecimalReference))
            return false;
    }

    return true;
}

// Screens a block before JUCE parses its text. JUCE's XML parser accepts a document that ends
// inside its root element, so a block that holds less text than its header announces (one cut
// short) would restore part of a state. It also descends once per nesting level and expands the
// entities of a document type declaration recursively, so a few crafted bytes could exhaust the
// stack of the host's thread. Text behind a processing instruction makes it rewind to that
// instruction for ever, and text that is not UTF-8, or a character reference that is not whole,
// makes JUCE read past the end of the text. A state never declares a document type, holds no
// processing instruction beyond the XML declaration at its very start, and holds a handful of
// elements.
bool isSafeToParse (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= blockHeaderSize)
        return false;

    const auto textLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (textLength > (juce::uint32) (sizeInBytes - blockHeaderSize))
        return false;

    // JUCE's text ends at the first zero byte.
    auto text = std::string_view (static_cast<const char*> (data) + blockHeaderSize, textLength);
    text = text.substr (0, text.find ('\0'));

    if (! isValidUtf8 (text) || ! hasOnlyWellFormedCharacterReferences (text))
        return false;

    const auto declarationEnd = text.rfind ("<?xml", 0) == 0 ? std::string_view ("<?xml").size() : 0;

    if (text.find ("<?", declarationEnd) != std::string_view::npos)
        return false;

    if (text.find ("<!DOCTYPE") != std::string_view::npos)
        return false;

    int elementCount = 0;

    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '<' && (i + 1 == text.size() || text[i + 1] != '/') && ++elementCount > maximumElementCount)
            return false;

    return true;
}

// JUCE's parameter tree reads the stored values with JUCE's number reader, and so does this
// plug-in the legacy ones: an attribute whose exponent that reader cannot count is refused before
// anything reads it, wherever it stands. No real state comes near such a number.
bool hasUnreadableNumber (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (hasOverlongExponent (element.getAttributeValue (i)))
            return true;

    for (const auto* child : element.getChildIterator())
        if (hasUnreadableNumber (*child))
            return true;

    return false;
}

// JUCE's parser keeps an attribute that repeats a name (also as "base64:" plus that name), the
// tree then holds both, and its next save writes only one: the project would reopen on other
// values than it was saved with. JUCE never writes such an element.
bool hasRepeatedProperty (const juce::ValueTree& tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
        for (int j = i + 1; j < tree.getNumProperties(); ++j)
            if (tree.getPropertyName (i) == tree.getPropertyName (j))
                return true;

    for (const auto& child : tree)
        if (hasRepeatedProperty (child))
            return true;

    return false;
}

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

// The stored text may be anything ("inf", "nan", 1e300): it is brought into [0, 1] before the
// rounding, so that lround always sees a finite value. NaN reads as 0.
int legacyIndex (double normalisedValue, int lastIndex)
{
    const auto clamped = std::isnan (normalisedValue) ? 0.0 : juce::jlimit (0.0, 1.0, normalisedValue);
    return (int) std::lround (clamped * lastIndex);
}

// JUCE's parameter tree would hand a stored "nan" on to the parameter itself, and the host would
// see a value that is not a number. Such a value is dropped, so the parameter takes its default.
void dropNaNParameterValues (juce::ValueTree& tree)
{
    for (auto child : tree)
        if (child.hasType (parameterElement) && std::isnan (static_cast<float> (child.getProperty (parameterValueAttribute))))
            child.removeProperty (parameterValueAttribute, nullptr);
}

// JUCE's parameter tree writes a parameter's value into the tree only when the value changes, so a
// restored text that takes a parameter where it already stood ("inf" for "mode" while it is on)
// stays in the tree, and a save would write it again. A save writes the parameters' own values. The
// tree gives each parameter the first child that carries its ID, whatever that child's type.
void writeParameterValues (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto* id : { ParameterIDs::source, ParameterIDs::destination, ParameterIDs::mode })
        if (auto child = state.getChildWithProperty (parameterIdAttribute, id); child.isValid())
            child.setProperty (parameterValueAttribute, parameters.getRawParameterValue (id)->load(), nullptr);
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

    if (const auto xml = state.createXml())
    {
        dropNonFiniteNumbers (*xml);
        copyXmlToBinary (*xml, destData);
    }
}

void LarkspurAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! isSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()) || hasUnreadableNumber (*xml))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (hasRepeatedProperty (tree))
        return;

    const auto sourceId = tree.getProperty (sourceIdAttribute).toString();
    const auto destinationId = tree.getProperty (destinationIdAttribute).toString();
    const auto legacySource = static_cast<double> (tree.getProperty (legacySourceAttribute, 0.0));
    const auto legacyDestination = static_cast<double> (tree.getProperty (legacyDestinationAttribute, 0.0));

    dropNaNParameterValues (tree);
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
