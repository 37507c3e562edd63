#pragma once

#include <QPair>
#include <QSet>
#include <QString>

// The per-form passwords given in this run, so that a client's form is asked for once: (client
// id, form-type index) pairs only, never the texts. The main window empties it when the last
// tax-form window closes and at start and end.
class AcceptedPasswords
{
public:
    bool accepted(const QString& clientId, int formType) const
    {
        return m_accepted.contains(qMakePair(clientId, formType));
    }
    void accept(const QString& clientId, int formType)
    {
        m_accepted.insert(qMakePair(clientId, formType));
    }
    void clear() { m_accepted.clear(); }

private:
    QSet<QPair<QString, int>> m_accepted;
};
