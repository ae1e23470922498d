#include "tests/support/CatalogueIds.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/processor/LarkspurAudioProcessorTestAccess.h"
#include "tests/support/processor/PrivateDataBytes.h"
#include "tests/support/processor/ProcessorSoundness.h"

#include "processor/PrivateDataTrailer.h"
#include "processor/StateScreen.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

namespace
{
using Access = LarkspurAudioProcessorTestAccess;

constexpr auto hd600Id = "sennheiser-hd-600-over-ear-7068c21c";
constexpr auto mdr7506Id = "sony-mdr-7506-over-ear-13120e7e";

struct Values
{
    int source;
    int destination;
    bool listen;

    bool operator== (const Values& other) const
    {
        return source == other.source && destination == other.destination && listen == other.listen;
    }
};

std::ostream& operator<< (std::ostream& out, const Values& v)
{
    return out << "{ source " << v.source << ", destination " << v.destination << ", listen " << v.listen << " }";
}

Values valuesOf (const LarkspurAudioProcessor& processor)
{
    return { processor.getSourceIndex(), processor.getDestinationIndex(), processor.getListenToDestination() };
}

void setValues (LarkspurAudioProcessor& processor, Values values)
{
    processor.setSourceIndex (values.source);
    processor.setDestinationIndex (values.destination);
    processor.setListenToDestination (values.listen);
}

juce::MemoryBlock save (LarkspurAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (LarkspurAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

constexpr juce::uint32 blockMagic = 0x21324356;

juce::MemoryBlock withHeader (juce::MemoryBlock block, juce::uint32 magic, juce::uint32 length)
{
    const juce::uint32 header[] { juce::ByteOrder::swapIfBigEndian (magic), juce::ByteOrder::swapIfBigEndian (length) };
    block.copyFrom (header, 0, sizeof (header));
    return block;
}

/** A block as JUCE frames it (magic, text length, text, zero byte) around any text. */
juce::MemoryBlock blockOf (const std::string& text)
{
    juce::MemoryBlock block (8);
    block.append (text.c_str(), text.size() + 1);
    return withHeader (block, blockMagic, (juce::uint32) text.size());
}

/** A state block with the given root attributes and "PARAM" values. */
juce::MemoryBlock stateBlock (const juce::String& rootAttributes,
                              const juce::String& source = "7",
                              const juce::String& destination = "42",
                              const juce::String& mode = "1",
                              const juce::String& tag = "STATE")
{
    return blockOf (("<" + tag + " " + rootAttributes + ">"
                     + "<PARAM id=\"source\" value=\"" + source + "\"/>"
                     + "<PARAM id=\"destination\" value=\"" + destination + "\"/>"
                     + "<PARAM id=\"mode\" value=\"" + mode + "\"/>"
                     + "</" + tag + ">")
                        .toStdString());
}

juce::String attribute (const char* name, const juce::String& value)
{
    return juce::String (name) + "=\"" + value + "\"";
}

/** The ids of source row 3 and FLAT, as a state's root attributes. */
juce::String row3AndFlatIds()
{
    return attribute ("sourceModelId", sourceId (3)) + " " + attribute ("destinationModelId", "FLAT");
}

/** A state of source row 3 and FLAT, listening, that an attribute pads to the given size. */
juce::MemoryBlock stateOfSize (int size)
{
    const auto unpadded = (int) stateBlock (row3AndFlatIds() + " " + attribute ("pad", "")).getSize();
    return stateBlock (row3AndFlatIds() + " " + attribute ("pad", juce::String::repeatedString ("p", size - unpadded)));
}

/** Whatever a restore did, the processor must be usable: finite in-range values everywhere, and a
    state that saves and restores again. */
void expectSound (LarkspurAudioProcessor& processor, const std::string& label)
{
    for (auto* p : processor.getParameters())
    {
        const auto value = p->getValue();
        EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << label << ": " << p->getName (50) << " = " << value;
    }

    const auto values = valuesOf (processor);
    EXPECT_TRUE (values.source >= 0 && values.source < sourceModelCount) << label << " " << values;
    EXPECT_TRUE (values.destination >= 0 && values.destination <= destinationModelCount) << label << " " << values;
    const auto modeTarget = Access::getModeTarget (processor);
    EXPECT_TRUE (modeTarget == 0.0f || modeTarget == 1.0f) << label << ": mode target " << modeTarget;

    LarkspurAudioProcessor copy;
    restore (copy, save (processor));
    EXPECT_EQ (valuesOf (copy), values) << label;
}

class PluginState : public ::testing::Test
{
protected:
    /** Values no default and no fallback gives, so that any change shows. */
    static constexpr Values distinct { 17, 300, true };

    void SetUp() override
    {
        setValues (processor, distinct);
        Access::clearCorrectionDirty (processor);
    }

    Values restored (const juce::MemoryBlock& block)
    {
        restore (processor, block);
        return valuesOf (processor);
    }

    LarkspurAudioProcessor processor;
};
} // namespace

TEST (PluginStateFormat, FreshProcessorSavesTheIdsInOrderAheadOfTheParameters)
{
    LarkspurAudioProcessor processor;
    const auto block = save (processor);
    const auto* bytes = static_cast<const char*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE lkStateVersion=\"3\" ")) << text;
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "STATE");
    ASSERT_EQ (xml->getNumAttributes(), 3);

    const std::pair<const char*, const char*> expectedAttributes[] {
        { "lkStateVersion", "3" },
        { "sourceModelId", hd600Id },
        { "destinationModelId", mdr7506Id },
    };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), expectedAttributes[i].first);
        EXPECT_EQ (xml->getAttributeValue (i), expectedAttributes[i].second);
    }

    std::map<juce::String, double> params;

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        params[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value", -1.0);
    }

    const std::map<juce::String, double> expectedParams { { "source", 0.0 }, { "destination", 25.0 }, { "mode", 0.0 } };
    EXPECT_EQ (params, expectedParams);
}

