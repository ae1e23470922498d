#include "common/MessageBoxIfDisplayed.h"

void showMessageBoxIfDisplayed (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    // JUCE's alert window takes the host down where there is no display (a render server, a
    // scripted session); the window's own lines still tell the user there.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    juce::AlertWindow::showMessageBoxAsync (icon, title, message, {}, nullptr, nullptr);
}
