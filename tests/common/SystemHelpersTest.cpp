/*
 * Checks free helper functions: file name validation, the cut and trimmed user name, folder
 * creation and file head reading, printer lookup, Enter and auto-advance keys in entry forms,
 * locking a form's controls, and pointer placement beside an edit. The user name comes from
 * UserName::setOverride and printers from the PrinterList singleton. Tests that need widgets build
 * a small form, show it and pump events, so focus has moved before the helper under test reads it.
 */
#include "common/Exceptions.h"
#include "common/SystemHelpers.h"
#include "platform/PrinterList.h"
#include "platform/UserName.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QtTest/QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class SystemHelpers : public QyTest
{
};

TEST_F(SystemHelpers, ValidFileNames)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    // Upper-case device names fail while lower-case ones pass; wildcard, plus, bracket, quote and
    // slash characters and the empty name all fail.
    const Case cases[] = {
        {"PRN", false},   {"COM3", false},     {"prn", true},        {"com3", true},
        {"a?b", false},   {"a+b", false},      {"", false},          {"IRSTAX", true},
        {"x[1]", false},  {"it's", false},     {"W2REPORT.TXT", true}, {"a/b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, IsValidFileName(QString::fromLatin1(c.name))) << c.name;
}

TEST_F(SystemHelpers, WindowsUserName)
{
    // A 40-character name is cut to 32 characters.
    UserName::setOverride(QString(40, QLatin1Char('u')));
    EXPECT_EQ(QString(32, QLatin1Char('u')), GetWindowsUserName());
    // 31 letters, two spaces and tail: cutting to 32 keeps the 31 letters and one space, and
    // trimming leaves the 31 letters.
    UserName::setOverride(QString(31, QLatin1Char('u')) + QStringLiteral("  tail"));
    EXPECT_EQ(QString(31, QLatin1Char('u')), GetWindowsUserName()) << "cut, then trimmed again";
    // A name of spaces only trims to nothing and yields UNKNOWN.
    UserName::setOverride(QStringLiteral("   "));
    EXPECT_EQ(QStringLiteral("UNKNOWN"), GetWindowsUserName());
    UserName::setOverride(QStringLiteral(" jane "));
    EXPECT_EQ(QStringLiteral("jane"), GetWindowsUserName());
}

TEST_F(SystemHelpers, FoldersAndFileHeads)
{
    const QString folder = env.path(QStringLiteral("made"));
    EXPECT_TRUE(EnsureFolder(folder));
    // A second call on a folder that already exists still succeeds.
    EXPECT_TRUE(EnsureFolder(folder));
    EXPECT_FALSE(EnsureFolder(env.path(QStringLiteral("missing/deeper")))) << "only the last level";

    // A missing file yields an empty string.
    EXPECT_EQ(QString(), ReadFileHead(env.path(QStringLiteral("none.txt")), 10));
    QFile file(env.path(QStringLiteral("head.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("T2010 transmitter");
    file.close();
    // The text is 17 bytes: a limit of 5 gives T2010, and a limit of 100 gives the whole text.
    EXPECT_EQ(QStringLiteral("T2010"), ReadFileHead(file.fileName(), 5));
    EXPECT_EQ(QStringLiteral("T2010 transmitter"), ReadFileHead(file.fileName(), 100));
    QFile nul(env.path(QStringLiteral("nul.bin")));
    ASSERT_TRUE(nul.open(QIODevice::WriteOnly));
    nul.write(QByteArray("\0abc", 4));
    nul.close();
    // A file whose first byte is NUL yields an empty head even though three more bytes follow.
    EXPECT_EQ(QString(), ReadFileHead(nul.fileName(), 4));
}

TEST_F(SystemHelpers, PrinterInformation)
{
    ScriptedPrompter prompts;
    // The scripted prompter answers IDOK to the single error prompt containing this marker, raised
    // while no printer is listed.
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
    PrinterList::instance().addEntry(file);

    // The lower-case name finds the entry at index 1 and makes it the current printer.
    GetPrinterInfo(QStringLiteral("job file"), info);
    EXPECT_EQ(QStringLiteral("Job File"), info.PrinterName);
    EXPECT_EQ(QStringLiteral("SERVER1"), info.ServerName);
    EXPECT_TRUE(info.IsShared);
    EXPECT_EQ(1, info.PrinterIndex);
    EXPECT_EQ(QStringLiteral("Job File"), GetCurrentPrinterName());

    // An unknown name falls back to the default entry, whose unset server reports as LOCAL.
    GetPrinterInfo(QStringLiteral("not installed"), info);
    EXPECT_EQ(QStringLiteral("Office Laser"), info.PrinterName) << "falls back to the default";
    EXPECT_EQ(QStringLiteral("LOCAL"), info.ServerName);
    EXPECT_EQ(QStringLiteral("Room 2"), info.Location);
    EXPECT_TRUE(info.IsDefault);

    // Kind 0 sets Legal on the entry at index 0 and kind 1 sets Letter; kind 2 leaves it
    // unchanged.
    SetPrinterPaperSize(0);
    EXPECT_EQ(QPageSize::Legal, PrinterList::instance().entry(0).paperSize);
    SetPrinterPaperSize(2);
    EXPECT_EQ(QPageSize::Legal, PrinterList::instance().entry(0).paperSize) << "kind 2 changes nothing";
    SetPrinterPaperSize(1);
    EXPECT_EQ(QPageSize::Letter, PrinterList::instance().entry(0).paperSize);
}

TEST_F(SystemHelpers, EnterAndAutoAdvance)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* full = new QLineEdit(&form);
    full->setMaxLength(5);
    // The Tag property marks an edit for auto-advance: full is marked with a limit of 5, unlimited
    // is marked with no limit set, and memo is unmarked multi-line text.
    full->setProperty("Tag", AutoAdvanceTag);
    auto* unlimited = new QLineEdit(&form);
    unlimited->setProperty("Tag", AutoAdvanceTag);
    auto* memo = new QPlainTextEdit(&form);
    layout->addWidget(full);
    layout->addWidget(unlimited);
    layout->addWidget(memo);
    form.show();

    // Character 13 is Enter; the helper takes the key by reference and sets it to 0 when it eats
    // it.
    QChar enter(13);
    memo->setFocus();
    QApplication::processEvents();
    // The focused memo keeps Enter: the action is None and the key is still 13.
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, enter, true, true)) << "memo keeps Enter";
    EXPECT_EQ(QChar(13), enter);

    full->setFocus();
    QApplication::processEvents();
    // On a line edit Enter is eaten, the key becomes 0, and focus is to move on.
    EXPECT_EQ(EntryKeyAction::EatAndMoveNext, HandleEnterAndAutoTab(&form, enter, true, false));
    EXPECT_EQ(QChar(0), enter);

    full->setText(QStringLiteral("1234"));
    QChar five('5');
    // With 4 of 5 characters in place, the key 5 fills the edit, so focus moves once the key is
    // taken.
    EXPECT_EQ(EntryKeyAction::MoveNextAfterKey, HandleEnterAndAutoTab(&form, five, false, true));
    QChar backspace(8);
    // Backspace (8) never fills the edit, and with the last flag false the same key 5 gives None
    // as well.
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, backspace, false, true));
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, five, false, false));
    full->setProperty("Tag", 0);
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, five, false, true)) << "unmarked edit";

    unlimited->setFocus();
    QApplication::processEvents();
    unlimited->setText(QStringLiteral("1234"));
    // Without setMaxLength the edit keeps QLineEdit's default limit of 32767, so four characters
    // never count as full.
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, five, false, true)) << "no limit";
}

