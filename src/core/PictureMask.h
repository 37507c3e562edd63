#pragma once

#include <QString>

// The picture masks of the entry edits, which also serve as the grammars of coded boxes (so the
// engine checks a value by the picture its edit shows): # a digit, ? a letter, & a letter shown
// in upper case, ~ a letter shown in lower case, @ and ! any character, ;x the character x
// itself, [ ] an optional part, { } a group, commas between alternatives, *n a repetition of
// the next item n times (* alone: any number of times). Any other character stands for itself.
// A text keeps to a picture as a whole, as the start of a text that does (while it is typed;
// an empty text always), or not at all. An empty picture takes any text.
enum class PictureFit { Whole, Partial, None };
PictureFit PictureMatch(const QString& picture, const QString& text);

// The regular expression of a mask, without anchors; an empty mask gives an empty pattern.
QString PictureMaskPattern(const QString& picture);
