/*
 * Presents a JUCE processor's parameters to a CLAP host. build makes one Entry per parameter with
 * a hashed id, a sorted id-to-index table and per-parameter atomic flag and value slots; every
 * other method indexes these, so build comes first. Host queries convert between JUCE's normalised
 * 0–1 values and plain values through the parameter's range, or pass normalised values through
 * when there is none. Host changes enter through applyEvent, which marks the parameter and thread
 * it is setting. The plug-in's own changes collect in the atomic slots through noteValueChange and
 * noteGesture and leave through pushPendingEvents.
 */
#include "clap/ClapParams.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace brindlewood::quenchlet::clap
{

namespace
{
    // JUCE's VST3 client clears the sign bit of the hash (some hosts reject negative ids); ours
    // must give the same number so that both modules name a parameter alike.
    constexpr uint32_t parameterIdMask = 0x7fffffffu;

    // Bits of a parameter's pending-output flags.
    constexpr uint32_t pendingGestureBegin = 1u << 0;
    constexpr uint32_t pendingValue = 1u << 1;
    constexpr uint32_t pendingGestureEnd = 1u << 2;

    // Stepped parameters with at most this many values are matched by their texts when parsing.
    constexpr double maxEnumeratedSteps = 1024.0;

    // Parameters carrying a string id are named by it; others fall back to their index as text, so
    // their id follows their position in the list.
    juce::String idStringOf (const juce::AudioProcessorParameter& parameter, int index)
    {
        if (auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
            return withId->getParameterID();

        return juce::String (index);
    }

    // Only whole numbers equal their floor: 2.0 passes, 0.5 gives floor 0 and fails.
    bool isIntegral (float value) noexcept
    {
        return std::floor (value) == value;
    }

    // Only the first character is checked: "-3" and ".5" pass, "Off" does not.
    bool startsLikeNumber (const juce::String& text) noexcept
    {
        const auto first = text[0];
        return juce::CharacterFunctions::isDigit (first) || first == '-' || first == '+' || first == '.';
    }

    // copyToUTF8 cuts the text so that it fits capacity, terminator included.
    void copyText (const juce::String& text, char* buffer, std::size_t capacity) noexcept
    {
        text.copyToUTF8 (buffer, capacity);
    }
} // namespace

clap_id parameterIdFor (const juce::String& parameterId) noexcept
{
    // The int hash is reinterpreted as unsigned before masking, so a negative hash such as -5
    // (0xFFFFFFFB) becomes 0x7FFFFFFB.
    return static_cast<clap_id> (parameterId.hashCode()) & parameterIdMask;
}

void ClapParams::build (juce::AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    bypassParameter = processor.getBypassParameter();
    entries.clear();
    // Cookies handed to the host are addresses inside entries, so the storage must not move while
    // they are in use; reserving makes the loop's push_backs allocate once.
    entries.reserve (static_cast<std::size_t> (parameters.size()));
    indexById.clear();

    for (int index = 0; index < parameters.size(); ++index)
    {
        Entry entry;
        entry.parameter = parameters[index];
        entry.ranged = dynamic_cast<juce::RangedAudioParameter*> (entry.parameter);
        entry.id = parameterIdFor (idStringOf (*entry.parameter, index));

        // Stepped means a discrete or boolean ranged parameter whose interval and start are whole,
        // with an interval of at least 1. Start 0 with interval 1 qualifies; an interval of 0.5
        // does not.
        if (entry.ranged != nullptr && (entry.parameter->isDiscrete() || entry.parameter->isBoolean()))
        {
            const auto& range = entry.ranged->getNormalisableRange();
            entry.isStepped = range.interval >= 1.0f && isIntegral (range.interval) && isIntegral (range.start);
        }

        // The index recorded is entries.size() before the push, which equals the loop index.
        indexById.emplace_back (entry.id, static_cast<uint32_t> (entries.size()));
        entries.push_back (entry);
    }

    // Pairs sort by id first, which find's lower_bound relies on.
    std::sort (indexById.begin(), indexById.end());
    // Two id strings with the same hash would make one parameter unreachable for the host.
    jassert (std::adjacent_find (indexById.begin(), indexById.end(),
                                 [] (const auto& a, const auto& b) { return a.first == b.first; })
             == indexById.end());

    // Atomics can be neither copied nor moved, so they live in fixed arrays sized once per build
    // instead of inside Entry.
    pendingFlags = std::make_unique<std::atomic<uint32_t>[]> (entries.size());
    pendingValues = std::make_unique<std::atomic<float>[]> (entries.size());

    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // The explicit stores give each slot zero whatever the atomic's default construction
        // leaves.
        pendingFlags[i].store (0);
        pendingValues[i].store (0.0f);
    }

    hasPending.store (false);
}

bool ClapParams::getInfo (uint32_t index, clap_param_info_t& info) const
{
    if (index >= entries.size())
        return false;

    const auto& entry = entries[index];
    const auto& parameter = *entry.parameter;

    // Value-initialising clears flags and every text field before the chosen bits are ORed in.
    info = {};
    info.id = entry.id;
    info.cookie = const_cast<Entry*> (&entry);

    if (parameter.isAutomatable())
        info.flags |= CLAP_PARAM_IS_AUTOMATABLE;

    if (entry.isStepped)
        info.flags |= CLAP_PARAM_IS_STEPPED;

    if (entry.isStepped && dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr)
        info.flags |= CLAP_PARAM_IS_ENUM;

    if (&parameter == bypassParameter)
        info.flags |= CLAP_PARAM_IS_BYPASS;

    // One character less than the field leaves room for the terminator.
    copyText (parameter.getName (static_cast<int> (CLAP_NAME_SIZE) - 1), info.name, CLAP_NAME_SIZE);
    info.module[0] = '\0';
    // Bounds are the plain values at normalised 0 and 1: a range of -60..0 reports -60 and 0, and
    // a parameter without a range reports 0 and 1.
    info.min_value = toPlain (entry, 0.0f);
    info.max_value = toPlain (entry, 1.0f);
    info.default_value = toPlain (entry, parameter.getDefaultValue());
    return true;
}

bool ClapParams::getValue (clap_id id, double& plainValue) const
{
    const auto* entry = find (id);

    if (entry == nullptr)
        return false;

    plainValue = toPlain (*entry, entry->parameter->getValue());
    return true;
}

bool ClapParams::valueToText (clap_id id, double plainValue, char* buffer, uint32_t capacity) const
{
    const auto* entry = find (id);

    if (entry == nullptr || buffer == nullptr || capacity == 0 || ! std::isfinite (plainValue))
        return false;

    // The plain value is normalised first, rounded when stepped, so 2.6 on a stepped parameter
    // shows the text for 3.
    copyText (textFor (*entry, toNormalised (*entry, plainValue)), buffer, capacity);
    return true;
}

bool ClapParams::textToValue (clap_id id, const char* text, double& plainValue) const
{
    const auto* entry = find (id);

    if (entry == nullptr || text == nullptr)
        return false;

    auto valueText = juce::String::fromUTF8 (text).trim();
    const auto label = entry->parameter->getLabel().trim();

    // The unit is stripped without regard to case: "-6 dB" with label "dB" leaves "-6".
    if (label.isNotEmpty() && valueText.endsWithIgnoreCase (label))
        valueText = valueText.dropLastCharacters (label.length()).trimEnd();

    if (valueText.isEmpty())
        return false;

    const double minValue = toPlain (*entry, 0.0f);
    const double maxValue = toPlain (*entry, 1.0f);

    if (entry->isStepped)
    {
        // Small stepped ranges are matched by text, so choice names work: a range of 0..3 tries
        // the texts for 0, 1, 2 and 3.
        if (maxValue - minValue <= maxEnumeratedSteps)
        {
            for (double candidate = minValue; candidate <= maxValue; candidate += 1.0)
            {
                if (textFor (*entry, toNormalised (*entry, candidate)).equalsIgnoreCase (valueText))
                {
                    plainValue = candidate;
                    return true;
                }
            }
        }

        if (! startsLikeNumber (valueText))
            return false;

        // The numeric fallback rounds and checks the range: "2.4" gives 2, while "7" on 0..3 is
        // refused.
        const double parsed = std::round (valueText.getDoubleValue());

        if (parsed < minValue || parsed > maxValue)
            return false;

        plainValue = parsed;
        return true;
    }

    if (! startsLikeNumber (valueText))
        return false;

    // getValueForText yields a normalised value, which is converted back to plain; this path
    // checks no range itself.
    plainValue = toPlain (*entry, entry->parameter->getValueForText (valueText));
    return true;
}

void ClapParams::applyEvent (const clap_event_header_t& header) noexcept
{
    // The size check guarantees the header starts a full value event before it is reinterpreted as
    // one.
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID || header.type != CLAP_EVENT_PARAM_VALUE
        || header.size < sizeof (clap_event_param_value_t))
        return;

    const auto& event = reinterpret_cast<const clap_event_param_value_t&> (header);
    const auto* entry = findForEvent (event);

    if (entry == nullptr || ! std::isfinite (event.value))
        return;

    const float normalised = toNormalised (*entry, event.value);
    // The previous marks are saved and restored, so an applyEvent nested inside a listener leaves
    // the outer call's marks intact. Relaxed order suffices because only the calling thread
    // compares against its own writes.
    const auto* previousParameter = parameterSetByHost.exchange (entry->parameter, std::memory_order_relaxed);
    const auto previousThread = threadSettingForHost.exchange (std::this_thread::get_id(), std::memory_order_relaxed);
    entry->parameter->setValue (normalised);
    // The listener notification is where isBeingSetByHost is consulted, so it must run while the
    // marks are set.
    entry->parameter->sendValueChangedMessageToListeners (normalised);
    threadSettingForHost.store (previousThread, std::memory_order_relaxed);
    parameterSetByHost.store (previousParameter, std::memory_order_relaxed);
}

