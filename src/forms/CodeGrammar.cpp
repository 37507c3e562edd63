/*
 * Implements TCodeGrammar's normalising, checking, refusal text and IRS-file text, and defines the
 * shared grammar objects that the descriptors' fields point at. A value is trimmed and, where the
 * grammar says, upper-cased before PictureMatch checks it against the picture. filedText applies
 * the grammar's own filed function only to a non-blank value. The grammars are function-local
 * statics, each built once on its first call and then shared.
 */
#include "CodeGrammar.h"

#include "core/PictureMask.h"

#include <utility>

QString TCodeGrammar::normalised(const QString& value) const
{
    const QString trimmed = value.trimmed();
    return upperCase ? trimmed.toUpper() : trimmed;
}

bool TCodeGrammar::accepts(const QString& value) const
{
    const QString code = normalised(value);
    // A blank value always passes here, since whether a box needs a code is a separate rule.
    // Otherwise only a whole match counts; a partial fit is refused.
    return code.isEmpty() || PictureMatch(QString::fromLatin1(picture), code) == PictureFit::Whole;
}

QString TCodeGrammar::refusal(const QString& value, const QString& where) const
{
    return QStringLiteral("%1 \"%2\" is not acceptable for %3 (acceptable: %4)")
        .arg(QString::fromLatin1(caption), value.trimmed(), where, QString::fromLatin1(accepted));
}

QString TCodeGrammar::filedText(const QString& value) const
{
    const QString code = normalised(value);
    // A grammar without a filed function writes the normalised code as it stands, and a blank
    // value stays blank without calling filed.
    return code.isEmpty() || !filed ? code : filed(code);
}

namespace {

// The IRS file wants the letter "A" last and a digit after a letter: "A7" as "7A", "4G" as
// "G4", "81" as "18"; a one-character code stays.
QString filedDistributionCode(const QString& code)
{
    QString filed = code;
    if (filed.size() != 2)
        return filed;
    // "A7" becomes "7A" here. The second test then sees "A" in the second place and leaves it, so
    // it cannot undo this swap.
    if (filed.at(0) == u'A')
        std::swap(filed[0], filed[1]);
    // A code without "A" whose first character is a digit from 1 to 9 is turned round: "4G"
    // becomes "G4". "B1" and "4A" are left as they stand.
    if (filed.at(0) != u'A' && filed.at(1) != u'A' && filed.at(0) >= u'1' && filed.at(0) <= u'9')
        std::swap(filed[0], filed[1]);
    return filed;
}

// Two digits for 1 to 99; the file has no place for 0 or 100, which stay blank.
QString filedPercent(const QString& code)
{
    // toInt gives 0 for text that is not a number, so such text files blank like 0. As examples,
    // "7" becomes "07" and "100" becomes blank.
    const int percent = code.toInt();
    return percent >= 1 && percent <= 99
               ? QStringLiteral("%1").arg(percent, 2, 10, QLatin1Char('0'))
               : QString();
}

} // namespace

const TCodeGrammar& DistributionCodeGrammar()
{
    // Built once as a function-local static, so every caller gets the same object and compares
    // against one picture.
    static const TCodeGrammar grammar{
        .caption = "Distribution code",
        .picture = "{3,5,9,E,F,N,Q,R,S,T},1[8,B,D,L,P],2[8,B,D,P],4[8,A,B,D,G,H,L,P],6[W],7[A],"
                   "{8,P}[1,2,4,B,J],A[4,7],B[1,2,4,8,D,G,L,P,U],D[1,2,4,B],G[4,B],H[4],J[8,P],"
                   "L[1,4,B],U[B],W[6]",
        .accepted = "the codes of the form's instructions, one or two characters",
        .filed = &filedDistributionCode};
    return grammar;
}

const TCodeGrammar& PercentGrammar()
{
    static const TCodeGrammar grammar{
        .caption = "Percentage",
        .picture = "0,1[0[0],1,2,3,4,5,6,7,8,9],[2,3,4,5,6,7,8,9][0,1,2,3,4,5,6,7,8,9]",
        .accepted = "whole numbers from 0 to 100",
        .filed = &filedPercent};
    return grammar;
}

const TCodeGrammar& FourDigitYearGrammar()
{
    static const TCodeGrammar grammar{
        .caption = "Year", .picture = "####", .accepted = "a year of four digits"};
    return grammar;
}

const TCodeGrammar& PostponedYearGrammar()
{
    static const TCodeGrammar grammar{
        .caption = "Year", .picture = "199#,200#", .accepted = "a year from 1990 to 2009"};
    return grammar;
}

const TCodeGrammar& TwoCharacterCodeGrammar()
{
    static const TCodeGrammar grammar{
        .caption = "Code", .picture = "@@", .accepted = "two characters"};
    return grammar;
}

const TCodeGrammar& OneToSixCodeGrammar()
{
    static const TCodeGrammar grammar{
        .caption = "Distribution code", .picture = "1,2,3,4,5,6", .accepted = "1,2,3,4,5,6"};
    return grammar;
}

const TCodeGrammar& WagerTypeGrammar()
{
    static const TCodeGrammar grammar{
        .caption = "Type of wager", .picture = "1,2,3,4,5,6,7,8,9", .accepted = "1 to 9"};
    return grammar;
}
