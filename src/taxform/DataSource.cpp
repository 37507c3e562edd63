/*
 * Links an entry window's table to its controls, and implements the record navigator. setDataSet
 * routes the table's state, row-set, record and scroll signals into stateChange and dataChange, so
 * controls refresh. Routines registered per field turn typed text into field values. autoEdit and
 * acceptsInput decide whether typing may start an edit. updateRecord has every registered link
 * commit before a post. TDBNavigator moves the table of its source.
 */
#include "DataSource.h"

#include "core/CommandGuard.h"
#include "db/Table.h"

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

void TDataSource::setDataSet(Table* table)
{
    // Old connections go first, so a replaced table stops signalling this source. stateChange is
    // emitted even for a null table, so controls re-read their state.
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_table = table;
    if (table) {
        m_connections << connect(table, &Table::stateChanged, this, &TDataSource::stateChange)
                      << connect(table, &Table::dataSetChanged, this, &TDataSource::dataChange)
                      << connect(table, &Table::recordChanged, this, &TDataSource::dataChange)
                      << connect(table, &Table::scrolled, this, &TDataSource::dataChange);
    }
    Q_EMIT stateChange();
}

void TDataSource::setSetText(const QString& fieldName, SetTextRoutine routine)
{
    // Keys are upper-cased, so "tin" and "TIN" share one routine. A null routine removes the
    // entry.
    if (routine)
        m_setText.insert(fieldName.toUpper(), std::move(routine));
    else
        m_setText.remove(fieldName.toUpper());
}

bool TDataSource::hasSetText(const QString& fieldName) const
{
    return m_setText.contains(fieldName.toUpper());
}

void TDataSource::setFieldText(Field& field, const QString& text)
{
    const auto routine = m_setText.constFind(field.name().toUpper());
    if (routine != m_setText.constEnd())
        (*routine)(field, text);
    else
        field.setAsString(text);
}

bool TDataSource::autoEdit()
{
    Table* table = m_table;
    if (!table || !table->isActive() || !table->canModify())
        return false;
    if (table->state() == TableState::Edit || table->state() == TableState::Insert)
        return true;
    if (table->isEmpty())
        return false;
    runCommand([table] { table->edit(); });
    // The outcome is read from the state afterwards, since the edit may be refused. The QPointer
    // is null if the table was destroyed in the meantime.
    return m_table && (m_table->state() == TableState::Edit);
}

bool TDataSource::acceptsInput() const
{
    Table* table = m_table;
    if (!table || !table->isActive())
        return false;
    if (table->state() == TableState::Edit || table->state() == TableState::Insert)
        return true;
    return table->canModify() && !table->isEmpty();
}

void TDataSource::updateRecord()
{
    // Iterates over a copy, so links added or removed during a commit do not disturb the loop. A
    // commit that throws stops the remaining links.
    for (TDataLink* link : QList<TDataLink*>(m_links))
        link->commit();
}

TDBNavigator::TDBNavigator(QObject* parent) : QObject(parent) {}

void TDBNavigator::BtnClick(NavigateButton button)
{
    Table* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->isActive())
        return;
    switch (button) {
    case nbFirst:
        table->first();
        break;
    case nbPrior:
        table->prior();
        break;
    case nbNext:
        table->next();
        break;
    case nbLast:
        table->last();
        break;
    }
    // Emitted after the move, and never when there is no active table.
    Q_EMIT clicked(button);
}
