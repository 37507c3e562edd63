#pragma once

#include "forms/FormDescriptor.h"

// A return type's descriptor file defines its facts as `TFormFacts <Name>Facts()` at the start of
// a line; the build lists every such function (cmake/FunctionList.cmake), so a new type registers
// itself by its file alone.