TEST (PluginStateFormat, SavingLeavesTheLiveTreeAlone)
{
    LarkspurAudioProcessor processor;
    save (processor);

    EXPECT_EQ (Access::getLiveState (processor).getNumProperties(), 0);
}

TEST_F (PluginState, RoundTripRestoresTheValuesAndAsksForOneNewDesign)
{
    const Values cases[] { { 0, 25, false }, { 329, 408, true }, { 1, 1, false }, { 9, 0, true }, { 136, 137, true } };

    for (const auto& values : cases)
    {
        LarkspurAudioProcessor source;
        setValues (source, values);

        Access::clearCorrectionDirty (processor);
        EXPECT_EQ (restored (save (source)), values);
        EXPECT_TRUE (Access::isCorrectionDirty (processor)) << values;
    }
}

TEST_F (PluginState, FlatIsSavedByNameAndWinsOverItsParameterValue)
{
    LarkspurAudioProcessor source;
    source.setDestinationIndex (0);
    const auto xml = xmlOf (save (source));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("destinationModelId"), "FLAT");

    EXPECT_EQ (restored (stateBlock (attribute ("destinationModelId", "FLAT"), "7", "42")).destination, 0);
}

TEST_F (PluginState, ModelIdsWinOverStoredPositions)
{
    struct Case
    {
        juce::String sourceIdText;
        juce::String destinationIdText;
        Values expected;
    };

    // Rows 1 and 9 carry the same measurements: only their ids tell them apart.
    const Case cases[] {
        { sourceId (9), targetId (10), { 9, 10, true } },
        { sourceId (1), targetId (2), { 1, 2, true } },
        { sourceId (329), targetId (408), { 329, 408, true } },
        { hd600Id, mdr7506Id, { 0, 25, true } },
    };

    for (const auto& c : cases)
    {
        const auto attributes = attribute ("sourceModelId", c.sourceIdText) + " " + attribute ("destinationModelId", c.destinationIdText);
        EXPECT_EQ (restored (stateBlock (attributes, "1", "2")), c.expected) << c.sourceIdText;
        EXPECT_EQ (restored (stateBlock (attributes, "9", "10")), c.expected) << c.sourceIdText;
    }
}

