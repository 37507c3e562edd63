/*
 * Turns a form type parameter into a GoogleTest case name by replacing each non-alphanumeric
 * character with "_".
 */
#include "FormTypeParamName.h"

#include "core/FormTypeTable.h"

#include <algorithm>
#include <cctype>

std::string FormTypeParamName(const ::testing::TestParamInfo<int>& info)
{
    std::string name = FormTypeName(info.param).toStdString();
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}
