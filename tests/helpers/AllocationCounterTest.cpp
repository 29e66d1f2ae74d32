#include "helpers/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace brindlewood::quenchlet::test
{
namespace
{

// The counter is what every "allocates nothing" test relies on: it must see each way of
// allocating, and only on its own thread.
struct alignas (64) OverAligned
{
    char bytes[64];
};

TEST (AllocationCounter, SeesEveryKindOfAllocation)
{
    struct Case
    {
        const char* name;
        std::function<void()> allocate;
    };
    // Each block goes through a volatile pointer, so the compiler cannot fold an allocation and
    // its release away.
    static void* volatile kept = nullptr;
    static volatile std::size_t bytes = 64;
    const Case cases[] = {
        { "new", [] { kept = new int (3); delete static_cast<int*> (kept); } },
        { "new[]", [] { kept = new char[bytes]; delete[] static_cast<char*> (kept); } },
        { "over-aligned new", [] { kept = new OverAligned {}; delete static_cast<OverAligned*> (kept); } },
        { "malloc", [] { kept = std::malloc (bytes); std::free (kept); } },
        { "calloc", [] { kept = std::calloc (bytes, 4); std::free (kept); } },
        { "realloc", [] { kept = std::realloc (nullptr, bytes); std::free (kept); } },
#if ! defined(__SANITIZE_THREAD__)
        // ThreadSanitizer's allocation hook does not hear aligned_alloc (GCC 12's runtime).
        { "aligned_alloc", [] { kept = std::aligned_alloc (64, bytes); std::free (kept); } },
#endif
        { "std::string", [] { std::string text (bytes, 'x'); kept = text.data(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AllocationCounter counter;
        c.allocate();
        EXPECT_GE (counter.count(), 1u);
    }
}

TEST (AllocationCounter, IgnoresOtherThreads)
{
    const auto countAround = [] (void (*body)())
    {
        AllocationCounter counter;
        std::thread other (body);
        other.join();
        return counter.count();
    };
    countAround ([] {}); // the first thread of the process sets up what later ones reuse
    const auto idle = countAround ([] {});
    const auto busy = countAround ([]
    {
        static void* volatile kept = nullptr;
        for (int i = 0; i < 10; ++i)
        {
            kept = std::malloc (128);
            std::free (kept);
        }
    });
    EXPECT_EQ (busy, idle);
}

} // namespace
} // namespace brindlewood::quenchlet::test
