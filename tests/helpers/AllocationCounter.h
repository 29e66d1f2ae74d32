#pragma once

#include <cstddef>

namespace brindlewood::quenchlet::test
{

/** Counts heap allocations made on the constructing thread while it is alive: operator new and
    the C allocation functions (malloc, calloc, realloc, aligned_alloc and the other aligned
    forms), also inside modules the test loads. Wrap the code that must not allocate (a process
    call) and check count() afterwards. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();
    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    /** Allocations counted so far on this thread. */
    std::size_t count() const noexcept;

private:
    bool wasCounting;
    std::size_t startCount;
};

} // namespace brindlewood::quenchlet::test
