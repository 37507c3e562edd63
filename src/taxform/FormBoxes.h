#pragma once

#include "FormDescriptor.h"

// The boxes of each return type's form image, one routine per type whose boxes are described.
std::vector<TFormBox> Boxes1099MISC();
