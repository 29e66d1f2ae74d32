#include "processor/GainLinks.h"

namespace brindlewood::quenchlet
{

namespace
{
constexpr float switchOnThreshold = 0.5f;
constexpr auto relaxed = std::memory_order_relaxed;

struct LinkedPair
{
    const char* gainA;
    const char* gainB;
    const char* link;
};

constexpr std::array<LinkedPair, 2> linkedPairs { {
    { ParamIds::inputGainDbA, ParamIds::inputGainDbB, ParamIds::inputGainLink },
    { ParamIds::outputTrimDb, ParamIds::outputTrimDbB, ParamIds::outputGainLink },
} };

bool isSwitchOn (float value) noexcept
{
    return value >= switchOnThreshold; // a NaN compares false: off
}
} // namespace

GainLinks::ScopedIgnore::ScopedIgnore (GainLinks& links) noexcept
{
    const auto self = std::this_thread::get_id();
    for (auto& candidate : links.ignoringThreads)
        if (candidate.load (relaxed) == self)
            return; // nested: the outer scope releases the slot

    for (auto& candidate : links.ignoringThreads)
    {
        auto expected = std::thread::id {};
        if (candidate.compare_exchange_strong (expected, self, relaxed))
        {
            slot = &candidate;
            return;
        }
    }
    // More threads than slots at once: this thread's changes are noted after all. A partner
    // apply() set is then found equal on the next tick, and a load forgets its notes when done.
}

GainLinks::ScopedIgnore::~ScopedIgnore()
{
    if (slot != nullptr)
        slot->store (std::thread::id {}, relaxed);
}

bool GainLinks::isIgnoredOnThisThread() const noexcept
{
    // Reads the thread's id (no thread-local storage) and compares: safe on the audio thread.
    const auto self = std::this_thread::get_id();
    for (const auto& candidate : ignoringThreads)
        if (candidate.load (relaxed) == self)
            return true;
    return false;
}

GainLinks::GainLinks (juce::AudioProcessorValueTreeState& parameterTree) : tree (parameterTree) {}

void GainLinks::noteChange (const juce::String& parameterID, float newValue) noexcept
{
    if (isIgnoredOnThisThread())
        return;

    for (size_t pair = 0; pair < linkedPairs.size(); ++pair)
    {
        const auto& linked = linkedPairs[pair];
        if (parameterID == linked.link)
        {
            // Switching a link on copies lane 1's gain to lane 2; switching it off changes nothing.
            if (isSwitchOn (newValue))
                pending[pair].store (Source::gainA, relaxed);
            return;
        }

        const bool isGainA = parameterID == linked.gainA;
        if (! isGainA && parameterID != linked.gainB)
            continue;

        const auto* link = tree.getRawParameterValue (linked.link);
        if (link != nullptr && isSwitchOn (link->load (relaxed)))
            pending[pair].store (isGainA ? Source::gainA : Source::gainB, relaxed);
        return;
    }
}

void GainLinks::forgetNotedChanges() noexcept
{
    for (auto& source : pending)
        source.store (Source::none, relaxed);
}

void GainLinks::apply()
{
    for (size_t pair = 0; pair < linkedPairs.size(); ++pair)
    {
        const auto source = pending[pair].exchange (Source::none, relaxed);
        if (source == Source::none)
            continue;

        const auto& linked = linkedPairs[pair];
        const bool fromA = source == Source::gainA;
        const auto* from = tree.getRawParameterValue (fromA ? linked.gainA : linked.gainB);
        auto* to = tree.getParameter (fromA ? linked.gainB : linked.gainA);
        if (from == nullptr || to == nullptr)
            continue;

        const auto normalised = to->convertTo0to1 (from->load (relaxed));
        if (normalised == to->getValue())
            continue;

        const ScopedIgnore ignore (*this);
        to->setValueNotifyingHost (normalised);
    }
}

} // namespace brindlewood::quenchlet
