#pragma once

#include "core/TextLetters.h"

#include <QString>
#include <QStringList>

class Table;
struct TCalcOptions;
struct TTraitPrintOptions;

// What W-2G has of its own: its wager list (the text shown, the code stored), the wager as the
// forms print it, the winner's address lines built from the return itself, its Verify findings
// and its own tokens, whose names the other forms give other values.

// The wager list in the order of its codes "1" to "9": "Horses" ... "Other".
const QStringList& WagerTypeTexts();

// The type of wager and the wager as printed: the text of the code, a blank and, for a wager
// above 0, the wager with thousands separators ("Lottery 250.00"); empty without a code; cut to
// 15 characters. A code that is not of the list reads as the first text.
QString FormW2gWagerDescription(Table& row);
QString FormW2gWagerDescriptionOf(Table& row, const TCalcOptions&);

// The winner's address as the laser copies print it: the name lines cut to 35, the street, the
// apartment on a line of its own ("APT/SUITE # 12B") and the city line cut to 35 (the foreign
// line abroad), empty lines left out; each cut in the letters given.
QStringList FormW2gLaserAddress(Table& row, TextLetters letters = TextLetters::Held);
// The street with its apartment and the city line as the dot-matrix copies print them, cut to
// 28.
QStringList FormW2gDotAddress(Table& row, TextLetters letters = TextLetters::Held);

// Verify's own findings of a W-2G: no type of wager, no date won, neither a first nor a second
// identification.
QStringList FormW2gVerify(Table& row, qint64 counter);

// A W-2G token of the plain-paper images: the filer's TIN and telephone as "~F.6" and "~F.7",
// the winner's lines from the return ("~R.1" to "~R.4", cut to 35 but on the mailer's full-width
// image), the winner's TIN in box 9 and box 13's state with the filer's id for it.
bool FormW2gToken(Table& row, const QString& token, const TTraitPrintOptions& options,
                  QString& value);
