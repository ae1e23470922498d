/*
 * Replaces the global operator new and delete forms, and on glibc without a sanitizer also malloc,
 * calloc and realloc, so that each heap request a thread makes while its counting flag is set adds
 * one to that thread's count. ScopedAllocationCounter's constructor zeroes the count and sets the
 * flag, its destructor clears the flag, and getCount reads the count. Every release goes back to
 * the C function matching the allocation.
 */
#include "tests/support/processor/AllocationCounter.h"

#include <juce_core/system/juce_TargetPlatform.h>

#include <cstdlib>
#include <new>

#if JUCE_WINDOWS
    #include <malloc.h>
#endif

namespace
{
// These are per thread, so allocations made by other threads while a counter exists on this one
// are never counted.
thread_local bool counting = false;
thread_local bool insideOperatorNew = false;
thread_local long allocationCount = 0;

void noteAllocation() noexcept
{
    // On glibc the replaced malloc below also calls this. The flag set around malloc inside
    // operator new keeps one new from counting twice.
    if (counting && ! insideOperatorNew)
        ++allocationCount;
}

void* allocate (std::size_t size)
{
    noteAllocation();
    insideOperatorNew = true;
    // A zero-size request asks for one byte, so new still returns a distinct non-null pointer
    // instead of throwing on a null from malloc (0).
    auto* memory = std::malloc (size == 0 ? 1 : size);
    insideOperatorNew = false;

    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    insideOperatorNew = true;
    const auto align = static_cast<std::size_t> (alignment);
#if JUCE_WINDOWS
    // The Windows C runtime has no aligned_alloc; its aligned blocks need their own free.
    auto* memory = _aligned_malloc (size == 0 ? 1 : size, align);
#else
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at alignment 64 becomes (100 + 63) / 64 * 64 = 128.
    auto* memory = std::aligned_alloc (align, (size + align - 1) / align * align);
#endif
    insideOperatorNew = false;

    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}

void freeAligned (void* memory) noexcept
{
#if JUCE_WINDOWS
    _aligned_free (memory);
#else
    std::free (memory);
#endif
}
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter()
{
    // Zeroed on entry, so each scope counts only its own allocations.
    allocationCount = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }

long ScopedAllocationCounter::getCount() const { return allocationCount; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

// The nothrow form counts like the others, but it hands a null from malloc back to the caller
// instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    insideOperatorNew = true;
    auto* memory = std::malloc (size == 0 ? 1 : size);
    insideOperatorNew = false;
    return memory;
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }

// Sized forms ignore the size; every unaligned block came from malloc, so free releases it.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }

#if defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        #define LARKSPUR_SANITIZED 1
    #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define LARKSPUR_SANITIZED 1
#endif

// A sanitizer brings its own malloc and needs it from the first instruction on: there only
// operator new is counted.
#if defined(__GLIBC__) && ! defined(LARKSPUR_SANITIZED)
// glibc lets the executable stand in for the C allocator; forward to its own entry points. free
// stays glibc's, which releases all of these.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);

    // A definition in the executable takes the place of glibc's. Forwarding to the __libc_ entry
    // points reaches the real allocator without calling back into this function.
    void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (memory, size);
    }
}

// Lets a test check whether plain malloc calls will show up in the count before it expects them
// to.
const bool ScopedAllocationCounter::countsMalloc = true;
#else
const bool ScopedAllocationCounter::countsMalloc = false;
#endif
