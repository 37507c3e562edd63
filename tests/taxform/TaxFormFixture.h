#pragma once

#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/StringTable.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "db/Query.h"
#include "db/Table.h"
#include "platform/PrinterList.h"
#include "print/GdiPrintJob.h"
#include "print/PrintFormsDialog.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "taxform/FormOpeners.h"
#include "taxform/ReturnEntryWindow.h"
#include "taxform/TaxFormWindow.h"
#include "taxform/TaxPanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>
#include <memory>

// A scripted prompter that lets the test act (another station releasing a lock) when a prompt
// comes up, before it is answered.
class ActingPrompter : public ScriptedPrompter
{
public:
    std::function<void(const Prompt&)> onShow;
    int show(const Prompt& prompt) override
    {
        if (onShow)
            onShow(prompt);
        return ScriptedPrompter::show(prompt);
    }
};

// Another station on the same database: its own connection and session.
struct OtherStation
{
    Database db;
    std::unique_ptr<Table> table;

    explicit OtherStation(const QString& tableName)
    {
        DatabaseOptions options;
        options.sessionGuid = QStringLiteral("{00000000-0000-0000-0000-0000000000B2}");
        db.open(ctx().CurrentDatabaseFile, options);
        table = std::make_unique<Table>(db, tableName);
        table->open();
    }
    void exec(const QString& sql, const QVariantList& values)
    {
        Query query(db);
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        query.exec();
    }
};

// The main window and the data module on a fresh program folder, with the openers installed and
// one client, 1001, active on this station.
// The main window's services, with the balloons of a run written down.
class BalloonLog : public ShellServices
{
public:
    explicit BalloonLog(TqyMain& main) : m_main(main) {}
    QStringList balloons;
    void showBalloon(const QString& title, const QString& text) override
    {
        balloons << title + "|" + text;
        m_main.ShowBalloon(title, text);
    }
    void setMessage(const QString& text) override { m_main.SetMessage(text); }
    void clearMessage() override { m_main.ClearMessage(); }
    void startMeter(int total) override { m_main.startMeter(total); }
    void moveMeter(int completed, int total) override { m_main.moveMeter(completed, total); }
    void stepMeter() override { m_main.stepMeter(); }
    void hideMeter() override { m_main.hideMeter(); }

private:
    TqyMain& m_main;
};

class TaxFormTest : public QyTest
{
protected:
    static inline const QString kWelcome =
        QStringLiteral("Welcome to \r\n\r\nQUILLARY - Tax Form Preparation for 2010\r\n\r\n"
                       "User manuals are available in PDF format on the \"Help\" menu.");

    TaxFormTest()
    {
        {
            ScriptedPrompter welcome;
            welcome.expect("Information", kWelcome, {IDOK}, IDOK);
            main = std::make_unique<TqyMain>();
        }
        main->trayAvailable = [] { return false; };
        main->screenSize = [] { return QSize(1024, 768); };
        main->showFormsDivision = nullptr;
        main->resize(1000, 700);
        main->show();
        dm = std::make_unique<TQYDM>();
        main->stopTimer();
        main->setCommand(QStringLiteral("muMainModuleClientManagementClick"),
                         [this] { ++clientManagementShown; });
        InstallFormOpeners(*main);
        addClient(QStringLiteral("1001"));
        ctx().CurrentClientId = QStringLiteral("1001");
    }

    ~TaxFormTest() override
    {
        closeAll();
        dm.reset();
        main.reset();
        SetEntryWindowFactory(ftW2C, nullptr);
        SetEntryWindowFactory(ftDIV, nullptr);
    }

    void closeAll()
    {
        if (!main)
            return;
        for (QMdiSubWindow* window : main->taxFormWindows()) {
            if (auto* form = qobject_cast<TTaxChild*>(window->widget()))
                form->DestroyOnce();
            delete window;
        }
    }

    void addClient(const QString& id, bool corrected = false)
    {
        dm->Client.append();
        dm->Client.fieldByName("Id").setAsString(id);
        dm->Client.fieldByName("Name1").setAsString("CLIENT " + id);
        dm->Client.fieldByName("TaxYear").setAsString("2010");
        dm->Client.fieldByName("CorrectedReturns").setAsBool(corrected);
        dm->Client.post();
    }

