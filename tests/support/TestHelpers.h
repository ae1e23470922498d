#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

/*  Helpers shared by the test files: signals, bit-exact comparison, the largest sample step, the
    message queue and a private home folder.
*/

/** A sine of the given frequency and amplitude, starting at phase 0, the same on every channel. */
inline juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double sampleRate, double frequency, float amplitude)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            signal.setSample (channel, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / sampleRate));

    return signal;
}

/** Uniform noise in [-amplitude, amplitude), each channel its own; the same seed gives the same noise. */
inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, int seed, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> noise (numChannels, numSamples);
    juce::Random random (seed);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return noise;
}

/** One channel of makeNoise as a plain list, for code that takes samples one at a time. */
inline std::vector<float> makeNoiseSamples (int numSamples, int seed, float amplitude = 1.0f)
{
    const auto noise = makeNoise (1, numSamples, seed, amplitude);
    return { noise.getReadPointer (0), noise.getReadPointer (0) + numSamples };
}

/** The text written the given number of times over, for inputs of any size. */
inline std::string repeated (const std::string& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

/** Whether two values hold the same bits: unlike ==, NaN equals the same NaN and -0 differs from +0.
    For numbers and arrays of numbers; a record with padding needs a comparison field by field. */
template <typename Value>
bool sameBits (const Value& a, const Value& b)
{
    static_assert (std::is_trivially_copyable_v<Value>);
    return std::memcmp (&a, &b, sizeof (Value)) == 0;
}

/** Whether two buffers have the same shape and every sample the same bits; names the first
    difference otherwise. */
inline ::testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    if (actual.getNumChannels() != expected.getNumChannels() || actual.getNumSamples() != expected.getNumSamples())
        return ::testing::AssertionFailure() << actual.getNumChannels() << " x " << actual.getNumSamples() << " samples instead of "
                                             << expected.getNumChannels() << " x " << expected.getNumSamples();

    for (int channel = 0; channel < actual.getNumChannels(); ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            if (! sameBits (actual.getSample (channel, i), expected.getSample (channel, i)))
                return ::testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": "
                                                     << actual.getSample (channel, i) << " instead of " << expected.getSample (channel, i);

    return ::testing::AssertionSuccess();
}

/** The largest difference between neighbouring samples of any channel, for the samples from start
    to end (exclusive), each compared with the one before it. */
inline float largestStep (const juce::AudioBuffer<float>& signal, int start, int end)
{
    auto largest = 0.0f;

    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
        for (int i = juce::jmax (1, start); i < end; ++i)
            largest = juce::jmax (largest, std::abs (signal.getSample (channel, i) - signal.getSample (channel, i - 1)));

    return largest;
}

/** Runs every message posted so far, however slowly the machine goes: the queue is first in, first
    out, so once a marker posted now has run, so has everything before it. Call it on the message
    thread; false when the marker has not run within the time limit. */
inline bool drainMessageQueue (int timeLimitMilliseconds = 10000)
{
    auto markerRan = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([markerRan]
                                     { *markerRan = true; });

    for (auto slice = 0; slice < timeLimitMilliseconds / 10 && ! *markerRan; ++slice)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return *markerRan;
}

/** Whether this Windows program runs under Wine rather than on Windows itself: Wine's ntdll has an
    export of its own that Windows lacks. */
inline bool runsUnderWine()
{
#if JUCE_WINDOWS
    juce::DynamicLibrary ntdll ("ntdll.dll");
    return ntdll.getFunction ("wine_get_version") != nullptr;
#else
    return false;
#endif
}

/** Why a notice fetch that a server holds up cannot be ended here, or an empty text. Under Wine,
    WinINet's InternetCloseHandle does not end a read waiting for data on another thread, and the
    receive timeouts are not applied: the fetch, and whatever waits for its worker, waits for the
    server. Windows itself ends such a read at once. */
inline juce::String whyAHeldUpFetchCannotEndHere()
{
    if (runsUnderWine())
        return "under Wine, WinINet's InternetCloseHandle does not end a read waiting for data on another "
               "thread and the receive timeouts are not applied: a held-up fetch, and whatever waits for "
               "its worker, would wait for the server";

    return {};
}

/** Why no window can be shown here, or an empty text. ctest gives the window tests a virtual display
    of their own wherever Xvfb is installed. */
inline juce::String whyNoWindowCanShow()
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        return {};

    return "no display: ctest starts a virtual one for the window tests where Xvfb is installed (Debian "
           "package xvfb); run by hand, a test program needs scripts/with-virtual-display.sh";
}

