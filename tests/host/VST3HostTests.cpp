#include "catalogue/HeadphoneModel.h"
#include "tests/support/CatalogueIds.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/host/BundleHost.h"
#include "tests/support/processor/PrivateDataBytes.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

namespace
{
juce::AudioProcessorParameter& parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (100) == name)
            return *p;

    throw std::runtime_error (("no parameter " + name).toStdString());
}

juce::String textAt (const juce::AudioProcessorParameter& parameter, int index, int choiceCount)
{
    return parameter.getText ((float) index / (float) (choiceCount - 1), 100);
}

} // namespace

TEST_F (VST3Host, DescribesTheEffectWithItsIdentity)
{
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Larkspur");
    EXPECT_EQ (description.manufacturerName, "Quenmoor");
    EXPECT_EQ (description.version, "0.6.0");
    EXPECT_EQ (description.category, "Fx|Mastering");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (VST3Host, FactoryListsTheComponentAndControllerWithTheirClassIds)
{
    // The module is loaded by now (SetUp scanned it); ask its factory directly, as a host does.
    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (LARKSPUR_VST3_BINARY));

    using GetFactory = Steinberg::IPluginFactory*(PLUGIN_API*) ();
    auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Quenmoor");
    EXPECT_STREQ (factoryInfo.email, "");

    struct ExpectedClass
    {
        const char* category;
        Steinberg::uint32 classWord;
    };

    // No compatibility class: JUCE's wrapper offers one only from JUCE 7.0.6 on.
    const ExpectedClass expected[] { { "Audio Module Class", 0x9182FAEB }, { "Component Controller Class", 0x1234ABCD } };
    ASSERT_EQ (factory->countClasses(), 2);

    Steinberg::FUnknownPtr<Steinberg::IPluginFactory2> factory2 (factory);
    ASSERT_TRUE (factory2);

    for (Steinberg::int32 i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);

        EXPECT_STREQ (info.category, expected[i].category);
        EXPECT_STREQ (info.name, "Larkspur");
        EXPECT_STREQ (info.subCategories, "Fx|Mastering") << info.category;
        EXPECT_STREQ (info.vendor, "Quenmoor");
        EXPECT_STREQ (info.version, "0.6.0");

        const auto id = Steinberg::FUID::fromTUID (info.cid);
        EXPECT_EQ (id.getLong1(), 0xABCDEF01u) << info.category;
        EXPECT_EQ (id.getLong2(), expected[i].classWord) << info.category;
        EXPECT_EQ (id.getLong3(), 0x516E6D72u) << info.category << ": \"Qnmr\"";
        EXPECT_EQ (id.getLong4(), 0x4C6B3031u) << info.category << ": \"Lk01\"";
    }

    factory->release();
}

TEST_F (VST3Host, AcceptsOnlyMonoToMonoAndStereoToStereo)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* label;
        Set input;
        Set output;
        bool accepted;
    };

    const Case cases[] {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
        { "LCR to LCR", Set::createLCR(), Set::createLCR(), false },
    };

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (instance->getBusCount (true), 1);
    ASSERT_EQ (instance->getBusCount (false), 1);

    for (const auto& c : cases)
        EXPECT_EQ (instance->checkBusesLayoutSupported ({ { c.input }, { c.output } }), c.accepted) << c.label;
}

TEST_F (VST3Host, ShowsTheThreeParametersWithTheirChoiceTextsAndTheWrappersBypass)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    juce::StringArray names;

    for (auto* p : instance->getParameters())
        names.add (p->getName (100));

    EXPECT_EQ (names, juce::StringArray ({ "My Headphones", "Flat Or Headphones To Experience", "Listen To Destination", "Bypass" }));

    auto& source = parameterNamed (*instance, "My Headphones");
    auto& destination = parameterNamed (*instance, "Flat Or Headphones To Experience");
    auto& mode = parameterNamed (*instance, "Listen To Destination");

    EXPECT_EQ (source.getNumSteps(), 330);
    EXPECT_EQ (destination.getNumSteps(), 409);
    EXPECT_EQ (mode.getNumSteps(), 2);

    for (int row = 0; row < sourceModelCount; ++row)
        ASSERT_EQ (textAt (source, row, 330), juce::String::fromUTF8 (sourceModels[(size_t) row].name)) << row;

    EXPECT_EQ (textAt (destination, 0, 409), "FLAT - Correct My Headphones To A Neutral Response");

    for (int row = 0; row < destinationModelCount; ++row)
        ASSERT_EQ (textAt (destination, row + 1, 409), juce::String::fromUTF8 (destinationModels[(size_t) row].name)) << row;

    const juce::String rodeName { juce::CharPointer_UTF8 ("R\303\230DE NTH-100") };
    EXPECT_TRUE (destination.getValueForText (rodeName) > 0.0f);

    // A new instance: the first source model, the Sony as the target, listening off.
    EXPECT_EQ (source.getCurrentValueAsText(), "Sennheiser HD 600");
    EXPECT_EQ (destination.getCurrentValueAsText(), "Sony MDR-7506");
    EXPECT_FLOAT_EQ (destination.getDefaultValue(), 25.0f / 408.0f);
    EXPECT_EQ (mode.getValue(), 0.0f);
}

