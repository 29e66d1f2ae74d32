/*
 * Tests writeStateBlock, which saves a parameter tree as state text, and applyStateBlock, which
 * loads such text back into a tree and reports the parsed EngineSettings. Helpers set and read
 * parameters by id, take snapshots of normalised values in host order, and wrap the block calls in
 * strings. layoutWithout builds a tree that lacks one parameter, NotificationCounter records host
 * notifications per index, and GainLinkMirror links the lane gains the way the plug-in's processor
 * does. The tests cover the default text, bit-exact round trips, older texts without lane-2 gains,
 * settings-only texts, host notifications, and refusal of bad text or an incomplete tree with
 * nothing changed.
 */
#include "engine/host/StateApply.h"

#include "engine/settings/StateText.h"
#include "helpers/ParameterTreeHost.h"
#include "engine/settings/ParameterFacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// The plug-in's layout without one parameter: a tree in which a lookup fails.
Layout layoutWithout (const juce::String& missingId)
{
    // Copies each parameter of the full layout from a reference host, keeping its id, name, range
    // and default, so the new tree differs only by the skipped id.
    test::ParameterTreeHost reference;
    Layout layout;
    for (auto* parameter : reference.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const juce::String id = ranged->getParameterID();
        if (id == missingId)
            continue;
        const juce::ParameterID parameterId { id, parameterVersion };
        const juce::String name = ranged->getName (100);
        // getDefaultValue is normalised, so it is converted back to real units for the
        // constructors. A choice default is then rounded to an index, and a bool default is split
        // at 0.5.
        const float defaultValue = ranged->convertFrom0to1 (ranged->getDefaultValue());
        // Choice and bool are tested before the float fallback because each needs its own
        // constructor. Anything else is rebuilt as a float with the same normalisable range and
        // label.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged))
            layout.add (std::make_unique<juce::AudioParameterChoice> (parameterId, name, choice->choices,
                                                                      juce::roundToInt (defaultValue)));
        else if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
            layout.add (std::make_unique<juce::AudioParameterBool> (parameterId, name, defaultValue >= 0.5f));
        else
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                parameterId, name, ranged->getNormalisableRange(), defaultValue,
                juce::AudioParameterFloatAttributes().withLabel (ranged->getLabel())));
    }
    return layout;
}

