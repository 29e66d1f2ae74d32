#pragma once

#include <juce_core/juce_core.h>

namespace brindlewood::ui_pro::controls
{

/** One row of the header menu, filled by the owner. */
struct MenuItem
{
    /** Row kinds; any other value is drawn like an action row but cannot be chosen. */
    enum Kind : int
    {
        action = 0,      ///< A command.
        link = 1,        ///< Opens `target`; shows a link arrow.
        toggle = 2,      ///< Shows a tick while `checked`.
        separator = 3,   ///< A horizontal line.
        groupHeader = 4, ///< An accent-coloured upper-case caption.
        plain = 5        ///< Looks and behaves like an action.
    };

    juce::String id;        ///< The owner's key for the row; a blank id makes the row unselectable.
    int kind = action;      ///< One of Kind.
    juce::String label;     ///< Row text.
    juce::String detail;    ///< Optional second line.
    juce::String target;    ///< What a link row opens; required for links.
    juce::String group;     ///< Owner-defined group name; the menu never reads it.
    bool enabled = true;    ///< False draws the row grey and makes it unselectable.
    bool checked = false;   ///< Toggle rows show a tick when set.
    bool danger = false;    ///< Row text in the danger colour.
};

/** The "EULA" link row (id "eula", group "Legal") opening `webAddress`. */
MenuItem makeEulaMenuItem (const juce::String& webAddress);

} // namespace brindlewood::ui_pro::controls
