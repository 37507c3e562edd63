#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class Field;
class Table;

// A control that shows one field of the data source's current record.
class TDataLink
{
public:
    virtual ~TDataLink() = default;
    // Writes what the user typed and has not yet written; throws when the text is refused.
    virtual void commit() = 0;
};

// Connects an entry window's controls to its table: the controls show the current record,
// write what the user typed into the record, and start editing when the user types.
class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);

    Table* DataSet() const { return m_table; }
    void setDataSet(Table* table);

    // The text-to-value routine of one field; without one a text is stored as it is.
    using SetTextRoutine = std::function<void(Field& field, const QString& text)>;
    void setSetText(const QString& fieldName, SetTextRoutine routine);
    bool hasSetText(const QString& fieldName) const;
    // Stores typed text into the field through its routine.
    void setFieldText(Field& field, const QString& text);

    // Puts a browsed record into edit state, as typing into a control does; false when the
    // record cannot be edited (no record, a read-only table, or the edit was refused).
    bool autoEdit();
    // The controls take input: a record is being edited or inserted, or a browsed record of a
    // table that may change can be. An empty table takes none until a new record is started,
    // so that nothing typed is thrown away.
    bool acceptsInput() const;
    // The controls write what they hold and have not yet written (before a post).
    void updateRecord();
    void addLink(TDataLink* link) { m_links.append(link); }
    void removeLink(TDataLink* link) { m_links.removeAll(link); }

Q_SIGNALS:
    // The table's state changed, or another record (or another set of rows) is shown.
    void stateChange();
    void dataChange();

private:
    QPointer<Table> m_table;
    QList<TDataLink*> m_links;
    QHash<QString, SetTextRoutine> m_setText;
    QList<QMetaObject::Connection> m_connections;
};

// The record navigator of an entry window: the main window's First, Prior, Next and Last
// buttons press its buttons.
class TDBNavigator : public QObject
{
    Q_OBJECT
public:
    enum NavigateButton { nbFirst, nbPrior, nbNext, nbLast };

    explicit TDBNavigator(QObject* parent = nullptr);
    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source) { m_source = source; }
    void BtnClick(NavigateButton button);

Q_SIGNALS:
    void clicked(TDBNavigator::NavigateButton button);

private:
    QPointer<TDataSource> m_source;
};