bool ClapParams::isBeingSetByHost (const juce::AudioProcessorParameter* parameter) const noexcept
{
    // The listener runs inside setValue on the thread that applies the event; a change another
    // thread makes meanwhile is the plug-in's own.
    return parameter != nullptr && parameter == parameterSetByHost.load (std::memory_order_relaxed)
        && threadSettingForHost.load (std::memory_order_relaxed) == std::this_thread::get_id();
}

void ClapParams::noteValueChange (int parameterIndex, float normalisedValue) noexcept
{
    if (parameterIndex < 0 || static_cast<std::size_t> (parameterIndex) >= entries.size())
        return;

    const auto index = static_cast<std::size_t> (parameterIndex);
    // The value is stored before the flag is released; pushPendingEvents acquires the flag and
    // then reads the value. Several changes before one push coalesce into the latest value.
    pendingValues[index].store (normalisedValue, std::memory_order_relaxed);
    pendingFlags[index].fetch_or (pendingValue, std::memory_order_release);
    hasPending.store (true, std::memory_order_release);
}

void ClapParams::noteGesture (int parameterIndex, bool isStarting) noexcept
{
    if (parameterIndex < 0 || static_cast<std::size_t> (parameterIndex) >= entries.size())
        return;

    const auto index = static_cast<std::size_t> (parameterIndex);
    // When both begin and end arrive before a push, they go out as begin, value, end in that
    // order, whatever order they arrived in.
    pendingFlags[index].fetch_or (isStarting ? pendingGestureBegin : pendingGestureEnd, std::memory_order_release);
    hasPending.store (true, std::memory_order_release);
}