namespace
{
/** The component's state inside what JUCE's host saves: base64 in an "IComponent" element. */
std::string componentStateIn (const juce::MemoryBlock& hostState)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock bytes;

    if (component == nullptr || ! bytes.fromBase64Encoding (component->getAllSubText()))
        ADD_FAILURE() << "no component state in the host's state";

    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

/** What JUCE's host hands to its setStateInformation: the component's own state block, base64 in an
    "IComponent" element, which the host passes on to the plug-in as it is. */
juce::MemoryBlock hostStateHolding (const std::string& componentState)
{
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")
        ->addTextElement (juce::MemoryBlock (componentState.data(), componentState.size()).toBase64Encoding());

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (hostState, block);
    return block;
}
} // namespace

TEST_F (VST3Host, StateSavedByOneInstanceRestoresIntoAnother)
{
    auto first = createInstance();
    ASSERT_NE (first, nullptr);

    const std::pair<const char*, float> choices[] {
        { "My Headphones", 200.0f / 329.0f },
        { "Flat Or Headphones To Experience", 350.0f / 408.0f },
        { "Listen To Destination", 1.0f },
    };

    for (const auto& [name, value] : choices)
    {
        auto& p = parameterNamed (*first, name);
        p.beginChangeGesture();
        p.setValueNotifyingHost (value);
        p.endChangeGesture();
    }

    juce::MemoryBlock state;
    first->getStateInformation (state);
    const auto expectedSource = parameterNamed (*first, "My Headphones").getCurrentValueAsText();
    const auto expectedDestination = parameterNamed (*first, "Flat Or Headphones To Experience").getCurrentValueAsText();
    first.reset();

    EXPECT_EQ (expectedSource, juce::String::fromUTF8 (sourceModels[200].name));
    EXPECT_EQ (expectedDestination, juce::String::fromUTF8 (destinationModels[349].name));

    auto second = createInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (parameterNamed (*second, "My Headphones").getCurrentValueAsText(), expectedSource);
    EXPECT_EQ (parameterNamed (*second, "Flat Or Headphones To Experience").getCurrentValueAsText(), expectedDestination);
    EXPECT_EQ (parameterNamed (*second, "Listen To Destination").getValue(), 1.0f);

    // Inside the host's wrapping, the plug-in's own state names the models by id.
    const auto componentState = componentStateIn (state);
    const auto ownState = juce::AudioProcessor::getXmlFromBinary (componentState.data(), (int) componentState.size());
    ASSERT_NE (ownState, nullptr);
    EXPECT_EQ (ownState->getStringAttribute ("sourceModelId"), sourceId (200));
    EXPECT_EQ (ownState->getStringAttribute ("destinationModelId"), targetId (350));
}

// Text that ends inside a character reference made JUCE's XML parser read past the end of the
// text. Under valgrind (see tests/host/CMakeLists.txt) this shows the bundle reads nothing it
// should not; without it, that the instance keeps its values.
TEST_F (VST3Host, StateEndingInsideACharacterReferenceChangesNothing)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    auto& source = parameterNamed (*instance, "My Headphones");
    source.setValueNotifyingHost (200.0f / 329.0f);
    const auto expectedSource = source.getValue();

    const std::string componentStates[] {
        std::string ("VC2!\x0a\0\0\0<STATE>&#x", 18),
        std::string ("VC2!\x0e\0\0\0<STATE a=\"&#x1", 22),
    };

    for (const auto& componentState : componentStates)
    {
        const auto hostState = hostStateHolding (componentState);
        instance->setStateInformation (hostState.getData(), (int) hostState.getSize());

        EXPECT_EQ (source.getValue(), expectedSource) << componentState.substr (8);
    }
}

