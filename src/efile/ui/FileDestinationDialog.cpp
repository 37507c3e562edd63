/*
 * Builds and runs the window where the user picks the IRSTAX destination folder, reporting year,
 * test mark, type of file and the states to leave out before an IRS file is written. The window
 * reads the transmitter and client rows from the data module to fill its panels. It stores the
 * chosen folder in the registry, in a section for each year, and reads the head record of any
 * IRSTAX file already in that folder to take its year and test mark. Prepare must run before the
 * window is shown, because showEvent uses the form name and expected year that Prepare stores.
 * OKClick checks the year, any existing file and the transmitter fields before it accepts, and
 * Options then gathers the choices; ShowEfileOptions runs these steps in that order.
 */
#include "FileDestinationDialog.h"
#include "forms/FormDescriptor.h"

#include "TransmitterEditorDialog.h"
#include "common/DialogRunner.h"
#include "common/EntryKeyFilter.h"
#include "common/HelpTopic.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/FileHelpers.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/SeedData.h"
#include "platform/Registry.h"
#include "print/PrintDialogParts.h"
#include "shell/Hints.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using DialogParts::plainButton;
using DialogParts::valueLabel;

namespace {

// The registry key and the value name that hold the chosen folder; folderSection gives the section
// between them.
const QString RegistryRoot = QStringLiteral("QUILLARY");
const QString FolderValue = QStringLiteral("IRSTAXDIR");
// Length of the head record read from IRSTAX. Only a head of exactly this many characters counts
// as an existing file.
constexpr int RecordLength = 750;
// Each blink step of the combined filer label shows or hides it for this many milliseconds.
constexpr int CfspBlinkMs = 1500;
constexpr int HelpContext = 2680;
// The colour the type-of-file group takes when OK finds no type chosen.
const QString InfoColourStyle = QStringLiteral("QGroupBox { background-color: #ffffe1; }");

// One section per year name, so each year keeps its own folder.
QString folderSection()
{
    return QStringLiteral("Efile\\") + AppContext::yearName();
}

// Reads the start of IRSTAX in the folder, up to one record. Callers treat anything shorter than a
// full record as no file.
QString irstaxHead(const QString& folder)
{
    return ReadFileHead(QDir(folder).filePath(QStringLiteral("IRSTAX")), RecordLength);
}

} // namespace

// m_dm is held by reference, so the data module must outlive the dialog. The blink timer is
// single-shot and blinkCfsp restarts it each time, so the blinking goes on until done stops it.
TfmSelectDrive::TfmSelectDrive(TQYDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fmSelectDrive"));
    setWindowTitle(LoadStr(527));
    buildWindow();
    InstallEntryKeys(this, PointerOnKey::MovesOffEdit);
    m_cfspBlink.setSingleShot(true);
    connect(&m_cfspBlink, &QTimer::timeout, this, [this] { blinkCfsp(); });
}

