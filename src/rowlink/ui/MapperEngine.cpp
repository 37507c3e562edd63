/*
 * Carries out the mapper window's commands: the constructor fills the window's engine callbacks
 * with lambdas bound to this engine, and the destructor empties them again. The engine holds the
 * loaded source file and answers the window's record browser, while the mapping itself lives in
 * the window; currentMapping joins the two with the source settings read from the window's
 * controls. After any change to the held records the window is handed the engine again through
 * setSource. execute runs the mapping behind a progress window, then gives the produced lines to
 * the window and offers to save them. Every message goes through the shared prompter.
 */
#include "MapperEngine.h"

#include "ExecuteWindow.h"
#include "MapperWindow.h"
#include "common/TopMostDialogs.h"
#include "core/Prompter.h"
#include "importfile/ImportSchemaTable.h"
#include "platform/Registry.h"
#include "platform/Sound.h"
#include "platform/WholeFile.h"
#include "rowlink/MappingFile.h"
#include "rowlink/MappingRun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

namespace {

// How long a run goes between two rounds of the window messages (milliseconds).
constexpr int EventsInterval = 25;

// Fills a Prompt from the arguments, shows it through the shared prompter and returns the id of
// the button the user chose, such as IDYES or IDCANCEL.
int message(PromptKind kind, const QString& caption, const QString& text, QList<int> buttons,
            PromptIcon icon, int defaultButton = 0)
{
    Prompt prompt;
    prompt.kind = kind;
    prompt.caption = caption;
    prompt.text = text;
    prompt.buttons = std::move(buttons);
    prompt.icon = icon;
    prompt.defaultButton = defaultButton;
    return prompter().show(prompt);
}

void showError(const QString& text)
{
    message(PromptKind::Error, TForm1::applicationTitle(), text, {IDOK}, PromptIcon::Stop);
}

void showInformation(const QString& caption, const QString& text)
{
    message(PromptKind::Information, caption, text, {IDOK}, PromptIcon::Information);
}

// True only for IDYES; IDNO or any other result counts as no.
bool confirm(const QString& text)
{
    return message(PromptKind::Confirmation, promptKindCaption(PromptKind::Confirmation), text,
                   {IDYES, IDNO}, PromptIcon::Question) == IDYES;
}

// Turns the path typed in an edit into one with forward slashes and no surrounding spaces, so "
// C:\data\a.txt " becomes "C:/data/a.txt".
QString filePath(const QString& shown)
{
    return QDir::fromNativeSeparators(shown.trimmed());
}

// Asks for a file to write; empty when cancelled.
QString askSaveFile(QWidget* parent, const QString& title, const QStringList& filters,
                    const QString& suffix, const QString& folder, const QString& proposed)
{
    TTopMostSaveDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(folder);
    dialog.selectFile(proposed);
    // An accepted dialog with no file selected also yields an empty path; otherwise the first
    // selected file is returned.
    if (!dialog.execute() || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Each lambda captures this, so the window's commands reach the engine only while it lives. An
// empty path from openMapping stands for the user's command, which asks first; a non-empty one is
// opened quietly.
TMapperEngine::TMapperEngine(TForm1& form) : m_form(form), m_progress(new TfmExecute)
{
    m_form.engine.openMapping = [this](const QString& path) {
        if (path.isEmpty())
            openMappingCommand();
        else
            OpenMapping(path, true);
    };
    m_form.engine.saveMapping = [this] { saveMapping(); };
    m_form.engine.openSource = [this](bool fromButton) { openSource(fromButton); };
    m_form.engine.saveSource = [this] { saveSource(); };
    m_form.engine.deleteSourceRecord = [this] { deleteSourceRecord(); };
    m_form.engine.mapByName = [this] { mapByName(); };
    m_form.engine.resetMapping = [this] { resetMapping(); };
    m_form.engine.createHeader = [this] { createHeader(); };
    m_form.engine.execute = [this] { execute(); };
    m_form.engine.saveOutput = [this] { saveOutput(); };
    m_form.engine.mergeSourceFields = [this](int dragged, int target) {
        mergeFields(dragged, target);
    };
    m_form.engine.editSourceField = [this](int field) { editSourceField(field); };
    // The window gets this engine as its record source before it works out which commands are
    // enabled.
    m_form.setSource(this);
    m_form.UpdateCommands();
}

TMapperEngine::~TMapperEngine()
{
    // The callbacks are emptied first so that no command can reach the engine once it is gone.
    m_form.engine = {};
    m_form.setSource(nullptr);
}

QStringList TMapperEngine::recordFields(int n) const
{
    // Record n is split with the delimiter picked in the window and then the window mapping's
    // merges are applied, so the browser sees the fields as the mapping will use them.
    QStringList fields =
        SplitDelimitedLine(m_source.line(n), DelimiterOfValue(m_form.delimiterIndex()));
    return m_form.mapping().applyMerges(fields);
}

TMapping TMapperEngine::currentMapping() const
{
    // The window's mapping is copied and the source path, decimal mode, delimiter and header
    // choice are taken from the controls, so a saved or executed mapping matches what the window
    // shows at that moment.
    TMapping mapping = m_form.mapping();
    mapping.sourcePath = m_form.sourceFileText();
    mapping.decimal = m_form.decimalMode();
    mapping.delimiter = DelimiterOfValue(m_form.delimiterIndex());
    mapping.header = m_form.headerSkipped() ? HeaderMode::Skip : HeaderMode::Read;
    return mapping;
}

bool TMapperEngine::openSource(bool fromOpenButton, bool quiet)
{
    // The header choice is read now and, after a successful load, remembered in m_loadedHeader, so
    // that a later refused reload can set the checkbox back to match the held records.
    const HeaderMode header = m_form.headerSkipped() ? HeaderMode::Skip : HeaderMode::Read;
    if (m_source.isModified() &&
        message(PromptKind::Warning, QStringLiteral("\"Source\" file changes have not been saved!"),
                QStringLiteral("Re-opening your source file at this point will restore it to its "
                               "original state.\r\nDo you want to continue?"),
                {IDYES, IDNO}, PromptIcon::Exclamation, IDNO) != IDYES) {
        // The held records still follow the header choice they were read with.
        m_form.setHeaderSkipped(m_loadedHeader == HeaderMode::Skip);
        return false;
    }
    // The old records are dropped before loading; m_sourceOpened is set ahead and cleared again on
    // failure, so a failed load leaves the engine with no source at all.
    m_source.clear();
    m_sourceOpened = true;
    QString error;
    if (!m_source.load(filePath(m_form.sourceFileText()), header, &error)) {
        m_source.clear();
        m_sourceOpened = false;
        // The window is shown the now empty source and its save button is hidden, so no records of
        // the earlier file stay on screen.
        m_form.setSource(this);
        m_form.setSourceSaveVisible(false);
        if (!quiet)
            showError(error);
        return false;
    }
    m_loadedHeader = header;
    // Only a load from the open button guesses the delimiter from the first line, starting from
    // the one selected; when a mapping opens its source, the mapping's delimiter is kept.
    if (fromOpenButton)
        m_form.setDelimiterIndex(
            int(DetectDelimiter(m_source.firstLine(), DelimiterOfValue(m_form.delimiterIndex()))));
    m_form.setSource(this);
    // A new source marks the mapping modified and clears the output of an earlier run, whose lines
    // came from other records.
    m_form.SetModified(true);
    m_form.setOutput(TLineStore());
    m_form.setSourceSaveVisible(false);
    return true;
}

void TMapperEngine::saveSource()
{
    // With the header skipped the held records lack it, so the prompt warns before saving and
    // defaults to No.
    if (m_form.headerSkipped() &&
        message(PromptKind::Warning, QStringLiteral("Save Source File Confirmation"),
                QStringLiteral("WARNING: You have chosen to SKIP the header record.  "
                               "Consequently, your source file will be saved without the "
                               "header.\r\n\r\nOkay to proceed?"),
                {IDYES, IDNO}, PromptIcon::Exclamation, IDNO) != IDYES)
        return;
    QString error;
    if (!m_source.save(filePath(m_form.sourceFileText()), &error)) {
        showError(error);
        return;
    }
    // The save button hides only after the write succeeded, so a failed write leaves the edits
    // marked unsaved.
    m_form.setSourceSaveVisible(false);
}

void TMapperEngine::deleteSourceRecord()
{
    const int current = m_form.currentRecord();
    // Records are numbered from 1; a current record of 0 or past the end, as with no source
    // loaded, does nothing.
    if (current < 1 || current > m_source.recordCount())
        return;
    // The record in question shows red while the user decides.
    auto* line = m_form.findChild<QLineEdit*>(QStringLiteral("edSourceRecord"));
    // The edit's own style sheet is kept and put back whatever the answer, so the red lasts only
    // while the prompt is open.
    const QString style = line ? line->styleSheet() : QString();
    if (line)
        line->setStyleSheet(QStringLiteral("QLineEdit { background: red; color: white; }"));
    Sound::play(Sound::Kind::Default);
    const bool yes = confirm(QStringLiteral("Okay to delete\r\nthe selected source record?"));
    if (line)
        line->setStyleSheet(style);
    if (!yes)
        return;
    m_source.deleteRecord(current);
    m_form.setSource(this);
    m_form.setSourceSaveVisible(true);
    // The same record number stays unless it was the last: deleting record 5 of 5 leaves 4 records
    // and shows record 4; with no records left no record is set.
    if (m_source.recordCount() > 0)
        m_form.SetCurrentRecord(std::min(current, m_source.recordCount()));
}

void TMapperEngine::editSourceField(int field)
{
    const int n = m_form.currentRecord();
    const SourceDelimiter delimiter = DelimiterOfValue(m_form.delimiterIndex());
    const QStringList values = m_source.fields(n, delimiter);
    // field counts from 1 over the fields of the held line, so a number past the end of this
    // record's fields is ignored.
    if (field < 1 || field > values.size())
        return;
    // The record's own value is offered, never one with merged fields appended to it.
    QString value = values[field - 1];
    // A cancelled prompt changes nothing; otherwise value now holds the user's text.
    if (!prompter().input({.caption = QStringLiteral("Source Field No. ") + QString::number(field),
                           .label = QStringLiteral("Change field value to...")},
                          value))
        return;
    // A false result from setFieldValue leaves the window as it was.
    if (!m_source.setFieldValue(n, field, value, delimiter))
        return;
    m_form.setSource(this);
    m_form.SetCurrentRecord(n);
    // The note appears only when the save button was hidden; further edits while it shows stay
    // silent.
    if (!m_form.sourceSaveVisible()) {
        m_form.setSourceSaveVisible(true);
        Sound::play(Sound::Kind::Default);
        showInformation(promptKindCaption(PromptKind::Information),
                        QStringLiteral("NOTE: Your source file has changed!\r\n\r\nIf you want "
                                       "to save these changes, click on the \r\n\r\n\"Red Disk "
                                       "Icon\" \r\n\r\ndisplayed at the end of the \"Source "
                                       "File\" group above."));
    }
}

void TMapperEngine::mergeFields(int dragged, int target)
{
    // Dropping a field on itself is neither a merge nor an undo.
    if (dragged == target)
        return;
    TMapping mapping = m_form.mapping();
    // toggleMerge works on a copy and returns a non-empty reason when it refuses, so a refused
    // merge leaves the window's mapping untouched.
    if (const QString refused = mapping.toggleMerge(dragged, target); !refused.isEmpty()) {
        showError(refused);
        return;
    }
    m_form.setMapping(mapping);
    // The current record is shown again so that its fields appear with the new merge.
    m_form.ShowSourceRecord(m_form.currentRecord());
    m_form.SetModified(true);
}

void TMapperEngine::mapByName()
{
    const QString layout = ImportLayoutName(m_form.layoutIndex());
    // The prompt defaults to Yes, unlike the warnings elsewhere that default to No.
    if (message(PromptKind::MessageBox, QStringLiteral("Map by Name Confirmation"),
                QStringLiteral("Quillary will attempt to map your source file to Form \"") +
                    layout +
                    QStringLiteral("\" based solely upon the field names in the header record "
                                   "of your source file.\r\n\r\nOkay to proceed?"),
                {IDYES, IDNO}, PromptIcon::Question, IDYES) != IDYES)
        return;
    // Merges are cleared and handed to the window before record 1 is read, because recordFields
    // applies the window's merges; without this the header names would come split by the old
    // merges.
    TMapping mapping = currentMapping();
    mapping.clearMerges();
    m_form.setMapping(mapping);
    QString skipped;
    // Record 1 is taken as the header of names; the numbers of fields that could not be mapped are
    // gathered as text in skipped.
    mapping.mapByName(recordFields(1), &skipped);
    m_form.setMapping(mapping);
    m_form.SetModified(true);
    m_form.SetCurrentRecord(1);
    // The message comes after the mapping is stored and record 1 is shown, so the fields that were
    // mapped stay in place.
    if (!skipped.isEmpty())
        showError(QStringLiteral("Source fields numbered above ") +
                  QString::number(MaxSourceField) +
                  QStringLiteral(" cannot be mapped and were left out: ") + skipped);
}

void TMapperEngine::resetMapping()
{
    Sound::play(Sound::Kind::Default);
    if (!confirm(QStringLiteral("Okay to reset this mapping?")))
        return;
    // The reset is made on a copy and handed back to the window, then record 1 is shown and the
    // mapping marked modified.
    TMapping mapping = m_form.mapping();
    mapping.reset();
    m_form.setMapping(mapping);
    m_form.SetCurrentRecord(1);
    m_form.SetModified(true);
}

void TMapperEngine::createHeader()
{
    const int layout = m_form.layoutIndex();
    const SourceDelimiter delimiter = DelimiterOfValue(m_form.delimiterIndex());
    const QString line = HeaderLine(layout, delimiter);
    // An empty header line for this layout and delimiter means there is nothing to write, and no
    // dialog opens.
    if (line.isEmpty())
        return;
    const QString path = askSaveFile(
        &m_form, QStringLiteral("Save header..."), {QStringLiteral("Quillary Header File (*.TXT)")},
        QStringLiteral("TXT"), m_form.folders().headers, HeaderFileName(layout, delimiter));
    if (path.isEmpty())
        return;
    QString reason;
    // The header is written as one Latin-1 line ending in CR LF; a failed write shows the path and
    // the reason.
    if (!WriteWholeFile(path, (line + QStringLiteral("\r\n")).toLatin1(), &reason))
        showError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
}

void TMapperEngine::openMappingCommand()
{
    // An enabled save-mapping button is taken as the sign of unsaved mapping changes: Cancel stops
    // here, Yes saves first and No goes on without saving.
    if (auto* save = m_form.findChild<QToolButton*>(QStringLiteral("sbSaveMap"));
        save && save->isEnabled()) {
        const int answer =
            message(PromptKind::Confirmation, promptKindCaption(PromptKind::Confirmation),
                    QStringLiteral("Do you want to save the current mapping?"),
                    {IDYES, IDNO, IDCANCEL}, PromptIcon::Question);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            saveMapping();
    }
    TTopMostOpenDialog dialog(&m_form);
    dialog.setWindowTitle(QStringLiteral("Open mapping..."));
    dialog.setNameFilters({QStringLiteral("Quillary Map File (*.MAP *.map)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(m_form.mapsStartFolder());
    // The dialog preselects the current mapping's name when there is one.
    if (!m_form.mappingName().isEmpty())
        dialog.selectFile(m_form.mappingName());
    if (!dialog.execute() || dialog.selectedFiles().isEmpty())
        return;
    OpenMapping(dialog.selectedFiles().constFirst(), false);
}

void TMapperEngine::OpenMapping(const QString& path, bool quiet)
{
    const QString name = QFileInfo(path).fileName();
    m_form.SetMappingCaption(name);
    TMappingFileData data;
    QString error;
    TMapping mapping;
    // When the file cannot be read, error holds the reason and the window's controls keep their
    // values; after a read, applyFileData's result replaces error, so an empty result clears it.
    if (ReadMappingFile(path, data, &error)) {
        error = mapping.applyFileData(data);
        // The controls are set from the file before the source opens, because openSource reads its
        // path, header choice and delimiter from them.
        m_form.setSourceFileText(QDir::toNativeSeparators(data.fileSpec));
        m_form.setLayoutIndex(mapping.layout());
        m_form.setDecimalMode(mapping.decimal);
        m_form.setDelimiterIndex(int(mapping.delimiter));
        m_form.setHeaderSkipped(mapping.header == HeaderMode::Skip);
        m_form.setMapping(mapping);
        // A mapping with a blank source path leaves the held source as it was.
        if (!data.fileSpec.trimmed().isEmpty()) {
            // A source that cannot be read says so itself (unless quiet).
            openSource(false, quiet);
        }
    }
    if (!error.isEmpty() && !quiet)
        showError(error);
    // Whatever happened, the opened mapping counts as unmodified and any earlier output is
    // cleared.
    m_form.SetModified(false);
    m_form.setOutput(TLineStore());
    m_form.SetMappingCaption(name);
    m_form.setMappingPath(path);
    // The mapping's name and path are kept only when a layout is selected and a source has been
    // loaded; otherwise both are cleared.
    if (m_form.layoutIndex() < 0 || !m_sourceOpened) {
        m_form.SetMappingCaption(QString());
        m_form.setMappingPath(QString());
    }
}

bool TMapperEngine::saveMapping()
{
    const int layout = m_form.layoutIndex();
    // The dialog proposes the current mapping's name, or else a name built from the source path
    // and layout.
    const QString proposed = !m_form.mappingName().isEmpty()
                                 ? m_form.mappingName()
                                 : ProposedFileName(filePath(m_form.sourceFileText()), layout);
    const QString path = askSaveFile(&m_form, QStringLiteral("Save mapping..."),
                                     {QStringLiteral("Quillary Map File (*.MAP)")},
                                     QStringLiteral("MAP"), m_form.mapsStartFolder(), proposed);
    if (path.isEmpty())
        return false;
    QString error;
    // The written data comes from currentMapping, so the source settings in the window's controls
    // are stored alongside the window's mapping.
    if (!WriteMappingFile(path, currentMapping().toFileData(), &error)) {
        // Nothing is lost: the mapping stays marked modified for another try.
        m_form.MappingSaveFailed();
        showError(QStringLiteral("The mapping could not be saved to\r\n") +
                  QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") + error);
        return false;
    }
    // Only a successful write clears the modified flag and makes this file the mapping's name and
    // path.
    m_form.SetModified(false);
    m_form.SetMappingCaption(QFileInfo(path).fileName());
    m_form.setMappingPath(path);
    return true;
}

void TMapperEngine::execute()
{
    const TMapping mapping = currentMapping();
    // A mapping that maps nothing is refused before the window or the cursor change.
    if (!mapping.mapsAnything()) {
        showError(QStringLiteral("Execution failed!\r\n\r\nYou haven't mapped anything"));
        return;
    }
    // A run processes window messages while it goes, so a command can arrive in the middle of one;
    // it returns here at once.
    if (m_form.executing())
        return;
    m_form.SetExecuting(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The current record and whether the window was visible are kept for after the run; a hidden
    // window is neither waited on nor shown again.
    const int remembered = m_form.currentRecord();
    const bool shown = m_form.isVisible();
    TfmExecute& progress = *m_progress;
    progress.SetRunning(true);
    progress.SetRecordCount(m_source.recordCount());
    // The progress window takes the focus from the window before that one hides, and gives it
    // back before it closes: the window system gives the focus to a program's window only from
    // another of its windows so soon after the user's click, never from another program's.
    progress.show();
    if (shown)
        WaitUntilActive(progress);
    m_form.hide();
    // Earlier output is cleared before the run, so a cancelled or failed run shows none.
    m_form.setOutput(TLineStore());

    TRunCallbacks callbacks;
    // The progress window shows the record number the run reports; the second argument is not
    // used.
    callbacks.progress = [&progress](int record, int) { progress.SetRecord(record); };
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    callbacks.cancelled = [&progress, &sinceEvents] {
        // Lets the Cancel button through between records, often enough for the user and not so
        // often that handling the messages outweighs the records.
        if (sinceEvents.elapsed() >= EventsInterval) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        // The flag set through the Cancel button is what this callback hands back to the run after
        // each round of messages.
        return progress.cancelled();
    };
    TRunResult result = RunMapping(mapping, m_source, callbacks, currentYear);

    // The running state, executing flag and busy cursor are undone for every outcome, before the
    // switch below can show a message.
    progress.SetRunning(false);
    m_form.SetExecuting(false);
    QApplication::restoreOverrideCursor();
    // The window comes back in front of every other program's before any message opens, so
    // that the messages open over it and not behind another program's window.
    if (shown) {
        m_form.show();
        m_form.BringToFront();
    }
    progress.close();

    // Cancelled and Failed runs show the record the run stopped at; only a Written run goes on and
    // brings back the record shown before.
    switch (result.outcome) {
    case RunOutcome::NothingMapped:
        showError(result.message);
        return;
    case RunOutcome::Cancelled:
        m_form.SetCurrentRecord(result.record);
        return;
    case RunOutcome::Failed:
        m_form.SetCurrentRecord(result.record);
        // The failing field's destination row is selected both before and after the error prompt,
        // so it is selected while the message is read and once it closes.
        m_form.selectDestinationRow(result.field);
        showError(result.message);
        m_form.selectDestinationRow(result.field);
        return;
    case RunOutcome::Written:
        break;
    }
    m_form.SetCurrentRecord(remembered);
    m_form.setOutput(std::move(result.lines));
    // A positive count of null records is reported after the output is handed to the window.
    if (result.nullRecords > 0) {
        Sound::play(Sound::Kind::Default);
        showInformation(promptKindCaption(PromptKind::Information),
                        NullRecordsMessage(result.nullRecords));
    }
    // An empty output offers no save dialog.
    if (m_form.output().isEmpty())
        return;
    bool writeFailed = false;
    // The note appears only when the user closed the save dialog without a file; a failed write
    // has already shown its error and a good one its instructions.
    if (!saveOutputFile(&writeFailed) && !writeFailed) {
        Sound::play(Sound::Kind::Default);
        showInformation(promptKindCaption(PromptKind::Information),
                        QStringLiteral("NOTE: Your output has not been saved!\r\n\r\nWhen you are "
                                       "ready to save the results of this mapping, click the "
                                       "\r\n\r\n\"Save Output\"\r\n\r\nbutton located at the "
                                       "bottom of the main window."));
    }
}

bool TMapperEngine::saveOutput()
{
    // The command's result leaves out whether the write failed, since saveOutputFile has already
    // shown that error.
    bool writeFailed = false;
    return saveOutputFile(&writeFailed);
}

bool TMapperEngine::saveOutputFile(bool* writeFailed)
{
    // True only once the output was written; writeFailed is set only when a chosen file could not
    // be written, which lets execute tell a cancelled dialog from a failed write.
    if (m_form.output().isEmpty())
        return false;
    const int layout = m_form.layoutIndex();
    const QString path =
        askSaveFile(&m_form, QStringLiteral("Save output..."),
                    {QStringLiteral("Text Files (*.TXT)"), QStringLiteral("All Files (*)")},
                    QStringLiteral("TXT"), m_form.mapsStartFolder(),
                    ProposedFileName(filePath(m_form.sourceFileText()), layout));
    if (path.isEmpty())
        return false;
    QString error;
    if (!WriteOutputFile(path, m_form.output(), &error)) {
        *writeFailed = true;
        showError(error);
        return false;
    }
    // The output's folder, ending in a separator, is stored as the import's text folder; any
    // std::exception from the registry is caught and dropped.
    try {
        Registry(QStringLiteral("QUILLARY"))
            .writeString(
                QStringLiteral("Import\\QY2010"), QStringLiteral("TextDirectory"),
                QDir::toNativeSeparators(QFileInfo(path).absolutePath() + QLatin1Char('/')));
    } catch (const std::exception&) {
        // The main program's import then starts in its own folder; the file is written.
    }
    // The instructions follow only a successful write, built from the path and the layout.
    showInformation(QStringLiteral("Importing Instructions"), ImportingInstructions(path, layout));
    return true;
}