// Each of these once made the bundle ask for a block of bytes as large as an attribute claimed:
// "-1" threw std::bad_alloc through the host's setState, the others took gigabytes and wrote the
// block into every later save. Under valgrind (see tests/host/CMakeLists.txt) this also shows that
// nothing is allocated from such a claim.
TEST_F (VST3Host, StatesClaimingHugeBinaryAttributesRestoreWithoutThem)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    auto& source = parameterNamed (*instance, "My Headphones");
    auto& destination = parameterNamed (*instance, "Flat Or Headphones To Experience");

    for (const auto* claim : { "-1.AAAA", "2000000000.A", "200000000.A" })
    {
        source.setValueNotifyingHost (0.0f);
        destination.setValueNotifyingHost (0.0f);

        const auto text = "<STATE lkStateVersion=\"3\" sourceModelId=\"" + sourceId (200) + "\" destinationModelId=\"" + targetId (350)
                          + "\" base64:blob=\"" + claim + "\"><PARAM id=\"source\" value=\"0\"/><PARAM id=\"destination\" value=\"25\"/>"
                          + "<PARAM id=\"mode\" value=\"0\"/></STATE>";
        juce::MemoryBlock componentState;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), componentState);

        const auto hostState = hostStateHolding ({ static_cast<const char*> (componentState.getData()), componentState.getSize() });
        EXPECT_NO_THROW (instance->setStateInformation (hostState.getData(), (int) hostState.getSize())) << claim;

        EXPECT_EQ (source.getCurrentValueAsText(), juce::String::fromUTF8 (sourceModels[200].name)) << claim;
        EXPECT_EQ (destination.getCurrentValueAsText(), juce::String::fromUTF8 (destinationModels[349].name)) << claim;

        juce::MemoryBlock saved;
        instance->getStateInformation (saved);
        EXPECT_LT (saved.getSize(), 1024u * 1024u) << claim;
    }
}

namespace
{
/** The plug-in's own block at the start of a component's state, as long as its header says. */
std::string ownStateIn (const std::string& componentState)
{
    return componentState.substr (0, 9 + juce::ByteOrder::littleEndianInt (componentState.data() + 4));
}

std::string nestedPrivateData (int depth)
{
    std::string tree = privateDataTree (std::string ("\0\x01\x01", 3));

    for (int i = 0; i < depth; ++i)
        tree += std::string ("a\0\0\x01\x01", 5);

    return privateDataTrailer (tree);
}

void processOneBlock (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.prepareToPlay (48000.0, 512);
    instance.processBlock (buffer, midi);
    instance.releaseResources();
}
} // namespace

