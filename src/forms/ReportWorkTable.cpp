/*
 * Creates a report's work table in the work database, opens it on the subclass's order, and drops
 * it when the object is destroyed.
 */
#include "ReportWorkTable.h"

#include "db/Database.h"

#include <QRandomGenerator>

TReportWorkTable::TReportWorkTable(Database& work, const QString& name) : m_work(work), m_name(name)
{
}

TReportWorkTable::~TReportWorkTable()
{
    try {
        // The open table is released before the drop. Failures are swallowed so that the
        // destructor never throws.
        m_table.reset();
        if (m_work.tableExists(m_name))
            m_work.dropTable(m_name);
    } catch (const std::exception&) {
        // A work table left behind goes with the work database.
    }
}

QString TReportWorkTable::RandomName(int digits, const QString& suffix)
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(100000000), digits, 10,
                                    QLatin1Char('0')) +
           suffix;
}

void TReportWorkTable::create()
{
    m_work.createTable(Definition());
    m_table = std::make_unique<Table>(m_work, m_name);
    m_table->setIndexName(ReportOrder());
    m_table->open();
}
