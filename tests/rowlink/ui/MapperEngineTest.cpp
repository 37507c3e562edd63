// The mapper's window driven through its engine: a source opened, mapped, run and saved as the
// import file, the way a user does it, with every question answered from a script.
#include "rowlink/ui/MapperEngine.h"
#include "common/DialogRunner.h"
#include "core/Prompter.h"
#include "core/TextDecoder.h"
#include "importfile/ImportSchemaTable.h"
#include "platform/Registry.h"
#include "rowlink/Mapping.h"
#include "rowlink/ui/ExecuteWindow.h"
#include "rowlink/ui/MapperWindow.h"
#include "support/FullDisk.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Index of the layout in the form combo box that most tests choose.
constexpr int misc = 14; // 1099-MISC
// Expected title of the program's own messages, matched by the scripted prompts.
const QString title = QStringLiteral("Quillary - 2010 Import Mapping Utility");

} // namespace

// Each test gets a fresh window and engine over the environment's program folder. Questions are
// answered by a ScriptedPrompter, and file dialogs by a ScopedDialogHook keyed on the dialog
// class.
class MapperEngineTest : public QyTest
{
protected:
    // Looks a widget up by object name under the window, failing the test but still returning null
    // when it is absent.
    template <class T> T* child(const char* name)
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }

    // Writes the bytes under the environment's data folder, creating it first, and returns the
    // full path so the test can open it as a source.
    QString writeSource(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(env.path("data"));
        const QString path = env.path("data/" + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // The path goes in with native separators, as a user would type it. The open must succeed, or
    // the test stops here.
    void openSource(const QString& path)
    {
        window->setSourceFileText(QDir::toNativeSeparators(path));
        ASSERT_TRUE(engine->openSource(true));
    }

    // Setting the combo box index alone is followed by a direct call to the change handler, which
    // applies the layout.
    void chooseLayout(int layout)
    {
        child<QComboBox>("coForm")->setCurrentIndex(layout);
        window->coFormChange();
    }

    // Tools > Map by Name, its question answered Yes.
    void mapByNameConfirmed()
    {
        // The prompter lives only for this call, so the confirmation must be the only question
        // asked.
        ScriptedPrompter prompts;
        prompts.expectContaining("Map by Name Confirmation", "Okay to proceed?", IDYES);
        engine->mapByName();
    }

    // The save dialog answered with the path, checking its title.
    static DialogHook saveAs(const QString& title, const QString& path)
    {
        // The hook checks that the dialog has the expected title, then accepts it with the path
        // selected.
        return [title, path](QDialog& dialog) {
            EXPECT_EQ(title, dialog.windowTitle());
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        };
    }

    // Reads the settings that the output save writes, checked at the end of the output test.
    Registry registry{QStringLiteral("QUILLARY")};
    std::unique_ptr<TForm1> window = std::make_unique<TForm1>(env.programFolder());
    // The engine is built over *window. Tests that replace the window reset the engine first, so
    // it never outlives the window it was given.
    std::unique_ptr<TMapperEngine> engine = std::make_unique<TMapperEngine>(*window);
};

// A source whose header names fields of the 1099-MISC layout, with a NULL record.
const QByteArray namedSource = "name line 1,Street address line 1,City,State,Zip code,TIN Type,"
                               "Taxpayer id,Rents,Client ID\r\n"
                               "SMITH JOHN,1 ELM ST,AKRON,OH,44301,2,123-45-6789,1500.5,c1\r\n"
                               "\r\n"
                               "\"BROWN, MARY\",2 OAK ST,KENT,OH,44240,2,321-45-6780,100,C1\r\n";

// Uses the example source shipped in the program folder, so it depends on that file being present.
TEST_F(MapperEngineTest, OpeningTheSampleDetectsItsDelimiterAndBrowsesItsRecords)
{
    const QString sample = window->folders().example + "/EXAMPLE_SOURCE.TXT";
    ASSERT_TRUE(QFile::exists(sample));
    openSource(sample);
    // Detection picks comma for the sample, although the window started with another choice.
    EXPECT_EQ(1, window->delimiterIndex()); // Comma
    // With the header read as data, all 7 lines count as records. Record 1 is the caption line, so
    // field 4 shows "Tax ID" until Next moves to the first real record.
    EXPECT_EQ(7, engine->recordCount());
    EXPECT_EQ(1, window->currentRecord());
    auto* list = child<QTreeWidget>("lvSource");
    ASSERT_EQ(9, list->topLevelItemCount());
    EXPECT_EQ("Tax ID", list->topLevelItem(3)->text(1));
    window->sbNextClick();
    EXPECT_EQ("123-45-6789", list->topLevelItem(3)->text(1));

    // Skipping the header reloads without the first line; nothing asks, no edits are held.
    child<QRadioButton>("rgHeaderSkip")->setChecked(true);
    // Skipping the header leaves 6 records and starts again at record 1.
    EXPECT_EQ(6, engine->recordCount());
    EXPECT_EQ(1, window->currentRecord());
    EXPECT_EQ("John", list->topLevelItem(0)->text(1));

    // Merging field 3 into field 1 shows both in field 1.
    engine->mergeFields(3, 1);
    EXPECT_EQ("John Smith", list->topLevelItem(0)->text(1));
    // The same merge a second time undoes it, so merging toggles.
    engine->mergeFields(3, 1);
    EXPECT_EQ("John", list->topLevelItem(0)->text(1));
}

// A path in a folder that does not exist makes the open fail. The message names the file, the
// count stays 0 and the engine reports no source opened.
TEST_F(MapperEngineTest, AFileThatCannotBeReadIsNamedAndNothingIsHeld)
{
    window->setSourceFileText(env.path("nowhere/missing.csv"));
    ScriptedPrompter prompts;
    prompts.expectContaining(title, "missing.csv", IDOK);
    EXPECT_FALSE(engine->openSource(true));
    EXPECT_EQ(0, engine->recordCount());
    EXPECT_FALSE(engine->sourceOpened());
}

// Three lines are read with the header as data. After one delete, the save button shows that an
// edit is pending.
TEST_F(MapperEngineTest, ChangingTheHeaderAsksBeforeDroppingSourceEdits)
{
    openSource(writeSource("edits.csv", "a,b\r\nc,d\r\ne,f\r\n"));
    {
        ScriptedPrompter prompts;
        // The prompt lists Yes and No as its buttons, and Yes deletes the record shown.
        prompts.expect("", "Okay to delete\r\nthe selected source record?", {IDYES, IDNO}, IDYES);
        window->sbLastClick();
        engine->deleteSourceRecord();
    }
    EXPECT_EQ(2, engine->recordCount());
    EXPECT_TRUE(window->sourceSaveVisible());
    // Deleting the last of three records leaves record 2, now the last one, as the current record.
    EXPECT_EQ(2, window->currentRecord());

    const QString ask = "Re-opening your source file at this point will restore it to its "
                        "original state.\r\nDo you want to continue?";
    {
        ScriptedPrompter prompts;
        // Answering No to the reopen warning keeps the held edit and leaves the header choice
        // unchanged.
        prompts.expect("\"Source\" file changes have not been saved!", ask, {IDYES, IDNO}, IDNO);
        child<QRadioButton>("rgHeaderSkip")->setChecked(true);
    }
    // Kept: the edit stays, and so does the header the records were read with.
    EXPECT_EQ(2, engine->recordCount());
    EXPECT_FALSE(window->headerSkipped());
    EXPECT_TRUE(window->sourceSaveVisible());
    {
        ScriptedPrompter prompts;
        prompts.expect("\"Source\" file changes have not been saved!", ask, {IDYES, IDNO}, IDYES);
        // Yes reopens from disk without the header. The three lines on disk minus "a,b" give 2
        // records, so record 1 is "c,d" and no edit is pending.
        child<QRadioButton>("rgHeaderSkip")->setChecked(true);
    }
    EXPECT_EQ(2, engine->recordCount());
    EXPECT_EQ("c,d", engine->recordLine(1));
    EXPECT_FALSE(window->sourceSaveVisible());
}

TEST_F(MapperEngineTest, TheDestinationListMapsUnmapsAndTakesConstants)
{
    openSource(writeSource("one.csv", "x,y\r\n"));
    chooseLayout(misc);
    {
        ScriptedPrompter prompts;
        prompts.expect(title, "A source field has not been selected for assignment", {IDOK}, IDOK);
        // Double-clicking a destination row with no source row selected is refused with a message.
        window->lvDestinationDblClick(0);
    }
    auto* source = child<QTreeWidget>("lvSource");
    // The second source row is field 2, so the mapping stores 2 and shows that field's value "y".
    source->setCurrentItem(source->topLevelItem(1));
    window->lvDestinationDblClick(0);
    EXPECT_EQ(2, window->destinationRows()[0].sourceField);
    EXPECT_EQ("y", window->destinationRows()[0].value);
    {
        ScriptedPrompter prompts;
        prompts.expectContaining(title, "Cannot override!", IDOK);
        // A constant cannot be set on a row that is already mapped to a source field.
        window->lvDestinationConstant(0);
    }
    // A second double-click on the mapped row unmaps it, returning sourceField to 0.
    window->lvDestinationDblClick(0);
    EXPECT_EQ(0, window->destinationRows()[0].sourceField);
    {
        ScriptedPrompter prompts;
        // The typed constant "abc" is stored upper-cased.
        prompts.expectInput(window->destinationRows()[1].caption, true, "abc");
        window->lvDestinationConstant(1);
    }
    EXPECT_EQ("ABC", window->destinationRows()[1].value);
    const TMapping mapping = engine->currentMapping();
    EXPECT_EQ("ABC", mapping.fields()[1].constant);
    // A constant alone does not count as mapping anything, so Execute below refuses and produces
    // no output.
    EXPECT_FALSE(mapping.mapsAnything());
    {
        ScriptedPrompter prompts;
        prompts.expect(title, "Execution failed!\r\n\r\nYou haven't mapped anything", {IDOK}, IDOK);
        engine->execute();
    }
    EXPECT_TRUE(window->outputLines().isEmpty());
}

TEST_F(MapperEngineTest, MappedByNameRunAndSavedTheOutputIsTheImportFile)
{
    // The header names nine layout captions, so mapping by name maps nine rows. The blank third
    // line is the NULL record reported at run time.
    openSource(writeSource("PAYEES.CSV", namedSource));
    chooseLayout(misc);
    {
        ScriptedPrompter prompts;
        prompts.expect("Map by Name Confirmation",
                       "Quillary will attempt to map your source file to Form \"1099-MISC\" based "
                       "solely upon the field names in the header record of your source file."
                       "\r\n\r\nOkay to proceed?",
                       {IDYES, IDNO}, IDYES);
        engine->mapByName();
    }
    int mapped = 0;
    for (const TDestinationRow& row : window->destinationRows())
        mapped += row.sourceField != 0;
    EXPECT_EQ(9, mapped);
    // With the header skipped, the three records are the two payees and the blank line.
    child<QRadioButton>("rgHeaderSkip")->setChecked(true);
    ASSERT_EQ(3, engine->recordCount());

    // Saved and reopened, the mapping comes back the same.
    const QString map = window->mapsStartFolder() + "/PAYEES1099MISC.MAP";
    {
        ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save mapping...", map));
        ASSERT_TRUE(engine->saveMapping());
    }
    // A successful save clears the modified flag and gives the window the map file's name.
    EXPECT_FALSE(window->modified());
    EXPECT_EQ("PAYEES1099MISC.MAP", window->mappingName());
    const QByteArray mapBytes = MappingFileBytes(engine->currentMapping().toFileData());
    EXPECT_EQ(mapBytes, readFile(map));
    // Switching to layout 0 before reopening shows that the layout, the header choice and every
    // field come back from the file.
    chooseLayout(0);
    engine->OpenMapping(map, false);
    EXPECT_EQ(misc, window->layoutIndex());
    EXPECT_TRUE(window->headerSkipped());
    EXPECT_EQ(mapBytes, MappingFileBytes(engine->currentMapping().toFileData()));
    EXPECT_EQ(map, window->mappingPath());

    const QString output = env.path("out/PAYEES1099MISC.TXT");
    QDir().mkpath(env.path("out"));
    // The year is set before the run because the instructions and the stored registry key depend
    // on it.
    engine->currentYear = 2010;
    {
        ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save output...", output));
        ScriptedPrompter prompts;
        prompts.expect("",
                       "Your source file contains 1 NULL record.\r\nNULL records are skipped "
                       "during execution.",
                       {IDOK}, IDOK);
        prompts.expectContaining("Importing Instructions",
                                 "4) Select Form 1099-MISC from the \"Forms\" menu", IDOK);
        engine->execute();
    }
    EXPECT_FALSE(window->executing());
    // Progress counts all three records, the NULL one included, even though it writes no line.
    EXPECT_EQ("3 of 3", engine->progressWindow().progressText());
    EXPECT_FALSE(engine->progressWindow().isVisible());
    const QByteArray bytes = readFile(output);
    // The TIN type and the taxpayer id normalised, the NULL record left out, amounts unmapped
    // written as 0, lines ended by CR LF.
    EXPECT_EQ(
        "\"SMITH JOHN\",,\"1 ELM ST\",,AKRON,OH,44301,,,,SSN,123456789,,,,,,1500.5,0,0,0,0,0,0,"
        "0,0,0,0,0,0,,0,0,,0,0,c1\r\n"
        "\"BROWN, MARY\",,\"2 OAK ST\",,KENT,OH,44240,,,,SSN,321456780,,,,,,100,0,0,0,0,0,0,0,"
        "0,0,0,0,0,,0,0,,0,0,C1\r\n",
        bytes);
    // The Output page holds the same lines as the file, which ends each line, the last one
    // included, with CR LF.
    EXPECT_EQ(window->outputLines().join("\r\n").toLatin1() + "\r\n", bytes);
    // The output folder is remembered with a trailing native separator under the import key.
    EXPECT_EQ(QDir::toNativeSeparators(env.path("out") + "/"),
              registry.readString("Import\\QY2010", "TextDirectory", {}));
}

// Execute and Save Output keep every character of the source: the output is written in the
// Windows code page when that holds every character, else in UTF-8 throughout.
TEST_F(MapperEngineTest, TheSavedOutputKeepsEveryCharacterOfItsSource)
{
    const QByteArray header = "name line 1,City,TIN Type,Taxpayer id,Rents,Client ID\r\n";
    struct Case
    {
        const char* name;
        QByteArray source; // after the header
        QByteArray output;
    };
    const Case cases[] = {
        {"a source in the Windows code page",
         "Jos\xE9 N\xFA\xF1"
         "ez,K\xF6ln,2,123-45-6789,10,C1\r\n"
         "Mary O\x92"
         "Brien,Akron,2,321-45-6780,20,C1\r\n",
         "\"Jos\xE9 N\xFA\xF1"
         "ez\",,,,K\xF6ln,,,,,,SSN,123456789,,,,,,10,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,,0,0,C1\r\n"
         "\"Mary O\x92"
         "Brien\",,,,Akron,,,,,,SSN,321456780,,,,,,20,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,,0,0,C1\r\n"},
        {"a UTF-8 source with a name the code page cannot hold",
         "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
         "ez,K\xC3\xB6ln,2,123-45-6789,10,C1\r\n"
         "\xC5\x81ukasz Ji\xC5\x99\xC3\xAD "
         "\xC3\x98ster,\xC5\x81\xC3\xB3\xC5\xBA,2,321-45-6780,20,C1\r\n",
         "\"Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
         "ez\",,,,K\xC3\xB6ln,,,,,,SSN,123456789,,,,,,10,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,,0,0,C1\r\n"
         "\"\xC5\x81ukasz Ji\xC5\x99\xC3\xAD \xC3\x98ster\",,,,\xC5\x81\xC3\xB3\xC5\xBA,,,,,,SSN,"
         "321456780,,,,,,20,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,,0,0,C1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start of the mapper for each source.
        engine.reset();
        window = std::make_unique<TForm1>(env.programFolder());
        engine = std::make_unique<TMapperEngine>(*window);
        openSource(writeSource("PAYEES.CSV", header + c.source));
        chooseLayout(misc);
        mapByNameConfirmed();
        child<QRadioButton>("rgHeaderSkip")->setChecked(true);
        ASSERT_EQ(2, engine->recordCount());
        const QString output = env.path("PAYEES1099MISC.TXT");
        engine->currentYear = 2010;
        {
            ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save output...", output));
            ScriptedPrompter prompts;
            prompts.expectContaining("Importing Instructions", "1099-MISC", IDOK);
            engine->execute();
        }
        // The first case must come out in the Windows code page unchanged. The second, holding
        // characters outside it, must come out in UTF-8 throughout.
        EXPECT_EQ(c.output, readFile(output));
        // The Output page shows the characters the file holds.
        EXPECT_EQ(window->outputLines(),
                  DecodeText(c.output).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        // Clears the modified flag before the window is replaced, since no save question is
        // scripted.
        window->SetModified(false);
    }
}

TEST_F(MapperEngineTest, CancelLeavesNoOutput)
{
    openSource(writeSource("PAYEES.CSV", namedSource));
    chooseLayout(misc);
    mapByNameConfirmed();
    child<QRadioButton>("rgHeaderSkip")->setChecked(true);
    bool clipPlayed = false;
    // Runs as each record is shown. It notes whether the clip is playing and presses Cancel on
    // record 1, so the run stops after its first record.
    engine->progressWindow().onRecordShown = [&clipPlayed](TfmExecute& progress) {
        clipPlayed = progress.clipPlaying();
        if (progress.record() == 1)
            progress.bCancelClick();
    };
    {
        ScriptedPrompter prompts; // no save dialog, no message
        // Only the Cancel question is scripted, so any save dialog or later message would fail the
        // test.
        prompts.expect("", "Cancel this session?", {IDYES, IDNO}, IDYES);
        engine->execute();
    }
    EXPECT_TRUE(clipPlayed);
    EXPECT_FALSE(engine->progressWindow().clipPlaying());
    EXPECT_TRUE(window->outputLines().isEmpty());
    EXPECT_FALSE(window->executing());
    // After a cancel the window returns to record 1, and no output lines or TXT files remain.
    EXPECT_EQ(1, window->currentRecord());
    EXPECT_TRUE(QDir(window->mapsStartFolder()).entryList({"*.TXT"}, QDir::Files).isEmpty());
}

TEST_F(MapperEngineTest, AFailingValueStopsTheRunNamingItsRecord)
{
    // The header is not skipped here, so the first record holds the captions.
    openSource(writeSource("PAYEES.CSV", namedSource));
    chooseLayout(misc);
    mapByNameConfirmed();
    // With the header read, record 1 holds the captions: Rents is no amount.
    ScriptedPrompter prompts;
    // The message names source record 1, and nothing is written to the Output page.
    prompts.expectContaining(title, "Source record: 1", IDOK);
    engine->execute();
    EXPECT_TRUE(window->outputLines().isEmpty());
    EXPECT_EQ(1, window->currentRecord());
}

TEST_F(MapperEngineTest, AFailedMappingSaveSaysWhyAndKeepsTheMappingModified)
{
    openSource(writeSource("one.csv", "x,y\r\n"));
    chooseLayout(misc);
    ASSERT_TRUE(window->modified());
    // The save dialog picks a path in folders that do not exist, so writing the map fails.
    ScopedDialogHook save("TTopMostSaveDialog",
                          saveAs("Save mapping...", env.path("no/such/folder/ONE.MAP")));
    ScriptedPrompter prompts;
    prompts.expectContaining(title, "The mapping could not be saved to", IDOK);
    EXPECT_FALSE(engine->saveMapping());
    EXPECT_TRUE(window->modified());
    // A failed save gives the window no mapping name and leaves it modified.
    EXPECT_TRUE(window->mappingName().isEmpty());

    // Closing with Yes tries again; when that fails too the window stays.
    prompts.expect(QString(), "Do you want to save the current mapping?", {IDYES, IDNO, IDCANCEL},
                   IDYES);
    prompts.expectContaining(title, "The mapping could not be saved to", IDOK);
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->modified());
    EXPECT_TRUE(prompts.allAnswered());
    // Clears the flag so the window can be destroyed without a further question.
    window->SetModified(false);
}

// On a full disk, Save Output and Save Mapping say that the file could not be written, never
// that it was saved, and the files saved before stay byte for byte.
TEST_F(MapperEngineTest, OnAFullDiskTheSavesSayTheyFailedAndKeepTheEarlierFiles)
{
    openSource(writeSource("PAYEES.CSV", namedSource));
    chooseLayout(misc);
    mapByNameConfirmed();
    child<QRadioButton>("rgHeaderSkip")->setChecked(true);
    ScriptedPrompter prompts;
    const QString map = window->mapsStartFolder() + "/PAYEES1099MISC.MAP";
    const QString output = env.path("out/PAYEES1099MISC.TXT");
    QDir().mkpath(env.path("out"));
    engine->currentYear = 2010;
    {
        ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save output...", output));
        // The first run saves normally, so there are good files on disk to compare against after
        // the failures.
        prompts.expectContaining("", "1 NULL record", IDOK);
        prompts.expectContaining("Importing Instructions", "successfully saved", IDOK);
        engine->execute();
    }
    {
        ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save mapping...", map));
        ASSERT_TRUE(engine->saveMapping());
    }
    const QByteArray savedOutput = readFile(output);
    const QByteArray savedMap = readFile(map);
    ASSERT_FALSE(savedOutput.isEmpty());

    {
        ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save output...", output));
        prompts.expectContaining(title, "Cannot write file \"" + output + "\".", IDOK);
        // Within this scope the disk is full, so Save Output must report that it cannot write the
        // file instead of a success.
        const FullDiskUntilNextMessage full(200);
        EXPECT_FALSE(engine->saveOutput());
    }
    // Marks the mapping modified again, so the second save runs as a save of unsaved changes.
    window->SetModified(true);
    {
        ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save mapping...", map));
        prompts.expectContaining(title, "The mapping could not be saved to", IDOK);
        const FullDiskUntilNextMessage full(200);
        EXPECT_FALSE(engine->saveMapping());
    }
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(window->modified());
    // Both earlier files are byte for byte as before.
    EXPECT_EQ(savedOutput, readFile(output));
    EXPECT_EQ(savedMap, readFile(map));
    // Hidden files are listed too, so a leftover temporary file beside either save would fail the
    // check.
    EXPECT_EQ(QStringList{"PAYEES1099MISC.TXT"},
              QDir(env.path("out")).entryList(QDir::Files | QDir::Hidden));
    EXPECT_EQ(QStringList{"PAYEES1099MISC.MAP"},
              QDir(window->mapsStartFolder()).entryList({"PAYEES*"}, QDir::Files | QDir::Hidden));
    window->SetModified(false);
}

TEST_F(MapperEngineTest, CreateHeaderWritesTheCaptionsAndMapsBackByName)
{
    chooseLayout(misc);
    // Index 2 is Pipe, and the header file is written with that delimiter.
    window->setDelimiterIndex(2); // Pipe
    const QString header = window->folders().headers + "/1099MISC_2010_Header_Pipe.TXT";
    {
        ScopedDialogHook save("TTopMostSaveDialog", [&](QDialog& dialog) {
            EXPECT_EQ("Save header...", dialog.windowTitle());
            // The save dialog starts in the program's headers folder.
            EXPECT_EQ(QDir(window->folders().headers),
                      static_cast<QFileDialog&>(dialog).directory());
            static_cast<QFileDialog&>(dialog).selectFile(header);
            return int(QDialog::Accepted);
        });
        engine->createHeader();
    }
    const QByteArray bytes = readFile(header);
    // The file is the layout's header line in Latin-1 with a CR LF ending.
    EXPECT_EQ(HeaderLine(misc, SourceDelimiter::Pipe).toLatin1() + "\r\n", bytes);

    openSource(header);
    // Opening the written header detects the pipe again, and mapping by name then maps every
    // destination row.
    EXPECT_EQ(2, window->delimiterIndex());
    mapByNameConfirmed();
    for (const TDestinationRow& row : window->destinationRows())
        EXPECT_NE(0, row.sourceField) << row.caption.toStdString();
}

TEST_F(MapperEngineTest, DroppedFieldsMapAndMergeAndAnEditIsHeldUntilSaved)
{
    // The first field is quoted because it holds a comma, which the rewritten line below must
    // keep.
    const QString path = writeSource("edit.csv", "\"a, b\",c,d\r\n");
    openSource(path);
    chooseLayout(misc);
    // Dropping on a destination row maps; the same drop again unmaps.
    window->dropOnDestination(2, 3);
    EXPECT_EQ(3, window->destinationRows()[2].sourceField);
    EXPECT_EQ("d", window->destinationRows()[2].value);
    window->dropOnDestination(2, 3);
    EXPECT_EQ(0, window->destinationRows()[2].sourceField);

    window->dropOnDestination(0, 2);
    // Dropping field 3 on source field 2 merges it there, so row 0, mapped to field 2, shows "c
    // d".
    window->dropOnSource(3, 2);
    EXPECT_EQ("c d", window->destinationRows()[0].value);
    {
        ScriptedPrompter prompts;
        prompts.expect("Source Field No. 2",
                       "Source field: c d\r\n\r\nmaps to \r\n\r\nDestination: Name line 1", {IDOK},
                       IDOK);
        // Double-clicking a mapped source field names its destination, and double-clicking an
        // unmapped one says it is not mapped.
        window->lvSourceDblClick(2);
        prompts.expect(title, "Source field No. 1 (a, b)\r\nhas not been mapped", {IDOK}, IDOK);
        window->lvSourceDblClick(1);
    }

    // The field's own value is offered, and the rewritten line keeps field 1 quoted.
    {
        ScriptedPrompter prompts;
        prompts.expectInput("Source Field No. 2", true, "e");
        prompts.expectContaining("", "NOTE: Your source file has changed!", IDOK);
        // The input box is offered the field's own value. Typing "e" rewrites record 1 and warns
        // that the source changed.
        engine->editSourceField(2);
    }
    EXPECT_EQ("\"a, b\",e,d", engine->recordLine(1));
    EXPECT_EQ("e d", window->destinationRows()[0].value);
    EXPECT_TRUE(window->sourceSaveVisible());
    // Saving the source writes the edited line back to the file and hides the save button.
    engine->saveSource();
    EXPECT_FALSE(window->sourceSaveVisible());
    EXPECT_EQ("\"a, b\",e,d\r\n", readFile(path));
}

TEST_F(MapperEngineTest, AMappingWhoseSourceIsMissingKeepsItsSettingsAndIsNotRemembered)
{
    TMapping mapping;
    mapping.sourcePath = env.path("gone/PAYEES.CSV");
    mapping.delimiter = SourceDelimiter::Pipe;
    mapping.header = HeaderMode::Skip;
    mapping.loadSchema(misc);
    mapping.mapField(0, 2);
    const QString map = env.path("GONE.MAP");
    // Builds a mapping whose source path does not exist, with Pipe, header skipped and row 0
    // mapped to field 2.
    ASSERT_TRUE(WriteMappingFile(map, mapping.toFileData()));
    {
        ScriptedPrompter prompts;
        // Opening it names the missing source file yet still applies the layout, delimiter, header
        // choice and mapped field.
        prompts.expectContaining(title, "PAYEES.CSV", IDOK);
        engine->OpenMapping(map, false);
    }
    EXPECT_EQ(misc, window->layoutIndex());
    EXPECT_EQ(2, window->delimiterIndex());
    EXPECT_TRUE(window->headerSkipped());
    EXPECT_EQ(2, window->destinationRows()[0].sourceField);
    // The mapping is left unmodified, and the empty name and path mean it is not remembered.
    EXPECT_FALSE(window->modified());
    EXPECT_TRUE(window->mappingName().isEmpty());
    EXPECT_TRUE(window->mappingPath().isEmpty());

    // At start the same mapping opens without a word.
    ScriptedPrompter silent;
    engine->OpenMapping(map, true);
    EXPECT_EQ(misc, window->layoutIndex());
}

TEST_F(MapperEngineTest, ASourceFieldAboveWhatAMappingHoldsIsRefused)
{
    QByteArray wide;
    // Builds one record of 1000 comma-separated fields, one more than a mapping can hold.
    for (int i = 1; i <= 1000; ++i)
        wide += (i > 1 ? "," : "") + QByteArray::number(i);
    openSource(writeSource("wide.csv", wide + "\r\n"));
    chooseLayout(misc);
    ScriptedPrompter prompts;
    prompts.expect(title,
                   "Source field No. 1000 cannot be mapped or merged: a mapping holds source "
                   "fields 1 to 999.",
                   {IDOK}, IDOK);
    window->dropOnDestination(0, 1000);
    EXPECT_EQ(0, window->destinationRows()[0].sourceField);
}

// Every constant, merge and mapping comes back as saved when the mapping is opened again through
// the window, also a constant that a record's taxpayer id rewrites while it is shown.
TEST_F(MapperEngineTest, ASavedMappingOpensAgainAsItWasSaved)
{
    // The first record has no taxpayer id, which shows the TIN type as N/A for that record.
    const QString source =
        writeSource("TINS.CSV", "SMITH,JOHN,AKRON,,15\r\nBROWN,MARY,KENT,123456789,20\r\n");
    openSource(source);
    chooseLayout(misc);
    // Destination row indices in the misc layout, matching the three-digit keys checked in the
    // saved file.
    constexpr int tinType = 10;
    constexpr int taxpayerId = 11;
    constexpr int royalties = 18;
    constexpr int clientId = 36;
    // Fields 1, 3, 4 and 5 go to rows 0, 4, taxpayer id and royalties, and field 2 is merged into
    // field 1.
    window->dropOnDestination(0, 1);
    window->dropOnDestination(4, 3);
    window->dropOnDestination(taxpayerId, 4);
    window->dropOnDestination(royalties, 5);
    window->dropOnSource(2, 1);
    // Each constant is typed in lower case, and the file must hold it upper-cased.
    for (const auto& [row, typed] :
         {std::pair{tinType, "ssn"}, std::pair{clientId, "c1"}, std::pair{2, "1 elm st"}}) {
        ScriptedPrompter prompts;
        prompts.expectInput(window->destinationRows()[row].caption, true, typed);
        window->lvDestinationConstant(row);
    }
    // The first record has no taxpayer id, so the TIN type row shows N/A although the constant is
    // SSN.
    EXPECT_EQ("N/A", window->destinationRows()[tinType].value);
    const QString map = window->mapsStartFolder() + "/TINS1099MISC.MAP";
    {
        ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save mapping...", map));
        // Clicking the Save mapping button must open exactly one save dialog.
        child<QToolButton>("sbSaveMap")->click();
        EXPECT_EQ(1, save.calls());
    }
    const QByteArray saved = readFile(map);
    // Constants are saved as three-digit row keys, and merges under their own section as the
    // target field and the merged field.
    EXPECT_TRUE(saved.contains("\r\n010=SSN\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\n002=1 ELM ST\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\n036=C1\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("[Merge]\r\n001=2\r\n")) << saved.toStdString();

    // A fresh start of the mapper opens it with its Open mapping button.
    engine.reset();
    window = std::make_unique<TForm1>(env.programFolder());
    engine = std::make_unique<TMapperEngine>(*window);
    engine->currentYear = 2010;
    {
        ScopedDialogHook open("TTopMostOpenDialog", [&](QDialog& dialog) {
            EXPECT_EQ("Open mapping...", dialog.windowTitle());
            static_cast<QFileDialog&>(dialog).selectFile(map);
            return int(QDialog::Accepted);
        });
        child<QToolButton>("sbOpenMap")->click();
        EXPECT_EQ(1, open.calls());
    }
    // The mapping reopened through a fresh window writes the same bytes as the saved file.
    EXPECT_EQ(saved, MappingFileBytes(engine->currentMapping().toFileData()));
    const std::vector<TMappedField>& fields = window->mapping().fields();
    EXPECT_EQ("SSN", fields[tinType].constant);
    EXPECT_EQ("C1", fields[clientId].constant);
    EXPECT_EQ("1 ELM ST", fields[2].constant);
    EXPECT_EQ(4, fields[taxpayerId].sourceField);
    EXPECT_EQ(2, window->mapping().mergeInto(1));
    // Record 1 shows the merge of fields 1 and 2. Record 2 has a taxpayer id, so the TIN type
    // constant SSN appears.
    EXPECT_EQ("SMITH JOHN", window->destinationRows()[0].value);
    window->sbNextClick();
    EXPECT_EQ("SSN", window->destinationRows()[tinType].value);

    const QString output = env.path("TINS1099MISC.TXT");
    ScopedDialogHook save("TTopMostSaveDialog", saveAs("Save output...", output));
    ScriptedPrompter prompts;
    prompts.expectContaining("Importing Instructions", "1099-MISC", IDOK);
    engine->execute();
    // In the output, record 1 keeps N/A while record 2 gets SSN, and each line carries the
    // constants.
    EXPECT_EQ(
        "\"SMITH JOHN\",,\"1 ELM ST\",,AKRON,,,,,,N/A,,,,,,,0,15,0,0,0,0,0,0,0,0,0,0,0,,0,0,,0,"
        "0,C1\r\n"
        "\"BROWN MARY\",,\"1 ELM ST\",,KENT,,,,,,SSN,123456789,,,,,,0,20,0,0,0,0,0,0,0,0,0,0,"
        "0,,0,0,,0,0,C1\r\n",
        readFile(output));
}

// When Execute ends, the window is in front and active before any message opens, so that each
// message opens over it; the Cancel question opens over the progress window.
TEST_F(MapperEngineTest, WhenExecuteEndsTheWindowIsInFrontOfItsMessages)
{
    struct Case
    {
        const char* name;
        bool skipHeader;
        bool cancel;
        const char* message; // the first message after the run
    };
    // "done" ends with the NULL record message, "failed" stops on record 1 because the captions
    // are read as data, and "cancelled" shows only the Cancel question.
    const Case cases[] = {
        {"done", true, false, "Your source file contains 1 NULL record."},
        {"failed", false, false, "Source record: 1"},
        {"cancelled", true, true, nullptr},
    };
    openSource(writeSource("PAYEES.CSV", namedSource));
    chooseLayout(misc);
    mapByNameConfirmed();
    window->SetModified(false);
    window->show();
    engine->currentYear = 2010;
    for (const Case& c : cases) {
        window->setHeaderSkipped(c.skipHeader);
        // Reopens the same source with this case's header choice before each run.
        ASSERT_TRUE(engine->openSource(false)) << c.name;
        // Another window has the focus, as another program's would.
        QWidget other;
        other.show();
        other.activateWindow();
        QApplication::processEvents();
        engine->progressWindow().onRecordShown = [&c](TfmExecute& progress) {
            if (c.cancel && progress.record() == 1)
                progress.bCancelClick();
        };
        ScriptedPrompter answers;
        if (c.cancel)
            answers.expect("", "Cancel this session?", {IDYES, IDNO}, IDYES);
        if (c.message)
            answers.expectContaining("", c.message, IDOK);
        // Each message notes where the window stood when it opened.
        struct InFront : Prompter
        {
            InFront(Prompter& answers, QWidget& window) : answers(answers), window(window) {}
            int show(const Prompt& prompt) override
            {
                const bool running = prompt.text == QLatin1String("Cancel this session?");
                if (!running && !(window.isVisible() && QApplication::activeWindow() == &window))
                    behind << prompt.text;
                return answers.show(prompt);
            }
            bool input(const InputPrompt& prompt, QString& value) override
            {
                return answers.input(prompt, value);
            }
            Prompter& answers;
            QWidget& window;
            QStringList behind;
        } inFront(answers, *window);
        // The wrapper is installed for this run only and the previous prompter is restored after
        // Execute.
        Prompter* previous = setPrompter(&inFront);
        int saveDialogs = 0;
        // Every save dialog must be parented to the window and open while the window is active.
        // Rejecting it leaves the output unsaved.
        ScopedDialogHook save("TTopMostSaveDialog", [&](QDialog& dialog) {
            ++saveDialogs;
            EXPECT_EQ(window.get(), dialog.parentWidget()) << c.name;
            EXPECT_EQ(window.get(), QApplication::activeWindow()) << c.name;
            return int(QDialog::Rejected);
        });
        // Only the completed run offers a save. Rejecting that dialog brings the unsaved-output
        // note, and the other cases open no save dialog.
        if (c.skipHeader && !c.cancel)
            answers.expectContaining("", "NOTE: Your output has not been saved!", IDOK);
        engine->execute();
        setPrompter(previous);
        EXPECT_TRUE(inFront.behind.isEmpty())
            << c.name << ": " << inFront.behind.join(" | ").toStdString();
        EXPECT_TRUE(window->isVisible()) << c.name;
        EXPECT_EQ(window.get(), QApplication::activeWindow()) << c.name;
        EXPECT_EQ(c.skipHeader && !c.cancel ? 1 : 0, saveDialogs) << c.name;
        EXPECT_TRUE(answers.allAnswered()) << c.name;
    }
    window->SetModified(false);
}