/** How many threads of this process bear the name, where the system lists them (Linux, under
    /proc); nothing elsewhere. */
inline std::optional<int> countThreadsNamed (const juce::String& name)
{
#if JUCE_LINUX
    int count = 0;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trimEnd() == name)
            ++count;

    return count;
#else
    // Under Wine the path would name the Linux process that runs Wine, whose threads bear no
    // Windows thread's name.
    juce::ignoreUnused (name);
    return std::nullopt;
#endif
}

/** Runs the message loop until done() holds or the time limit has passed; false on the limit. */
inline bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

/** Runs a command to its end while the message loop goes on, as the tools that act on the test's
    own windows need (xdotool, xprop): those windows must keep handling their events meanwhile. The
    command's exit code, or nothing when it could not start or had not ended by the deadline (it
    is then killed); output, if given, receives what it printed. */
inline std::optional<juce::uint32> runCommandWhilePumpingMessages (const juce::StringArray& command,
                                                                   juce::String* output = nullptr,
                                                                   int deadlineMs = 60000)
{
    juce::ChildProcess process;

    if (! process.start (command))
        return std::nullopt;

    // Read as it comes: a tool that prints more than the pipe holds waits until it is read. JUCE's
    // read waits for the pipe, so it has a thread of its own; it ends when the tool has gone.
    juce::MemoryOutputStream printed;
    std::thread reader ([&process, &printed]
                        {
                            char buffer[4096];

                            for (int bytesRead; (bytesRead = process.readProcessOutput (buffer, (int) sizeof (buffer))) > 0;)
                                printed.write (buffer, (size_t) bytesRead); });

    const auto ended = runMessageLoopUntil ([&process]
                                            { return ! process.isRunning(); },
                                            deadlineMs);

    if (! ended)
        process.kill();

    reader.join();

    if (output != nullptr)
        *output = printed.toString();

    if (! ended)
        return std::nullopt;

    return process.getExitCode();
}

/** Sets an environment variable of this process, which the programs it starts inherit, while the
    object lives; the destructor gives it back its earlier value, or unsets it. Values beyond ASCII
    are kept whole on every platform. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameToSet, const juce::String& value)
        : name (nameToSet)
    {
#if JUCE_WINDOWS
        if (const auto* before = _wgetenv (name.toWideCharPointer()))
            previousValue = juce::String (before);
#else
        if (const auto* before = std::getenv (name.toRawUTF8()))
            previousValue = juce::String::fromUTF8 (before);
#endif

        set (value);
    }

    /** Unsets it while the object lives. */
    ScopedEnvironmentVariable (const char* nameToUnset, std::nullopt_t)
        : ScopedEnvironmentVariable (nameToUnset, juce::String())
    {
        set (std::nullopt);
    }

#if ! JUCE_WINDOWS
    /** The bytes as they are, UTF-8 or not, as a user's environment may hold them. */
    ScopedEnvironmentVariable (const char* nameToSet, const std::string& bytes)
        : ScopedEnvironmentVariable (nameToSet, juce::String())
    {
        setenv (name.toRawUTF8(), bytes.c_str(), 1);
    }
#endif

    ~ScopedEnvironmentVariable()
    {
        set (previousValue);
    }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    // Nothing unsets it.
    void set (const std::optional<juce::String>& value) const
    {
#if JUCE_WINDOWS
        // The wide form: the narrow one would pass the text through the ANSI code page.
        _wputenv_s (name.toWideCharPointer(), value.has_value() ? value->toWideCharPointer() : L"");
#else
        if (value.has_value())
            setenv (name.toRawUTF8(), value->toRawUTF8(), 1);
        else
            unsetenv (name.toRawUTF8());
#endif
    }

    const juce::String name;
    std::optional<juce::String> previousValue;
};

/** A new empty folder that serves as the process's home folder (HOME) while the object lives, so
    that everything kept under the user's folders (~/.config on Linux) lands there. The destructor
    gives HOME back its earlier value, or unsets it, and deletes the folder. One at a time. */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome() = default;
    ~ScopedTemporaryHome() { folder.deleteRecursively(); }

    const juce::File& getFolder() const { return folder; }

    ScopedTemporaryHome (const ScopedTemporaryHome&) = delete;
    ScopedTemporaryHome& operator= (const ScopedTemporaryHome&) = delete;

private:
    static juce::File makeFolder()
    {
        const auto made = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("larkspur-home-" + juce::Uuid().toString());
        made.createDirectory();
        return made;
    }

    const juce::File folder = makeFolder();
    const ScopedEnvironmentVariable home { "HOME", folder.getFullPathName() };
};
