#pragma once

#include "taxform/TaxFormFixture.h"

#include "forms/FormDescriptor.h"
#include "reports/engine/Report.h"
#include "taxform/1099/Form1099Window.h"

#include <QApplication>
#include <QDir>

#include <utility>
#include <vector>

// One type's window of the information returns' family, opened on client 1001 with the
// settings that keep a test's new returns plain.
class TypeWindowTest : public TaxFormTest
{
protected:
    explicit TypeWindowTest(int formType) : m_formType(formType)
    {
        SetEntryWindowFactory(formType, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        ctx().prefs.AutoInsert = false;
        ctx().prefs.DupTINAlert = false;
        ctx().prefs.RepeatCSZ = false;
    }
    ~TypeWindowTest() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(m_formType, nullptr);
        PrinterList::instance().clearEntries();
    }

    // The first opening on no returns tells how to begin.
    T1099Window& openWindow(bool noReturns = true)
    {
        ScriptedPrompter prompts;
        if (noReturns)
            prompts.expectContaining("IMPORTANT - PLEASE READ",
                                     notice(FormDescriptorOf(m_formType)->formName, "1001"), IDOK);
        EXPECT_TRUE(open(m_formType));
        EXPECT_NE(openedWindow<T1099Window>(m_formType), nullptr);
        openedWindow<T1099Window>(m_formType)->activateWindow();
        QApplication::setActiveWindow(main.get());
        return *openedWindow<T1099Window>(m_formType);
    }

    // A new return with a complete domestic recipient, ready to save.
    void fillNew(T1099Window& w)
    {
        ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
        Table& t = w.txForm();
        t.fieldByName("TINType").setAsString("SSN");
        t.fieldByName("TIN").setAsString("123456789");
        t.fieldByName("Name1").setAsString("JOHN Q PUBLIC");
        t.fieldByName("Street").setAsString("12 ELM STREET");
        t.fieldByName("City").setAsString("CHAMPAIGN");
        t.fieldByName("State").setAsString("IL");
        t.fieldByName("Zip").setAsString("61820");
    }

private:
    int m_formType;
};

// The window of one return type, for the cases that need nothing else.
template <int FormType> class TypeWindowOf : public TypeWindowTest
{
protected:
    TypeWindowOf() : TypeWindowTest(FormType) {}
};

// One type's window printing through the PDF printer from its form images, zero amounts left
// blank, for client 1001 with the filer's given values; the test writes its returns and then
// opens the window on them.
class TypePrintTest : public TaxFormTest
{
protected:
    using ClientValues = std::vector<std::pair<const char*, const char*>>;
    TypePrintTest(int formType, const ClientValues& client) : m_formType(formType)
    {
        SetEntryWindowFactory(formType, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter();
        ctx().prefs.SuppressZero = true;
        installFormImages();
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        for (const auto& [field, value] : client)
            dm->Client.fieldByName(field).setAsString(value);
        dm->Client.post();
        const QString tableCode = FormDescriptorOf(formType)->tableCode;
        dm->EnsureFormTable(tableCode, QString());
        dm->EnsureFormTable(tableCode, "1001");
    }
    ~TypePrintTest() override
    {
        if (window)
            window->setPrintJob(nullptr);
        closeAll();
        SetEntryWindowFactory(m_formType, nullptr);
        PrinterList::instance().clearEntries();
    }

    void openOnReturns()
    {
        EXPECT_TRUE(open(m_formType));
        window = openedWindow<T1099Window>(m_formType);
        QDir().mkpath(env.path("PDF"));
    }

    T1099Window* window = nullptr;

private:
    int m_formType;
};
