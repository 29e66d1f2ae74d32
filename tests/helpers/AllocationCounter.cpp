#include "helpers/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the test program so that allocations made on
// a thread can be counted. Counting is per thread, so other threads never disturb a test.
namespace
{
thread_local bool isCounting = false;
thread_local std::size_t allocationCount = 0;

void* allocate (std::size_t size)
{
    if (isCounting)
        ++allocationCount;
    if (size == 0)
        size = 1;
    if (void* p = std::malloc (size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (isCounting)
        ++allocationCount;
    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace brindlewood::quenchlet::test
{

AllocationCounter::AllocationCounter() noexcept
    : wasCounting (isCounting), startCount (allocationCount)
{
    isCounting = true;
}

AllocationCounter::~AllocationCounter()
{
    isCounting = wasCounting;
}

std::size_t AllocationCounter::count() const noexcept
{
    return allocationCount - startCount;
}

} // namespace brindlewood::quenchlet::test
