#include "engine/FramePipeline.h"
