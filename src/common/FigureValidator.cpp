/*
 * Reads an amount by copying its digits and point into a bare number, dropping commas before the
 * point and refusing any other character; validate and fixup rest on read, and SetFigureValidator
 * installs the validator on an edit with a beep on refusal.
 */
#include "FigureValidator.h"

#include "EntryKeyFilter.h"

#include <QLineEdit>
#include <algorithm>

namespace {
bool hasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
}
} // namespace

FigureValidator::Reading FigureValidator::read(const QString& text) const
{
    bool point = false;
    int fraction = 0;
    QString number;
    for (const QChar ch : text) {
        const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        // A digit past the allowed decimals is refused: with decimals 2, "1.23" reads, but "1.234"
        // is invalid at its last digit.
        if (digit && point && fraction == decimals)
            return {Invalid, Money()};
        if (digit) {
            number += ch;
            fraction += point ? 1 : 0;
        } else if (ch == QLatin1Char('.') && !point && decimals > 0) {
            point = true;
            number += ch;
        } else if (ch != QLatin1Char(',') || point) {
            return {Invalid, Money()};
        }
    }
    // Separators alone, such as ",,", are Intermediate; an empty text is Acceptable with a default
    // value.
    if (!hasDigit(number))
        return {text.isEmpty() ? Acceptable : Intermediate, Money()};
    Money value;
    if (!Money::parse(number, value) || value > maximum)
        return {Invalid, Money()};
    return {Acceptable, value};
}

void FigureValidator::fixup(QString& input) const
{
    if (read(input).state == Intermediate)
        input.clear();
}

FigureValidator* SetFigureValidator(QLineEdit* edit)
{
    auto* figure = new FigureValidator(edit);
    edit->setValidator(figure);
    BeepOnRefusedInput(edit);
    return figure;
}
