#pragma once

#include "support/TestEnvironment.h"