TEST_F (PluginState, UnknownIdsKeepTheStoredParameterValue)
{
    struct Case
    {
        const char* label;
        juce::String attributes;
        Values expected;
    };

    const Case cases[] {
        { "unknown ids", attribute ("sourceModelId", "no-such-model-over-ear-00000000") + " " + attribute ("destinationModelId", "gone-in-ear-12345678"), { 7, 42, true } },
        { "lower-case flat", attribute ("sourceModelId", hd600Id) + " " + attribute ("destinationModelId", "flat"), { 0, 42, true } },
        { "ids in another case", attribute ("sourceModelId", juce::String (hd600Id).toUpperCase()) + " " + attribute ("destinationModelId", juce::String (mdr7506Id).toUpperCase()), { 7, 42, true } },
        { "source id only, legacy destination", attribute ("sourceModelId", sourceId (3)) + " " + attribute ("destination", "0.5"), { 3, 100, true } },
        { "legacy source, destination id only", attribute ("source", "1") + " " + attribute ("destinationModelId", targetId (1)), { 99, 1, true } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (restored (stateBlock (c.attributes)), c.expected) << c.label;

    // With no "PARAM" child either, JUCE's parameter tree gives the parameter its default.
    EXPECT_EQ (restored (blockOf ("<STATE sourceModelId=\"x\" destinationModelId=\"y\"/>")), (Values { 0, 25, false }));
}

TEST_F (PluginState, LegacyNormalisedValuesMapOntoTheOldRanges)
{
    struct Case
    {
        const char* source;
        const char* destination;
        int expectedSource;
        int expectedDestination;
    };

    const Case cases[] {
        { nullptr, nullptr, 0, 0 },
        { "0", "0", 0, 0 },
        { "0.5", "0.5", 50, 100 },
        { "1.0", "1.0", 99, 200 },
        { "2.0", "2.0", 99, 200 },
        { "-0.5", "-0.001", 0, 0 },
        { "0.004", "0.0025", 0, 1 },
        { "inf", "inf", 99, 200 },
        { "-inf", "-inf", 0, 0 },
        { "nan", "nan", 0, 0 },
        { "1e300", "1e300", 99, 200 },
        { "-1e300", "-1e300", 0, 0 },
        { "1e999", "-1e999", 99, 0 },
        { "not a number", "", 0, 0 },
    };

    for (const auto& c : cases)
    {
        juce::String attributes;

        if (c.source != nullptr)
            attributes << attribute ("source", c.source) << " ";

        if (c.destination != nullptr)
            attributes << attribute ("destination", c.destination);

        const auto values = restored (stateBlock (attributes, "250", "400", "1"));
        EXPECT_EQ (values, (Values { c.expectedSource, c.expectedDestination, true })) << attributes;
        expectSound (processor, attributes.toStdString());
    }
}

TEST_F (PluginState, VersionAttributeIsIgnoredOnReading)
{
    const auto ids = attribute ("sourceModelId", sourceId (5)) + " " + attribute ("destinationModelId", targetId (7));

    for (const auto* version : { "", "lkStateVersion=\"3\"", "lkStateVersion=\"1\"", "lkStateVersion=\"999\"", "lkStateVersion=\"x\"" })
        EXPECT_EQ (restored (stateBlock (ids + " " + version)), (Values { 5, 7, true })) << version;
}

TEST_F (PluginState, LegacyStateKeepsItsAttributesAndGainsTheIdsOnTheNextSave)
{
    restore (processor, stateBlock (attribute ("source", "0.5") + " " + attribute ("destination", "0.125")));
    const auto xml = xmlOf (save (processor));
    ASSERT_NE (xml, nullptr);

    const char* expectedNames[] { "source", "destination", "lkStateVersion", "sourceModelId", "destinationModelId" };
    ASSERT_EQ (xml->getNumAttributes(), 5);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (xml->getAttributeName (i), expectedNames[i]);

    EXPECT_EQ (xml->getStringAttribute ("sourceModelId"), sourceId (50));
    EXPECT_EQ (xml->getStringAttribute ("destinationModelId"), targetId (25));

    // From now on the ids decide, whatever the legacy attributes say.
    LarkspurAudioProcessor later;
    restore (later, save (processor));
    EXPECT_EQ (valuesOf (later), (Values { 50, 25, true }));
}

TEST_F (PluginState, RootWithoutIdsOrLegacyValuesGivesRowZeroAndFlatAndModeFromItsChild)
{
    EXPECT_EQ (restored (stateBlock ({}, "250", "400", "1")), (Values { 0, 0, true }));
    EXPECT_EQ (restored (stateBlock ({}, "250", "400", "0")), (Values { 0, 0, false }));

    // Without any "PARAM" child, JUCE's parameter tree gives "mode" its default.
    EXPECT_EQ (restored (blockOf ("<STATE/>")), (Values { 0, 0, false }));
}

TEST_F (PluginState, RootTagIsComparedIgnoringCaseAndTheRestoredTagIsKept)
{
    const auto ids = attribute ("sourceModelId", sourceId (4)) + " " + attribute ("destinationModelId", targetId (5));

    EXPECT_EQ (restored (stateBlock (ids, "0", "0", "0", "state")), (Values { 4, 5, false }));

    const auto xml = xmlOf (save (processor));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "state");

    // A restored "state" tree still accepts the usual tag.
    EXPECT_EQ (restored (stateBlock (ids, "0", "0", "1")), (Values { 4, 5, true }));
}

TEST_F (PluginState, BlocksThatAreNotAStateChangeNothing)
{
    const auto valid = stateBlock (attribute ("sourceModelId", sourceId (3)) + " " + attribute ("destinationModelId", "FLAT"));

    const auto xmlLength = (juce::uint32) valid.getSize() - 9;

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "empty", {} },
        { "magic only", juce::MemoryBlock ("VC2!", 4) },
        { "header only", juce::MemoryBlock (valid.getData(), 8) },
        { "header and one byte", juce::MemoryBlock (valid.getData(), 9) },
        { "wrong magic", withHeader (valid, 0x21324357, xmlLength) },
        { "big-endian magic", withHeader (valid, 0x56433221, xmlLength) },
        { "zero length", withHeader (valid, blockMagic, 0) },
        { "length with the top bit set", withHeader (valid, blockMagic, 0x80000000u | xmlLength) },
        { "length of all ones", withHeader (valid, blockMagic, 0xffffffffu) },
        { "length of one byte more than the block holds", withHeader (valid, blockMagic, xmlLength + 2) },
        { "length far beyond the block", withHeader (valid, blockMagic, 0x7fffffff) },
        { "plain text", blockOf ("hello, host") },
        { "other root", blockOf ("<PLUGIN sourceModelId=\"x\"><PARAM id=\"source\" value=\"3\"/></PLUGIN>") },
        { "nested state", blockOf ("<WRAPPER><STATE sourceModelId=\"x\"/></WRAPPER>") },
        { "unclosed root", blockOf ("<STATE sourceModelId=\"x\">") },
        { "broken attribute", blockOf ("<STATE sourceModelId=\"x/>") },
        { "JSON", blockOf ("{\"source\": 3}") },
        { "bare XML text without the block header", juce::MemoryBlock ("<STATE/>", 8) },
        // Each of these would exhaust the stack inside JUCE's XML parser.
        { "an entity that expands into itself", blockOf ("<!DOCTYPE STATE [<!ENTITY a \"&ba;\">]><STATE sourceModelId=\"&a;\"/>") },
        { "any document type", blockOf ("<!DOCTYPE STATE><STATE sourceModelId=\"x\"/>") },
        { "elements nested 100000 deep", blockOf ("<STATE>" + repeated ("<a>", 100000) + repeated ("</a>", 100000) + "</STATE>") },
        { "unclosed elements nested 100000 deep", blockOf ("<STATE>" + repeated ("<!a>", 100000)) },
        { "a thousand elements", blockOf ("<STATE>" + repeated ("<PARAM id=\"source\" value=\"3\"/>", 1000) + "</STATE>") },
    };

    for (const auto& [label, block] : cases)
    {
        restore (processor, block);
        EXPECT_EQ (valuesOf (processor), distinct) << label;
        EXPECT_FALSE (Access::isCorrectionDirty (processor)) << label;
    }

    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (valid.getData(), -1);
    processor.setStateInformation (valid.getData(), 8);
    EXPECT_EQ (valuesOf (processor), distinct);
    EXPECT_FALSE (Access::isCorrectionDirty (processor));
}

