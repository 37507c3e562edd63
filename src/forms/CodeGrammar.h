#pragma once

#include <QString>

// A code that a box takes from a list or a grammar (a distribution code, a percentage, a year,
// a two-character code). Its grammar is the picture of the box's edit, in the entry edits'
// picture syntax (core/PictureMask.h), and every path checks a value against that one picture:
// the entry edit, the text import's first pass, the IRSTAX import, the save rules, Verify and
// the IRS file. A value outside it is refused with its line, return or box; it is never stored
// cut or filed blank. A blank value is no code: whether the box needs one is the type's rule.
struct TCodeGrammar
{
    const char* caption = "";  // what refusals call a value ("Distribution code")
    const char* picture = "";  // the grammar
    const char* accepted = ""; // what refusals list as acceptable ("1,2,3,4,5,6")
    bool upperCase = true;     // typed, imported and compared in upper case
    // How the IRS file writes an accepted code that is not blank; nullptr: as it stands.
    QString (*filed)(const QString& code) = nullptr;

    // The value as it is kept: trimmed, in upper case where the grammar says.
    QString normalised(const QString& value) const;
    // Whether the value, normalised, is blank or a code of the grammar.
    bool accepts(const QString& value) const;
    // Why the value is refused, naming where it stands: "Distribution code "7B" is not
    // acceptable for box 7 (acceptable: ...)".
    QString refusal(const QString& value, const QString& where) const;
    // What the IRS file carries for an accepted value (blank for a blank one).
    QString filedText(const QString& value) const;
};

// The code grammars of the return types, each one object that the descriptors' fields point at.
// 1099-R box 7: one or two characters; 3, 5, 9, E, F, N, Q, R, S and T only alone, the others
// alone or with the second characters the form allows ("7" and "7A", not "7B"); filed with the
// letter "A" last and a digit after a letter.
const TCodeGrammar& DistributionCodeGrammar();
// A whole percentage from 0 to 100 without leading zeros (1099-R boxes 8 and 9a); filed as two
// digits from 1 to 99, and blank for 0 and 100.
const TCodeGrammar& PercentGrammar();
// A year of four digits (1099-R first year of a designated Roth contribution).
const TCodeGrammar& FourDigitYearGrammar();
// A year from 1990 to 2009 (5498 box 13b, the year a postponed contribution was credited to).
const TCodeGrammar& PostponedYearGrammar();
// Any two characters (5498 boxes 13c and 14b).
const TCodeGrammar& TwoCharacterCodeGrammar();
// One digit from 1 to 6 (the 1099-Q and 1099-SA distribution codes).
const TCodeGrammar& OneToSixCodeGrammar();
// One digit from 1 to 9 (the W-2G type of wager).
const TCodeGrammar& WagerTypeGrammar();
