#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#if JUCE_LINUX
    #include <poll.h>
    #include <signal.h>
    #include <sys/wait.h>
    #include <unistd.h>

/** What `work` gives, worked out in a process of its own that is killed after the time limit: work
    that never ends fails its test at the limit instead of holding the whole run. Nothing when it
    had not ended, or ended without giving all of it. */
inline std::optional<std::string> resultWithinTimeLimit (const std::function<std::string()>& work, int timeLimitMilliseconds = 10000)
{
    int ends[2];

    if (pipe (ends) != 0)
        return std::nullopt;

    const auto child = fork();

    if (child == 0)
    {
        close (ends[0]);
        const auto result = work();
        const auto written = write (ends[1], result.data(), result.size());
        _exit (written == (ssize_t) result.size() ? 0 : 1);
    }

    close (ends[1]);
    std::string result;
    auto ended = false;

    for (const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeLimitMilliseconds;
         child > 0 && ! ended && juce::Time::getMillisecondCounter() < deadline;)
    {
        pollfd reading { ends[0], POLLIN, 0 };

        if (poll (&reading, 1, 50) > 0)
        {
            char buffer[4096];
            const auto got = read (ends[0], buffer, sizeof (buffer));
            result.append (buffer, (size_t) std::max<ssize_t> (got, 0));
            ended = got <= 0;
        }
    }

    close (ends[0]);

    if (child <= 0)
        return std::nullopt;

    if (! ended)
        kill (child, SIGKILL);

    int status = 0;
    waitpid (child, &status, 0);

    if (! ended || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return std::nullopt;

    return result;
}
#endif
