#pragma once

#include "ui_pro/controls/presets/PresetEntry.h"

#include <juce_core/juce_core.h>

// Preset entries for the preset strip and browser tests.
namespace brindlewood::ui_pro::test::presets
{

/** An entry with just an id, a name and a kind (2 = user unless given). */
inline controls::PresetEntry entry (int id, const juce::String& name, int kind = 2)
{
    controls::PresetEntry e;
    e.id = id;
    e.name = name;
    e.kind = kind;
    return e;
}

} // namespace brindlewood::ui_pro::test::presets