// Converts a real value to its normalised form and sets it through the host path, so tree
// listeners and host notifications fire as they do for automation.
void set (juce::AudioProcessorValueTreeState& tree, const char* id, float value)
{
    auto& parameter = *tree.getParameter (id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

// Reads the tree's cached atomic, which holds real units rather than normalised ones.
float raw (const juce::AudioProcessorValueTreeState& tree, const char* id)
{
    return tree.getRawParameterValue (id)->load();
}

// Collects values in the processor's parameter order, so two snapshots can be compared index by
// index.
std::vector<float> normalisedValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Turns the whole block into a string, so saved texts can be compared directly.
std::string save (const juce::AudioProcessorValueTreeState& tree)
{
    juce::MemoryBlock block;
    writeStateBlock (tree, block);
    return block.toString().toStdString();
}

// Passes the string's size explicitly, so the text needs no terminator; the result says whether
// the text was applied.
bool load (juce::AudioProcessorValueTreeState& tree, const std::string& text, EngineSettings& parsed)
{
    return applyStateBlock (tree, text.data(), int (text.size()), parsed);
}

// Counts the host notifications per parameter index.
struct NotificationCounter : juce::AudioProcessorListener
{
    // Only per-parameter notifications are counted, so audioProcessorChanged does nothing.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++counts[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::map<int, int> counts;
};

// Mirrors the lane gains while their link is on, and copies A to B when a link turns on, the way
// the plug-in's processor keeps linked gains together.
class GainLinkMirror : public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Both link switches and all four gains are listened to: a link turning on starts a copy, and
    // a gain change while linked starts a mirror.
    static constexpr const char* linkIds[] = { ParamIds::inputGainLink, ParamIds::outputGainLink, ParamIds::inputGainDbA,
                                               ParamIds::inputGainDbB, ParamIds::outputTrimDb, ParamIds::outputTrimDbB };

    explicit GainLinkMirror (juce::AudioProcessorValueTreeState& treeToUse) : tree (treeToUse)
    {
        for (const char* id : linkIds)
            tree.addParameterListener (id, this);
    }

    ~GainLinkMirror() override
    {
        for (const char* id : linkIds)
            tree.removeParameterListener (id, this);
    }

    // The link states are read from the tree at callback time. A link turning on copies lane 1
    // into lane 2, and while a link is on, a change to either gain is copied to the other side.
    void parameterChanged (const juce::String& id, float value) override
    {
        if (isMirroring)
            return;
        const bool inputLinked = raw (tree, ParamIds::inputGainLink) >= 0.5f;
        const bool outputLinked = raw (tree, ParamIds::outputGainLink) >= 0.5f;
        if (id == ParamIds::inputGainLink && value >= 0.5f)
            mirror (ParamIds::inputGainDbB, raw (tree, ParamIds::inputGainDbA));
        else if (id == ParamIds::outputGainLink && value >= 0.5f)
            mirror (ParamIds::outputTrimDbB, raw (tree, ParamIds::outputTrimDb));
        else if (inputLinked && id == ParamIds::inputGainDbA)
            mirror (ParamIds::inputGainDbB, value);
        else if (inputLinked && id == ParamIds::inputGainDbB)
            mirror (ParamIds::inputGainDbA, value);
        else if (outputLinked && id == ParamIds::outputTrimDb)
            mirror (ParamIds::outputTrimDbB, value);
        else if (outputLinked && id == ParamIds::outputTrimDbB)
            mirror (ParamIds::outputTrimDb, value);
    }

private:
    void mirror (const char* id, float value)
    {
        // The set below calls parameterChanged again for the mirrored id. Without the flag,
        // mirroring A to B would immediately mirror B back to A.
        isMirroring = true;
        set (tree, id, value);
        isMirroring = false;
    }

    juce::AudioProcessorValueTreeState& tree;
    bool isMirroring = false;
};

// The block starts with five stale bytes, and the matching size shows that writeStateBlock
// replaces the contents rather than appending. A fresh tree must write exactly the default
// settings and default extras.
TEST (StateApply, FreshTreeSavesTheDefaultText)
{
    test::ParameterTreeHost host;
    juce::MemoryBlock block;
    block.append ("stale", 5);
    writeStateBlock (host.tree, block);
    const std::string expected = writeStateText (defaultSettings(), defaultStateExtras());
    ASSERT_EQ (block.getSize(), expected.size());
    EXPECT_EQ (std::string (static_cast<const char*> (block.getData()), block.getSize()), expected);
}

TEST (StateApply, EveryParameterSurvivesSaveAndLoadBitForBit)
{
    // Four fixed seeds keep the run repeatable while covering several random states.
    constexpr std::uint32_t seeds[] = { 99, 100, 101, 102 };
    for (const auto seed : seeds)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

        test::ParameterTreeHost source;
        for (auto* parameter : source.processor.getParameters())
        {
            // A switch is on or off: JUCE keeps an in-between value a host sends it as given.
            const bool isSwitch = dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr;
            const float value = normalised (random);
            parameter->setValueNotifyingHost (isSwitch ? std::round (value) : value);
        }
        // Lane 2's crossovers closer than half an octave, as automation may leave them.
        set (source.tree, ParamIds::lowMidHz2, 1000.0f);
        // For seed 99 this gives 1000 Hz and 1100 Hz, well short of the 1414 Hz that half an
        // octave needs, so the load must bring the pair back unspaced.
        set (source.tree, ParamIds::midHighHz2, 1001.0f + float (seed));
        const std::string text = save (source.tree);

        test::ParameterTreeHost target;
        EngineSettings parsed;
        ASSERT_TRUE (load (target.tree, text, parsed));
        for (const char* id : parameterIdsInHostOrder)
        {
            SCOPED_TRACE (id);
            // Raw and normalised values must both match exactly, not just within a tolerance.
            EXPECT_EQ (raw (target.tree, id), raw (source.tree, id));
            EXPECT_EQ (target.tree.getParameter (id)->getValue(), source.tree.getParameter (id)->getValue());
        }
        // The parsed record must carry the engine mode the source had.
        EXPECT_EQ (parsed.engineMode, int (raw (source.tree, ParamIds::engineMode)));
        // Saving the loaded tree must reproduce the loaded text byte for byte.
        EXPECT_EQ (save (target.tree), text);
    }
}

