#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*  A host hands back whatever bytes it kept in a project, a preset or an undo step, and JUCE's XML
    parser and tree trust them more than they should (see StateScreen.cpp). Every state block passes
    this screen before anything of it is parsed or applied, so that neither a damaged project nor a
    crafted one can take the host down or stay in every later save.
*/

/** A state larger than this, as JUCE writes it (header, text and its closing zero byte), is refused
    unread. A real state is a few hundred bytes, and a later version that adds unknown content of
    its own stays within a few kilobytes: sixty-four of them leave ample room for that, and keep
    everything JUCE does with a state (parse, tree, save) within a millisecond or so. */
inline constexpr int maximumStateSize = 64 * 1024;

/** Reads a state block into XML, or returns nothing when the block is refused: not a block JUCE
    wrote (header, length), a state larger than maximumStateSize, text that is not UTF-8 or not a whole
    document of a state's kind (isWellFormedStateText), an error JUCE's parser reports, an element
    holding more attributes than any state could, a number JUCE's reader cannot read, or an element
    that repeats an attribute. What JUCE's tree cannot hold as it came is dropped instead:
    attributes that it would decode as binary data, attributes and elements whose names are not XML
    names, and text. The screen's own checks are linear in the block's size, and the answer is the
    same in every locale. Any thread; never throws.
*/
std::unique_ptr<juce::XmlElement> readScreenedStateXml (const void* data, int sizeInBytes);
