#include "processor/StateScreen.h"

#include "common/NumberText.h"
#include "common/Utf8Text.h"
#include "processor/StateText.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <string_view>

namespace
{
constexpr int blockHeaderSize = 8;

// "VC2!", which JUCE's copyXmlToBinary writes at the start of every block.
constexpr juce::uint32 stateBlockMagic = 0x21324356;

// A real element holds at most five attributes (the root: the version, the two ids and the two
// legacy values). JUCE's XmlElement finds an attribute by walking its list from the start, and so
// does every save (ValueTree::createXml adds each property that way), so an element of thousands
// would make every check and every later save slow by the square of their number.
constexpr int maximumAttributesPerElement = 64;

// JUCE's tree decodes an attribute named "base64:" plus a name into a block of bytes, and takes
// the block's size from the number before the text's first dot, unchecked: "-1." throws
// std::bad_alloc, "2000000000." asks for gigabytes. This plug-in never writes such an attribute.
const juce::String binaryAttributePrefix { "base64:" };

// The text of a block that JUCE's own reader would take (header, a length within the block),
// up to the first zero byte, where JUCE's text ends; nothing for any other block. JUCE's XML
// parser descends once per nesting level, expands a document type's entities recursively, loops
// for ever behind a processing instruction and reads past the end of text that is not UTF-8:
// only a state's own kind of text reaches it (see StateText.h).
std::optional<std::string_view> screenedText (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= blockHeaderSize)
        return {};

    if (juce::ByteOrder::littleEndianInt (data) != stateBlockMagic)
        return {};

    const auto textLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    // A block cut short holds less text than its header announces. The limit is the state's own,
    // header, text and closing zero byte: the bytes behind it, such as a trailer of the wrapper's
    // that the wrapper could not take off, are never read.
    if (textLength == 0 || textLength > (juce::uint32) (sizeInBytes - blockHeaderSize)
        || textLength > (juce::uint32) (maximumStateSize - blockHeaderSize - 1))
        return {};

    auto text = std::string_view (static_cast<const char*> (data) + blockHeaderSize, textLength);
    text = text.substr (0, text.find ('\0'));

    if (! isValidUtf8 (text) || ! isWellFormedStateText (text))
        return {};

    return text;
}

// JUCE's parser is more lenient than XML: it takes a name that begins with a digit, a hyphen or a
// point, and JUCE asserts on every later save of one.
bool isDroppedAttribute (const juce::String& name)
{
    return name.startsWith (binaryAttributePrefix) || ! juce::XmlElement::isValidXmlName (name);
}

bool isDroppedChild (const juce::XmlElement& child)
{
    return child.isTextElement() || ! juce::XmlElement::isValidXmlName (child.getTagName());
}

/*  Drops what the tree cannot hold from the element and everything in it; false when the element
    cannot be restored at all:
    - JUCE's parameter tree reads the stored values with JUCE's number reader, and so does this
      plug-in the legacy ones: an attribute whose exponent that reader cannot count is refused
      before anything reads it, wherever it stands.
    - JUCE's parser keeps an attribute that repeats a name, the tree then holds both, and its next
      save writes only one: the project would reopen on other values than it was saved with. JUCE
      never writes such an element.
    The number of attributes is bounded before any of them is looked at, so that reaching each one
    by its index stays within that bound.
*/
bool screenElement (juce::XmlElement& element)
{
    const auto attributeCount = element.getNumAttributes();

    if (attributeCount > maximumAttributesPerElement)
        return false;

    juce::StringArray kept, dropped;

    for (int i = 0; i < attributeCount; ++i)
    {
        const auto& name = element.getAttributeName (i);

        if (isDroppedAttribute (name))
        {
            dropped.add (name);
            continue;
        }

        if (hasOverlongExponent (element.getAttributeValue (i)) || kept.contains (name))
            return false;

        kept.add (name);
    }

    for (const auto& name : dropped)
        element.removeAttribute (name);

    juce::Array<juce::XmlElement*> droppedChildren;

    for (auto* child : element.getChildIterator())
    {
        if (isDroppedChild (*child))
            droppedChildren.add (child);
        else if (! screenElement (*child))
            return false;
    }

    for (auto* child : droppedChildren)
        element.removeChildElement (child, true);

    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> readScreenedStateXml (const void* data, int sizeInBytes)
{
    const auto text = data != nullptr ? screenedText (data, sizeInBytes) : std::nullopt;

    if (! text.has_value())
        return {};

    juce::XmlDocument document (juce::String::fromUTF8 (text->data(), (int) text->size()));
    auto xml = document.getDocumentElement();

    // The parser recovers from some faults and reports them only here.
    if (xml == nullptr || document.getLastParseError().isNotEmpty() || ! screenElement (*xml))
        return {};

    return xml;
}
