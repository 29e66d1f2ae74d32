#include "engine/EngineRecords.h"
