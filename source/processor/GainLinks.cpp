#include "processor/GainLinks.h"

namespace brindlewood::quenchlet
{

namespace
{
constexpr float switchOnThreshold = 0.5f;
constexpr auto relaxed = std::memory_order_relaxed;

// Raised while this thread sets a partner gain (or loads a state), so that the change it causes
// is not noted. Per thread: a change made on another thread at the same moment still counts.
thread_local bool isIgnoringChanges = false;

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

GainLinks::ScopedIgnore::ScopedIgnore() : wasIgnoring (isIgnoringChanges)
{
    isIgnoringChanges = true;
}

GainLinks::ScopedIgnore::~ScopedIgnore()
{
    isIgnoringChanges = wasIgnoring;
}

GainLinks::GainLinks (juce::AudioProcessorValueTreeState& parameterTree) : tree (parameterTree) {}

void GainLinks::noteChange (const juce::String& parameterID, float newValue) noexcept
{
    if (isIgnoringChanges)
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

void GainLinks::followLaneOneWhereLinked() noexcept
{
    for (size_t pair = 0; pair < linkedPairs.size(); ++pair)
    {
        const auto* link = tree.getRawParameterValue (linkedPairs[pair].link);
        const bool isLinked = link != nullptr && isSwitchOn (link->load (relaxed));
        pending[pair].store (isLinked ? Source::gainA : Source::none, relaxed);
    }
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

        const ScopedIgnore ignore;
        to->setValueNotifyingHost (normalised);
    }
}

} // namespace brindlewood::quenchlet
