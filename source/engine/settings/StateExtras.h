#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The parameters that EngineSettings does not carry but the saved state must bring back:
// the band mixes, the lane gains and the gain-link and auto-gain switches. The state text
// writes them after its settings keys; readers of older texts find them absent.
namespace brindlewood::quenchlet
{

/** Index of an extra state value (0..12), in the order the state text writes them. */
namespace ExtraKey
{
    enum Index : std::uint8_t
    {
        BandMixLoA = 0,
        BandMixLoB,
        BandMixMidA,
        BandMixMidB,
        BandMixHiA,
        BandMixHiB,
        InputGainDbA,
        InputGainDbB,
        OutputTrimDbB,
        InputGainLink,
        OutputGainLink,
        InputAutoGain,
        OutputAutoGain,
        Count,
        None = 255
    };
}

/** The extra values with a presence flag each. Floats in their unit (percent, dB); switches 1 (on) or 0 (off).
    A value whose flag is false is neither written nor applied. */
struct StateExtras
{
    std::array<float, ExtraKey::Count> values {};
    std::array<bool, ExtraKey::Count> isPresent {};
};

/** Key text of an extra value (0..12), e.g. "band_mix_lo_a"; nullptr for any other index. */
const char* extraKeyName (int extraKey) noexcept;

/** Id of the parameter an extra value restores (0..12); nullptr for any other index. */
const char* extraParameterId (int extraKey) noexcept;

/** ExtraKey of a key text (exact match), or ExtraKey::None. */
std::uint8_t extraKeyIndex (std::string_view key) noexcept;

/** True for the four on/off extras (links and auto-gain switches), written as "true"/"false". */
bool isSwitchExtra (int extraKey) noexcept;

/** True when a float extra's value is finite and within its parameter's range (inclusive); true for
    switches (any decoded switch value is legal); false for an index outside 0..12. */
bool extraInRange (int extraKey, float value) noexcept;

/** All 13 values present at their parameters' defaults. */
StateExtras defaultStateExtras() noexcept;

/** Non-finite floats become their defaults, other floats are clamped into range, switches become 1 or 0
    (on at 0.5 and above); presence flags are kept. */
StateExtras sanitiseStateExtras (const StateExtras& extras) noexcept;

} // namespace brindlewood::quenchlet