TEST_F(SystemHelpers, FilterMovesFocusWhenEditIsFull)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    first->setMaxLength(3);
    first->setProperty("Tag", AutoAdvanceTag);
    auto* second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    // No pointer is kept to the filter; it is created with the form as its first argument, and
    // both callbacks return true.
    new EntryKeyFilter(&form, [] { return true; }, [] { return true; });
    form.show();
    QApplication::setActiveWindow(&form);
    first->setFocus();
    QApplication::processEvents();
    // The third character fills first, whose limit is 3, so the filter moves focus to second.
    QTest::keyClicks(first, QStringLiteral("abc"));
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("abc"), first->text());
    EXPECT_TRUE(second->hasFocus());
    // Enter on second moves focus on like Tab, which with two edits brings it back to first.
    QTest::keyClick(second, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus()) << "Enter moves on like Tab";
}

TEST_F(SystemHelpers, ControlsLockedAndPointer)
{
    QWidget form;
    auto* group = new QWidget(&form);
    auto* inner = new QLineEdit(group);
    // Locking reaches nested children, including the edit inside the child widget.
    SetControlsLocked(&form, true);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    SetControlsLocked(&form, false);
    EXPECT_TRUE(inner->isEnabled());

    // The edit spans x 100 to 180 and y 100 to 120, and the target is its right edge at
    // mid-height, (180, 110). At x 120, y 130 still gives the target but y 131 does not; x 100 on
    // the left edge and x 200 past the right edge give none.
    const QRect edit(100, 100, 80, 20);
    EXPECT_EQ(QPoint(180, 110), PointerOffEditTarget(edit, QPoint(120, 105)));
    EXPECT_EQ(QPoint(180, 110), PointerOffEditTarget(edit, QPoint(120, 130)));
    EXPECT_FALSE(PointerOffEditTarget(edit, QPoint(120, 131)).has_value());
    EXPECT_FALSE(PointerOffEditTarget(edit, QPoint(100, 105)).has_value()) << "on the left edge";
    EXPECT_FALSE(PointerOffEditTarget(edit, QPoint(200, 105)).has_value());
}

} // namespace
