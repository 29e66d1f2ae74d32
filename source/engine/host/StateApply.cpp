/*
 * Turns the parameter tree into a state text and back again. Saving reads every value through a
 * non-strict gatherParameterValues snapshot, adds the tree's extra values, and writes the text
 * into a memory block, which is left empty if memory runs out. Loading parses and validates the
 * text, then queues each parameter change in a fixed-size ChangeList, looking every parameter up
 * first. Only when every lookup succeeds are the changes applied through setValueNotifyingHost, so
 * a failed load leaves the tree untouched. A text without a lane-2 gain takes its lane-1 gain
 * wherever the link switch reads on.
 */
#include "engine/host/StateApply.h"

#include "engine/host/SettingsGather.h"
#include "engine/settings/StateText.h"
#include "engine/settings/ParameterFacts.h"

#include <array>
#include <new>
#include <string_view>

namespace brindlewood::quenchlet
{

namespace
{
    // The crossover and band values the text carries: BandParam 0..15 (StateKey 11..26).
    constexpr int textBandParamCount = BandParam::BandMixLo1;
    // The main parameters a load writes: MainParam::Count less the mix, which no parameter
    // carries, so ten for MainParam 0..10.
    constexpr int mainParameterCount = MainParam::Count - 1;  // mix has no parameter

    struct PendingChange
    {
        juce::RangedAudioParameter* parameter = nullptr;
        float value = 0.0f;
    };

    // Never exceeded. A load adds each main parameter and each text band parameter once. Each
    // extra key is added at most once: from the text by addExtras, or, only when the text lacks
    // it, by addMissingLaneTwoGains.
    constexpr std::size_t maxChanges = mainParameterCount + textBandParamCount + ExtraKey::Count;

    // Collects parameter and plain-value pairs without allocating, so a failed lookup can end the
    // load before anything changes. apply then sets them in the order they were added.
    class ChangeList
    {
    public:
        explicit ChangeList (juce::AudioProcessorValueTreeState& treeToUse) : tree (treeToUse) {}

        // False when the tree has no parameter of that id.
        bool add (const char* id, float value)
        {
            auto* parameter = tree.getParameter (id);
            if (parameter == nullptr)
                return false;
            changes[count++] = { parameter, value };
            return true;
        }

        void apply() const
        {
            // setValueNotifyingHost takes 0..1, so each plain value is first normalised with that
            // parameter's own range.
            for (std::size_t i = 0; i < count; ++i)
                changes[i].parameter->setValueNotifyingHost (changes[i].parameter->convertTo0to1 (changes[i].value));
        }

    private:
        juce::AudioProcessorValueTreeState& tree;
        std::array<PendingChange, maxChanges> changes {};
        std::size_t count = 0;
    };

    // Gives the plain value of a main parameter: the two modes as their choice index, and bypass
    // as 0 or 1. The rest are read through settingField, because the value index equals the
    // MainParam index for 0..10.
    float mainValue (const EngineSettings& settings, int mainParam) noexcept
    {
        switch (mainParam)
        {
            case MainParam::LaneMode: return static_cast<float> (settings.laneMode);
            case MainParam::EngineMode: return static_cast<float> (settings.engineMode);
            case MainParam::Bypass: return settings.bypass ? 1.0f : 0.0f;
            default: return settingField (settings, mainParam);
        }
    }

    // A switch value at or above this reads as on.
    constexpr float switchOnThreshold = 0.5f;

    // A lane-2 gain, the switch that links it to its lane-1 gain, and that lane-1 gain.
    struct LinkedGain
    {
        int laneTwo;          // ExtraKey
        int link;             // ExtraKey
        int laneOne;          // ExtraKey, or -1 for the output trim, which the settings carry
    };

    constexpr LinkedGain linkedGains[] = {
        { ExtraKey::InputGainDbB, ExtraKey::InputGainLink, ExtraKey::InputGainDbA },
        { ExtraKey::OutputTrimDbB, ExtraKey::OutputGainLink, -1 },
    };