TEST_F (PluginState, TruncationAtEveryLengthLeavesTheProcessorAlone)
{
    LarkspurAudioProcessor other;
    setValues (other, { 201, 3, false });
    const auto block = save (other);

    for (size_t length = 0; length + 1 < block.getSize(); ++length)
    {
        restore (processor, juce::MemoryBlock (block.getData(), length));
        ASSERT_EQ (valuesOf (processor), distinct) << "length " << length << " of " << block.getSize();
        ASSERT_FALSE (Access::isCorrectionDirty (processor)) << "length " << length;
    }

    // Without only its closing zero byte the text is whole.
    EXPECT_EQ (restored (juce::MemoryBlock (block.getData(), block.getSize() - 1)), valuesOf (other));
}

TEST_F (PluginState, OddValuesInsideAWellFormedStateGiveSoundValues)
{
    struct Case
    {
        const char* label;
        juce::MemoryBlock block;
        std::optional<Values> expected;
    };

    const auto unknownIds = attribute ("sourceModelId", "?") + " " + attribute ("destinationModelId", "?");
    // Long, yet within the size of state a restore accepts.
    const auto longText = juce::String::repeatedString ("9", 20000);

    const Case cases[] {
        { "length field short of the text", withHeader (stateBlock (unknownIds, "11", "12", "0"), blockMagic, 40), std::nullopt },
        { "text after the root, which JUCE's parser leaves unread", blockOf ("<STATE/><STATE sourceModelId=\"x\"/>"), distinct },
        { "non-numeric values", stateBlock (unknownIds, "abc", "x1", "yes"), Values { 0, 0, false } },
        { "empty values", stateBlock (unknownIds, "", "", ""), Values { 0, 0, false } },
        { "NaN values", stateBlock (unknownIds, "nan", "NaN", "nan"), Values { 0, 25, false } },
        { "infinite values", stateBlock (unknownIds, "inf", "1e300", "1e39"), Values { 329, 408, true } },
        { "negative infinite values", stateBlock (unknownIds, "-inf", "-1e300", "-1e39"), Values { 0, 0, false } },
        { "out-of-range values", stateBlock (unknownIds, "330", "-1", "2"), Values { 329, 0, true } },
        { "exponents of nine digits behind leading zeros", stateBlock (unknownIds, "1e0000999999999", "-1e-999999999", "1E+999999999"), Values { 329, 0, true } },
        { "fractional values", stateBlock (unknownIds, "2.5", "7.49", "0.5"), std::nullopt },
        { "twenty thousand digits", stateBlock (unknownIds, longText, "-" + longText, longText), Values { 329, 0, true } },
        { "a twenty thousand character id", stateBlock (attribute ("sourceModelId", longText) + " " + attribute ("destinationModelId", longText), "5", "6", "1"), Values { 5, 6, true } },
        { "legacy value of twenty thousand digits", stateBlock (attribute ("source", longText) + " " + attribute ("destination", "0." + longText)), Values { 99, 200, true } },
        { "binary attribute values", stateBlock (attribute ("sourceModelId", "base64:AAAA") + " " + attribute ("source", "base64:!!"), "base64:AAAA", "base64:", "base64:AQ=="), std::nullopt },
        { "unknown and duplicate children", blockOf ("<STATE><PARAM id=\"gain\" value=\"3\"/><PARAM value=\"4\"/><OTHER id=\"source\" value=\"5\"/>"
                                                     "<PARAM id=\"source\" value=\"6\"><PARAM id=\"source\" value=\"7\"/></PARAM><PARAM id=\"source\" value=\"8\"/>"
                                                     "<PARAM id=\"mode\" value=\"1\"/></STATE>"),
          Values { 0, 0, true } },
        { "non-UTF-8 bytes in an id", blockOf ("<STATE sourceModelId=\"\xff\xfe\"><PARAM id=\"source\" value=\"7\"/></STATE>"), std::nullopt },
    };

    for (const auto& c : cases)
    {
        setValues (processor, distinct);
        restore (processor, c.block);

        if (c.expected.has_value())
        {
            EXPECT_EQ (valuesOf (processor), *c.expected) << c.label;
        }

        expectSound (processor, c.label);
    }
}

