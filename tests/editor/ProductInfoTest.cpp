#include "editor/ProductInfo.h"

#include <gtest/gtest.h>
