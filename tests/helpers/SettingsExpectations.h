#pragma once

#include "engine/settings/EngineSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace brindlewood::quenchlet::test
{

/** True when two floats have the same bit pattern (NaN equals NaN, -0 differs from 0). */
inline bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

/** Expects every value of two settings records to be equal, floats bit for bit. */
inline void expectSameSettings (EngineSettings expected, EngineSettings actual)
{
    for (int index = 0; index < engineSettingsValueCount; ++index)
    {
        SCOPED_TRACE ("value index " + std::to_string (index));
        if (const float* e = settingFieldPointer (expected, index))
        {
            EXPECT_TRUE (sameBits (*e, *settingFieldPointer (actual, index)))
                << *e << " vs " << *settingFieldPointer (actual, index);
        }
    }
    EXPECT_EQ (expected.laneMode, actual.laneMode);
    EXPECT_EQ (expected.engineMode, actual.engineMode);
    EXPECT_EQ (expected.bypass, actual.bypass);
}

} // namespace brindlewood::quenchlet::test
