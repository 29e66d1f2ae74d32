#include "engine/EngineSettings.h"
