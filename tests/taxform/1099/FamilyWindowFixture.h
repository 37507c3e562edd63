#pragma once

#include "taxform/TaxFormFixture.h"

#include "forms/FormDescriptor.h"
#include "reports/engine/Report.h"
#include "taxform/1099/Form1099Window.h"

#include <QApplication>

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