// Creates and wires every child widget. The window has a wider left column of group boxes and a
// narrower states column, in a 3:2 stretch, with the buttons and the status line below them.
void TfmSelectDrive::buildWindow()
{
    // Transmitter and correspondence information, as the transmitter row holds them.
    m_transmitter = new QGroupBox(QStringLiteral(" Transmitter Information "), this);
    m_transmitterLines = valueLabel(m_transmitter, "lbTransmitter");
    m_transmitterTin = valueLabel(m_transmitter, "lbTransmitterTIN");
    m_transmitterTcc = valueLabel(m_transmitter, "lbTransmitterTCC");
    auto* editTransmitter =
        plainButton(QStringLiteral("Edit"), "bEditTransmitterInformation", m_transmitter);
    SetHint(editTransmitter, QStringLiteral("Edit transmitter information|"));
    auto* transmitterGrid = new QGridLayout(m_transmitter);
    transmitterGrid->addWidget(m_transmitterLines, 0, 0, 1, 4);
    transmitterGrid->addWidget(new QLabel(QStringLiteral("TIN:"), m_transmitter), 1, 0);
    transmitterGrid->addWidget(m_transmitterTin, 1, 1);
    transmitterGrid->addWidget(new QLabel(QStringLiteral("TCC:"), m_transmitter), 1, 2);
    transmitterGrid->addWidget(m_transmitterTcc, 1, 3);
    transmitterGrid->addWidget(editTransmitter, 2, 3, Qt::AlignRight);

    m_correspondence = new QGroupBox(QStringLiteral(" Correspondence Information "), this);
    m_companyLines = valueLabel(m_correspondence, "lbCompany");
    m_contact = valueLabel(m_correspondence, "lbContact");
    m_telephone = valueLabel(m_correspondence, "lbTelephone");
    auto* editCorrespondence =
        plainButton(QStringLiteral("Edit"), "bEditCorrespondenceInformation", m_correspondence);
    SetHint(editCorrespondence, QStringLiteral("Edit correspondence information|"));
    auto* correspondenceGrid = new QGridLayout(m_correspondence);
    correspondenceGrid->addWidget(m_companyLines, 0, 0, 1, 4);
    correspondenceGrid->addWidget(new QLabel(QStringLiteral("Contact:"), m_correspondence), 1, 0);
    correspondenceGrid->addWidget(m_contact, 1, 1, Qt::AlignRight);
    correspondenceGrid->addWidget(new QLabel(QStringLiteral("Telephone:"), m_correspondence), 1, 2);
    correspondenceGrid->addWidget(m_telephone, 1, 3, Qt::AlignRight);
    correspondenceGrid->addWidget(editCorrespondence, 2, 3, Qt::AlignRight);

    // Destination folder, year and test mark.
    m_destination = new QGroupBox(QStringLiteral(" &Destination Folder "), this);
    m_folderEdit = new QLineEdit(m_destination);
    m_folderEdit->setObjectName(QStringLiteral("edFolder"));
    m_folderEdit->setReadOnly(true);
    m_folderButton = new QToolButton(m_destination);
    m_folderButton->setObjectName(QStringLiteral("sbFolder"));
    m_folderButton->setText(QStringLiteral("..."));
    SetHint(m_folderButton, QStringLiteral("Select a folder for IRSTAX|"));
    m_exploreButton = new QToolButton(m_destination);
    m_exploreButton->setObjectName(QStringLiteral("sbExplore"));
    m_exploreButton->setText(QStringLiteral("Explore"));
    SetHint(m_exploreButton, QStringLiteral("Explore the selected folder|"));
    m_year = new QLineEdit(m_destination);
    m_year->setObjectName(QStringLiteral("edYear"));
    m_year->setReadOnly(true);
    m_year->setMaxLength(4);
    m_year->setMaximumWidth(60);
    SetHint(m_year, QStringLiteral("Reporting year associated with this transmittal file|"));
    m_testFile = new QCheckBox(QStringLiteral("&Test File"), m_destination);
    m_testFile->setObjectName(QStringLiteral("chTestFile"));
    SetHint(m_testFile, QStringLiteral("Indicates a test file, when checked|"));
    m_refresh = new QToolButton(m_destination);
    m_refresh->setObjectName(QStringLiteral("sbRefresh"));
    m_refresh->setText(QStringLiteral("Refresh"));
    SetHint(m_refresh, QStringLiteral("Refresh|"));
    m_format = new QToolButton(m_destination);
    m_format->setObjectName(QStringLiteral("sbFormat"));
    m_format->setText(QStringLiteral("Format"));
    SetHint(m_format, QStringLiteral("Format floppy diskette|"));
    // No drive here is a diskette drive.
    m_format->setEnabled(false);
    // Hidden until showEvent finds a combined federal/state form for a CFSP client; blinkCfsp then
    // toggles it.
    m_cfsp = valueLabel(m_destination, "lbCFSP");
    m_cfsp->setText(QStringLiteral("[ COMBINED FED/STATE FILER ]"));
    m_cfsp->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_cfsp->setVisible(false);
    auto* destinationGrid = new QGridLayout(m_destination);
    destinationGrid->addWidget(m_folderEdit, 0, 0, 1, 4);
    destinationGrid->addWidget(m_folderButton, 0, 4);
    destinationGrid->addWidget(m_exploreButton, 0, 5);
    destinationGrid->addWidget(new QLabel(QStringLiteral("Year:"), m_destination), 1, 0);
    destinationGrid->addWidget(m_year, 1, 1);
    destinationGrid->addWidget(m_testFile, 1, 2);
    destinationGrid->addWidget(m_refresh, 1, 4);
    destinationGrid->addWidget(m_format, 1, 5);
    destinationGrid->addWidget(m_cfsp, 2, 0, 1, 6);

    // Counts and the type of file.
    auto* counts = new QGroupBox(QStringLiteral(" Number of Returns "), this);
    auto* countGrid = new QGridLayout(counts);
    // Index i here matches type-of-file button id i: 0 is originals, 1 is G corrections and 2 is C
    // corrections.
    const char* countNames[3] = {"lbOriginals", "lbCorrectedG", "lbCorrectedC"};
    const char* countCaptions[3] = {"Originals:", "Correction (G):", "Correction (C):"};
    const char* countHints[3] = {"Original returns available for reporting|",
                                 "Corrected (G) returns available for reporting|",
                                 "Corrected (C) returns available for reporting|"};
    for (int i = 0; i < 3; ++i) {
        m_counts[i] = valueLabel(counts, countNames[i]);
        m_counts[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetHint(m_counts[i], QLatin1String(countHints[i]));
        countGrid->addWidget(new QLabel(QLatin1String(countCaptions[i]), counts), i, 0);
        countGrid->addWidget(m_counts[i], i, 1);
    }
    m_typeOfFile = new QGroupBox(QStringLiteral(" T&ype of File "), this);
    m_typeOfFile->setObjectName(QStringLiteral("rgPayerFileIndicator"));
    m_types = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(m_typeOfFile);
    const char* typeCaptions[3] = {"Originals", "Correction (G)", "Correction (C)"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QLatin1String(typeCaptions[i]), m_typeOfFile);
        // This id is the index that typeOfFile, SelectTypeOfFile and the Is* tests use.
        m_types->addButton(button, i);
        typeLayout->addWidget(button);
        // The filter sees each button lose focus, so eventFilter can call TypeOfFileExit once
        // focus leaves the group.
        button->installEventFilter(this);
    }
    // Any choice clears the warning colour that OKClick puts on the group.
    connect(m_types, &QButtonGroup::idClicked, this, [this] { resetTypeOfFileColour(); });

    // The states to leave out.
    m_statesTitle = new QLabel(QStringLiteral("(Check each state to exclude)"), this);
    m_statesTitle->setObjectName(QStringLiteral("lbStates"));
    m_states = new QListWidget(this);
    m_states->setObjectName(QStringLiteral("clStates"));
    for (const StateSeedRow& row : StatesSeedTable) {
        // The item text starts with the two-letter state id. SetStateExcluded, IsExcluded and
        // Options all compare the first two characters, so the id must stay first.
        auto* item = new QListWidgetItem(QLatin1String(row.id) + QStringLiteral("  (") +
                                             QLatin1String(row.name) + QLatin1Char(')'),
                                         m_states);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Because the id leads the text, the list is sorted by state id.
    m_states->sortItems();
    SetHint(m_states, QStringLiteral("Right click for more options|"));
    m_states->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_states, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* excludeAll = menu.addAction(QStringLiteral("Exclude ALL States"));
        QAction* includeAll = menu.addAction(QStringLiteral("Include ALL States"));
        // No hints while the menu is open.
        const QString tip = m_states->toolTip();
        m_states->setToolTip(QString());
        // The tooltip is restored after the menu closes, whether or not an entry was chosen.
        QAction* chosen = menu.exec(m_states->viewport()->mapToGlobal(at));
        m_states->setToolTip(tip);
        // Closing the menu without a choice leaves the checks unchanged.
        if (chosen == excludeAll || chosen == includeAll)
            SetAllStatesExcluded(chosen == excludeAll);
    });
    // Each check change updates OK, because excluding every state while foreign entities are also
    // excluded leaves nothing to report.
    connect(m_states, &QListWidget::itemChanged, this, [this] { updateOK(); });
    m_excludeForeign = new QCheckBox(QStringLiteral("Exclude f&oreign entities"), this);
    m_excludeForeign->setObjectName(QStringLiteral("chExcludeForeign"));
    SetHint(m_excludeForeign, QStringLiteral("Foreign entities will be excluded, if checked|"));
    connect(m_excludeForeign, &QCheckBox::toggled, this, [this] { updateOK(); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_ok->setDefault(true);
    m_cancel = plainButton(QStringLiteral("Cancel"), "btCancel", this);
    m_help = plainButton(QStringLiteral("&Help"), "btHelp", this);
    m_status = valueLabel(this, "lbStatus");
    SetHint(m_status, QStringLiteral("Destination folder for IRSTAX|"));

    auto* left = new QVBoxLayout;
    left->addWidget(m_transmitter);
    left->addWidget(m_correspondence);
    left->addWidget(m_destination);
    auto* countsAndTypes = new QHBoxLayout;
    countsAndTypes->addWidget(counts);
    countsAndTypes->addWidget(m_typeOfFile);
    left->addLayout(countsAndTypes);
    auto* right = new QVBoxLayout;
    right->addWidget(m_statesTitle);
    right->addWidget(m_states, 1);
    right->addWidget(m_excludeForeign);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    // Both Edit buttons share one handler; the flag says whether the correspondence panel's button
    // was clicked.
    connect(editTransmitter, &QPushButton::clicked, this,
            guarded([this] { EditTransmitterClick(false); }));
    connect(editCorrespondence, &QPushButton::clicked, this,
            guarded([this] { EditTransmitterClick(true); }));
    connect(m_folderButton, &QToolButton::clicked, this, guarded([this] { ChooseFolder(); }));
    connect(m_exploreButton, &QToolButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder)); });
    connect(m_refresh, &QToolButton::clicked, this, guarded([this] { ReadExistingHeader(); }));
    // F5 does what Refresh does: it reads the year and test mark again from the head of the
    // existing IRSTAX.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, guarded([this] { ReadExistingHeader(); }));
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { OKClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelp(this, m_help, HelpContext);

    // Clicking a title moves the focus to what it heads.
    m_destination->installEventFilter(this);
    m_statesTitle->installEventFilter(this);
}

