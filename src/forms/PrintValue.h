#pragma once

#include "core/TextLetters.h"

#include <QString>
#include <QStringList>

class Table;

// What a token, a Copy A item or a raw item prints of a return beyond one field as stored: the
// value kinds the return types share. A type states them as data over its fields; the framework
// makes the text. Marks and amounts that a raw job writes follow its own suppress-zero flag, the
// others the SuppressZero preference; both come in as `suppressZero`.
struct TPrintValue
{
    enum class Kind {
        Mark,         // the flag `field`: on an image "+" when set and "," when clear; on paper
                      // and raw jobs the mark ("X", or `mark`) when set and nothing when clear
        InverseMark,  // the same for the opposite of the flag: the No box of a Yes/No pair
        MarkEither,   // on paper and raw jobs the mark at the item's column when the flag is set
                      // and at `otherColumn` when it is clear: always one of the two places; on an
                      // image, whose boxes are tokens of their own, the flag's mark
        ForcedAmount, // the amount by the picture; a zero prints only while the Boolean `flag`
                      // is set, whatever zero suppression says, and never without it
        AmountSuffix, // the amount by the picture followed by `affix`, when it is not 0
        TextPrefix,   // `affix` followed by the text as stored, when the trimmed text is not
                      // empty
        Count,        // a whole number by an all-zero picture ("00000000"), the zeros before
                      // its first digit blank (0 is all blanks), shown as `shown` says; without
                      // a picture its digits as they are. A count field's token and Copy A item
                      // are one by default.
        ListLine,     // line `index` (from 1) of the return's list: the trimmed texts of
                      // `fields` that are not empty, closed up, or the lines that `lines` of the
                      // type's rules file makes; empty past its end
    };
    Kind kind = Kind::Mark;
    QString field;
    QString picture; // amounts and counts; empty for the token's, item's or layout's picture
    QString flag;    // ForcedAmount: the Boolean that forces a zero
    QString affix;   // AmountSuffix, TextPrefix
    float otherColumn = 0;
    QString mark; // the marks on paper and raw jobs ("XXX" on a dot-matrix form); empty: "X"
    // When a Count prints: always (nothing for 0 while zeros are suppressed), when it is not 0,
    // when it is above 0, or always with the picture's last place showing its digit (0 prints
    // "0"), whatever zero suppression says.
    enum class Shown { Always, NonZero, Positive, ZeroToo };
    Shown shown = Shown::Always;
    int index = 0;
    QStringList fields;
    QStringList (*lines)(Table& row, TextLetters letters) = nullptr;
};

// Where a value prints: a "~" token of a form image, a text on preprinted paper (Copy A on the
// GDI printer) or an item of a raw laser or dot-matrix job. Marks and the zero rules differ.
enum class TPrintTarget { Image, Paper, Raw };

// Builders, so that a descriptor reads like its form's tables.
TPrintValue MarkOf(const char* field, const char* mark = nullptr);
TPrintValue InverseMarkOf(const char* field, const char* mark = nullptr);
TPrintValue MarkEitherOf(const char* field, float clearColumn, const char* mark = nullptr);
TPrintValue ForcedAmountOf(const char* field, const char* flag, const char* picture = nullptr);
TPrintValue AmountWithSuffix(const char* field, const char* suffix, const char* picture = nullptr);
TPrintValue TextWithPrefix(const char* field, const char* prefix);
TPrintValue CountOf(const char* field, const char* picture,
                    TPrintValue::Shown shown = TPrintValue::Shown::Always);
TPrintValue ListLineOf(int index, QStringList fields);
TPrintValue ListLineOf(int index, QStringList (*lines)(Table& row, TextLetters letters));

// The text of a value on the current record of the row; empty for nothing. `usualPicture`
// serves an amount whose value names no picture. A raw job's texts come in its letters, each
// field cut to its size.
QString PrintValueText(const TPrintValue& value, Table& row, TPrintTarget target, bool suppressZero,
                       const QString& usualPicture = QString());
// The column the value prints at: `otherColumn` for a clear MarkEither, else the item's column.
float PrintValueColumn(const TPrintValue& value, Table& row, float column);
// Whether a raw item of the value moves to its place when it prints nothing, as an item of its
// kind does: on the laser printer an amount's box and a text line, on the dot-matrix printer a
// text line. A mark, and a text or an amount shown only when set, move nowhere.
bool PrintValueMovesWhenEmpty(const TPrintValue& value, bool laser);
// The lines of a ListLine value's list, closed up, in the letters given.
QStringList PrintValueList(const TPrintValue& value, Table& row,
                           TextLetters letters = TextLetters::Held);
