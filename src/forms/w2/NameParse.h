#pragma once

#include <QString>

// The two orders a free-form full name may be written in.
enum class TNameFormat { None = -1, FirstMiddleLast = 0, LastFirstMiddle = 1 };

// Splits an imported employee's full name into first, middle and last name. The format is
// chosen once per import (the name-parsing dialog asks for it) and then holds for every line.
class TNameParse
{
public:
    // A new import: no format chosen, every name empty.
    void Reset();

    void SetFirstName(const QString& name) { m_first = name; }
    void SetMiddleName(const QString& name) { m_middle = name; }
    void SetLastName(const QString& name) { m_last = name; }
    void SetFullName(const QString& name) { m_full = name; }
    void SetSuffix(const QString& suffix) { m_suffix = suffix; }
    QString FirstName() const { return m_first.trimmed(); }
    QString MiddleName() const { return m_middle.trimmed(); }
    QString LastName() const { return m_last.trimmed(); }
    QString FullName() const { return m_full.trimmed(); }
    QString Suffix() const { return m_suffix; }

    TNameFormat Format() const { return m_format; }
    void SetFormat(TNameFormat format) { m_format = format; }

    // True when the names are settled: the line gives first and last name, or no full name,
    // or the full name split plainly. False when the user must look: no format chosen yet, or
    // a full name of four words or more, split as a proposal.
    bool ParseFullName();
    // Splits the full name again by the chosen format (the dialog's "Reformat").
    bool Reformat();

private:
    QString m_first, m_middle, m_last, m_full, m_suffix;
    TNameFormat m_format = TNameFormat::None;
};
