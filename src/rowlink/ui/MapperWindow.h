#pragma once

#include "MapperFolders.h"
#include "importfile/ValueNormalization.h"
#include "rowlink/LineStore.h"
#include "rowlink/Mapping.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QContextMenuEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QListView;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TLineListModel;
class TMapperSource;

// The import mapper's main window: the layout chosen, the source and its records, the mapping
// and Execute. The source, the mapping files and Execute belong to the mapper's engine; their
// commands stay disabled until it is connected.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    static QString applicationTitle();

    // programFolder holds the mapper's folders; the registry values are read at first show.
    explicit TForm1(const QString& programFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // The held source the record browser shows; nullptr for none. Not owned.
    void setSource(TMapperSource* source);
    TMapperSource* source() const { return m_source; }

    void SetModified(bool modified);
    bool modified() const { return m_modified; }
    void SetMappingCaption(const QString& name);
    QString mappingName() const { return m_mappingName; }
    void SetExecuting(bool executing);
    bool executing() const { return m_executing; }

    // The destination list rebuilt for the chosen layout, all rows unmapped; the merges stay.
    void LoadSchema();
    // The rows as shown for the current record: its values and the constants, normalised.
    const std::vector<TDestinationRow>& destinationRows() const { return m_destination; }
    // What feeds each destination field, and the merges. The constants are kept apart from the
    // shown values, which a record's taxpayer id may rewrite (its TIN type) for that record only.
    const TMapping& mapping() const { return m_mapping; }
    // A mapping the engine built or opened, shown for the current record.
    void setMapping(const TMapping& mapping);
    DecimalMode decimalMode() const;

    void SetCurrentRecord(int n);
    void ShowSourceRecord(int n);
    void UpdateNavigationButtons();
    int currentRecord() const { return m_currentRecord; }

    // The choices the engine reads and, when opening a mapping, sets; setting them runs none of
    // their commands.
    int layoutIndex() const;
    void setLayoutIndex(int layout);
    int delimiterIndex() const; // -1 none, 0 Tab, 1 Comma, 2 Pipe
    void setDelimiterIndex(int index);
    bool headerSkipped() const;
    void setHeaderSkipped(bool skip);
    void setDecimalMode(DecimalMode mode);
    QString sourceFileText() const;
    void setSourceFileText(const QString& path);
    // The save button of the source file edit: visible while the held source has unsaved edits.
    void setSourceSaveVisible(bool visible);
    bool sourceSaveVisible() const;
    // The output of a run, which the Output tab holds and shows; the tab and Save Output follow
    // it. An empty store clears it.
    void setOutput(TLineStore lines);
    const TLineStore& output() const { return m_output; }
    QStringList outputLines() const;
    // The number of the selected source row, 0 when none.
    int selectedSourceField() const;
    // Selects, focuses and scrolls to destination row `row` (from 0).
    void selectDestinationRow(int row);

    // The destination list's own commands (row from 0): a double click maps the row to the
    // selected source field or unmaps it; the right button asks for an unmapped row's constant.
    void lvDestinationDblClick(int row);
    void lvDestinationConstant(int row);
    // A source field dropped on destination row `row`: maps it, or unmaps it when it already
    // feeds the row.
    void dropOnDestination(int row, int sourceField);
    // A source field dropped on another source field: the engine merges them.
    void dropOnSource(int dragged, int target);
    // Which destination fields source field `field` feeds, selected and told.
    void lvSourceDblClick(int field);

    // Brings the window to the front, restored when minimised (a second start asks for it).
    void BringToFront();

    const MapperFolders& folders() const { return m_folders; }
    // Where the source dialog starts: the folder of the last source when it still exists.
    QString sourceStartFolder() const { return m_sourceStartFolder; }
    // Where the dialogs of mappings and output start.
    QString mapsStartFolder() const { return m_folders.startFolder(m_programFolder); }
    QString mappingPath() const { return m_mappingPath; }
    void setMappingPath(const QString& path) { m_mappingPath = path; }

    // The Tools menu's items, enabled by the rules of its drop-down.
    QMenu* toolsMenu() const { return m_toolsMenu; }
    void UpdateToolsMenu();

    // The commands that need the mapper's engine. An empty one leaves its control disabled;
    // the engine fills them in when it is connected.
    struct EngineCommands
    {
        std::function<void(const QString& path)> openMapping; // also the last one at first show
        std::function<void()> saveMapping;                    // also the close question's Yes
        std::function<void(bool fromOpenButton)> openSource;  // detects the delimiter when true
        std::function<void()> saveSource;
        std::function<void()> deleteSourceRecord;
        std::function<void()> mapByName;
        std::function<void()> resetMapping;
        std::function<void()> createHeader;
        std::function<void()> execute;
        std::function<void()> saveOutput;
        std::function<void(int dragged, int target)> mergeSourceFields; // source field numbers
        std::function<void(int field)> editSourceField;                 // of the current record
    };
    EngineCommands engine;
    // The engine's word that saving the mapping failed: closing then stays, nothing is lost.
    void MappingSaveFailed() { m_mappingSaveFailed = true; }
    // Enables the controls of the engine's commands by their rules; call after filling engine.
    void UpdateCommands();

    // Commands of the window's controls, also called by the tests.
    void coFormChange();
    void rgDecimalClick();
    void LocateSource();
    void GoToRecord();
    void sbFirstClick();
    void sbPreviousClick();
    void sbNextClick();
    void sbLastClick();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A right click on a control without a right click of its own offers "What's this?".
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The hint of a list's row under the mouse, as the user reads it.
    QString listHint(const QTreeWidget* list, QTreeWidgetItem* item) const;

private:
    void buildWindow();
    QWidget* buildTopRow();
    QWidget* buildLists();
    QWidget* buildBottomBar();
    QWidget* buildSourceTab();
    QWidget* buildOutputTab();
    void FirstShow();
    void updateSourceFileControls();
    void showDestinationRows();
    // The shown values again from the mapping and the current record's fields.
    void showDestinationValues();
    void showSourceLines();
    void resizeListColumns();
    bool closeQuery();
    // Pops up "What's this?" for the control at the global position, after the entries of the
    // control's own menu when one is given (which the popup then owns).
    void popupWhatsThis(QWidget* control, const QPoint& globalPos, QMenu* menu = nullptr);

    MapperFolders m_folders;
    QString m_programFolder;
    QString m_sourceStartFolder;
    TMapperSource* m_source = nullptr;
    TMapping m_mapping;
    std::vector<TDestinationRow> m_destination;
    QStringList m_recordFields; // of the record shown, merges applied
    bool m_recordShown = false;

    int m_currentRecord = 0;
    QString m_mappingName;
    bool m_modified = false;
    bool m_executing = false;
    QString m_mappingPath;
    bool m_firstShowDone = false;
    bool m_sourceHintShown = false;
    bool m_mappingSaveFailed = false;

    QPointer<QMenu> m_popupHelp; // the last "What's this?" popup
    QTabWidget* m_pages = nullptr;
    QWidget* m_tabSource = nullptr;
    QWidget* m_tabOutput = nullptr;
    QComboBox* m_coForm = nullptr;
    QToolButton* m_sbOpenMap = nullptr;
    QToolButton* m_sbSaveMap = nullptr;
    QGroupBox* m_gbSource = nullptr;
    QLineEdit* m_edSourceFile = nullptr;
    QAction* m_locateSource = nullptr;
    QAction* m_saveSource = nullptr;
    QToolButton* m_sbOpenSource = nullptr;
    QRadioButton* m_decimalNormal = nullptr;
    QRadioButton* m_decimalImplied = nullptr;
    QComboBox* m_cbDelimiter = nullptr;
    QRadioButton* m_headerRead = nullptr;
    QRadioButton* m_headerSkip = nullptr;
    QTreeWidget* m_lvSource = nullptr;
    QTreeWidget* m_lvDestination = nullptr;
    QLabel* m_recordLabel = nullptr;
    QLabel* m_pnRecord = nullptr;
    QLabel* m_pnRecords = nullptr;
    std::array<QToolButton*, 4> m_recordButtons{};       // first, previous, next, last
    std::array<QToolButton*, 4> m_sourceRecordButtons{}; // their twins on the Source tab
    QPushButton* m_bTools = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QAction* m_mapByName = nullptr;
    QAction* m_resetMapping = nullptr;
    QAction* m_createHeader = nullptr;
    QPushButton* m_bExecute = nullptr;
    QPushButton* m_bSaveOutput = nullptr;
    QPushButton* m_bHelp = nullptr;
    QPushButton* m_bClose = nullptr;
    QToolButton* m_sbDeleteSourceLine = nullptr;
    QLabel* m_sourceRecordNumber = nullptr;
    QLineEdit* m_edSourceRecord = nullptr;
    QListView* m_reSource = nullptr;
    QListView* m_reOutput = nullptr;
    TLineListModel* m_sourceModel = nullptr;
    TLineListModel* m_outputModel = nullptr;
    TLineStore m_output;
};

// The window system activates a window a moment after it is asked to: waits for that (a second
// at most, as long as the window is shown).
void WaitUntilActive(QWidget& window);
