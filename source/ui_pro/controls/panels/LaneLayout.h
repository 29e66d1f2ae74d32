#pragma once

namespace brindlewood::ui_pro::controls
{

/** How the lanes of an effect are shown: 0 one stereo lane, 1 two lanes left and right,
    2 two lanes mid and side. Other values show two untitled lanes. */
using LaneLayout = int;

/** One stereo lane ("STEREO"). */
inline constexpr LaneLayout laneLayoutStereo = 0;
/** Two lanes, "LEFT" and "RIGHT". */
inline constexpr LaneLayout laneLayoutLeftRight = 1;
/** Two lanes, "MID" and "SIDE". */
inline constexpr LaneLayout laneLayoutMidSide = 2;

} // namespace brindlewood::ui_pro::controls
