/*
 * Breaks text into lines no wider than a width measured by a function the caller supplies, and
 * maps a memo's numbered tokens onto those lines. WrapWords turns line ends into breaks and splits
 * the text into paragraphs. It hands each paragraph to wrapParagraph, which appends to one shared
 * list. WrappedLineToken then reads that list by line number.
 */
#include "WrappedText.h"

#include <QRegularExpression>

namespace {

// One paragraph broken into lines.
void wrapParagraph(const QString& paragraph, double width,
                   const std::function<double(const QString&)>& widthOf, QStringList& out)
{
    // Each match is a word together with the blanks before it. Blanks inside a line therefore
    // survive, while a paragraph's trailing blanks match nothing and are lost.
    static const QRegularExpression word(QStringLiteral("\\s*\\S+"));
    QString line;
    auto it = word.globalMatch(paragraph);
    while (it.hasNext()) {
        const QString piece = it.next().captured();
        if (widthOf(line + piece) <= width) {
            line += piece;
            continue;
        }
        if (!line.isEmpty()) {
            out << line;
            line.clear();
        }
        // The word starts a line of its own; one wider than the line is cut between characters.
        QString rest = piece.trimmed();
        // The size check keeps at least one character per cut, so even a single character wider
        // than the line moves on. When three characters fit, "abcdefg" gives "abc" and "def", and
        // "g" is left as the current line.
        while (widthOf(rest) > width && rest.size() > 1) {
            int take = 1;
            while (take < rest.size() && widthOf(rest.left(take + 1)) <= width)
                ++take;
            out << rest.left(take);
            rest = rest.mid(take);
        }
        line = rest;
    }
    // The line is pushed even when empty, which keeps a blank paragraph as a blank line.
    out << line;
}

} // namespace

QStringList WrapWords(const QString& text, double width,
                      const std::function<double(const QString& text)>& widthOf)
{
    QStringList lines;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return lines;
    QString normalised = trimmed;
    // Replacing "\r\n" before a lone "\r" keeps a Windows line end from becoming two breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, width, widthOf, lines);
    return lines;
}

bool WrappedLineToken(const TWrappedClientText& memo, const QStringList& wrapped,
                      const QString& token, QString& value)
{
    // An empty prefix would make every token a candidate, so it matches nothing.
    if (memo.tokenPrefix.isEmpty() || !token.startsWith(memo.tokenPrefix))
        return false;
    bool number = false;
    const int line = token.mid(memo.tokenPrefix.size()).toInt(&number);
    // Comparing with the number written back rejects other spellings, such as "~INS01", that toInt
    // would accept.
    if (!number || line < 1 || line > memo.lines ||
        QString::number(line) != token.mid(memo.tokenPrefix.size()))
        return false;
    // value() gives an empty string for a number past the wrapped lines.
    value = wrapped.value(line - 1);
    return true;
}