// A text from before the lane-2 gains were saved: a linked lane-2 gain comes back with its lane-1
// gain, an unlinked one keeps its value.
TEST (StateApply, ATextWithoutLaneTwoGainsBringsThemAlongWhereLinked)
{
    // The settings always carry the lane-1 trim, here -6 dB. inputOnly adds only the lane-1 input
    // gain of 4 dB, and linksOff adds both link switches turned off.
    EngineSettings settings = defaultSettings();
    settings.outputTrimDb = -6.0f;
    StateExtras inputOnly;
    inputOnly.values[ExtraKey::InputGainDbA] = 4.0f;
    inputOnly.isPresent[ExtraKey::InputGainDbA] = true;
    StateExtras linksOff = inputOnly;
    linksOff.values[ExtraKey::InputGainLink] = 0.0f;
    linksOff.isPresent[ExtraKey::InputGainLink] = true;
    linksOff.values[ExtraKey::OutputGainLink] = 0.0f;
    linksOff.isPresent[ExtraKey::OutputGainLink] = true;

    struct Case
    {
        const char* name;
        StateExtras extras;
        float linksBefore;
        float expectedInputB;
        float expectedTrimB;
    };
    constexpr float keptB = 9.0f;
    // Lane-2 gains start at 9 dB. With the links on in the tree and not turned off by the text,
    // lane 2 takes lane 1's values: 4 dB input and -6 dB trim. Links off in the tree or in the
    // text keep 9 dB. With no lane-1 input gain in the text, input B keeps 9 dB, while trim B
    // still follows the -6 dB trim from the settings.
    const Case cases[] = {
        { "linked in the tree", inputOnly, 1.0f, 4.0f, -6.0f },
        { "unlinked in the tree", inputOnly, 0.0f, keptB, keptB },
        { "unlinked by the text", linksOff, 1.0f, keptB, keptB },
        { "no lane-1 input gain either", StateExtras {}, 1.0f, keptB, -6.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        test::ParameterTreeHost host;
        set (host.tree, ParamIds::inputGainLink, c.linksBefore);
        set (host.tree, ParamIds::outputGainLink, c.linksBefore);
        set (host.tree, ParamIds::inputGainDbB, keptB);
        set (host.tree, ParamIds::outputTrimDbB, keptB);

        EngineSettings parsed;
        ASSERT_TRUE (load (host.tree, writeStateText (settings, c.extras), parsed));
        EXPECT_FLOAT_EQ (raw (host.tree, ParamIds::inputGainDbB), c.expectedInputB);
        EXPECT_FLOAT_EQ (raw (host.tree, ParamIds::outputTrimDbB), c.expectedTrimB);
        // The lane-1 trim itself must always come from the text.
        EXPECT_FLOAT_EQ (raw (host.tree, ParamIds::outputTrimDb), -6.0f);
    }
}

TEST (StateApply, SettingsOnlyTextRestoresMainAndBandValuesAndLeavesTheOthersAlone)
{
    test::ParameterTreeHost host;
    // Parameters that a settings-only text does not carry, each set to a known value. The links
    // are off so that neither lane-2 gain follows lane 1.
    const std::pair<const char*, float> untouched[] = {
        { ParamIds::bandMixLo1, 30.0f }, { ParamIds::bandMixHi2, 70.0f }, { ParamIds::inputGainDbA, 5.0f },
        { ParamIds::inputGainDbB, -7.0f }, { ParamIds::outputTrimDbB, 2.0f }, { ParamIds::inputGainLink, 0.0f },
        { ParamIds::outputGainLink, 0.0f }, { ParamIds::outputAutoGain, 1.0f },
    };
    for (const auto& [id, value] : untouched)
        set (host.tree, id, value);

    // Changes main, choice, switch, lane-2 crossover and band values; writeStateText without
    // extras produces a settings-only text.
    EngineSettings saved = defaultSettings();
    saved.sensitivity = 70.0f;
    saved.engineMode = 2;
    saved.laneMode = 3;
    saved.bypass = true;
    saved.outputTrimDb = -6.0f;
    saved.lowMidHzB = 300.0f;
    saved.releaseMsHi = 900.0f;
    saved.bandMixLoA = 10.0f;  // not part of a settings-only text

    EngineSettings parsed;
    ASSERT_TRUE (load (host.tree, writeStateText (saved), parsed));
    EXPECT_EQ (parsed.engineMode, 2);
    EXPECT_NEAR (raw (host.tree, ParamIds::sensitivity), 70.0f, 1e-3f);
    EXPECT_EQ (raw (host.tree, ParamIds::engineMode), 2.0f);
    EXPECT_EQ (raw (host.tree, ParamIds::laneMode), 3.0f);
    EXPECT_EQ (raw (host.tree, ParamIds::bypass), 1.0f);
    EXPECT_NEAR (raw (host.tree, ParamIds::outputTrimDb), -6.0f, 1e-3f);
    // lowMidHzB in the record is restored into the lowMidHz2 parameter.
    EXPECT_EQ (raw (host.tree, ParamIds::lowMidHz2), 300.0f);
    EXPECT_NEAR (raw (host.tree, ParamIds::releaseHi), 900.0f, 1e-3f);
    for (const auto& [id, value] : untouched)
    {
        SCOPED_TRACE (id);
        EXPECT_NEAR (raw (host.tree, id), value, 1e-3f);
    }
}

TEST (StateApply, EveryAppliedParameterNotifiesTheHost)
{
    test::ParameterTreeHost host;
    // Every parameter is moved to 0.3 first, so loading the defaults is a change for each of them.
    for (auto* parameter : host.processor.getParameters())
        parameter->setValueNotifyingHost (0.3f);

    NotificationCounter counter;
    host.processor.addListener (&counter);
    EngineSettings parsed;
    const bool applied = load (host.tree, writeStateText (defaultSettings(), defaultStateExtras()), parsed);
    // The listener is removed before the local counter can go out of scope.
    host.processor.removeListener (&counter);

    ASSERT_TRUE (applied);
    const auto& parameters = host.processor.getParameters();
    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        SCOPED_TRACE (ranged->getParameterID());
        // Exactly one notification per index, so none is missed and none is repeated; an index
        // never notified reads as 0.
        EXPECT_EQ (counter.counts[index], 1);
        EXPECT_FLOAT_EQ (ranged->getValue(), ranged->getDefaultValue());
    }
}