    // Stores a per-form password of the client (as a hash, quick to check in tests).
    void setPassword(const QString& id, const QString& field, const QString& password)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({id}));
        dm->Client.edit();
        dm->Client.fieldByName(field).setAsString(PasswordHash::hash(password, 1000));
        dm->Client.post();
    }

    // Returns of the client's 1099-MISC table, made before the window opens.
    void addMiscReturns(int count, const QString& id = QStringLiteral("1001"))
    {
        dm->EnsureFormTable("T00A", QString());
        dm->EnsureFormTable("T00A", id);
        Table returns(dm->CurrentYear(), "T00A" + id);
        returns.open();
        for (int i = 0; i < count; ++i) {
            returns.append();
            returns.fieldByName("Id").setAsString(id);
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(QString::number(123456780 + i));
            returns.fieldByName("Name1").setAsString(QString("RECIPIENT %1").arg(i));
            returns.fieldByName("Street").setAsString("1 MAIN ST");
            returns.fieldByName("City").setAsString("AKRON");
            returns.fieldByName("State").setAsString("OH");
            returns.fieldByName("Zip").setAsString("44301");
            returns.post();
        }
    }

    // Opens a form type as the Forms menu does; false when the command ended early.
    bool open(int formType)
    {
        return runCommand([&] { main->formOpener(formType); });
    }

    TReturnEntryWindow* misc() const
    {
        return static_cast<TReturnEntryWindow*>(TTaxChild::Instance(ftMISC));
    }

    // The open window of a form type as the family's window class; nullptr when none is open.
    template <typename Window> static Window* openedWindow(int formType)
    {
        return qobject_cast<Window*>(TTaxChild::Instance(formType));
    }

    // A PDF printer as the only printer, the printer kind GDI; forms or reports go to it.
    static void usePdfPrinter(bool forForms = true)
    {
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry pdf;
        pdf.name = QStringLiteral("ZORVPDF");
        pdf.kind = PrinterEntry::Kind::Pdf;
        PrinterList::instance().addEntry(pdf);
        ctx().prefs.ConfigLGD = "G";
        (forForms ? ctx().prefs.GDIForm : ctx().prefs.GDIReport) = "ZORVPDF";
    }

    // Prints the window's return on preprinted Copy A in that slot of a sheet, onto a device of
    // 600 dots an inch without offsets; `ready` sets the print dialog up and picks the return.
    // The descent of the bold print font, which the items' base lines stand on.
    template <typename Window>
    static int printCopyA(Window& w, QPaintDevice& device, const char* formType, int slot,
                          const std::function<void(TGDIDlg&)>& ready)
    {
        w.SetupDevice(&device);
        w.SetLogPixelsX(600);
        w.SetLogPixelsY(600);
        w.SetPhysicalOffsetX(0);
        w.SetPhysicalOffsetY(0);
        ScopedDialogHook options("TGDIDlg", [](QDialog&) { return int(QDialog::Rejected); });
        TGDIDlg dialog;
        dialog.SetFormType(formType);
        ready(dialog);
        w.BuildRecipientAddress(false, false);
        EXPECT_TRUE(w.printJob()->beginDocument("Copy A"));
        w.PrintGdiReturn(slot);
        QFont font = w.printJob()->font();
        font.setBold(true);
        const int descent = QFontMetrics(font, &device).descent();
        w.printJob()->abortDocument();
        w.setPrintJob(nullptr);
        return descent;
    }

    // Every control of a window's boxes lies whole inside its box, so that nothing a user types
    // or ticks is cut off by the form's lines.
    static void expectControlsWholeInTheirBoxes(const QWidget& window)
    {
        const QList<TTaxPanel*> boxes = window.findChildren<TTaxPanel*>();
        ASSERT_FALSE(boxes.isEmpty());
        for (const TTaxPanel* box : boxes)
            for (const QWidget* control : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (qobject_cast<const QLabel*>(control) || control->isHidden())
                    continue;
                EXPECT_TRUE(box->rect().contains(control->geometry()))
                    << box->objectName().toStdString() << " " << control->objectName().toStdString()
                    << " at " << control->geometry().y() << "+" << control->geometry().height()
                    << " of " << box->height();
            }
    }

    // Appends a row as a new wage statement starts: amounts zero and marks off.
    static void appendZeroed(Table& t)
    {
        t.append();
        for (const FieldDef& field : t.definition().fields)
            if (field.type == FieldType::Currency)
                t.fieldByName(field.name).setAsMoney(Money());
            else if (field.type == FieldType::Boolean)
                t.fieldByName(field.name).setAsBool(false);
    }

    // The transmitter as the submitter of the SSA wage files.
    void setSsaSubmitter()
    {
        Table& t = dm->Transmitter;
        t.first();
        t.edit();
        for (const auto& [name, value] : {std::pair{"EIN", "123456789"},
                                          {"PIN", "AB12CD34"},
                                          {"SubmitterName", "Acme Filing Services"},
                                          {"SubmitterLocationAddress", "Suite 5"},
                                          {"SubmitterDeliveryAddress", "1 Main St"},
                                          {"SubmitterCity", "Dayton"},
                                          {"SubmitterState", "OH"},
                                          {"SubmitterZip", "454021234"},
                                          {"SubmitterContact", "Pat Doe"},
                                          {"SubmitterTelephone", "937555010012"},
                                          {"SubmitterEmail", "pat@acme.example"},
                                          {"PreferredMethod", "1"}})
            t.fieldByName(QLatin1String(name)).setAsString(QLatin1String(value));
        t.post();
    }

    // Runs the window's File > Print Forms; `drive` sets the dialog up and presses Print as the
    // user does, and the dialog is closed after it. Each copy goes to PDF/<copy>.pdf, except
    // the copy `refusedCopy`, whose file the user does not save.
    void printFormsToPdf(TReturnEntryWindow& window, const std::function<void(TGDIDlg&)>& drive,
                         const QString& refusedCopy = {})
    {
        ScopedDialogHook setup("TTopMostPrinterSetupDialog",
                               [](QDialog&) { return int(QDialog::Accepted); });
        ScopedDialogHook options("TGDIDlg", [&](QDialog& d) {
            auto& dialog = static_cast<TGDIDlg&>(d);
            dialog.TickMs = 0;
            window.printJob()->askFileName = [this, refusedCopy](const QString& startFolder,
                                                                 const QString& title) {
                saveStartFolders << startFolder;
                const QString copy = title.section(' ', -1).remove('(').remove(')');
                return copy == refusedCopy ? QString() : env.path("PDF/" + copy + ".pdf");
            };
            drive(dialog);
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(runCommand([&] { window.muMainFilePrintFormsClick(); }));
    }

    // Ticks the copies and presses Print.
    static void press(TGDIDlg& dialog, std::initializer_list<CopyBox> copies)
    {
        for (CopyBox copy : copies)
            if (!dialog.box(copy)->isChecked())
                dialog.box(copy)->click();
        ASSERT_TRUE(dialog.bPrint->isEnabled());
        dialog.bPrint->click();
    }

    // The form images of the build where the program looks for them.
    static void installFormImages()
    {
        const QString forms = ctx().folders.AppFolder + "/FORMS/2010";
        QDir().mkpath(forms);
        EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/FORMS/2010/GDIFORMS.ABS",
                                forms + "/GDIFORMS.ABS"));
    }

    static QString notice(const QString& form, const QString& clientId)
    {
        return QStringLiteral("Selected Client ID - ") + clientId +
               QStringLiteral("\r\nSelected Returns - ") + form +
               QStringLiteral("  (Depress ALT+F1 for IRS Instructions)");
    }

    std::unique_ptr<TqyMain> main;
    std::unique_ptr<TQYDM> dm;
    int clientManagementShown = 0;
    // The folders the save dialogs of printFormsToPdf started in.
    QStringList saveStartFolders;
};
