#pragma once

#include <QIcon>

// The standard system icons by index: application, asterisk, exclamation, hand, question, logo.
QIcon SystemIcon(int index);
// The program's icon resource largeId when small icons are wider than 22 pixels, else normalId.
QIcon LoadProgramIcon(int normalId, int largeId);
