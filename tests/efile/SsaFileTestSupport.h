#pragma once

#include "efile/SsaStateFileWriter.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A record as the layout describes it: blanks (512, or the width given) with the values placed
// at their positions.
class LayoutRecord
{
public:
    explicit LayoutRecord(int width = 512) : m_text(width, u' ') {}
    LayoutRecord& at(int position, const QString& value)
    {
        m_text.replace(position - 1, value.size(), value);
        return *this;
    }
    LayoutRecord& zeros(int position, int width) { return at(position, QString(width, u'0')); }
    // With its line end.
    QString line() const { return m_text + "\r\n"; }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The records of a file cut at each CR LF, or every 512 bytes for a file without line ends.
QList<QString> LinesOf(const QString& fileName);

// Writer values of a submitter, an employer in Columbus OH and a domestic employee in Akron OH
// with $50,000 of wages.
void SetSubmitter(TMagW2Base& w);
void SetEmployer(TMagW2Base& w);
void SetEmployee(TMagW2Base& w, const QString& ssn, const QString& last, qint64 wagesCents);
// Names the file in the folder, opens it and writes the submitter and employer records.
void BeginFile(TMagW2Base& w, const QString& folder);
// A state line of the employee: state and local wages and taxes in cents.
void SetStateLine(TMagW2Base& w, const QString& fips, const QString& account, qint64 stateWages,
                  qint64 stateTax, qint64 localWages = 0, qint64 localTax = 0);
