#include "processor/BufferLevels.h"