// --- preparing and showing ----------------------------------------------------------------

void TfmSelectDrive::Prepare(const QString& caption, const QString& formName,
                             const QString& expectedYear, const ReportableCounts& counts)
{
    // The title is the base caption followed by the entry window's caption in brackets.
    setWindowTitle(LoadStr(527) + QStringLiteral(" (") + caption + QLatin1Char(')'));
    FormName = formName;
    ExpectedYear = expectedYear;
    const int values[3] = {counts.originals, counts.correctedG, counts.correctedC};
    for (int i = 0; i < 3; ++i) {
        m_counts[i]->setText(QString::number(values[i]));
        // A type whose count is zero cannot be chosen.
        m_types->button(i)->setEnabled(values[i] > 0);
    }
    const std::optional<TypeOfFile> preselected = PreselectedTypeOfFile(counts);
    // With no preselected type, -1 clears every button, so the user must pick one.
    SelectTypeOfFile(preselected ? int(*preselected) : -1);
}

void TfmSelectDrive::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows started by the program reset the window; a spontaneous show, which comes from the
    // window system, keeps the current choices.
    if (event->spontaneous())
        return;
    raise();
    activateWindow();
    loadFolder();
    SetAllStatesExcluded(false);
    // Clearing the year disables OK through the later updateOK until showFolder sets a year.
    m_reportingYear.clear();
    m_year->clear();
    m_testFile->setChecked(false);
    m_excludeForeign->setChecked(false);
    resetTypeOfFileColour();
    showTransmitter();
    m_folderEdit->setFocus();
    updateOK();
    // showFolder reads the head of the existing file from the folder loaded above and sets the
    // year and test mark again, replacing the clears above.
    showFolder();

    const TFormDescriptor* form = FormDescriptorOf(FormTypeOfFormName(FormName));
    // The blinking label appears only when the form allows combined federal/state filing and the
    // current client's CFSP field is true.
    if (form && form->combinedFederalState && clientFlag("CFSP")) {
        SetHint(m_cfsp, QStringLiteral("|Client \"") + ctx().CurrentClientId +
                            QStringLiteral("\" is a combined federal/state filer"));
        m_cfsp->setVisible(true);
        // The first timeout hides the label; after that it toggles every interval.
        m_cfspBlink.start(CfspBlinkMs);
    }
}

