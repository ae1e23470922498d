#pragma once

/** Counts the heap allocations that the current thread makes while an instance exists: every
    global operator new, and on glibc also every malloc, calloc and realloc (which JUCE's own
    containers and audio buffers use), except in a build with a sanitizer. Instances do not nest. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    long getCount() const;

    /** True where plain malloc calls are counted too. */
    static const bool countsMalloc;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};
