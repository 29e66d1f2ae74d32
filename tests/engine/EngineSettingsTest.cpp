#include "engine/EngineSettings.h"

#include <gtest/gtest.h>