// Every way of closing passes through done, so the blinking stops and the label and its hint are
// cleared before the next show.
void TfmSelectDrive::done(int result)
{
    m_cfspBlink.stop();
    m_cfsp->setVisible(false);
    SetHint(m_cfsp, QString());
    QDialog::done(result);
}

void TfmSelectDrive::blinkCfsp()
{
    m_cfsp->setVisible(!m_cfsp->isVisible());
    m_cfspBlink.start(CfspBlinkMs);
}

// True while blinking runs, whether or not the label is visible at this moment.
bool TfmSelectDrive::cfspLabelShown() const
{
    return m_cfspBlink.isActive();
}

QString TfmSelectDrive::cfspHint() const
{
    return m_cfsp->property("hint").toString();
}

void TfmSelectDrive::showTransmitter()
{
    // Joins the trimmed, non-empty values of the given fields with single spaces, so an empty
    // field adds no extra space. For example, City "Ames", an empty State and ZipCode "50010" give
    // "Ames 50010". A line whose fields are all empty stays as a blank line in the panel.
    const auto line = [this](std::initializer_list<const char*> fields) {
        QStringList parts;
        for (const char* field : fields) {
            const QString text = TrimText(transmitterField(field));
            if (!text.isEmpty())
                parts << text;
        }
        return parts.join(QLatin1Char(' '));
    };
    // State and ZIP code follow the city on its line.
    m_transmitterLines->setText(QStringList{line({"Name1"}), line({"Name2"}), line({"Address"}),
                                            line({"City", "State", "ZipCode"})}
                                    .join(QLatin1Char('\n')));
    m_transmitterTin->setText(transmitterField("TIN"));
    m_transmitterTcc->setText(transmitterField("TCC"));
    m_companyLines->setText(QStringList{line({"CompanyName1"}), line({"CompanyName2"}),
                                        line({"CompanyAddress"}),
                                        line({"CompanyCity", "CompanyState", "CompanyZipCode"})}
                                .join(QLatin1Char('\n')));
    m_contact->setText(transmitterField("ContactName"));
    m_telephone->setText(transmitterField("ContactTelephone"));
}