    // A text written before the lane-2 gains were saved restores each linked lane-2 gain from
    // lane 1, so that a linked pair comes back together. A text that carries a lane-2 gain gets
    // it back exactly, whatever the link.
    bool addMissingLaneTwoGains (ChangeList& changes, const juce::AudioProcessorValueTreeState& tree,
                                 const StateParseResult& result)
    {
        const StateExtras& extras = result.extras;
        for (const auto& pair : linkedGains)
        {
            const auto laneTwo = static_cast<std::size_t> (pair.laneTwo);
            const auto link = static_cast<std::size_t> (pair.link);
            if (extras.isPresent[laneTwo])
                continue;

            // A link value in the text wins over the tree's current one. With neither, 0 keeps the
            // link off.
            float linkValue = 0.0f;
            if (extras.isPresent[link])
                linkValue = extras.values[link];
            else if (const auto* current = tree.getRawParameterValue (extraParameterId (pair.link)))
                linkValue = current->load (std::memory_order_relaxed);
            // The test is negated so that a NaN link value, which compares false, counts as off.
            if (! (linkValue >= switchOnThreshold))
                continue;

            // The output trim's lane-1 value is the main output trim in the settings. The input
            // gain's comes only from the text; without it, the lane-2 gain stays as the tree holds
            // it.
            float laneOneValue = result.settings.outputTrimDb;
            if (pair.laneOne >= 0)
            {
                if (! extras.isPresent[static_cast<std::size_t> (pair.laneOne)])
                    continue;
                laneOneValue = extras.values[static_cast<std::size_t> (pair.laneOne)];
            }
            // A tree without the lane-2 parameter fails the whole load.
            if (! changes.add (extraParameterId (pair.laneTwo), laneOneValue))
                return false;
        }
        return true;
    }

    // Adds the extras present in the text whose switch kind matches switches. It is called once
    // for switches and once for the rest, so each present key goes in exactly once.
    bool addExtras (ChangeList& changes, const StateExtras& extras, bool switches)
    {
        for (int key = 0; key < ExtraKey::Count; ++key)
        {
            const auto slot = static_cast<std::size_t> (key);
            if (extras.isPresent[slot] && isSwitchExtra (key) == switches
                && ! changes.add (extraParameterId (key), extras.values[slot]))
                return false;
        }
        return true;
    }
} // namespace

StateExtras readStateExtras (const juce::AudioProcessorValueTreeState& tree)
{
    StateExtras extras;
    for (std::size_t key = 0; key < ExtraKey::Count; ++key)
    {
        // getRawParameterValue gives nullptr for an id the tree lacks, so that key is not marked
        // present.
        if (const auto* value = tree.getRawParameterValue (extraParameterId ((int) key)))
        {
            extras.values[key] = value->load (std::memory_order_relaxed);
            extras.isPresent[key] = true;
        }
    }
    return extras;
}

std::string buildStateText (const juce::AudioProcessorValueTreeState& tree)
{
    // With every pointer null and strict off, each value is looked up by id in the tree.
    // Non-strict gathering leaves ok as set, so it is not checked.
    constexpr bool strict = false;
    const std::array<std::atomic<float>*, MainParam::Count> noMainValues {};
    const std::array<std::atomic<float>*, BandParam::Count> noBandValues {};
    bool ok = true;
    const EngineSettings settings = gatherParameterValues (noMainValues, noBandValues, &tree, strict, ok);
    return writeStateText (settings, sanitiseStateExtras (readStateExtras (tree)));
}

void writeStateBlock (const juce::AudioProcessorValueTreeState& tree, juce::MemoryBlock& block)
{
    // Emptied first so that no earlier contents survive. The catch empties it again in case an
    // append was partly done.
    block.reset();
    try
    {
        const std::string text = buildStateText (tree);
        block.append (text.data(), text.size());
    }
    catch (const std::bad_alloc&)
    {
        block.reset();
    }
}

bool applyStateBlock (juce::AudioProcessorValueTreeState& tree, const void* data, int sizeInBytes,
                      EngineSettings& parsed)
{
    // With no data or a size of 0 or less, nothing is parsed and parsed keeps its old value.
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    // The view covers exactly sizeInBytes bytes, so the text needs no terminating zero.
    const StateParseResult result
        = parseStateText (std::string_view (static_cast<const char*> (data), static_cast<std::size_t> (sizeInBytes)));
    if (result.code != StateParseCode::Accepted)
        return false;

    // Every parameter is looked up before the first one changes, so a missing one changes nothing.
    ChangeList changes (tree);
    // Switch extras are queued first, so apply sets them before the main, band and other extra
    // values.
    if (! addExtras (changes, result.extras, true))
        return false;

    for (int mainParam = 0; mainParam < MainParam::Count; ++mainParam)
        if (mainParam != MainParam::Mix && ! changes.add (paramIdFor (mainParam), mainValue (result.settings, mainParam)))
            return false;

    // Only BandParam 0..15, value indices 11..26, travel in the text. The band mixes from
    // BandParam::BandMixLo1 on are not set by a load.
    for (int band = 0; band < textBandParamCount; ++band)
        if (! changes.add (bandParamIds[static_cast<std::size_t> (band)],
                           settingField (result.settings, firstBandSettingsValue + band)))
            return false;

    if (! addExtras (changes, result.extras, false) || ! addMissingLaneTwoGains (changes, tree, result))
        return false;

    changes.apply();
    // Written only after the changes are applied, so every failure path leaves parsed as it was.
    parsed = result.settings;
    return true;
}

} // namespace brindlewood::quenchlet