// JUCE's VST3 wrapper read the trailer it keeps behind the plug-in's state (its own bypass) before
// any code of the plug-in's ran, and trusted every size and count in it: these blocks took the
// host down, held it for a minute and a half, asked for gigabytes or had the plug-in read beyond
// the block. A trailer that does not fit, or holds what the wrapper never writes, is now ignored:
// the bypass stays on, and the bytes before the trailer restore as they would alone. A block
// longer than a restore keeps is refused whole. Under valgrind (tests/host/CMakeLists.txt) they
// also read nothing outside the block.
TEST_F (VST3Host, PrivateDataTrailersThatDoNotFitOrHoldNoBypassAreIgnored)
{
    auto saving = createInstance();
    ASSERT_NE (saving, nullptr);
    parameterNamed (*saving, "My Headphones").setValueNotifyingHost (3.0f / 329.0f);
    parameterNamed (*saving, "Flat Or Headphones To Experience").setValueNotifyingHost (4.0f / 408.0f);
    juce::MemoryBlock saved;
    saving->getStateInformation (saved);
    const auto ownState = ownStateIn (componentStateIn (saved));
    ASSERT_GT (ownState.size(), 200u);

    const auto bypassHolding = [] (const std::string& value)
    { return privateDataTrailer (privateDataTree (std::string ("\x01\x01", 2) + "Bypass" + '\0' + value + std::string ("\0", 1))); };

    struct Shape
    {
        const char* label;
        std::string componentState;
        bool restoresTheState;
    };

    const Shape shapes[] {
        { "a size of 2^44 + 4096 alone (23 bytes)", privateDataTail (0x0000100000001000ull), false },
        { "the same behind a real state", ownState + privateDataTail (0x0000100000001000ull), true },
        { "a size of 16 alone", privateDataTail (16), false },
        { "a size of 16 behind a real state", ownState + privateDataTail (16), true },
        { "a size of -8 alone", privateDataTail (~juce::uint64 { 7 }), false },
        { "a size of -8 behind a real state", ownState + privateDataTail (~juce::uint64 { 7 }), true },
        { "a size that wraps to leave 4096 bytes", ownState + privateDataTail ((juce::uint64) ownState.size() - 8 - 4096), true },
        { "a property count of 2^31 - 1 (52 bytes)", privateDataTrailer (privateDataTree (largestCompressedCount)), false },
        { "a tree nested 20000 deep, longer than a restore keeps", ownState + nestedPrivateData (20000), false },
        { "a tree nested 50000 deep, longer than a restore keeps", ownState + nestedPrivateData (50000), false },
        { "an array claiming 2^31 - 1 elements", ownState + bypassHolding (std::string ("\x01\x06\x07", 3) + largestCompressedCount), true },
        { "a block of bytes claiming 2 GiB", ownState + bypassHolding (largestCompressedCount + "\x08"), true },
    };

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    auto& source = parameterNamed (*instance, "My Headphones");
    auto& destination = parameterNamed (*instance, "Flat Or Headphones To Experience");
    auto& bypass = parameterNamed (*instance, "Bypass");

    for (const auto& shape : shapes)
    {
        source.setValueNotifyingHost (0.0f);
        destination.setValueNotifyingHost (0.0f);
        bypass.setValueNotifyingHost (1.0f);
        processOneBlock (*instance);
        ASSERT_EQ (bypass.getValue(), 1.0f) << shape.label;

        const auto hostState = hostStateHolding (shape.componentState);
        EXPECT_NO_THROW (instance->setStateInformation (hostState.getData(), (int) hostState.getSize())) << shape.label;

        const auto expectedRow = shape.restoresTheState ? 3 : 0;
        EXPECT_EQ (source.getCurrentValueAsText(), juce::String::fromUTF8 (sourceModels[(size_t) expectedRow].name)) << shape.label;
        EXPECT_EQ (destination.getCurrentValueAsText(), shape.restoresTheState ? juce::String::fromUTF8 (destinationModels[3].name) : "FLAT - Correct My Headphones To A Neutral Response") << shape.label;
        EXPECT_EQ (bypass.getValue(), 1.0f) << shape.label;
    }
}

// The trailer the wrapper writes still brings the wrapper's bypass back.
TEST_F (VST3Host, BypassSavedInThePrivateDataTrailerRestores)
{
    for (const bool bypassed : { true, false })
    {
        auto first = createInstance();
        auto second = createInstance();
        ASSERT_TRUE (first != nullptr && second != nullptr);

        // The host hands a parameter's change to the plug-in's processing with the next block.
        parameterNamed (*first, "Bypass").setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        processOneBlock (*first);
        parameterNamed (*second, "Bypass").setValueNotifyingHost (bypassed ? 0.0f : 1.0f);
        processOneBlock (*second);

        juce::MemoryBlock state;
        first->getStateInformation (state);
        second->setStateInformation (state.getData(), (int) state.getSize());

        EXPECT_EQ (parameterNamed (*second, "Bypass").getValue(), bypassed ? 1.0f : 0.0f) << "saved with Bypass " << (bypassed ? "on" : "off");
    }
}

