#include "engine/LaneLink.h"
