#include "editor/QuenchletEditor.h"

#include <gtest/gtest.h>
