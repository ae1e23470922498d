#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS

    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>

    #include <atomic>
    #include <chrono>
    #include <thread>

/*  A FIFO made at a path, watched while the object lives. Whoever opens it to read waits for a
    writer that never comes; the watch opens the writing end as soon as a reader waits, which lets
    that reader go with nothing to read, and notes that one came. A test that would hang for ever
    fails instead.
*/
class WatchedFifo
{
public:
    explicit WatchedFifo (const juce::File& fifoToMake)
        : fifo (fifoToMake)
    {
        fifo.getParentDirectory().createDirectory();
        made = mkfifo (path(), 0600) == 0;
        watch = std::thread ([this]
                             { watchForReaders(); });
    }

    ~WatchedFifo()
    {
        stopped = true;
        watch.join();
        fifo.deleteFile();
    }

    bool wasMade() const { return made; }
    bool wasOpenedToRead() const { return readerCame; }

    /** Whether the path still names this FIFO, neither moved nor replaced. */
    bool isInPlace() const
    {
        struct stat info;
        return lstat (path(), &info) == 0 && S_ISFIFO (info.st_mode);
    }

    WatchedFifo (const WatchedFifo&) = delete;
    WatchedFifo& operator= (const WatchedFifo&) = delete;

private:
    const char* path() const { return fifo.getFullPathName().toRawUTF8(); }

    void watchForReaders()
    {
        const auto pathToWatch = fifo.getFullPathName();

        while (! stopped)
        {
            // Without a reader the FIFO refuses a writer that will not wait.
            if (const auto writer = open (pathToWatch.toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
            {
                struct stat info;

                if (fstat (writer, &info) == 0 && S_ISFIFO (info.st_mode))
                    readerCame = true;

                close (writer);
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    const juce::File fifo;
    bool made = false;
    std::atomic<bool> readerCame { false }, stopped { false };
    std::thread watch;
};

#endif
