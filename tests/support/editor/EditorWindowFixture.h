#pragma once

#include "tests/support/editor/EditorFixture.h"

/** The editor on screen at 0,0 without a title bar, so that its coordinates are the screen's, for
    pointer and key events sent through the X server as a user's are (xdotool). */
class EditorWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        if (const auto reason = whyNoWindowCanShow(); reason.isNotEmpty())
            GTEST_SKIP() << reason;

        if (juce::ChildProcess probe; ! probe.start ("xdotool version"))
            GTEST_SKIP() << "xdotool is not installed";

        showEditor();
    }

    /** Puts the editor on screen at 0,0: SetUp does it, and a test that reopens the editor does it
        again. */
    void showEditor()
    {
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages (200);
        ASSERT_TRUE (editor->isShowing());
    }

    void TearDown() override
    {
        if (editor->isOnDesktop())
            editor->removeFromDesktop();

        EditorFixture::TearDown();
    }

    static void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    /** Runs xdotool with the arguments while the editor keeps handling its messages, then lets the
        events arrive. */
    static void xdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);

        const auto exitCode = runCommandWhilePumpingMessages (command);
        ASSERT_EQ (exitCode, std::optional<juce::uint32> (0)) << command.joinIntoString (" ");
        pumpMessages (150);
    }

    static void clickAt (juce::Point<int> point)
    {
        auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        const auto lastPressBefore = mouse.getLastMouseDownTime();

        // A synchronous move waits for the pointer to move, which it never does when it is
        // already there.
        if (juce::Desktop::getMousePosition() == point)
            xdotool ({ "click", "1" });
        else
            xdotool ({ "mousemove", "--sync", juce::String (point.x), juce::String (point.y), "click", "1" });

        // On a busy machine the window may get the press and its release only after xdotool has
        // ended: wait until both have been handled.
        for (int waited = 0; waited < 5000; waited += 10)
        {
            if (mouse.getLastMouseDownTime() != lastPressBefore && ! mouse.getCurrentModifiers().isAnyMouseButtonDown())
                break;

            pumpMessages (10);
        }
    }

    /** A click in the middle of a component, wherever it stands on screen. */
    static void clickOn (const juce::Component& component, juce::Rectangle<int> localArea)
    {
        clickAt (component.localPointToGlobal (localArea.getCentre()));
    }

    static void clickOn (const juce::Component& component) { clickOn (component, component.getLocalBounds()); }

    static void clickOn (juce::Component& component, juce::Point<int> pointInComponent)
    {
        clickAt (component.getScreenPosition() + pointInComponent);
    }

    /** Types into the focused search field, with the given delay between keys, and waits, on a
        busy machine too, until the field holds the text and has told the editor of the change. */
    void typeText (const juce::String& text, int delayBetweenKeysMs = 30)
    {
        auto& field = Access::searchBox (*editor);
        const auto expected = field.getText() + text;
        xdotool ({ "type", "--delay", juce::String (delayBetweenKeysMs), text });

        for (int waited = 0; field.getText() != expected && waited < 3000; waited += 20)
            pumpMessages (20);

        pumpMessages (100);
    }
    static void pressKey (const juce::String& key) { xdotool ({ "key", key }); }

    juce::Component& child (const juce::String& name) { return Access::child (*editor, name); }
};
