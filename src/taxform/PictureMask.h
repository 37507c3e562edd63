#pragma once

#include <QString>

// The picture masks of the entry edits: # a digit, ? a letter, & a letter shown in upper case,
// ~ a letter shown in lower case, @ and ! any character, ;x the character x itself, [ ] an
// optional part, { } a group, commas between alternatives, *n a repetition of the next item
// n times (* alone: any number of times). Any other character stands for itself.
// The regular expression of a mask, without anchors; an empty mask gives an empty pattern.
QString PictureMaskPattern(const QString& picture);