// The panel texts joined by newlines: the address lines, then the TIN, then the TCC.
QString TfmSelectDrive::transmitterText() const
{
    return m_transmitterLines->text() + QLatin1Char('\n') + m_transmitterTin->text() +
           QLatin1Char('\n') + m_transmitterTcc->text();
}

QString TfmSelectDrive::correspondenceText() const
{
    return m_companyLines->text() + QLatin1Char('\n') + m_contact->text() + QLatin1Char('\n') +
           m_telephone->text();
}

// Gives an empty string when the transmitter table is closed or has no current row, so the panels
// and the missing-field check see a blank.
QString TfmSelectDrive::transmitterField(const char* field) const
{
    Table& row = m_dm.Transmitter;
    if (!row.isActive() || row.eof())
        return QString();
    return row.fieldByName(QLatin1String(field)).asString();
}

QString TfmSelectDrive::clientText(const char* field) const
{
    Table& client = m_dm.Client;
    if (!client.isActive() || client.eof())
        return QString();
    return client.fieldByName(QLatin1String(field)).asString();
}

// False when the client table is closed or has no current row.
bool TfmSelectDrive::clientFlag(const char* field) const
{
    Table& client = m_dm.Client;
    if (!client.isActive() || client.eof())
        return false;
    return client.fieldByName(QLatin1String(field)).asBool();
}

// --- folder and existing file ----------------------------------------------------------------

void TfmSelectDrive::loadFolder()
{
    const Registry registry(RegistryRoot);
    const QString stored = registry.readString(folderSection(), FolderValue, QString());
    // A stored folder is used only if it still exists as a directory. Otherwise the IRS folder
    // from the context is used and passed to EnsureFolder, and that default is not written to the
    // registry.
    if (!stored.isEmpty() && QFileInfo(stored).isDir()) {
        m_folder = stored;
        return;
    }
    m_folder = ctx().folders.IrsFolder;
    EnsureFolder(m_folder);
}

void TfmSelectDrive::SelectFolder(const QString& folder)
{
    // cleanPath removes doubled separators and a trailing one before the folder is stored; for
    // example "C:/Tax//IRS/" becomes "C:/Tax/IRS".
    m_folder = QDir::cleanPath(folder);
    Registry(RegistryRoot).writeString(folderSection(), FolderValue, m_folder);
    showFolder();
}