namespace
{
/** Every attribute name and element tag of the saved state, wherever it stands, for what JUCE's
    writer would assert on or its tree read back as bytes. */
juce::StringArray namesJuceCannotSave (const juce::XmlElement& element)
{
    juce::StringArray names;

    if (! juce::XmlElement::isValidXmlName (element.getTagName()))
        names.add ("<" + element.getTagName() + ">");

    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (const auto& name = element.getAttributeName (i); name.startsWith ("base64:") || ! juce::XmlElement::isValidXmlName (name))
            names.add (name);

    for (const auto* child : element.getChildIterator())
        names.addArray (child->isTextElement() ? juce::StringArray { "text \"" + child->getText() + "\"" } : namesJuceCannotSave (*child));

    return names;
}

juce::String unknownAttributes (int count)
{
    std::string text;

    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"\"";

    return text;
}
} // namespace

// JUCE's tree decodes an attribute named "base64:..." into a block of bytes whose size it takes,
// unchecked, from the text before the first dot. Such an attribute never reaches the tree: the rest
// of the state restores, and the next save is as small as any.
TEST_F (PluginState, AttributesJuceWouldReadAsBytesAreDroppedAndTheRestRestores)
{
    const auto realIds = attribute ("lkStateVersion", "3") + " " + attribute ("sourceModelId", sourceId (3)) + " "
                         + attribute ("destinationModelId", targetId (250));

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "a negative size, which threw std::bad_alloc out of the restore", stateBlock (realIds + " " + attribute ("base64:blob", "-1.AAAA")) },
        { "two thousand million bytes", stateBlock (realIds + " " + attribute ("base64:blob", "2000000000.A")) },
        { "two hundred million bytes, which every later save wrote again", stateBlock (realIds + " " + attribute ("base64:blob", "200000000.A")) },
        { "a parameter's value", blockOf (("<STATE " + realIds + "><PARAM id=\"source\" value=\"7\"/><PARAM id=\"destination\" value=\"42\"/>"
                                                                 "<PARAM id=\"mode\" base64:value=\"2000000000.A\"/></STATE>")
                                              .toStdString()) },
        { "a name repeated as bytes", stateBlock (realIds + " " + attribute ("base64:sourceModelId", "1.AA")) },
    };

    for (const auto& [label, block] : cases)
    {
        setValues (processor, distinct);
        EXPECT_NO_THROW (restore (processor, block)) << label;
        EXPECT_EQ (valuesOf (processor).source, 3) << label;
        EXPECT_EQ (valuesOf (processor).destination, 250) << label;

        const auto saved = save (processor);
        EXPECT_LT (saved.getSize(), 1024u) << label;
        const auto xml = xmlOf (saved);
        ASSERT_NE (xml, nullptr) << label;
        EXPECT_EQ (namesJuceCannotSave (*xml), juce::StringArray()) << label;
        EXPECT_FALSE (xml->hasAttribute ("blob")) << label;
        expectSound (processor, label);
    }
}

// JUCE's parser takes names that XML does not (a leading digit, hyphen or point), and asserts on
// every save of one; it keeps text, which its tree cannot hold. These are dropped, and the rest of
// what the plug-in does not know is kept.
TEST_F (PluginState, NamesThatAreNoXmlNamesAndTextAreDroppedAndNeverSaved)
{
    restore (processor, blockOf (("<STATE 1st=\"a\" -x=\"b\" .y=\"c\" kept=\"d\" " + attribute ("sourceModelId", sourceId (4)) + ">"
                                                                                                                                 "some text<9child e=\"f\"/><KEPT g=\"h\" 2i=\"j\">more text</KEPT>"
                                                                                                                                 "<PARAM id=\"mode\" value=\"1\" -z=\"k\"/></STATE>")
                                     .toStdString()));

    EXPECT_EQ (valuesOf (processor), (Values { 4, 0, true }));

    const auto xml = xmlOf (save (processor));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (namesJuceCannotSave (*xml), juce::StringArray());
    EXPECT_EQ (xml->getStringAttribute ("kept"), "d");
    ASSERT_NE (xml->getChildByName ("KEPT"), nullptr);
    EXPECT_EQ (xml->getChildByName ("KEPT")->getStringAttribute ("g"), "h");
}