TEST (StateApply, RejectedTextChangesNothing)
{
    const std::string good = writeStateText (defaultSettings(), defaultStateExtras());
    // Each text must be refused: an empty one, one cut short by a byte, one with an altered start,
    // good texts with lines appended, a single lone line, and a line whose value is a word.
    const std::string cases[] = {
        "",
        good.substr (0, good.size() - 1),
        "version=01\n" + good.substr (10),
        good + "band_mix_lo_a=f32:42ca0000\n",
        good + "depth=f32:42480000\n",
        "low_mid_hz_a=f32:469c4200\n",
        "engine_mode=Live\n",
    };

    test::ParameterTreeHost host;
    // Every parameter is set to 0.7, so any partial apply shows up in the comparison.
    for (auto* parameter : host.processor.getParameters())
        parameter->setValueNotifyingHost (0.7f);
    const std::vector<float> before = normalisedValues (host.processor);
    NotificationCounter counter;
    host.processor.addListener (&counter);

    EngineSettings parsed;
    // A sentinel that must still be there after every refusal, so parsed is left untouched when
    // text is refused.
    parsed.sensitivity = -1.0f;
    for (const auto& text : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (load (host.tree, text, parsed));
    }
    // Null data, zero length and negative length must be refused as well.
    EXPECT_FALSE (applyStateBlock (host.tree, nullptr, 10, parsed));
    EXPECT_FALSE (applyStateBlock (host.tree, good.data(), 0, parsed));
    EXPECT_FALSE (applyStateBlock (host.tree, good.data(), -1, parsed));
    host.processor.removeListener (&counter);

    EXPECT_EQ (normalisedValues (host.processor), before);
    // A refused text must not notify the host about any parameter.
    EXPECT_TRUE (counter.counts.empty());
    EXPECT_EQ (parsed.sensitivity, -1.0f);
}