void TfmSelectDrive::ChooseFolder()
{
    QFileDialog dialog(this, QStringLiteral("Select a folder for IRSTAX"), m_folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Cancel leaves both the folder and the registry unchanged.
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // value(0) gives an empty string when nothing was selected, and an empty string is ignored.
    const QString folder = dialog.selectedFiles().value(0);
    if (!folder.isEmpty())
        SelectFolder(folder);
}

void TfmSelectDrive::showFolder()
{
    // The folder is shown with native separators; m_folder keeps the form that cleanPath gave it.
    const QString shown = QDir::toNativeSeparators(m_folder);
    m_folderEdit->setText(shown);
    m_folderEdit->setToolTip(shown);
    m_status->setText(shown);
    // Every folder change reads the existing file again, so the year and test mark follow the
    // folder.
    ReadExistingHeader();
}

QString TfmSelectDrive::GetFolder() const
{
    // Always ends with '/', so callers can append a file name.
    return QDir(m_folder).absolutePath() + QLatin1Char('/');
}

void TfmSelectDrive::ReadExistingHeader()
{
    ScopedCursor hourglass;
    const QString head = irstaxHead(m_folder);
    // A full head record gives the year from indexes 1 to 4 and the test mark from index 27; a 'T'
    // there checks Test File. Without a full record, the expected year from Prepare is shown and
    // the test mark is cleared.
    if (head.size() == RecordLength) {
        SetReportingYear(head.mid(1, 4));
        SetTestFile(head.at(27) == QLatin1Char('T'));
    } else {
        SetReportingYear(ExpectedYear);
        SetTestFile(false);
    }
}

void TfmSelectDrive::SetReportingYear(const QString& year)
{
    m_reportingYear = year;
    // The year is stored as read; only the display is upper-cased.
    m_year->setText(year.toUpper());
    yearChanged();
}

void TfmSelectDrive::yearChanged()
{
    // Any year other than the program's tax year is shown in red; IsPriorYear compares the same
    // values.
    m_year->setStyleSheet(m_year->text() != AppContext::taxYear()
                              ? QStringLiteral("QLineEdit { color: red; }")
                              : QString());
    updateOK();
}

bool TfmSelectDrive::yearShownRed() const
{
    // Works because yearChanged sets a style sheet only for a different year.
    return !m_year->styleSheet().isEmpty();
}

void TfmSelectDrive::SetTestFile(bool testFile)
{
    m_testFile->setChecked(testFile);
}

// --- states -------------------------------------------------------------------------------

void TfmSelectDrive::SetAllStatesExcluded(bool excluded)
{
    // Signals are blocked, so checking every item does not call updateOK once per item; updateOK
    // is called once afterwards.
    const QSignalBlocker blocker(m_states);
    for (int i = 0; i < m_states->count(); ++i)
        m_states->item(i)->setCheckState(excluded ? Qt::Checked : Qt::Unchecked);
    updateOK();
}

void TfmSelectDrive::SetStateExcluded(const QString& stateCode, bool excluded)
{
    // The given code is upper-cased before the comparison, and an unknown code changes nothing.
    // Signals are not blocked here, so each change calls updateOK through itemChanged.
    const QString code = stateCode.toUpper();
    for (int i = 0; i < m_states->count(); ++i)
        if (m_states->item(i)->text().left(2) == code)
            m_states->item(i)->setCheckState(excluded ? Qt::Checked : Qt::Unchecked);
}

void TfmSelectDrive::SetExcludeForeign(bool excluded)
{
    m_excludeForeign->setChecked(excluded);
}

int TfmSelectDrive::CountIncludedStates() const
{
    int included = 0;
    // Counts the unchecked states, which are the states still reported.
    for (int i = 0; i < m_states->count(); ++i)
        if (m_states->item(i)->checkState() != Qt::Checked)
            ++included;
    return included;
}

bool TfmSelectDrive::IsExcluded(const QString& stateCode, bool foreign) const
{
    // For foreign entities only the foreign check box decides, whatever stateCode is.
    if (foreign)
        return m_excludeForeign->isChecked();
    const QString code = stateCode.toUpper();
    for (int i = 0; i < m_states->count(); ++i)
        if (m_states->item(i)->text().left(2) == code)
            return m_states->item(i)->checkState() == Qt::Checked;
    // A state code that is not in the list is never excluded.
    return false;
}

// --- type of file ---------------------------------------------------------------------------

void TfmSelectDrive::SelectTypeOfFile(int item)
{
    // An exclusive group keeps one button checked; clearing the choice needs it let go.
    m_types->setExclusive(false);
    // Checks the button whose id equals item and clears the rest, so item -1 clears them all.
    for (QAbstractButton* button : m_types->buttons())
        button->setChecked(m_types->id(button) == item);
    m_types->setExclusive(true);
    // A cleared choice keeps the warning colour, which stays until the user picks a type.
    if (item >= 0)
        resetTypeOfFileColour();
}

int TfmSelectDrive::typeOfFile() const
{
    // -1 when no button is checked.
    return m_types->checkedId();
}

bool TfmSelectDrive::typeOfFileEnabled(int item) const
{
    QAbstractButton* button = m_types->button(item);
    return button && button->isEnabled();
}

QString TfmSelectDrive::countText(int item) const
{
    // Out-of-range items give an empty string.
    return item >= 0 && item < 3 ? m_counts[item]->text() : QString();
}

void TfmSelectDrive::resetTypeOfFileColour()
{
    m_typeOfFile->setStyleSheet(QString());
}

// Shows a warning, without blocking the choice, when the type disagrees with the client's
// CorrectedReturns flag. Choosing originals (0) for a flagged client names CORRECTED; choosing G
// or C for an unflagged client names ORIGINAL. A missing client row counts as unflagged.
void TfmSelectDrive::TypeOfFileExit()
{
    const int chosen = typeOfFile();
    if (chosen < 0)
        return;
    const bool correctionClient = clientFlag("CorrectedReturns");
    // Originals for an unflagged client, or a correction for a flagged one, is the matching case
    // and returns quietly.
    if ((chosen == 0) == !correctionClient)
        return;
    Prompt prompt;
    prompt.kind = PromptKind::MessageBox;
    prompt.caption = QStringLiteral("Suggestion...");
    prompt.text = FormatText(
        QStringLiteral("Confirm your choice for \"Type of File\"\r\n\r\nFiler has been marked for "
                       "%s returns only!"),
        {correctionClient ? QStringLiteral("CORRECTED") : QStringLiteral("ORIGINAL")});
    prompt.buttons = {IDOK};
    prompt.icon = PromptIcon::Information;
    prompter().show(prompt);
}

bool TfmSelectDrive::IsOriginals() const
{
    return typeOfFile() == 0;
}

bool TfmSelectDrive::IsCorrectionG() const
{
    return typeOfFile() == 1;
}

bool TfmSelectDrive::IsCorrectionC() const
{
    return typeOfFile() == 2;
}

bool TfmSelectDrive::IsTestFile() const
{
    return m_testFile->isChecked();
}

bool TfmSelectDrive::IsPriorYear() const
{
    // Compares the stored year, taken from the file head or the expected year, with the program's
    // tax year.
    return m_reportingYear != AppContext::taxYear();
}

// --- OK -----------------------------------------------------------------------------------

void TfmSelectDrive::updateOK()
{
    m_ok->setEnabled(okEnabled());
}

bool TfmSelectDrive::okEnabled() const
{
    // OK needs a four-character year and something left to report. Excluding every state while
    // foreign entities are also excluded disables it; checking every state with foreign entities
    // still included keeps it enabled.
    return m_reportingYear.size() == 4 &&
           !(CountIncludedStates() == 0 && m_excludeForeign->isChecked());
}

void TfmSelectDrive::OKClick()
{
    if (!okEnabled())
        return;
    if (typeOfFile() < 0) {
        // The missing type is marked with the warning colour and given focus before error 1037 is
        // shown.
        m_typeOfFile->setStyleSheet(InfoColourStyle);
        m_typeOfFile->setFocus();
        ShowErrorRes(1037);
    }

    // The hourglass is optional, so it can be dropped before each message and brought back after
    // the append question.
    std::optional<ScopedCursor> hourglass(std::in_place);
    Table& transmitter = m_dm.Transmitter;
    if (transmitter.isActive()) {
        // Refreshes the transmitter row and moves to its first record, so the field check below
        // reads current values.
        transmitter.refresh();
        transmitter.first();
    }
    const QString head = irstaxHead(m_folder);
    const bool fileExists = head.size() == RecordLength;
    // With no existing file the year check always passes, because the expected year is used.
    const QString fileYear = fileExists ? head.mid(1, 4) : ExpectedYear;
    if (fileYear != ExpectedYear) {
        hourglass.reset();
        // The message gets the folder, the file's year, the expected year and the file's year
        // again.
        ShowErrorFmtRes(1027,
                        {QDir::toNativeSeparators(m_folder), fileYear, ExpectedYear, fileYear});
    }
    // The shown year follows what this check found.
    SetReportingYear(fileYear);

    if (fileExists) {
        hourglass.reset();
        int answer = IDNO;
        {
            // The window rests while the question about it is open.
            setEnabled(false);
            // The scope guard enables the window again even if the message box call leaves by an
            // exception.
            const auto enable = qScopeGuard([this] { setEnabled(true); });
            answer = MessageBoxTopmost(
                QStringLiteral("An IRSTAX transmittal file exists in folder \r\n\r\n") +
                    QDir::toNativeSeparators(m_folder) + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("and can, at your option, be appended.") +
                    QStringLiteral("\r\n\r\n") + QStringLiteral("Do you want to continue?"),
                QStringLiteral("Confirm..."), 4, 0, 4);
        }
        // Only IDYES goes on; any other answer returns and leaves the dialog open.
        if (answer != IDYES)
            return;
        // The hourglass comes back for the field check.
        hourglass.emplace();
    }

    // The group titles, trimmed of their padding spaces, tell the user which panel holds a missing
    // field.
    const QString transmitterGroup = m_transmitter->title().trimmed();
    const QString correspondenceGroup = m_correspondence->title().trimmed();
    // Each entry pairs a field with its panel and caption, and transmitterField reads the values.
    // A non-empty result is put into message 1028 below.
    const QString missing = MissingTransmitterField(
        {
            {.field = "TIN", .group = transmitterGroup, .caption = "Taxpayer ID (TIN)"},
            {.field = "TCC", .group = transmitterGroup, .caption = "TCC Number"},
            {.field = "Name1", .group = transmitterGroup, .caption = "Name"},
            {.field = "CompanyName1", .group = correspondenceGroup, .caption = "Name"},
            {.field = "CompanyAddress", .group = correspondenceGroup, .caption = "Address"},
            {.field = "CompanyCity", .group = correspondenceGroup, .caption = "City"},
            {.field = "CompanyState", .group = correspondenceGroup, .caption = "State"},
            {.field = "CompanyZip", .group = correspondenceGroup, .caption = "Zip Code"},
            {.field = "ContactName", .group = correspondenceGroup, .caption = "Contact"},
            {.field = "ContactTelephone",
             .group = correspondenceGroup,
             .caption = "Contact telephone"},
        },
        [this](const char* field) { return transmitterField(field); });
    hourglass.reset();
    if (!missing.isEmpty())
        ShowErrorFmtRes(1028, {missing});
    accept();
}

void TfmSelectDrive::EditTransmitterClick(bool correspondence)
{
    // ShowEfileOptions sets editTransmitter; without it, the panels are only redrawn.
    if (editTransmitter)
        editTransmitter(correspondence);
    // Redraws the panels after an edit, so the new values show at once.
    showTransmitter();
}

TMagFileOptions TfmSelectDrive::Options() const
{
    TMagFileOptions options;
    // The folder has no trailing separator here, unlike GetFolder.
    options.folder = QDir(m_folder).absolutePath();
    options.reportingYear = m_reportingYear;
    options.testFile = IsTestFile();
    // With no type chosen, the options fall back to originals.
    options.typeOfFile = IsCorrectionG()   ? TypeOfFile::CorrectionG
                         : IsCorrectionC() ? TypeOfFile::CorrectionC
                                           : TypeOfFile::Originals;
    // Excluded states are the two-letter prefixes of the checked items, in the list's sorted
    // order.
    for (int i = 0; i < m_states->count(); ++i)
        if (m_states->item(i)->checkState() == Qt::Checked)
            options.excludedStates << m_states->item(i)->text().left(2);
    options.excludeForeign = m_excludeForeign->isChecked();
    return options;
}

// --- focus and clicks -----------------------------------------------------------------------

bool TfmSelectDrive::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the Destination group moves focus to the folder edit and still reaches the group.
    // A press on the states title focuses the list and is consumed.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_destination) {
            m_folderEdit->setFocus(Qt::MouseFocusReason);
            return false;
        }
        if (watched == m_statesTitle) {
            m_states->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    // Applies only to type-of-file buttons. id gives -1 for any other widget, and qobject_cast
    // yields null for objects that are not buttons.
    if (event->type() == QEvent::FocusOut &&
        m_types->id(qobject_cast<QAbstractButton*>(watched)) >= 0) {
        // Another window taking the focus (a message box) is no leaving of the group.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The check waits one turn of the event loop so the new focus widget is known.
            // TypeOfFileExit runs only if the dialog is still visible and focus has gone outside
            // the type group.
            QTimer::singleShot(0, this, [this] {
                QWidget* now = QApplication::focusWidget();
                if (isVisible() && now && now != m_typeOfFile && !m_typeOfFile->isAncestorOf(now))
                    runCommand([this] { TypeOfFileExit(); });
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the entry windows' options -------------------------------------------------------------

std::optional<TMagFileOptions> ShowEfileOptions(const QString& formName,
                                                const QString& windowCaption,
                                                const QString& taxYear,
                                                const ReportableCounts& counts, QWidget* parent)
{
    TQYDM* dm = TQYDM::instance();
    if (!dm || !dm->isConnected())
        ShowError(QStringLiteral("The database is not connected"));
    TfmSelectDrive dialog(*dm, parent);
    dialog.Prepare(windowCaption, formName, taxYear, counts);
    // The edit handler opens the transmitter editor over this dialog, focused on the company part
    // when the correspondence button was clicked. It captures the dialog by reference and is
    // called only while runDialog runs.
    dialog.editTransmitter = [&dialog](bool correspondence) {
        ShowTransmitterInformation(
            correspondence ? TransmitterFocus::Company : TransmitterFocus::None, &dialog);
    };
    // Cancel or closing gives nullopt; an accepted dialog gives the options it gathered.
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Options();
}
