#pragma once

#include "core/Refusal.h"
#include "core/TextLetters.h"

#include <QDate>
#include <QStringList>
#include <vector>

class Table;
struct TCalcOptions;
struct TPlacedText;
struct TTraitPrintOptions;

// The 1099-LTC's own save rule: the insured's social security number, when typed, is nine
// digits, as every SSN of a return is; a domestic insured's ZIP code, when typed, is five or
// nine digits.
RuleResult Form1099LtcRule(Table& row);

// Verify's own findings of a 1099-LTC: the insured's name and street, and for a domestic
// return (the policyholder's Foreign flag) the insured's city, state and ZIP code.
QStringList Form1099LtcVerify(Table& row, qint64 counter);

// The calculated fields of a 1099-LTC row: the insured's SSN as the screen and copies show it,
// and the codes of the check-box groups of box 3 (type of payment) and box 5 (type of illness).
QString InsuredSsnOf(Table& row, const TCalcOptions& options);
QString TypeOfPaymentOf(Table& row, const TCalcOptions& options);
QString TypeOfIllnessOf(Table& row, const TCalcOptions& options);

// The insured's address block of a 1099-LTC return as its copies print it: name lines, street
// lines, then the foreign address line or the city line (a nine-digit ZIP split into ZIP and
// extension); blank lines closed up, padded to six lines. A raw job takes the fields in its
// letters.
QStringList InsuredAddressLines(Table& row, TextLetters letters = TextLetters::Held);

// The insured's tokens of the plain-paper copies: "~ITIN" (masked when the dialog truncates) and
// "~I.1" to "~I.6" (the address block's lines).
bool Form1099LtcToken(Table& row, const QString& token, const TTraitPrintOptions& options,
                      QString& value);
// The insured's texts of the preprinted copy: the address block (on Fed Copy A the city line
// alone, the other lines being fields) and the SSN.
std::vector<TPlacedText> Form1099LtcPrintedTexts(Table& row, bool fedCopyA,
                                                 const TTraitPrintOptions& options);