// A real state is a few hundred bytes. Anything beyond the limits is refused whole; how long a
// state near them takes is measured in benchmarks/PluginStateBenchmarks.cpp.
TEST_F (PluginState, StatesBeyondAnyRealSizeAreRefusedWhole)
{
    const auto realIds = row3AndFlatIds();

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "far beyond the size limit: an attribute of ten megabytes", stateBlock (realIds + " " + attribute ("big", juce::String::repeatedString ("x", 10 * 1024 * 1024))) },
        { "one byte beyond the limit", stateOfSize (maximumStateSize + 1) },
        { "more attributes in one element than any state holds", stateBlock (realIds + unknownAttributes (63)) },
    };

    for (const auto& [label, block] : cases)
    {
        restore (processor, block);
        EXPECT_EQ (valuesOf (processor), distinct) << label;
        EXPECT_FALSE (Access::isCorrectionDirty (processor)) << label;
    }

    const auto largest = stateOfSize (maximumStateSize);
    ASSERT_EQ ((int) largest.getSize(), maximumStateSize);
    EXPECT_EQ (restored (largest), (Values { 3, 0, true }));
    EXPECT_EQ (restored (stateBlock (realIds + unknownAttributes (62))), (Values { 3, 0, true }));
}

// JUCE's wrapper saves its trailer behind the state. Where a byte of the trailer's frame is damaged,
// its reader leaves the trailer's bytes to the state, and the state restores as it would behind an
// intact trailer, at the size limit too: the limit is the state's own, as its header gives it.
TEST_F (PluginState, AStateAtTheSizeLimitRestoresWhateverDamageItsTrailerHas)
{
    const auto state = stateOfSize (maximumStateSize);
    const auto saved = std::string (static_cast<const char*> (state.getData()), state.getSize()) + privateDataTrailer (wrapperPrivateDataTree (true));
    ASSERT_EQ (saved.size(), 65596u);

    const std::pair<const char*, size_t> damagedBytes[] {
        { "one of the zero bytes in front of the tree", state.getSize() + 3 },
        { "the tree's size", saved.size() - 23 },
        { "the identifier", saved.size() - 1 },
    };

    for (const auto& [label, offset] : damagedBytes)
    {
        setValues (processor, distinct);
        auto damaged = saved;
        damaged[offset] ^= 0x20;

        // As the wrapper hands it on.
        const auto trailer = readPrivateDataTrailer (damaged.data(), damaged.size());
        processor.setStateInformation (damaged.data(), (int) trailer.stateSize);

        EXPECT_EQ (valuesOf (processor), (Values { 3, 0, true })) << label;
    }
}

// What a restore accepts, its save writes in a form that restores again, even where JUCE's writer
// makes it larger (it escapes every character beyond ASCII) or the save adds the ids: the state is
// then saved with the plug-in's own content alone.
TEST_F (PluginState, AStateThatWouldSaveBeyondTheLimitIsSavedWithItsOwnContent)
{
    const auto realIds = attribute ("sourceModelId", sourceId (9)) + " " + attribute ("destinationModelId", targetId (77));
    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "letters beyond ASCII, each written as a character reference",
          stateBlock (realIds + " " + attribute ("note", juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 20000))) },
        { "as many attributes as an element may hold, before the save adds the version", stateBlock (realIds + unknownAttributes (62)) },
    };

    for (const auto& [label, block] : cases)
    {
        setValues (processor, distinct);
        restore (processor, block);
        ASSERT_EQ (valuesOf (processor), (Values { 9, 77, true })) << label;

        const auto saved = save (processor);
        LarkspurAudioProcessor reloaded;
        restore (reloaded, saved);
        EXPECT_EQ (valuesOf (reloaded), (Values { 9, 77, true })) << label;

        const auto xml = xmlOf (saved);
        ASSERT_NE (xml, nullptr) << label;
        EXPECT_EQ (xml->getNumAttributes(), 3) << label;
        EXPECT_EQ (xml->getStringAttribute ("lkStateVersion"), "3") << label;
        EXPECT_EQ (xml->getNumChildElements(), 3) << label;
    }
}

// A restore keeps what the plug-in does not know and saves it again, but never a number that is not
// finite, wherever it stands; anything else, text that merely begins like such a number included,
// is saved as it came.
TEST_F (PluginState, RestoredStatesSaveNoNumberThatIsNotFinite)
{
    const std::pair<const char*, const char*> cases[] {
        { "a value of an element it does not know", "<STATE><A value=\"nan\"/></STATE>" },
        { "a parameter it does not have", "<STATE><PARAM id=\"x\" value=\"1e999\"/></STATE>" },
        { "an attribute nested deeper", "<STATE><A><B c=\"-inf\"/></A></STATE>" },
        { "root attributes, legacy ones among them", "<STATE source=\"inf\" destination=\"-Infinity\" gain=\" NaN \"/>" },
        { "values of its own parameters", "<STATE><PARAM id=\"source\" value=\"+INF\" c=\"-1e400\"/><PARAM id=\"mode\" value=\"inf\"/></STATE>" },
    };

    for (const auto& [label, text] : cases)
    {
        restore (processor, blockOf (text));
        EXPECT_EQ (findUnsoundness (processor), juce::String()) << label;
    }

    // Values that take the parameters where they already stand, which JUCE's parameter tree leaves
    // in the tree as they came: the save writes the parameters' own values.
    const auto lastRows = attribute ("sourceModelId", sourceId (329)) + " " + attribute ("destinationModelId", targetId (408));
    setValues (processor, { 329, 408, true });
    save (processor);
    restore (processor, stateBlock (lastRows, "inf", "Infinity", "inf"));
    EXPECT_EQ (valuesOf (processor), (Values { 329, 408, true }));
    EXPECT_EQ (findUnsoundness (processor), juce::String()) << "values that leave the parameters where they stood";

    restore (processor, blockOf ("<STATE note=\"Nancy\" level=\"1e999 dB\"><A value=\"2.5\" b=\"info\"><B c=\"-1e-999\"/></A></STATE>"));
    const auto xml = xmlOf (save (processor));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("note"), "Nancy");
    EXPECT_EQ (xml->getStringAttribute ("level"), "1e999 dB");

    const auto* unknown = xml->getChildByName ("A");
    ASSERT_NE (unknown, nullptr);
    EXPECT_EQ (unknown->getStringAttribute ("value"), "2.5");
    EXPECT_EQ (unknown->getStringAttribute ("b"), "info");
    ASSERT_NE (unknown->getChildByName ("B"), nullptr);
    EXPECT_EQ (unknown->getChildByName ("B")->getStringAttribute ("c"), "-1e-999");
}

