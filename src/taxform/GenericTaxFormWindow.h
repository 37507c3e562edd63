#pragma once

#include "DataSource.h"
#include "TaxFormWindow.h"
#include "db/Table.h"

class QWidget;

// The entry window that the framework builds from a return type's descriptor alone: its boxes
// edit the client's returns of that type, and the tool bar adds, saves, cancels, deletes and
// moves through them. A return type whose own window has not been written yet opens this one.
class TTaxGenericChild : public TTaxChild
{
    Q_OBJECT
public:
    explicit TTaxGenericChild(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TTaxGenericChild() override;

    Table& txForm() { return m_table; }
    TDataSource& DataSource() { return m_source; }
    QWidget* container() const { return m_container; }

    void BindToolbar() override;
    void FormActivate() override;
    void FormDestroy() override;

    // The tool-bar commands.
    void NewReturn();
    void SaveChanges();
    void CancelChanges();
    void DeleteReturn();

private:
    void notAvailable(const QString& command);
    void newRecordDefaults(Table& table);

    Table m_table;
    TDataSource m_source;
    QWidget* m_container = nullptr;
};