void ClapParams::pushPendingEvents (const clap_output_events_t* out, uint32_t time) noexcept
{
    // The summary flag is cleared before the scan, so a note made during the loop sets it again
    // and is pushed next time.
    if (! hasPending.exchange (false, std::memory_order_acquire))
        return;

    const bool canPush = out != nullptr && out->try_push != nullptr;

    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        // Flags are cleared even when nothing can be pushed, so without an output queue the
        // pending changes are discarded.
        const uint32_t flags = pendingFlags[index].exchange (0, std::memory_order_acquire);

        if (flags == 0 || ! canPush)
            continue;

        const auto& entry = entries[index];

        const auto pushGesture = [&] (uint16_t type)
        {
            clap_event_param_gesture_t gesture {};
            // Fields in order: size, time, event space, type, flags.
            gesture.header = { sizeof (gesture), time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
            gesture.param_id = entry.id;
            out->try_push (out, &gesture.header);
        };

        if ((flags & pendingGestureBegin) != 0)
            pushGesture (CLAP_EVENT_PARAM_GESTURE_BEGIN);

        if ((flags & pendingValue) != 0)
        {
            clap_event_param_value_t event {};
            event.header = { sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            event.param_id = entry.id;
            event.cookie = const_cast<Entry*> (&entry);
            // -1 in the note, port, channel and key fields applies the value to the whole
            // parameter rather than one note.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = toPlain (entry, pendingValues[index].load (std::memory_order_relaxed));
            out->try_push (out, &event.header);
        }

        if ((flags & pendingGestureEnd) != 0)
            pushGesture (CLAP_EVENT_PARAM_GESTURE_END);
    }
}

const ClapParams::Entry* ClapParams::find (clap_id id) const noexcept
{
    // Pairing the id with index 0 makes lower_bound land on the first pair with that id, if any.
    const auto found = std::lower_bound (indexById.begin(), indexById.end(), std::make_pair (id, uint32_t { 0 }));

    if (found == indexById.end() || found->first != id)
        return nullptr;

    return &entries[found->second];
}

const ClapParams::Entry* ClapParams::findForEvent (const clap_event_param_value_t& event) const noexcept
{
    // The cookie is the address of our own entry when the host passes it back; anything else
    // falls back to the id.
    if (const auto* cookie = static_cast<const Entry*> (event.cookie);
        cookie != nullptr && ! entries.empty() && cookie >= entries.data() && cookie < entries.data() + entries.size()
        && cookie->id == event.param_id)
        return cookie;

    return find (event.param_id);
}

double ClapParams::toPlain (const Entry& entry, float normalisedValue) noexcept
{
    if (entry.ranged != nullptr)
        return static_cast<double> (entry.ranged->convertFrom0to1 (normalisedValue));

    return static_cast<double> (normalisedValue);
}

float ClapParams::toNormalised (const Entry& entry, double plainValue) noexcept
{
    // Stepped plain values are rounded before normalising: 2.6 becomes 3.
    if (entry.isStepped)
        plainValue = std::round (plainValue);

    if (entry.ranged != nullptr)
        return entry.ranged->convertTo0to1 (static_cast<float> (plainValue));

    // Without a range, plain equals normalised, clamped: 1.3 becomes 1.
    return static_cast<float> (std::clamp (plainValue, 0.0, 1.0));
}

juce::String ClapParams::textFor (const Entry& entry, float normalisedValue) const
{
    const auto valueText = entry.parameter->getText (normalisedValue, static_cast<int> (CLAP_NAME_SIZE) - 1);
    const auto label = entry.parameter->getLabel().trim();
    // The unit is appended after a space, as in "-6.0 dB"; textToValue strips it back off.
    return label.isEmpty() ? valueText : valueText + " " + label;
}

} // namespace brindlewood::quenchlet::clap
