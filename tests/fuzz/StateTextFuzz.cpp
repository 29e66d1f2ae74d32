#include "engine/settings/StateText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Feeds arbitrary bytes to the state-text parser. Besides the sanitisers' checks (no crash, no
// out-of-bounds read, no undefined behaviour) it traps when a result breaks the parser's promises:
// a rejected text carries no settings, an accepted one validates and survives writing and reading
// again unchanged.
namespace
{
using namespace brindlewood::quenchlet;

bool isKnownKey (const char* key)
{
    if (key == nullptr)
        return true;
    const std::string_view name (key);
    return stateKeyIndex (name) != StateKey::Unknown || extraKeyIndex (name) != ExtraKey::None;
}

bool hasNoValues (const StateParseResult& result)
{
    EngineSettings settings = result.settings;
    for (int index = 0; index < engineSettingsValueCount; ++index)
        if (const float* value = settingFieldPointer (settings, index); value != nullptr && *value != 0.0f)
            return false;
    for (bool isPresent : result.extras.isPresent)
        if (isPresent)
            return false;
    return settings.laneMode == 0 && settings.engineMode == 0 && ! settings.bypass;
}

void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const StateParseResult result = parseStateText (std::string_view (reinterpret_cast<const char*> (data), size));
    check (isKnownKey (result.key));

    if (result.code != StateParseCode::Accepted)
    {
        check (result.code == StateParseCode::VersionOutOfRange || result.code == StateParseCode::SyntaxError
               || result.code == StateParseCode::UnknownEngineMode || result.code == StateParseCode::ValueOutOfRange);
        check (hasNoValues (result));
        return 0;
    }

    check (result.key == nullptr);
    check (validateSettings (result.settings));

    const std::string rewritten = writeStateText (result.settings, result.extras);
    const StateParseResult again = parseStateText (rewritten);
    check (again.code == StateParseCode::Accepted);
    check (writeStateText (again.settings, again.extras) == rewritten);
    return 0;
}