namespace
{
/** Why the bundle's editor may not open here, or an empty text: it reads and writes the user's
    ui-state.json, which on Windows itself is the real user's file (the application-data folder
    does not follow HOME, and the test cannot reach into the bundle to point it elsewhere). Under
    Wine it lies in the build's own Wine prefix. */
juce::String whyTheBundlesEditorMustNotOpen()
{
#if JUCE_WINDOWS
    if (! runsUnderWine())
        return "on Windows the bundle's editor would read and write the real user's ui-state.json, which does "
               "not follow HOME: these tests run under Wine and on Linux only";
#endif

    return {};
}

// Top-level windows need a display: ctest runs these on a virtual one; without one they skip.
class VST3HostEditor : public VST3Host
{
protected:
    void SetUp() override
    {
        if (const auto reason = whyNoWindowCanShow(); reason.isNotEmpty())
            GTEST_SKIP() << reason;

        if (const auto reason = whyTheBundlesEditorMustNotOpen(); reason.isNotEmpty())
            GTEST_SKIP() << reason;

        // The bundle's editor keeps its preferences under the user's folders and would fetch the
        // maker's notice when none was checked lately: a private home whose file says a check has
        // just been made keeps the test off the network and away from the real user's file.
        home.emplace();
        preferences = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Quenmoor/Larkspur/ui-state.json");
        ASSERT_TRUE (preferences.create());
        preferences.replaceWithText ("{\"noticeLastCheckMs\":" + juce::String (juce::Time::currentTimeMillis())
                                     + ",\"noticeRefreshHours\":24}");

        VST3Host::SetUp();
    }

    void TearDown() override { home.reset(); }

    std::optional<ScopedTemporaryHome> home;
    juce::File preferences;
};
} // namespace

// JUCE's host, as several DAWs do, makes a view only to learn that there is one and deletes it
// unseen: the user's file stays as it was, byte for byte (the fixture's file is written in a form
// that any write of the editor would change).
TEST_F (VST3HostEditor, AskingWhetherThereIsAnEditorLeavesThePreferencesFileAsItWas)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    const auto before = preferences.loadFileAsString();

    EXPECT_TRUE (instance->hasEditor());
    pumpMessages (300);

    EXPECT_EQ (preferences.loadFileAsString(), before);
}

TEST_F (VST3HostEditor, OpensTenTimesAtItsFixedSizeAndChangesNoParameter)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    std::vector<float> valuesBefore;

    for (auto* p : instance->getParameters())
        valuesBefore.push_back (p->getValue());

    const auto desktopWindowsBefore = juce::Desktop::getInstance().getNumComponents();

    for (int opening = 1; opening <= 10; ++opening)
    {
        {
            HostWindow host (*instance);
            ASSERT_NE (host.editor, nullptr);
            pumpMessages (150);

            EXPECT_EQ (host.editor->getWidth(), 580) << "opening " << opening;
            EXPECT_EQ (host.editor->getHeight(), 620) << "opening " << opening;
            auto* view = host.pluginView();
            ASSERT_NE (view, nullptr);
            EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 580, 620)) << "opening " << opening;

            if (opening == 1)
            {
                // A host that tries to resize the view gets the fixed size back.
                host.editor->setSize (700, 700);
                pumpMessages (100);
                EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 580, 620));
            }
        }

        pumpMessages (50);
        EXPECT_EQ (instance->getActiveEditor(), nullptr) << "opening " << opening;
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindowsBefore) << "opening " << opening;
    }

    std::vector<float> valuesAfter;

    for (auto* p : instance->getParameters())
        valuesAfter.push_back (p->getValue());

    EXPECT_EQ (valuesAfter, valuesBefore);
}

