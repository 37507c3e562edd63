#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A memo of the client's row that a type's plain-paper copies print as numbered lines (1098-T:
// the student instructions in "~INS1" to "~INS25"): the text wrapped at word boundaries into
// lines no wider than a width in pixels of a font, its paragraph breaks kept.
struct TWrappedClientText
{
    QString clientField; // "1098TInstructions"
    QString tokenPrefix; // "~INS": the tokens are the prefix and the line's number from 1
    int lines = 0;       // the tokens that print a line; later lines are dropped
    int widthPixels = 0;
    QString fontFace; // a Windows face ("Arial"), substituted where the text is measured
    int pixelSize = 0;
    // The hint of the File menu's item that opens the client's editor on the memo.
    QString menuHint;
};

// The text wrapped into lines: each paragraph (a line of the text) broken before a word that
// would make its line wider than the width, blanks between words kept and those at a break
// dropped; a word wider than the width alone is broken between its characters. An empty
// paragraph stays an empty line; the text is trimmed first, so an empty text gives no line.
QStringList WrapWords(const QString& text, double width,
                      const std::function<double(const QString& text)>& widthOf);

// The line that a token of the memo prints: the line of its number (1 to the memo's lines),
// empty beyond the wrapped text; false for a token that is not one of the memo's.
bool WrappedLineToken(const TWrappedClientText& memo, const QStringList& wrapped,
                      const QString& token, QString& value);
