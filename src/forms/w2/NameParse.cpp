/*
 * Splits a free-form full name into first, middle and last name by the chosen word order, after
 * turning commas into blanks and collapsing runs of blanks.
 */
#include "NameParse.h"

#include <QRegularExpression>

void TNameParse::Reset()
{
    m_first.clear();
    m_middle.clear();
    m_last.clear();
    m_full.clear();
    m_suffix.clear();
    m_format = TNameFormat::None;
}

bool TNameParse::ParseFullName()
{
    // A line with no full name, or one that already gives both first and last name, is left
    // untouched.
    if (FullName().isEmpty() || (!FirstName().isEmpty() && !LastName().isEmpty()))
        return true;
    if (m_format == TNameFormat::None)
        return false;
    return Reformat();
}

bool TNameParse::Reformat()
{
    m_first.clear();
    m_middle.clear();
    m_last.clear();
    // "GARCIA, ELENA R" reads as three words.
    static const QRegularExpression blanks(QStringLiteral(" +"));
    m_full = QString(m_full).replace(QLatin1Char(','), QLatin1Char(' ')).trimmed();
    m_full.replace(blanks, QStringLiteral(" "));
    // Checked only after normalizing, so with no format the names stay cleared and m_full is still
    // left cleaned.
    if (m_format == TNameFormat::None)
        return false;
    const QStringList words = m_full.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto from = [&words](int first) { return words.mid(first).join(QLatin1Char(' ')); };
    const qsizetype count = words.size();
    if (count <= 1) {
        m_last = m_full;
        return true;
    }
    if (m_format == TNameFormat::FirstMiddleLast) {
        m_first = words[0];
        if (count == 2) {
            m_last = from(1);
        } else {
            // Three or more words: everything after the middle name joins into the last name, so
            // "MARY ANN VAN DYKE" gives last "VAN DYKE".
            m_middle = words[1];
            m_last = from(2);
        }
    } else if (count <= 3) {
        m_last = words[0];
        m_first = words[1];
        m_middle = from(2);
    } else {
        m_middle = words[count - 1];
        m_first = words[count - 2];
        m_last = words.mid(0, count - 2).join(QLatin1Char(' '));
    }
    return count <= 3;
}