// Not a check: scripts/screenshot.sh runs it to picture the window for the README.
TEST_F (VST3HostEditor, DISABLED_SavesAScreenshot)
{
    const juce::File shot (juce::SystemStats::getEnvironmentVariable ("LARKSPUR_SCREENSHOT", {}));
    ASSERT_NE (shot, juce::File()) << "LARKSPUR_SCREENSHOT names the picture to write";

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    HostWindow host (*instance);
    pumpMessages (1000);

    // The editor's own pixels: the host's window frames it, a pixel in from its corner.
    const auto view = host.editor->getScreenBounds();
    ASSERT_EQ (view.getWidth(), 580);
    ASSERT_EQ (view.getHeight(), 620);
    const auto area = "580x620+" + juce::String (view.getX()) + "+" + juce::String (view.getY());

    EXPECT_EQ (runCommandWhilePumpingMessages ({ "import", "-window", "root", "-crop", area, "+repage", shot.getFullPathName() }),
               std::optional<juce::uint32> (0));
    EXPECT_TRUE (shot.existsAsFile());
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
/** The editor in JUCE's host on a display that a window manager runs (ctest's second virtual
    display, with openbox), beside another program's window (xmessage) that can take the focus from
    it, as a DAW's own windows do. Pointer and keys go through the X server (xdotool). */
class VST3HostEditorBesideAnotherWindow : public VST3HostEditor
{
protected:
    void SetUp() override
    {
        VST3HostEditor::SetUp();

        if (IsSkipped() || HasFatalFailure())
            return;

        if (const auto reason = whyNoWindowManagerRuns(); reason.isNotEmpty())
            GTEST_SKIP() << reason;

        if (! runCommandWhilePumpingMessages ({ "xdotool", "version" }).has_value())
            GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";

        // On the right, beside the editor.
        ASSERT_TRUE (otherWindow.start (juce::StringArray { "xmessage", "-geometry", "+620+40", "Another program" }));
        otherWindowId = xdotool ({ "search", "--sync", "--onlyvisible", "--class", "Xmessage" }).trim();
        ASSERT_TRUE (otherWindowId.containsOnly ("0123456789") && otherWindowId.isNotEmpty()) << otherWindowId;
    }

    void TearDown() override
    {
        otherWindow.kill();
        VST3HostEditor::TearDown();
    }

    static juce::String whyNoWindowManagerRuns()
    {
        juce::String rootProperty;

        if (runCommandWhilePumpingMessages ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }, &rootProperty) != std::optional<juce::uint32> (0))
            return "xprop could not read the display (Debian package x11-utils)";

        if (! rootProperty.contains ("window id"))
            return "no window manager runs on the display: ctest gives this test a virtual display with openbox "
                   "where openbox is installed (Debian package openbox)";

        return {};
    }

    /** Runs xdotool with the arguments while the windows handle their events, lets the events
        arrive, and gives what it printed. */
    static juce::String xdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);

        juce::String output;
        EXPECT_EQ (runCommandWhilePumpingMessages (command, &output), std::optional<juce::uint32> (0)) << command.joinIntoString (" ");
        pumpMessages (150);
        return output;
    }

    /** A click at a point of the plug-in's view, wherever the window manager put the host's window. */
    static void clickInView (const HostWindow& host, juce::Point<int> pointInView)
    {
        const auto onScreen = host.editor->localPointToGlobal (pointInView);
        xdotool ({ "mousemove", "--sync", juce::String (onScreen.x), juce::String (onScreen.y), "click", "1" });
    }

    // On its message, above the button that would close it.
    void clickTheOtherWindow() { xdotool ({ "mousemove", "--window", otherWindowId, "20", "10", "click", "1" }); }

    juce::ChildProcess otherWindow;
    juce::String otherWindowId;
};

// Where the editor's layout puts two of its buttons: FLAT, and the FIND tag of My Headphones.
const juce::Point<int> flatButtonCentre { 222, 168 };
const juce::Point<int> findTagCentre { 515, 106 };
} // namespace

TEST_F (VST3HostEditorBesideAnotherWindow, TypingReachesThePickerAfterTheFocusWasInAnotherWindow)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    auto& source = parameterNamed (*instance, "My Headphones");
    auto& destination = parameterNamed (*instance, "Flat Or Headphones To Experience");
    ASSERT_EQ (source.getCurrentValueAsText(), "Sennheiser HD 600");

    HostWindow host (*instance);
    auto* hostPeer = host.window.getPeer();
    ASSERT_NE (hostPeer, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return hostPeer->isFocused(); },
                                      5000))
        << "the window manager did not give the new window the focus";
    pumpMessages (200);

    // A button of the editor takes the keyboard focus.
    clickInView (host, flatButtonCentre);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return destination.getValue() == 0.0f; },
                                      5000))
        << "the click on FLAT did not reach the editor";

    // The window manager gives another window the focus.
    clickTheOtherWindow();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! hostPeer->isFocused(); },
                                      5000))
        << "the other window did not take the focus";

    // Back in the editor, the picker opens and the typed words choose a model.
    clickInView (host, findTagCentre);
    xdotool ({ "type", "--delay", "30", "7506" });
    xdotool ({ "key", "Return" });

    const juce::String typedModel ("Sony MDR-7506");
    runMessageLoopUntil ([&]
                         { return source.getCurrentValueAsText() == typedModel; },
                         3000);
    EXPECT_EQ (source.getCurrentValueAsText(), typedModel);
}
#endif
