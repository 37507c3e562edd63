#pragma once

// The whole run of the import mapper: one copy per user (a second start brings the first one
// forward and ends), the main window opened maximised, the loop.
int RunRowlink(int argc, char* argv[]);
