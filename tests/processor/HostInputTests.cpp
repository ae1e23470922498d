// Inputs from hosts that once hung or broke the processor, most found by the fuzz targets in
// fuzz/. Every input a fuzz run ever fails on joins this table.
#include "tests/support/processor/LarkspurAudioProcessorTestAccess.h"
#include "tests/support/processor/ProcessorSoundness.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
/** A state block exactly as a host hands it over, header included. */
void restoreBytes (LarkspurAudioProcessor& processor, const std::string& bytes)
{
    processor.setStateInformation (bytes.data(), (int) bytes.size());
}

struct HostInput
{
    const char* label;
    std::function<void (LarkspurAudioProcessor&)> hostCall;
};

constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();
} // namespace

// Each input is refused or ignored: the processor keeps its values and its sample rate, saves a
// state that loads back into the same values, and plays finite samples. Under the sanitizers
// (scripts/test.sh) these also run free of any report; a hang ends at ctest's time limit.
TEST (HostInput, InputsThatOnceBrokeTheProcessorLeaveItAsItWas)
{
    const HostInput inputs[] {
        { "text behind a processing instruction, which made JUCE's XML parser loop for ever",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x16\0\0\0<STATE><?x?>b</STATE>\0", 30)); } },
        { "text that is not UTF-8, which made JUCE's XML parser read past the block",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x0b\0\0\0<STATE a=\"\xfa\0", 20)); } },
        { "a sample rate of 1e11, whose fade length overflowed an int",
          [] (auto& p)
          { p.prepareToPlay (1.0e11, 512); } },
        { "NaN for \"mode\" from the host, which reached the saved state",
          [] (auto& p)
          { p.getParameters()[2]->setValueNotifyingHost (notANumber); } },
        { "+infinity for \"mode\"", [] (auto& p)
          { p.getParameters()[2]->setValueNotifyingHost (infinity); } },
        { "-infinity for \"mode\"", [] (auto& p)
          { p.getParameters()[2]->setValueNotifyingHost (-infinity); } },
        { "the largest finite sample rate", [] (auto& p)
          { p.prepareToPlay (std::numeric_limits<double>::max(), 512); } },
        { "a sample rate just too high to count the fade in an int", [] (auto& p)
          { p.prepareToPlay (7.2e10, 512); } },
        { "a repeated root attribute, which the next save wrote only once",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x4e\0\0\0<STATE sourceModelId=\"x\" sourceModelId=\"sennheiser-hd-650-over-ear-00c65cf8\"/>\0", 87)); } },
        { "a cut UTF-8 sequence before the closing zero byte",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x0a\0\0\0<STATE a=\xe2\x82\0", 19)); } },
        { "an overlong UTF-8 form of '<'", [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x0a\0\0\0<STATE a=\xc0\xbc\0", 19)); } },
        { "text that ends inside a character reference, which made JUCE's XML parser read past the text",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x0a\0\0\0<STATE>&#x", 18)); } },
        { "an attribute value that ends inside a character reference", [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x0e\0\0\0<STATE a=\"&#x1", 22)); } },
        { "an exponent of ten digits, which overflowed JUCE's number reader in the parameter tree",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x38\0\0\0<STATE><PARAM id=\"source\" value=\"1e1000000000\"/></STATE>\0", 65)); } },
        { "the same exponent spelled with a character reference, in an element the plug-in does not know",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!\x28\0\0\0<STATE><A b=\"1e&#49;000000000\"/></STATE>\0", 49)); } },
        { "an entity JUCE does not know, read as XML up to the next ';', which cut the character reference inside it short",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!#\0\0\0<STATE1e999>&<A>&#xD8;0000;B css-overSTATE>\0", 52)); } },
        { "the same with an attribute after the cut reference",
          [] (auto& p)
          { restoreBytes (p, std::string ("VC2!#\0\0\0<STATE>&<A>=&#x110000;B c=\"-inf;\"/></A></STATE>\0", 56)); } },
    };

    for (const auto& input : inputs)
    {
        LarkspurAudioProcessor processor;
        processor.setSourceIndex (17);
        processor.setDestinationIndex (203);
        processor.setListenToDestination (true);
        processor.prepareToPlay (48000.0, 512);

        std::vector<float> before;

        for (const auto* parameter : processor.getParameters())
            before.push_back (parameter->getValue());

        input.hostCall (processor);

        for (int i = 0; i < (int) before.size(); ++i)
            EXPECT_EQ (processor.getParameters()[i]->getValue(), before[(size_t) i])
                << input.label << ": parameter " << processor.getParameters()[i]->getName (50);

        EXPECT_EQ (LarkspurAudioProcessorTestAccess::getSampleRate (processor), 48000.0) << input.label;
        EXPECT_EQ (findUnsoundness (processor), juce::String()) << input.label;
    }
}

// Where the checks above refuse, a real state still passes: an XML declaration at the start,
// letters beyond ASCII inside the text, and the character references JUCE writes for them (and
// for line breaks) when it saves the state again.
TEST (HostInput, DeclarationAndNonAsciiLettersStillLoad)
{
    LarkspurAudioProcessor processor;
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE note=\"R\xc3\x98"
                             "DE \xf0\x9f\x8e\xa7&#10;&#x9;&quot;\" sourceModelId=\""
                             + std::string (sourceModels[12].id) + "\">"
                                                                   "<PARAM id=\"source\" value=\"12\"/><PARAM id=\"mode\" value=\"1\"/></STATE>";
    std::string block ("VC2!\0\0\0\0", 8);
    block[4] = (char) text.size();
    restoreBytes (processor, block + text + '\0');

    EXPECT_EQ (processor.getSourceIndex(), 12);
    EXPECT_TRUE (processor.getListenToDestination());

    const juce::String note { juce::CharPointer_UTF8 ("R\xc3\x98"
                                                      "DE \xf0\x9f\x8e\xa7\n\t\"") };
    EXPECT_EQ (LarkspurAudioProcessorTestAccess::getLiveState (processor).getProperty ("note").toString(), note);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const juce::String savedText { juce::CharPointer_UTF8 (static_cast<const char*> (saved.getData()) + 8) };
    EXPECT_TRUE (savedText.contains ("note=\"R&#216;DE &#127911;&#10;&#9;&quot;\"")) << savedText;

    LarkspurAudioProcessor reloaded;
    reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (reloaded.getSourceIndex(), 12);
    EXPECT_EQ (LarkspurAudioProcessorTestAccess::getLiveState (reloaded).getProperty ("note").toString(), note);
}
