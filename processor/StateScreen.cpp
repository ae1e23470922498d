#include "processor/StateScreen.h"

#include "common/NumberText.h"
#include "common/Utf8Text.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace
{
constexpr int blockHeaderSize = 8;
constexpr int maximumElementCount = 256;

// A real element holds at most five attributes (the root: the version, the two ids and the two
// legacy values). JUCE's XmlElement finds an attribute by walking its list from the start, and so
// does every save (ValueTree::createXml adds each property that way), so an element of thousands
// would make every check and every later save slow by the square of their number.
constexpr int maximumAttributesPerElement = 64;

// JUCE's tree decodes an attribute named "base64:" plus a name into a block of bytes, and takes
// the block's size from the number before the text's first dot, unchecked: "-1." throws
// std::bad_alloc, "2000000000." asks for gigabytes. This plug-in never writes such an attribute.
const juce::String binaryAttributePrefix { "base64:" };

// JUCE's XML parser reads a character reference up to its ';' and then steps over the character
// that ended it, so a reference that breaks off ("&#x" at the end of the text, "&#x1 ") makes it step
// over whatever follows, the end of the text included. It also stops counting at 8 hexadecimal or 12
// decimal digits and reads a longer reference as another character. Any other entity it takes, up
// to the next ';', for text to parse as XML when it begins with '<': a reference inside, whole in
// the state's text, is cut at that ';' and read past its end. JUCE itself writes only its five
// named entities and "&#" decimal digits ";" (for every character outside plain ASCII in an
// attribute value, say), and a state declares no entity of its own.
constexpr size_t longestHexReference = 8;
constexpr size_t longestDecimalReference = 12;

bool isPredefinedEntity (std::string_view reference)
{
    // JUCE compares them ignoring case.
    for (const std::string_view name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        if (reference.size() >= name.size()
            && std::equal (name.begin(), name.end(), reference.begin(), [] (char a, char b)
                           { return a == (char) std::tolower ((unsigned char) b); }))
            return true;

    return false;
}

bool hasOnlyWellFormedReferences (std::string_view text)
{
    for (auto start = text.find ('&'); start != std::string_view::npos; start = text.find ('&', start + 1))
    {
        if (text.substr (start + 1, 1) != "#")
        {
            if (! isPredefinedEntity (text.substr (start + 1)))
                return false;

            continue;
        }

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
    if (sizeInBytes <= blockHeaderSize || sizeInBytes > maximumStateSize)
        return false;

    const auto textLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (textLength > (juce::uint32) (sizeInBytes - blockHeaderSize))
        return false;

    // JUCE's text ends at the first zero byte.
    auto text = std::string_view (static_cast<const char*> (data) + blockHeaderSize, textLength);
    text = text.substr (0, text.find ('\0'));

    if (! isValidUtf8 (text) || ! hasOnlyWellFormedReferences (text))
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

// JUCE's parser is more lenient than XML: it takes a name that begins with a digit, a hyphen or a
// point, or holds letters that XML names do not, and JUCE asserts on every later save of one.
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
    if (data == nullptr || ! isSafeToParse (data, sizeInBytes))
        return {};

    auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! screenElement (*xml))
        return {};

    return xml;
}
