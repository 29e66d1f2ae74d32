/*
 * Tests clap::sliceBlockAtEvents by giving it a CLAP input event list backed by a vector and
 * logging each callback as text. SliceLog owns the events, and at() adds them before run(). run()
 * builds a clap_input_events_t whose ctx points back to the SliceLog, then returns the log for
 * comparison with an expected string.
 */
#include "clap/ClapEventSlicer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindlewood::quenchlet::test
{
namespace
{

// Records the order of slices and events as text, e.g. "s0+10 e10 s10+6".
struct SliceLog
{
    std::vector<clap_event_header_t> events;
    std::string log;

    std::string run (uint32_t frames)
    {
        clap_input_events_t list {};
        list.ctx = this;
        // The size and get lambdas capture nothing so they convert to the C function pointers the
        // struct needs, and they reach the vector through ctx instead.
        list.size = [] (const clap_input_events_t* l) { return static_cast<uint32_t> (static_cast<SliceLog*> (l->ctx)->events.size()); };
        list.get = [] (const clap_input_events_t* l, uint32_t i) -> const clap_event_header_t*
        { return &static_cast<SliceLog*> (l->ctx)->events[i]; };

        // The event callback and the slice callback append to the same log, so the string records
        // their interleaving.
        clap::sliceBlockAtEvents (
            &list, frames,
            [this] (const clap_event_header_t& h) { log += "e" + std::to_string (h.time) + " "; },
            [this] (uint32_t start, uint32_t length) { log += "s" + std::to_string (start) + "+" + std::to_string (length) + " "; });
        return log;
    }

    void at (uint32_t time)
    {
        events.push_back ({ sizeof (clap_event_header_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 });
    }
};

TEST (ClapEventSlicer, CutsTheBlockAtEachEventAndNowhereElse)
{
    struct Case
    {
        std::vector<uint32_t> times;
        uint32_t frames;
        const char* expected;
    };

    // In the case {8, 3}, the block is sliced to 8 and event 8 is applied. Event 3 then fires at
    // frame 8 with no slice back to 3, and the remainder is s8+8.
    const Case cases[] {
        { {}, 16, "s0+16 " },
        { { 10 }, 16, "s0+10 e10 s10+6 " },
        { { 0 }, 16, "e0 s0+16 " },
        { { 15 }, 16, "s0+15 e15 s15+1 " },
        { { 4, 4, 9 }, 16, "s0+4 e4 e4 s4+5 e9 s9+7 " },
        // Out of order or past the block: applied where the block has got to, never backwards.
        { { 8, 3 }, 16, "s0+8 e8 e3 s8+8 " },
        { { 40 }, 16, "s0+16 e40 " },
        { { 0, 5 }, 0, "e0 e5 " },
    };

    for (const auto& c : cases)
    {
        // SCOPED_TRACE labels each failure with that case's expected log.
        SCOPED_TRACE (c.expected);
        SliceLog slicer;

        for (const auto t : c.times)
            slicer.at (t);

        EXPECT_EQ (slicer.run (c.frames), c.expected);
    }
}

TEST (ClapEventSlicer, ProcessesTheWholeBlockWithoutAnEventList)
{
    std::string log;
    // A null list still gets one slice covering the whole block.
    clap::sliceBlockAtEvents (
        nullptr, 32, [&] (const clap_event_header_t&) { log += "e "; },
        [&] (uint32_t start, uint32_t length) { log += "s" + std::to_string (start) + "+" + std::to_string (length); });
    EXPECT_EQ (log, "s0+32");
}

} // namespace
} // namespace brindlewood::quenchlet::test
