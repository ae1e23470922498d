#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

/*  The built bundle, loaded by JUCE's own VST3 host as a host loads it, and its editor shown in a
    host's window.
*/

/** What a host scans: the bundle of this build, three folders above its module binary
    (Contents/<architecture>/), except on Windows, where JUCE 7.0.5's host loads the path it is
    given as the module binary itself. */
inline juce::File getPluginFile()
{
    const juce::File binary (LARKSPUR_VST3_BINARY);
#if JUCE_WINDOWS
    return binary;
#else
    return binary.getParentDirectory().getParentDirectory().getParentDirectory();
#endif
}

class VST3Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formatManager.addFormat (new juce::VST3PluginFormat());

        juce::OwnedArray<juce::PluginDescription> found;
        formatManager.getFormat (0)->findAllTypesForFile (found, getPluginFile().getFullPathName());

        ASSERT_EQ (found.size(), 1) << getPluginFile().getFullPathName();
        description = *found[0];
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance = formatManager.createPluginInstance (description, 48000.0, 512, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    static void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    juce::AudioPluginFormatManager formatManager;
    juce::PluginDescription description;
};

/** The host's window with the plug-in's view in it, placed at 0,0 without a title bar. */
struct HostWindow
{
    explicit HostWindow (juce::AudioPluginInstance& instanceToShow)
        : instance (instanceToShow)
        , editor (instance.createEditorIfNeeded())
    {
        window.setUsingNativeTitleBar (false);
        window.setTitleBarHeight (0);
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);
    }

    ~HostWindow()
    {
        window.clearContentComponent();
        instance.editorBeingDeleted (editor.get());
    }

    // The plug-in's own view, embedded in the host's editor.
    juce::Component* pluginView() const { return editor->getNumChildComponents() > 0 ? editor->getChildComponent (0) : nullptr; }

    juce::AudioPluginInstance& instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::DocumentWindow window { "Larkspur", juce::Colours::black, 0 };
};