TEST_F (PluginState, RandomBytesAndMutatedStatesNeverLeaveAnUnsoundProcessor)
{
    juce::Random random (20240607);
    const auto valid = save (processor);

    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock block;

        if (round % 3 == 0)
        {
            // Plain noise, sometimes behind a valid header.
            block.setSize ((size_t) random.nextInt (400));
            random.fillBitsRandomly (block.getData(), block.getSize());

            if (round % 2 == 0 && block.getSize() >= 8)
                block.copyFrom (valid.getData(), 0, 8);
        }
        else
        {
            // A valid state with a few bytes of its text changed.
            block = valid;
            auto* bytes = static_cast<juce::uint8*> (block.getData());

            for (int flips = 1 + random.nextInt (3); --flips >= 0;)
                bytes[8 + random.nextInt ((int) block.getSize() - 9)] = (juce::uint8) random.nextInt (256);
        }

        restore (processor, block);

        const auto values = valuesOf (processor);
        ASSERT_TRUE (values.source >= 0 && values.source < sourceModelCount && values.destination >= 0 && values.destination <= destinationModelCount)
            << "round " << round << ": " << values;

        for (auto* p : processor.getParameters())
            ASSERT_TRUE (std::isfinite (p->getValue())) << "round " << round;
    }

    expectSound (processor, "after the random blocks");
}

// JUCE's parser hands back the part of a damaged text it could read, without an error, and that
// part named the models: a project damaged on the disk reopened on them.
TEST_F (PluginState, TextsThatJuceReadsOnlyInPartChangeNothing)
{
    const auto ids = attribute ("sourceModelId", sourceId (3)) + " " + attribute ("destinationModelId", targetId (4));
    const auto whole = ("<STATE " + ids + "><PARAM id=\"mode\" value=\"0\"/></STATE>").toStdString();
    const auto startTag = ("<STATE " + ids).toStdString();

    auto zeroAfterTheAttributes = blockOf (startTag + " x=\"1\"/>");
    static_cast<char*> (zeroAfterTheAttributes.getData())[8 + startTag.size()] = '\0';

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "an unquoted value", blockOf (startTag + " x=1><PARAM id=\"mode\" value=\"0\"/></STATE>") },
        { "text cut inside the root's start tag", blockOf (startTag) },
        { "a zero byte after the root's attributes", zeroAfterTheAttributes },
        { "a length field shorter than the text", withHeader (blockOf (whole), blockMagic, (juce::uint32) startTag.size() + 1) },
    };

    ASSERT_EQ (restored (blockOf (whole)), (Values { 3, 4, false }));

    for (const auto& [label, block] : cases)
    {
        setValues (processor, distinct);
        Access::clearCorrectionDirty (processor);

        EXPECT_EQ (restored (block), distinct) << label;
        EXPECT_FALSE (Access::isCorrectionDirty (processor)) << label;
    }
}

// JUCE decodes a reference to no character into one at which its strings end: the value was
// checked as "1e999" plus that character and saved as "1e999", which the next save dropped again.
TEST_F (PluginState, ReferencesToNoCharacterAreRefusedAndSavesStayTheSame)
{
    const auto nines = [] (int count)
    { return juce::String::repeatedString ("9", count); };

    const std::pair<const char*, juce::String> cases[] {
        { "a value ending in a reference beyond Unicode", "<STATE x=\"1e999&#x80000000;\"/>" },
        { "a smaller one", "<STATE x=\"1e999&#x4000000;\"/>" },
        { "a decimal one", "<STATE x=\"1e999&#2147483648;\"/>" },
        { "a legacy source of 980 digits", "<STATE source=\"" + nines (980) + "&#x80000000;\"/>" },
        { "a parameter value of 430 digits", "<STATE><PARAM id=\"source\" value=\"" + nines (430) + "&#x4000000;\"/></STATE>" },
    };

    for (const auto& [label, text] : cases)
    {
        setValues (processor, distinct);
        Access::clearCorrectionDirty (processor);

        EXPECT_EQ (restored (blockOf (text.toStdString())), distinct) << label;
        EXPECT_FALSE (Access::isCorrectionDirty (processor)) << label;
        EXPECT_EQ (findUnsoundness (processor), juce::String()) << label;
    }
}

