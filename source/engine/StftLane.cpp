#include "engine/StftLane.h"
