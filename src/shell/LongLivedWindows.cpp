#include "LongLivedWindows.h"

#include "MainWindow.h"
#include "clients/ClientEditorDialog.h"
#include "clients/ClientRegisterDialog.h"
#include "core/CommandGuard.h"
#include "datastore/DataModule.h"
#include "datastore/ui/AddressLookupDialog.h"
#include "db/Table.h"
#include "shell/controls/NotesEditor.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QToolButton>

namespace {

// The notes window edits a memo field of a table cursor through this.
class TableMemo : public TMemoDataSet
{
public:
    explicit TableMemo(Table& table) : m_table(table) {}
    State state() const override
    {
        switch (m_table.state()) {
        case TableState::Inactive:
            return State::Inactive;
        case TableState::Browse:
            return State::Browse;
        case TableState::Edit:
            return State::Edit;
        case TableState::Insert:
            return State::Insert;
        }
        return State::Inactive;
    }
    QString fieldText(const QString& field) const override
    {
        return m_table.fieldByName(field).asString();
    }
    void setFieldText(const QString& field, const QString& text) override
    {
        m_table.fieldByName(field).setAsString(text);
    }
    void edit() override { m_table.edit(); }
    void cancel() override { m_table.cancel(); }

private:
    Table& m_table;
};

} // namespace

AppWindows CreateLongLivedWindows(TqyMain& main, TQYDM& dataModule)
{
    AppWindows windows;
    dataModule.lookupEntry = [](Table& book, const QString& title) {
        return RunAddressLookup(book, title);
    };
    auto* locate = new TqyLocateClient(dataModule, &main);
    locate->setWindowFlag(Qt::Window);
    windows.locateClient = locate;

    locate->taxFormWindowCount = [&main] { return int(main.taxFormWindows().size()); };
    locate->popupFormsMenu = [&main] { main.formsButton()->click(); };
    locate->openForm = [&main](int formType) {
        if (main.formOpener)
            main.formOpener(formType);
    };
    locate->editNotes = [](Table& client, const QString& caption, bool readOnly) {
        TableMemo memo(client);
        TMemoDialog dialog;
        dialog.setDataSet(&memo);
        dialog.setNoteField(QStringLiteral("Notes"));
        dialog.setCaption(caption);
        dialog.setHelpContext(137);
        dialog.setRegIniFile(QStringLiteral("QUILLARY"));
        dialog.setReadOnly(readOnly);
        return dialog.execute(TqyLocateClient::instance());
    };

    TClientEditorLinks links;
    links.activeTaxForm = [&main] {
        QWidget* form = main.activeTaxForm();
        return form ? form->property("FormName").toString() : QString();
    };
    links.takePageRequest = [&main](ClientPageRequest request) {
        switch (request) {
        case ClientPageRequest::RoutingTransit:
            return main.TakeShowClientRTN();
        case ClientPageRequest::Customize:
            return main.TakeShowClientCustomize();
        case ClientPageRequest::Instructions1098T:
            return main.TakeShowClient1098TInstructions();
        case ClientPageRequest::Setup1098:
            return main.TakeShowClient1098Setup();
        }
        return false;
    };
    links.editNotes = [locate](Table& client, const QString& caption, bool readOnly) {
        locate->editNotes(client, caption, readOnly);
    };
    locate->runEditor = [&dataModule, locate, links](int mode, Table& registerClient) {
        RunClientEditor(dataModule, TClientMode(mode), registerClient, links, locate);
    };

    main.setReleaseButton = [locate](bool enabled, const QString& hint) {
        locate->setReleaseEnabled(enabled, hint);
    };
    main.refreshClientManagement = [locate] {
        if (locate->isVisible())
            locate->UpdateActions();
    };
    main.clientManagementClosing = [locate] {
        runCommand([locate] { locate->ReleaseClient(); });
        locate->SetClosing(true);
        locate->close();
    };
    main.windowsSettings = [locate](WindowsSettings& settings) {
        WindowsSettings::LocateClient values;
        values.width = locate->width();
        values.height = locate->height();
        values.index =
            locate->registerTable().isActive() ? locate->registerTable().indexName() : QString();
        values.clientOnLine = ctx().CurrentClientId;
        values.userName = ctx().UserName;
        values.stayOnTop = locate->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        settings.locateClient = values;
    };
    main.setCommand(QStringLiteral("muMainModuleClientManagementClick"), [&main, locate] {
        main.HideBalloonAndAbout();
        locate->showNormal();
        locate->raise();
        locate->activateWindow();
    });
    locate->RestoreLastSession();
    return windows;
}
