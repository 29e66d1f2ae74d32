#include "ui_pro/DesignTokens.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// The token record's first use, in a program of its own: nothing else here touches the tokens,
// so this test sees the record built, and only once, while several threads ask for it at once.
namespace brindlewood::ui_pro
{
namespace
{

TEST (DesignTokensFirstUse, ConcurrentFirstUseSeesOneRecord)
{
    ASSERT_EQ (designTokensBuildCount(), 0) << "the record must not exist before this test";

    constexpr std::size_t threadCount = 8;
    struct Seen
    {
        const DesignTokens* record = nullptr;
        int designWidth = 0;
        juce::uint32 lastColour = 0;  // the record's last field: a half-built record shows zero
    };
    std::array<Seen, threadCount> seen {};
    std::atomic<std::size_t> waiting { 0 };
    std::atomic<bool> go { false };

    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < threadCount; ++i)
        threads.emplace_back ([&, i]
        {
            waiting.fetch_add (1);
            while (! go.load())
                std::this_thread::yield();
            const auto& tokens = getDesignTokens();
            seen[i] = { &tokens, tokens.designSize.width, tokens.presetBrowserMetrics.colours.back().getARGB() };
        });
    while (waiting.load() < threadCount)
        std::this_thread::yield();
    go.store (true);
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (designTokensBuildCount(), 1);
    for (const auto& s : seen)
    {
        EXPECT_EQ (s.record, seen[0].record);
        EXPECT_EQ (s.designWidth, 1672);
        EXPECT_EQ (s.lastColour, 0xfff67f2du);
    }
    EXPECT_EQ (&getDesignTokens(), seen[0].record);
    EXPECT_EQ (designTokensBuildCount(), 1);
}

} // namespace
} // namespace brindlewood::ui_pro
