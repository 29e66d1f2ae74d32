#pragma once

#include "engine/settings/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <thread>

namespace brindlewood::quenchlet
{

/** The two lane-gain links (input gains A/B, output trims A/B): while a link is on, the other
    gain of its pair follows the one that moved.

    A change is only noted where it happens (any thread, inside the framework's notification,
    which holds the changed parameter's listener locks) and applied later on the message thread:
    setting the partner right there would take the two parameters' locks in opposite orders
    when both move on different threads (a deadlock), and a plug-in client may not pass a change
    made inside its own delivery of a host change on to the host. The partner follows within one
    timer tick, and the engine ramps every gain change, so the short delay is not heard. */
class GainLinks
{
public:
    /** The parameters whose changes the links follow, in the order the processor listens to them. */
    static constexpr std::array<const char*, 6> watchedParameterIds {
        ParamIds::inputGainLink, ParamIds::outputGainLink, ParamIds::inputGainDbA,
        ParamIds::inputGainDbB, ParamIds::outputTrimDb, ParamIds::outputTrimDbB
    };

    /** Binds to the parameter tree (not owned; it must outlive this). */
    explicit GainLinks (juce::AudioProcessorValueTreeState& tree);

    /** Notes a change of a link switch or a linked gain; other ids are ignored, as are changes
        made by apply() itself. Any thread: no allocation, no lock. */
    void noteChange (const juce::String& parameterID, float newValue) noexcept;

    /** Sets each partner noted since the last call to its source gain's current value, with host
        notification. Message thread. */
    void apply();

    /** Drops every change noted so far: after a state load, which sets both gains of each pair to
        their saved values, nothing is left to follow. Any thread. */
    void forgetNotedChanges() noexcept;

    /** While alive, changes this thread makes are not noted (apply() setting a partner, a state
        load restoring both gains of a pair); changes other threads make at the same time still
        count. Per instance and lock-free. */
    class ScopedIgnore
    {
    public:
        explicit ScopedIgnore (GainLinks& links) noexcept;
        ~ScopedIgnore();
        ScopedIgnore (const ScopedIgnore&) = delete;
        ScopedIgnore& operator= (const ScopedIgnore&) = delete;

    private:
        std::atomic<std::thread::id>* slot = nullptr;
    };

private:
    enum class Source : int
    {
        none,
        gainA,
        gainB
    };

    bool isIgnoredOnThisThread() const noexcept;

    // The threads whose own changes are not noted: the message thread applying the links, and a
    // host thread loading a state, may be at it at once. A slot holds a default id when free.
    static constexpr std::size_t ignoringSlots = 2;
    static_assert (std::atomic<std::thread::id>::is_always_lock_free);

    juce::AudioProcessorValueTreeState& tree;
    std::array<std::atomic<Source>, 2> pending { Source::none, Source::none };
    std::array<std::atomic<std::thread::id>, ignoringSlots> ignoringThreads {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainLinks)
};

} // namespace brindlewood::quenchlet
