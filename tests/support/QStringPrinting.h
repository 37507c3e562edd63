#pragma once

#include "TestEnvironment.h"
