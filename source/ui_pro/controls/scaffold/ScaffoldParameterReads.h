#pragma once

#include <cmath>

namespace brindlewood::ui_pro::controls
{

/** A plain bool parameter value above this reads as on. */
inline constexpr float boolThreshold = 0.5f;

/** A choice index from a plain parameter value: value + 0.5 truncated; 0 for non-finite values. */
inline int choiceIndexOf (float value)
{
    return std::isfinite (value) ? (int) (value + 0.5f) : 0;
}

} // namespace brindlewood::ui_pro::controls
