#pragma once

#include "engine/settings/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstddef>

namespace brindlewood::quenchlet
{

/** The two lane-gain links (input gains A/B, output trims A/B): while a link is on, the other
    gain of its pair follows the one that moved.

    A change is only noted where it happens (any thread, inside the framework's notification,
    which holds the changed parameter's listener locks) and applied later on the message thread:
    setting the partner right there would take the two parameters' locks in opposite orders
    when both move on different threads (a deadlock), and a plug-in client may not pass a change
    made inside its own delivery of a host change on to the host. No audio path reads the
    lane-2 gains, so the short delay is never heard. */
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

    /** Makes every pair whose link is on follow its lane-1 gain at the next apply(), replacing
        anything noted before. Used after a state load. */
    void followLaneOneWhereLinked() noexcept;

    /** Sets each partner noted since the last call to its source gain's current value, with host
        notification. Message thread. */
    void apply();

    /** While alive, changes made on this thread are not noted (a state load restores both gains
        of a pair as they were saved). */
    class ScopedIgnore
    {
    public:
        ScopedIgnore();
        ~ScopedIgnore();
        ScopedIgnore (const ScopedIgnore&) = delete;
        ScopedIgnore& operator= (const ScopedIgnore&) = delete;

    private:
        bool wasIgnoring;
    };

private:
    enum class Source : int
    {
        none,
        gainA,
        gainB
    };

    juce::AudioProcessorValueTreeState& tree;
    std::array<std::atomic<Source>, 2> pending { Source::none, Source::none };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainLinks)
};

} // namespace brindlewood::quenchlet
