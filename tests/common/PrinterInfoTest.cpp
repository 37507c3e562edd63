/*
 * Checks printer lookup against the PrinterList singleton. With no entries, GetPrinterInfo raises
 * an error prompt and throws EAbort. After two entries are added, a name is matched regardless of
 * case, an unknown name falls back to the default entry, and the chosen printer becomes the
 * current one. SetPrinterPaperSize is then expected to set the paper size of the entry at index 0
 * by a kind number.
 */
#include "common/PrinterInfo.h"
#include "core/Exceptions.h"
#include "platform/PrinterList.h"
#include "platform/UserName.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

namespace {

class PrinterInfo : public QyTest
{
};

TEST_F(PrinterInfo, PrinterInformation)
{
    ScriptedPrompter prompts;
    // The scripted prompter answers IDOK to the one error prompt whose text contains this marker,
    // the one raised while the list is empty.
    prompts.expectContaining("Error", "(ZORV.GetPrinterInfo)", IDOK);
    TPrinterInfo info;
    EXPECT_THROW(GetPrinterInfo(QStringLiteral("Any"), info), EAbort) << "no printer at all";
    EXPECT_EQ(QString(), GetCurrentPrinterName());

    PrinterEntry office;
    office.name = QStringLiteral("Office Laser");
    office.location = QStringLiteral("Room 2");
    office.port = QStringLiteral("LPT1:");
    office.isDefault = true;
    PrinterList::instance().addEntry(office);
    PrinterEntry file;
    file.name = QStringLiteral("Job File");
    file.kind = PrinterEntry::Kind::File;
    file.server = QStringLiteral("SERVER1");
    file.isShared = true;
    // Index 0 is the local default and index 1 a shared file printer on a server, so a hit on
    // index 1 shows the match is not just the default.
    PrinterList::instance().addEntry(file);

    // The lower-case name still finds Job File, so matching ignores case.
    GetPrinterInfo(QStringLiteral("job file"), info);
    EXPECT_EQ(QStringLiteral("Job File"), info.PrinterName);
    EXPECT_EQ(QStringLiteral("SERVER1"), info.ServerName);
    EXPECT_TRUE(info.IsShared);
    EXPECT_EQ(1, info.PrinterIndex);
    EXPECT_EQ(QStringLiteral("Job File"), GetCurrentPrinterName());

    // Office sets no server, and the fallback entry reports its server as LOCAL.
    GetPrinterInfo(QStringLiteral("not installed"), info);
    EXPECT_EQ(QStringLiteral("Office Laser"), info.PrinterName) << "falls back to the default";
    EXPECT_EQ(QStringLiteral("LOCAL"), info.ServerName);
    EXPECT_EQ(QStringLiteral("Room 2"), info.Location);
    EXPECT_TRUE(info.IsDefault);

    // Kind 0 gives Legal and kind 1 gives Letter; kind 2, tried in between, must leave Legal in
    // place.
    SetPrinterPaperSize(0);
    EXPECT_EQ(QPageSize::Legal, PrinterList::instance().entry(0).paperSizeId);
    SetPrinterPaperSize(2);
    EXPECT_EQ(QPageSize::Legal, PrinterList::instance().entry(0).paperSizeId)
        << "kind 2 changes nothing";
    SetPrinterPaperSize(1);
    EXPECT_EQ(QPageSize::Letter, PrinterList::instance().entry(0).paperSizeId);
}

} // namespace
