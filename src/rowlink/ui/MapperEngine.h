#pragma once

#include "MapperSource.h"
#include "rowlink/Mapping.h"
#include "rowlink/SourceFile.h"

#include <QStringList>
#include <memory>

class TForm1;
class TfmExecute;

// Connects the mapper's engine to its main window: holds the source file, fills the window's
// engine commands and answers its record browser. The window keeps the mapping (fields,
// constants and merges); the engine adds the source settings whenever a command needs it.
class TMapperEngine : public TMapperSource
{
public:
    explicit TMapperEngine(TForm1& form);
    ~TMapperEngine() override;

    int recordCount() const override { return m_source.recordCount(); }
    QString recordLine(int n) const override { return m_source.line(n); }
    QStringList recordFields(int n) const override;
    int longestRecord() const override { return m_source.store().longestLine(); }

    // --- the window's commands
    // Loads the file the source edit names; detects the delimiter when asked from the open
    // button. Asks first when the held source has unsaved edits. False when nothing was loaded.
    bool openSource(bool fromOpenButton, bool quiet = false);
    void saveSource();
    void deleteSourceRecord();
    // Dropping source field `dragged` on source field `target` merges it, or undoes the merge.
    void mergeFields(int dragged, int target);
    // Asks for a new value of source field `field` of the current record and rewrites its line.
    void editSourceField(int field);
    void mapByName();
    void resetMapping();
    void createHeader();
    // The Open mapping button: asks to save a changed mapping, then for the file.
    void openMappingCommand();
    // Opens the mapping file; errors are shown unless quiet (the last mapping at start).
    void OpenMapping(const QString& path, bool quiet);
    // Asks for the file and writes the mapping; false when cancelled or the write failed (the
    // mapping then stays marked modified).
    bool saveMapping();
    void execute();
    // Asks for the file and writes the output; false when nothing was written.
    bool saveOutput();

    // The mapping as the window shows it, with the merges and the source settings.
    TMapping currentMapping() const;
    const TSourceFile& sourceFile() const { return m_source; }
    bool sourceOpened() const { return m_sourceOpened; }
    TfmExecute& progressWindow() { return *m_progress; }
    // Places two-digit years of dates in a run (0: the clock's); tests fix it.
    int currentYear = 0;

private:
    bool saveOutputFile(bool* writeFailed);

    TForm1& m_form;
    TSourceFile m_source;
    HeaderMode m_loadedHeader = HeaderMode::Read;
    bool m_sourceOpened = false;
    std::unique_ptr<TfmExecute> m_progress;
};
