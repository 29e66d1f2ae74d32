#include "processor/AudioThreadHandshake.h"

#include <thread>

namespace brindlewood::quenchlet
{

namespace
{
// A block usually ends within microseconds: spin first, then give the core away, then sleep.
constexpr int spinPasses = 64;
constexpr int yieldPasses = 256;
constexpr auto passSleep = std::chrono::microseconds (200);
} // namespace

bool waitUntilNoBlockInFlight (const std::atomic<std::int32_t>& blocksInFlight, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    for (int pass = 0;; ++pass)
    {
        if (blocksInFlight.load() == 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        if (pass < spinPasses)
            continue;
        if (pass < yieldPasses)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for (passSleep);
    }
}

} // namespace brindlewood::quenchlet