namespace
{
/** Sets the C library's locale for as long as it lives, as a host's toolkit does at its start. */
class ScopedLocale
{
public:
    explicit ScopedLocale (const char* name)
        : previous (std::setlocale (LC_ALL, nullptr))
        , succeeded (std::setlocale (LC_ALL, name) != nullptr)
    {
    }

    ~ScopedLocale() { std::setlocale (LC_ALL, previous.c_str()); }

    const bool& isSet() const { return succeeded; }

private:
    std::string previous;
    bool succeeded;
};

/** A UTF-8 locale of this system's, or nothing. */
const char* findUtf8Locale()
{
    for (const auto* name : { "C.UTF-8", "en_US.UTF-8", ".UTF-8", ".65001" })
        if (const ScopedLocale locale (name); locale.isSet())
            return name;

    return nullptr;
}
} // namespace

// JUCE reads names and folds their case through the C library, which follows the host's locale:
// a host that set a UTF-8 locale took a root of a long s and "TATE" for "STATE" and saved it so
// ever after, and the same project in a host of the C locale then lost its models.
TEST_F (PluginState, StatesRestoreTheSameInEveryLocale)
{
    const auto* utf8Locale = findUtf8Locale();

    if (utf8Locale == nullptr)
        GTEST_SKIP() << "this system has no UTF-8 locale";

    const auto ids = attribute ("sourceModelId", sourceId (3)) + " " + attribute ("destinationModelId", targetId (4));
    const juce::String texts[] {
        "<" + juce::String (juce::CharPointer_UTF8 ("\xc5\xbf")) + "TATE " + ids + "/>",
        "<STATE " + ids + " " + juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")) + "=\"1\"/>",
        "<STATE " + ids + "><" + juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9")) + "/></STATE>",
        "<STATE" + juce::String (juce::CharPointer_UTF8 ("\xe3\x80\x80")) + ids + "/>",
        "<state " + ids + "/>",
    };

    for (const auto& text : texts)
    {
        const auto restoreIn = [&] (const char* locale)
        {
            const ScopedLocale scoped (locale);
            LarkspurAudioProcessor restoring;
            setValues (restoring, distinct);
            restore (restoring, blockOf (text.toStdString()));
            return std::make_pair (valuesOf (restoring), save (restoring));
        };

        const auto inC = restoreIn ("C");
        const auto inUtf8 = restoreIn (utf8Locale);

        EXPECT_EQ (inUtf8.first, inC.first) << text;
        EXPECT_EQ (inUtf8.second, inC.second) << text;
    }

    // The root's case still does not matter, in either.
    const ScopedLocale scoped (utf8Locale);
    EXPECT_EQ (restored (blockOf (texts[4].toStdString())), (Values { 3, 4, false }));
}

// JUCE's parameter tree reads each parameter from the last child of the root that carries its ID,
// whatever the child's type, and left the others in the tree, where its later writes moved from
// one to another: a state saved again drifted from its last save (found by StateFuzzer). Only the
// child it reads is kept, and a "nan" in it is dropped as anywhere else.
TEST_F (PluginState, OnlyTheParameterChildrenJuceReadsAreKept)
{
    const auto root = "<STATE " + attribute ("sourceModelId", "x") + " " + attribute ("destinationModelId", "FLAT") + ">";
    const auto mode = juce::String ("<PARAM id=\"mode\" value=\"1\"/></STATE>");

    const std::tuple<const char*, juce::String, Values> cases[] {
        { "a second child without a value", "<STATE sourceModelId=\"x\"><PARAM id=\"source\" value=\"0.0\"/><PARAM id=\"source\"/></STATE>", { 0, 0, false } },
        { "the later of two values", root + "<PARAM id=\"source\" value=\"5\"/><PARAM id=\"source\" value=\"9\"/>" + mode, { 9, 0, true } },
        { "a later child of another type", root + "<PARAM id=\"source\" value=\"5\"/><OTHER id=\"source\" value=\"11\"/>" + mode, { 11, 0, true } },
        { "a later child of another type holding nan", root + "<PARAM id=\"source\" value=\"5\"/><OTHER id=\"source\" value=\"nan\"/>" + mode, { 0, 0, true } },
    };

    for (const auto& [label, text, expected] : cases)
    {
        // A new instance, as a host makes to open a project: the drift showed there.
        LarkspurAudioProcessor opening;
        restore (opening, blockOf (text.toStdString()));
        ASSERT_EQ (valuesOf (opening), expected) << label;
        EXPECT_EQ (findUnsoundness (opening), juce::String()) << label;

        const auto xml = xmlOf (save (opening));
        ASSERT_NE (xml, nullptr) << label;
        int sourceChildren = 0;

        for (const auto* child : xml->getChildIterator())
            sourceChildren += child->getStringAttribute ("id") == "source" ? 1 : 0;

        EXPECT_EQ (sourceChildren, 1) << label;
    }
}
