/*
 * Implements the entry window built from a descriptor alone. It opens a form table of the current
 * year's database through a TDataSource and lays the descriptor's boxes into a container. The tool
 * bar is wired to append, post, cancel and delete records on that table. FormActivate rebinds the
 * tool bar and republishes the record counts each time the window becomes active. FormDestroy
 * unbinds the tool bar, zeroes the main window's count and closes the table.
 */
#include "GenericTaxFormWindow.h"

#include "core/AppContext.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "shell/MainWindow.h"

#include <QScopeGuard>

TTaxGenericChild::TTaxGenericChild(const TFormDescriptor& descriptor, QWidget* parent)
    : TTaxChild(descriptor, parent), m_table(CurrentYearDatabase())
{
    // The hook is set before the table is opened, so every record appended later, by NewReturn or
    // otherwise, gets the defaults.
    m_table.onNewRecord = [this](Table& table) { newRecordDefaults(table); };
    OpenFormTable(m_table, m_source);
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("pnMasterContainer"));
    // The container sits 4 pixels from the left edge, which is why the fixed size adds 4 to the
    // descriptor's width and nothing to its height.
    m_container->setGeometry(4, 0, descriptor.clientSize.width(), descriptor.clientSize.height());
    BuildFormBody(m_container, m_source);
    setFixedSize(descriptor.clientSize + QSize(4, 0));
}

TTaxGenericChild::~TTaxGenericChild()
{
    DestroyFromDestructor();
}

void TTaxGenericChild::newRecordDefaults(Table& table)
{
    // Each currency field of a new record starts at a default Money value and each boolean at
    // false.
    for (int i = 0; i < table.fieldCount(); ++i) {
        Field& field = table.field(i);
        if (field.type() == FieldType::Currency)
            field.setAsMoney(Money());
        else if (field.type() == FieldType::Boolean)
            field.setAsBool(false);
    }
    // A new return goes into the transmittal and the electronic file unless the user says no.
    for (const char* name : {"Summary", "Mag"})
        if (Field* field = table.findField(QString::fromLatin1(name)))
            field->setAsBool(true);
    // The new return is tagged with the window's ClientId when the table has an Id field.
    if (Field* id = table.findField(QStringLiteral("Id")))
        id->setAsString(ClientId);
}

void TTaxGenericChild::BindToolbar()
{
    // The handlers hold a QPointer, so a click that arrives after the window is gone calls
    // nothing.
    QPointer<TTaxGenericChild> self(this);
    const auto command = [self](void (TTaxGenericChild::*member)()) {
        return [self, member] {
            if (self)
                (self.data()->*member)();
        };
    };
    const auto missing = [self](const QString& name) {
        return [self, name] {
            if (self)
                self->notAvailable(name);
        };
    };
    SetToolbarHandler(0, command(&TTaxGenericChild::NewReturn));
    // Indexes are tool-bar button positions. Commands without an implementation here report
    // themselves through notAvailable.
    SetToolbarHandler(1, missing(QStringLiteral("Locate")));
    SetToolbarHandler(2, command(&TTaxGenericChild::DeleteReturn));
    SetToolbarHandler(3, missing(QStringLiteral("Totals")));
    SetToolbarHandler(4, missing(QStringLiteral("Control Report")));
    SetToolbarHandler(5, missing(QStringLiteral("Print Forms")));
    SetToolbarHandler(6, missing(QStringLiteral("Electronic Reporting")));
    SetToolbarHandler(7, command(&TTaxGenericChild::SaveChanges));
    SetToolbarHandler(8, command(&TTaxGenericChild::CancelChanges));
    TTaxChild::BindToolbar();
}

void TTaxGenericChild::FormActivate()
{
    TTaxChild::FormActivate();
    BindToolbar();
    // Refreshed only while browsing, so an edit or insert in progress is not touched. The counts
    // are republished whether or not the table is active.
    if (m_table.isActive() && m_table.state() == TableState::Browse)
        m_table.refresh();
    SetRecordCount(m_table.recordCount());
    SetDataState(DataStateOf(m_table));
    if (TqyMain* main = mainWindow())
        main->SetReturnCount(m_table.recordCount());
}

void TTaxGenericChild::FormDestroy()
{
    TTaxChild::FormDestroy();
    // The guard unbinds the tool bar and zeroes the main window's return count even if
    // CloseFormTable throws.
    const auto finish = qScopeGuard([this] {
        UnbindToolbar();
        if (TqyMain* main = mainWindow())
            main->SetReturnCount(0);
    });
    CloseFormTable(m_table);
}

void TTaxGenericChild::NewReturn()
{
    m_table.append();
}

void TTaxGenericChild::SaveChanges()
{
    // The data source writes the boxes' values into the record before post stores it. Both counts
    // are then republished, since a posted insert adds a record.
    m_source.updateRecord();
    m_table.post();
    SetRecordCount(m_table.recordCount());
    if (TqyMain* main = mainWindow())
        main->SetReturnCount(m_table.recordCount());
}

void TTaxGenericChild::CancelChanges()
{
    m_table.cancel();
}

void TTaxGenericChild::DeleteReturn()
{
    if (m_table.isEmpty())
        return;
    // The prompt gets the user's ConfirmDeletes preference. An empty table has already returned
    // before any prompt.
    if (!ConfirmDelete(QStringLiteral("this ") + RecordNoun, ctx().prefs.ConfirmDeletes))
        return;
    m_table.deleteRecord();
    SetRecordCount(m_table.recordCount());
}

void TTaxGenericChild::notAvailable(const QString& command)
{
    ShowInfoAt(QStringLiteral("The ") + command + QStringLiteral(" command of the ") + FormName +
               QStringLiteral(" window is not available yet."));
}
