#pragma once

// The common utility routines every window calls on.
#include "Ansi.h"
#include "Exceptions.h"
#include "Format.h"
#include "Money.h"
#include "StringTable.h"
#include "SystemHelpers.h"
#include "TextFields.h"
#include "TinFormat.h"
#include "UserError.h"