TEST (StateApply, AMissingNeededParameterChangesNothing)
{
    // Sensitivity 90 marks a successful apply; the same settings are written once with extras and
    // once without.
    EngineSettings loud = defaultSettings();
    loud.sensitivity = 90.0f;
    const std::string withExtras = writeStateText (loud, defaultStateExtras());
    const std::string settingsOnly = writeStateText (loud);

    struct Case
    {
        const char* missingId;
        // A reference to one of the two texts above, which outlive the cases.
        const std::string& text;
        bool shouldApply;
    };
    // Missing a main or band parameter refuses both kinds of text. Missing a parameter that only
    // the extras set refuses the full text, but the settings-only text still applies without it.
    const Case cases[] = {
        { ParamIds::release, settingsOnly, false },
        { ParamIds::bypass, withExtras, false },
        { ParamIds::releaseHi, settingsOnly, false },
        { ParamIds::bandMixHi2, withExtras, false },
        { ParamIds::outputAutoGain, withExtras, false },
        { ParamIds::bandMixHi2, settingsOnly, true },   // only needed when its line is present
        { ParamIds::inputGainDbB, settingsOnly, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("without ") + c.missingId + (c.shouldApply ? ", settings only" : ""));
        // The host is built from the reduced layout, so looking up the skipped id fails there.
        test::ParameterTreeHost host (layoutWithout (c.missingId));
        const std::vector<float> before = normalisedValues (host.processor);
        EngineSettings parsed;
        EXPECT_EQ (load (host.tree, c.text, parsed), c.shouldApply);
        if (c.shouldApply)
            EXPECT_NEAR (raw (host.tree, ParamIds::sensitivity), 90.0f, 1e-3f);
        else
            EXPECT_EQ (normalisedValues (host.processor), before);
    }
}

TEST (StateApply, LinkedGainsComeBackAsSavedWhateverTheCurrentLinks)
{
    struct Case
    {
        const char* name;
        bool savedLinks;
        float savedA;
        float savedB;
    };
    const Case cases[] = {
        { "saved unlinked, loaded while linked", false, -3.0f, 2.0f },
        { "saved linked, loaded while unlinked", true, 4.0f, 4.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        test::ParameterTreeHost source;
        // The source has no mirror, so its values are stored as given. The input gains are the
        // trims swapped and raised by 5 dB: -3 and 2 give inputs 7 and 2, so A and B differ in the
        // unlinked case.
        const float links = c.savedLinks ? 1.0f : 0.0f;
        set (source.tree, ParamIds::inputGainLink, links);
        set (source.tree, ParamIds::outputGainLink, links);
        set (source.tree, ParamIds::outputTrimDb, c.savedA);
        set (source.tree, ParamIds::outputTrimDbB, c.savedB);
        set (source.tree, ParamIds::inputGainDbA, c.savedB + 5.0f);
        set (source.tree, ParamIds::inputGainDbB, c.savedA + 5.0f);
        const std::string text = save (source.tree);

        test::ParameterTreeHost target;
        // The target has a mirror, the opposite link states and trims of -10 and 10 dB. The mirror
        // therefore reacts to links and gains while the load applies them, yet every value must
        // end as saved.
        GainLinkMirror mirror (target.tree);
        set (target.tree, ParamIds::inputGainLink, 1.0f - links);
        set (target.tree, ParamIds::outputGainLink, 1.0f - links);
        set (target.tree, ParamIds::outputTrimDb, -10.0f);
        set (target.tree, ParamIds::outputTrimDbB, 10.0f);

        EngineSettings parsed;
        ASSERT_TRUE (load (target.tree, text, parsed));
        for (const char* id : { ParamIds::inputGainLink, ParamIds::outputGainLink, ParamIds::outputTrimDb,
                                ParamIds::outputTrimDbB, ParamIds::inputGainDbA, ParamIds::inputGainDbB })
        {
            SCOPED_TRACE (id);
            EXPECT_NEAR (raw (target.tree, id), raw (source.tree, id), 1e-3f);
        }
    }
}

} // namespace
} // namespace brindlewood::quenchlet
