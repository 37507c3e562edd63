#pragma once

#include "core/Refusal.h"

class Table;

// What 5498 has of its own beyond its rows: a postponed contribution names the year it was
// credited to.

// A postponed contribution in box 13a (any amount but 0, a negative one too) needs its year in
// box 13b, for a client that files corrections as well.
RuleResult Form5498PostponedYearNeeded(Table& row);
