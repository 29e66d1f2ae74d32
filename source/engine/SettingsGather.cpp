#include "engine/SettingsGather.h"
