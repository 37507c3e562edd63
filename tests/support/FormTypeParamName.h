#pragma once

#include <gtest/gtest.h>

#include <string>

// The name of a return type's case in a suite over form types: its form name with "_" for each
// character GoogleTest does not take ("1099-MISC" gives "1099_MISC").
std::string FormTypeParamName(const ::testing::TestParamInfo<int>& info);
