/*
 * Builds the options dialog for writing the SSA wage file W2REPORT, in a W-2 form and a corrected
 * W-2c form that differ in registry value, record layout, help and state handling. Each
 * non-spontaneous show reloads the folder from the registry, includes every state, shows the
 * transmitter's submitter and contact lines, and reads the resubmission fields back from an
 * existing W2REPORT's first record. updateOK keeps OK disabled while the choices cannot produce a
 * file. OKClick checks the transmitter fields, derives a single-state run and confirms overwriting
 * before it accepts. showEfileOptions runs the dialog and reads Options or W2cOptions only after
 * acceptance.
 */
#include "W2FileOptionsDialog.h"

#include "TransmitterEditorDialog.h"
#include "common/AgencyPages.h"
#include "common/CaptionClick.h"
#include "common/DialogRunner.h"
#include "common/EntryKeyFilter.h"
#include "common/HelpTopic.h"
#include "common/WebLink.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/FileHelpers.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/SeedData.h"
#include "platform/Registry.h"
#include "shell/Hints.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Registry key under which the chosen folders are stored, one section per year.
const QString RegistryRoot = QStringLiteral("QUILLARY");
const QString FolderTitle = QStringLiteral("Select a folder for W2REPORT");

// Where the two wage files keep their folder and their resubmission fields.
struct FileKind
{
    // Registry value name that holds the folder chosen for this kind.
    const char* folderValue;
    // Number of characters read from the file head; a shorter head is not parsed.
    int recordLength;
    // Prefix that the file's first record must start with.
    const char* head;
    int resubmission; // 1-based position of the resubmission indicator, the identifier behind
};
// For W-2, index 28 holds the indicator and indexes 29 to 34 hold the six-character identifier;
// for W-2c, these are index 316 and indexes 317 to 322.
constexpr FileKind W2File{"W2REPORTDIR", 512, "RA", 29};
constexpr FileKind W2cFile{"W2CREPORTDIR", 1024, "RCA", 317};

constexpr int W2HelpTopic = 2690;
constexpr int W2cHelpTopic = 2700;

// The picture that opens the SSA's Business Services Online: the agency's initials and the
// service's on a badge.
QIcon bsoPicture()
{
    // Drawn in code at 56x56 on a transparent ground. The rectangle is inset by 1 and drawn with a
    // 2-pixel pen so the border stays inside the picture. The two words fill the upper and lower
    // 22-pixel bands.
    QPixmap picture(56, 56);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x6E), 2));
    painter.setBrush(QColor(0x2E, 0x5C, 0xA8));
    painter.drawRoundedRect(QRectF(1, 1, 54, 54), 8, 8);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(QRect(0, 6, 56, 22), Qt::AlignCenter, QStringLiteral("SSA"));
    painter.drawText(QRect(0, 28, 56, 22), Qt::AlignCenter, QStringLiteral("BSO"));
    return QIcon(picture);
}

QString folderSection()
{
    return QStringLiteral("Efile\\") + AppContext::yearName();
}

} // namespace

// Delegates to the full constructor as the W-2 (not corrected) dialog.
TfmSelectDriveW2::TfmSelectDriveW2(TQYDM& dm, QWidget* parent) : TfmSelectDriveW2(dm, false, parent)
{
}

// Only builds widgets and connections; the values they show are filled in by showEvent on each
// show.
TfmSelectDriveW2::TfmSelectDriveW2(TQYDM& dm, bool corrected, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_corrected(corrected)
{
    setObjectName(corrected ? QStringLiteral("fmSelectDriveW2c")
                            : QStringLiteral("fmSelectDriveW2"));
    setWindowTitle(LoadStr(527));

    auto* destination = new QGroupBox(QStringLiteral(" Destination Folder "), this);
    m_folderEdit = new QLineEdit(destination);
    m_folderEdit->setObjectName(QStringLiteral("edDestinationFolder"));
    // Read-only, so the folder changes only through the browse dialog, which also stores it in the
    // registry.
    m_folderEdit->setReadOnly(true);
    m_folderEdit->setToolTip(FolderTitle);
    auto* browse = new QToolButton(destination);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(FolderTitle);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), destination);
    auto* explore = new QPushButton(QStringLiteral("Explore"), destination);
    explore->setToolTip(QStringLiteral("Explore the selected folder"));
    auto* format = new QPushButton(QStringLiteral("Format"), destination);
    format->setToolTip(QStringLiteral("Format floppy diskette"));
    // No drive here is a diskette drive.
    format->setEnabled(false);
    // The folder takes the group's whole width; a long path is not cut off.
    auto* destinationGrid = new QGridLayout(destination);
    destinationGrid->addWidget(m_folderEdit, 0, 0, 1, 4);
    destinationGrid->addWidget(browse, 0, 4);
    destinationGrid->addWidget(refresh, 1, 1);
    destinationGrid->addWidget(explore, 1, 2);
    destinationGrid->addWidget(format, 1, 3);
    destinationGrid->setColumnStretch(0, 1);
    // Opens m_folder as it stands at the time of the click, so it follows later SelectFolder
    // calls.
    connect(explore, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder)); });
    // F5 and Refresh both reread the resubmission fields from the folder's W2REPORT.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, guarded([this] { ReadResubmission(); }));
    connect(browse, &QToolButton::clicked, this, guarded([this] {
                QFileDialog dialog(this, FolderTitle, m_folder);
                dialog.setFileMode(QFileDialog::Directory);
                dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
                // A cancelled dialog or an empty selection leaves the folder unchanged.
                if (runDialog(dialog) == QDialog::Accepted &&
                    !dialog.selectedFiles().value(0).isEmpty())
                    SelectFolder(dialog.selectedFiles().value(0));
            }));
    connect(refresh, &QPushButton::clicked, this, guarded([this] { ReadResubmission(); }));

    auto* resubmittal = new QGroupBox(
        corrected ? QStringLiteral(" &Resubmittal Info.") : QStringLiteral(" Resubmittal "), this);
    m_resubmission = new QCheckBox(QStringLiteral("Resubmission"), resubmittal);
    m_resubmission->setObjectName(QStringLiteral("chWFID"));
    m_wfidLabel = new QLabel(QStringLiteral("SSA Wage File ID"), resubmittal);
    m_wfid = new QLineEdit(resubmittal);
    m_wfid->setObjectName(QStringLiteral("edWFID"));
    // Six characters, letters and digits only, matching the six read back from the file head.
    m_wfid->setMaxLength(6);
    if (corrected) {
        m_resubmission->setToolTip(QStringLiteral("Indicates a resubmittal, when checked"));
        m_wfid->setToolTip(QStringLiteral("Tape Library Control Number (TLCN)"));
    }
    m_wfid->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,6}")), m_wfid));
    // textEdited fires only on user edits, so the setText here does not loop. The cursor position
    // is restored because setText moves it to the end.
    connect(m_wfid, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = m_wfid->cursorPosition();
        m_wfid->setText(text.toUpper());
        m_wfid->setCursorPosition(at);
        updateOK();
    });
    auto* resubmittalRow = new QHBoxLayout(resubmittal);
    resubmittalRow->addWidget(m_resubmission);
    resubmittalRow->addWidget(m_wfidLabel);
    resubmittalRow->addWidget(m_wfid);
    connect(m_resubmission, &QCheckBox::toggled, this, [this] { updateOK(); });

    auto* statesTitle = new QLabel(QStringLiteral("(Check each state to exclude)"), this);
    m_states = new QListWidget(this);
    m_states->setObjectName(QStringLiteral("StateList"));
    m_states->setToolTip(corrected ? QStringLiteral("Right click for more options")
                                   : QStringLiteral("Right-click for more options or "
                                                    "specific-state reporting"));
    // Each item reads "id  (name)". Everywhere below, the first two characters of the text are
    // taken as the state id, and a checked item means the state is excluded.
    for (const StateSeedRow& row : StatesSeedTable) {
        auto* item = new QListWidgetItem(QLatin1String(row.id) + QStringLiteral("  (") +
                                             QLatin1String(row.name) + QLatin1Char(')'),
                                         m_states);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_states->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_states, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* excludeAll = menu.addAction(QStringLiteral("Exclude ALL States"));
        QAction* includeAll = menu.addAction(QStringLiteral("Include ALL States"));
        QAction* specific = nullptr;
        // The corrected wage file is always the federal one.
        QListWidgetItem* item = m_corrected ? nullptr : m_states->currentItem();
        // The single-state entry needs a current item and is never offered in the W-2c dialog.
        if (item)
            specific = menu.addAction(QLatin1Char('"') + item->text().left(2) +
                                      QStringLiteral("\" State Reporting"));
        QAction* chosen = menu.exec(m_states->viewport()->mapToGlobal(at));
        // menu.exec returns null when the menu is dismissed. Without the null test, a null chosen
        // would equal a null specific and select a state.
        if (chosen == excludeAll)
            SetAllStatesExcluded(true);
        else if (chosen == includeAll)
            SetAllStatesExcluded(false);
        else if (chosen && chosen == specific)
            SelectSpecificState(m_states->currentItem()->text().left(2));
    });
    // Any check change re-evaluates OK, including the changes SetAllStatesExcluded makes item by
    // item.
    connect(m_states, &QListWidget::itemChanged, this, [this] { updateOK(); });
    // In the W-2c dialog, a click on a caption moves focus to its control.
    if (corrected) {
        FocusOnCaptionClick(destination, m_folderEdit);
        FocusOnCaptionClick(statesTitle, m_states);
    }
    m_excludeForeign = new QCheckBox(QStringLiteral("Exclude f&oreign entities"), this);
    m_excludeForeign->setObjectName(QStringLiteral("chExcludeForeign"));
    connect(m_excludeForeign, &QCheckBox::toggled, this, [this] { updateOK(); });

    m_submitter = new QGroupBox(QStringLiteral(" Submitter Information "), this);
    m_submitterLines = new QLabel(m_submitter);
    auto* editSubmitter = new QPushButton(QStringLiteral("Edit"), m_submitter);
    auto* submitterBox = new QVBoxLayout(m_submitter);
    submitterBox->addWidget(m_submitterLines);
    submitterBox->addWidget(editSubmitter, 0, Qt::AlignRight);
    m_contact = new QGroupBox(QStringLiteral(" Correspondence Information "), this);
    m_contactLines = new QLabel(m_contact);
    auto* editContact = new QPushButton(QStringLiteral("Edit"), m_contact);
    auto* contactBox = new QVBoxLayout(m_contact);
    contactBox->addWidget(m_contactLines);
    contactBox->addWidget(editContact, 0, Qt::AlignRight);
    // Both Edit buttons go through editTransmitter, which showEfileOptions sets. The lines are
    // reread afterwards whether or not it is set.
    connect(editSubmitter, &QPushButton::clicked, this, guarded([this] {
                if (editTransmitter)
                    editTransmitter(false);
                showSubmitter();
            }));
    connect(editContact, &QPushButton::clicked, this, guarded([this] {
                if (editTransmitter)
                    editTransmitter(true);
                showSubmitter();
            }));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("bOkay"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("bHelp"));
    help->setAutoDefault(false);
    // OK runs OKClick, which accepts only after its checks pass; Cancel rejects directly.
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { OKClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelp(this, help, corrected ? W2cHelpTopic : W2HelpTopic);

    auto* bso = new QToolButton(this);
    bso->setObjectName(QStringLiteral("imBSO"));
    bso->setIcon(bsoPicture());
    bso->setIconSize(QSize(56, 56));
    bso->setAutoRaise(true);
    bso->setCursor(Qt::PointingHandCursor);
    SetHint(bso, QStringLiteral("Visit the SSA Business Services Online (BSO) website|"));
    connect(bso, &QToolButton::clicked, this,
            guarded([] { OpenAddress(QUrl(AgencyPages::SsaBso())); }));

    auto* left = new QVBoxLayout;
    left->addWidget(destination);
    left->addWidget(resubmittal);
    auto* groups = new QVBoxLayout;
    groups->addWidget(m_submitter);
    groups->addWidget(m_contact);
    auto* beside = new QHBoxLayout;
    beside->addLayout(groups, 1);
    beside->addWidget(bso, 0, Qt::AlignTop);
    left->addLayout(beside);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(statesTitle);
    right->addWidget(m_states, 1);
    right->addWidget(m_excludeForeign);
    auto* body = new QHBoxLayout;
    // The left column takes three parts of the width to the states list's two.
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    // The status line repeats the folder path, set by showFolder.
    m_status = new QLabel(this);
    m_status->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    resize(760, 480);
    // With Enter as Tab, Enter moves on through the choices; only OK itself closes the dialog.
    InstallEntryKeys(this, PointerOnKey::MovesOffEdit);
}

void TfmSelectDriveW2::Prepare(const QString& windowCaption)
{
    setWindowTitle(LoadStr(527) + QStringLiteral(" (") + windowCaption + QLatin1Char(')'));
}

void TfmSelectDriveW2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored by the window manager keeps what the user chose.
    if (event->spontaneous())
        return;
    // Order matters: loadFolder sets m_folder before ReadResubmission and showFolder read it, and
    // the resets run before updateOK judges them.
    raise();
    activateWindow();
    loadFolder();
    SetAllStatesExcluded(false);
    m_excludeForeign->setChecked(false);
    showSubmitter();
    ReadResubmission();
    showFolder();
    updateOK();
    m_folderEdit->setFocus();
}

void TfmSelectDriveW2::loadFolder()
{
    // Prefers the stored folder only while it is still a directory. Otherwise it uses the kind's
    // default folder and passes it to EnsureFolder, without writing it back to the registry.
    const FileKind& kind = m_corrected ? W2cFile : W2File;
    const QString fallback = m_corrected ? ctx().folders.SsaW2cFolder : ctx().folders.SsaW2Folder;
    const QString stored =
        Registry(RegistryRoot)
            .readString(folderSection(), QLatin1String(kind.folderValue), fallback);
    if (!stored.isEmpty() && QFileInfo(stored).isDir()) {
        m_folder = stored;
        return;
    }
    m_folder = fallback;
    EnsureFolder(m_folder);
}

QString TfmSelectDriveW2::reportFile() const
{
    // Both kinds name the file W2REPORT; only the folder and the record layout differ.
    return QDir(m_folder).filePath(QStringLiteral("W2REPORT"));
}

// Passes at once for the W-2 dialog. For W-2c, it reads up to one record and passes either an
// empty head, as when no file is read, or one beginning with RCA. refuse selects the ACCESS DENIED
// wording used from OKClick; the WARNING wording is used while reading the resubmission fields.
bool TfmSelectDriveW2::headIsCorrectedFile(bool refuse)
{
    if (!m_corrected)
        return true;
    const QString head = ReadFileHead(reportFile(), W2cFile.recordLength);
    if (head.isEmpty() || head.startsWith(QLatin1String(W2cFile.head)))
        return true;
    const QString text = (refuse ? QStringLiteral("ACCESS DENIED: Existing file\r\n\r\n")
                                 : QStringLiteral("WARNING: Existing file\r\n\r\n")) +
                         QDir::toNativeSeparators(reportFile()) +
                         QStringLiteral("\r\n\r\ndoes not contain a valid submitter (RCA) "
                                        "record");
    if (refuse)
        ShowError(text);
    ShowErrorDialog(text);
    return false;
}

void TfmSelectDriveW2::SelectFolder(const QString& folder)
{
    // cleanPath drops a trailing separator and dot segments, so the stored value and the paths
    // built from it stay uniform.
    m_folder = QDir::cleanPath(folder);
    // The folder is stored at once under the kind's value, so the next show loads it even if this
    // dialog is then cancelled.
    Registry(RegistryRoot)
        .writeString(folderSection(), QLatin1String((m_corrected ? W2cFile : W2File).folderValue),
                     m_folder);
    showFolder();
    ReadResubmission();
}

void TfmSelectDriveW2::showFolder()
{
    m_folderEdit->setText(QDir::toNativeSeparators(m_folder));
    m_folderEdit->setToolTip(QDir::toNativeSeparators(m_folder));
    m_status->setText(QDir::toNativeSeparators(m_folder));
}

QString TfmSelectDriveW2::GetFolder() const
{
    // Adds the separator callers expect. For example, C:/Efile gives C:/Efile/, while a root path
    // that already ends in / is returned as is.
    return m_folder.endsWith(QLatin1Char('/')) ? m_folder : m_folder + QLatin1Char('/');
}

void TfmSelectDriveW2::ReadResubmission()
{
    const FileKind& kind = m_corrected ? W2cFile : W2File;
    // Held in an optional so the hourglass can be dropped before a warning dialog appears.
    std::optional<ScopedCursor> hourglass(std::in_place);
    // Cleared first, so a missing, short or foreign file leaves no stale resubmission on screen.
    SetResubmission(false, QString());
    const QString head = ReadFileHead(reportFile(), kind.recordLength);
    // Only a full record is parsed; for example, a W-2 head of 300 characters is ignored.
    if (head.size() != kind.recordLength)
        return;
    // For the W-2 dialog, headIsCorrectedFile returns at once, so a wrong head is cleared without
    // a message; the W-2c dialog warns.
    if (!head.startsWith(QLatin1String(kind.head))) {
        hourglass.reset();
        headIsCorrectedFile(false);
        return;
    }
    // The position is 1-based. For W-2, a '1' at index 28 checks the box, and indexes 29 to 34,
    // trimmed, become the identifier.
    SetResubmission(head.at(kind.resubmission - 1) == u'1',
                    head.mid(kind.resubmission, 6).trimmed());
}

void TfmSelectDriveW2::SetResubmission(bool resubmission, const QString& wfid)
{
    m_resubmission->setChecked(resubmission);
    // Uppercased to match what the edit's own handler produces.
    m_wfid->setText(wfid.toUpper());
    updateOK();
}

bool TfmSelectDriveW2::IsResubmission() const
{
    return m_resubmission->isChecked();
}

QString TfmSelectDriveW2::GetWFID() const
{
    // Text left in the disabled field is not returned while resubmission is unchecked.
    return IsResubmission() ? m_wfid->text() : QString();
}

bool TfmSelectDriveW2::wfidEnabled() const
{
    return m_wfid->isEnabled();
}

void TfmSelectDriveW2::SetAllStatesExcluded(bool excluded)
{
    // Each setCheckState fires itemChanged and so calls updateOK; the final call still covers an
    // empty list.
    for (int i = 0; i < m_states->count(); ++i)
        m_states->item(i)->setCheckState(excluded ? Qt::Checked : Qt::Unchecked);
    updateOK();
}

void TfmSelectDriveW2::SetStateExcluded(const QString& state, bool excluded)
{
    // Compares each item's two-character id case-insensitively with the trimmed argument, so " md"
    // matches an item whose text starts with MD, and every match is set.
    for (int i = 0; i < m_states->count(); ++i)
        if (m_states->item(i)->text().left(2).compare(state.trimmed(), Qt::CaseInsensitive) == 0)
            m_states->item(i)->setCheckState(excluded ? Qt::Checked : Qt::Unchecked);
    updateOK();
}

void TfmSelectDriveW2::SelectSpecificState(const QString& state)
{
    // Excludes all states, then includes one; OKClick later turns exactly one unchecked state into
    // m_specificState.
    SetAllStatesExcluded(true);
    SetStateExcluded(state, false);
}

void TfmSelectDriveW2::SetExcludeForeign(bool excluded)
{
    m_excludeForeign->setChecked(excluded);
    updateOK();
}

int TfmSelectDriveW2::checkedStates() const
{
    int checked = 0;
    for (int i = 0; i < m_states->count(); ++i)
        if (m_states->item(i)->checkState() == Qt::Checked)
            ++checked;
    return checked;
}

void TfmSelectDriveW2::updateOK()
{
    const bool resubmission = m_resubmission->isChecked();
    m_wfidLabel->setEnabled(resubmission);
    m_wfid->setEnabled(resubmission);
    // A resubmission names the file it replaces.
    m_ok->setEnabled(!(checkedStates() == m_states->count() && m_excludeForeign->isChecked()) &&
                     !(resubmission && m_wfid->text().trimmed().isEmpty()));
}

bool TfmSelectDriveW2::okEnabled() const
{
    return m_ok->isEnabled();
}

QString TfmSelectDriveW2::transmitterField(const char* field) const
{
    // Reads the Transmitter table's first row, moving its cursor there on each call; an empty
    // table gives empty text.
    Table& row = m_dm.Transmitter;
    row.first();
    return row.eof() ? QString() : row.fieldByName(QLatin1String(field)).asString();
}

void TfmSelectDriveW2::showSubmitter()
{
    Table& row = m_dm.Transmitter;
    // Refreshed so that edits saved by the transmitter editor show up.
    row.refresh();
    m_submitterLines->setText(
        QStringList{transmitterField("SubmitterName"), transmitterField("SubmitterLocationAddress"),
                    transmitterField("SubmitterDeliveryAddress"),
                    transmitterField("SubmitterCity") + QStringLiteral("  ") +
                        transmitterField("SubmitterState") + QStringLiteral("  ") +
                        transmitterField("SubmitterZip"),
                    QStringLiteral("EIN: ") + transmitterField("EIN"),
                    QStringLiteral("UID: ") + transmitterField("PIN")}
            .join(QLatin1Char('\n')));
    m_contactLines->setText(
        QStringList{transmitterField("SubmitterContact"), transmitterField("SubmitterTelephone"),
                    transmitterField("SubmitterEmail"), transmitterField("SubmitterFax")}
            .join(QLatin1Char('\n')));
}

QString TfmSelectDriveW2::submitterText() const
{
    return m_submitterLines->text() + QLatin1Char('\n') + m_contactLines->text();
}

TW2FileOptions TfmSelectDriveW2::Options() const
{
    // specificState is the one set by the last OKClick; excluded states are listed by their
    // two-character ids.
    TW2FileOptions options;
    options.folder = m_folder;
    options.specificState = m_specificState;
    options.resubmission = IsResubmission();
    options.wfid = GetWFID();
    options.excludeForeign = m_excludeForeign->isChecked();
    for (int i = 0; i < m_states->count(); ++i)
        if (m_states->item(i)->checkState() == Qt::Checked)
            options.excludedStates << m_states->item(i)->text().left(2);
    return options;
}

void TfmSelectDriveW2::OKClick()
{
    // Repeats the updateOK rule, so a call while OK is disabled does nothing.
    if (!okEnabled())
        return;
    m_specificState.clear();
    // Only the W-2 dialog derives a single state. With n states listed and n-1 checked, the one
    // unchecked becomes m_specificState; otherwise it stays empty and the federal W2REPORT is
    // meant.
    if (!m_corrected && checkedStates() == m_states->count() - 1)
        for (int i = 0; i < m_states->count(); ++i)
            if (m_states->item(i)->checkState() != Qt::Checked)
                m_specificState = m_states->item(i)->text().left(2);

    // Refreshed so the checks below see the transmitter as last saved.
    m_dm.Transmitter.refresh();
    headIsCorrectedFile(true);
    // The group titles, trimmed of their padding, name the group of a missing field in the
    // message.
    const QString submitter = m_submitter->title().trimmed();
    const QString contact = m_contact->title().trimmed();
    const QString missing = MissingTransmitterField(
        {
            {.field = "EIN", .group = submitter, .caption = "EIN"},
            {.field = "PIN", .group = submitter, .caption = "User Id"},
            {.field = "SubmitterName", .group = submitter, .caption = "Name"},
            {.field = "SubmitterDeliveryAddress", .group = submitter, .caption = "Street address"},
            {.field = "SubmitterContact", .group = contact, .caption = "Contact name"},
            {.field = "SubmitterTelephone", .group = contact, .caption = "Telephone"},
        },
        [this](const char* field) { return transmitterField(field); });
    if (!missing.isEmpty())
        ShowErrorFmtRes(1028, {missing});

    const QString folder = QDir::toNativeSeparators(m_folder);
    // The dialog is disabled while the topmost message box is up, and the scope guard re-enables
    // it on every exit. Only a Yes answer continues.
    auto confirm = [this](const QString& text) {
        setEnabled(false);
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        return MessageBoxTopmost(text, QStringLiteral("Confirm..."), 4, 0, 4) == IDYES;
    };
    if (m_specificState.isEmpty()) {
        // An existing federal file may be appended, so the user confirms before going on;
        // answering No keeps the dialog open.
        if (QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("W2REPORT"))) &&
            !confirm(QStringLiteral("A W2REPORT transmittal file exists in folder \r\n\r\n") +
                     folder +
                     QStringLiteral("\r\n\r\nand can, at your option, be appended."
                                    "\r\n\r\nDo you want to continue?")))
            return;
    } else {
        // A single-state file is named W2REPORT_, then the current client id, a dot and the state
        // id.
        const QString name = QStringLiteral("W2REPORT_") + ctx().CurrentClientId +
                             QLatin1Char('.') + m_specificState;
        const QString path = QDir(m_folder).filePath(name);
        // The run writes the state file anew and puts it in place of this one only when it is
        // complete: a run cancelled or failed leaves this one as it was.
        if (QFileInfo::exists(path) &&
            !confirm(QStringLiteral("A ") + name +
                     QStringLiteral(" transmittal file already exists in folder \r\n\r\n") +
                     folder +
                     QStringLiteral("\r\n\r\nand will be replaced.\r\n\r\nDo you "
                                    "want to continue?")))
            return;
    }
    // Reached only when no confirmation was refused.
    accept();
}

// The corrected form of the same dialog; all of its differences follow m_corrected.
TfmSelectDriveW2c::TfmSelectDriveW2c(TQYDM& dm, QWidget* parent)
    : TfmSelectDriveW2(dm, true, parent)
{
}

TW2cFileOptions TfmSelectDriveW2c::W2cOptions() const
{
    // Maps the W-2 options across, with the identifier as tlcn. specificState is not carried, and
    // the corrected dialog never sets it.
    const TW2FileOptions options = Options();
    TW2cFileOptions corrected;
    corrected.folder = options.folder;
    corrected.resubmission = options.resubmission;
    corrected.tlcn = options.wfid;
    corrected.excludedStates = options.excludedStates;
    corrected.excludeForeign = options.excludeForeign;
    return corrected;
}

namespace {

// The options dialog of a wage file over the connected database, its transmitter editor one
// click away; the options read by `options`, none when the dialog is cancelled.
template <typename Dialog, typename Options>
std::optional<Options> showEfileOptions(const QString& windowCaption, QWidget* parent,
                                        Options (Dialog::*options)() const)
{
    // Reads the shared data module, which the dialog needs connected.
    TQYDM* dm = TQYDM::instance();
    if (!dm || !dm->isConnected())
        ShowError(QStringLiteral("The database is not connected"));
    // The dialog lives on this stack frame until its options are read, so the editTransmitter
    // callback's reference to it stays valid.
    Dialog dialog(*dm, parent);
    dialog.Prepare(windowCaption);
    // Opens the transmitter editor over this dialog, on either the submitter or the contact part.
    dialog.editTransmitter = [&dialog](bool contact) {
        ShowTransmitterInformation(
            contact ? TransmitterFocus::SubmitterContact : TransmitterFocus::Submitter, &dialog);
    };
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Options are read only after acceptance, through the member function the caller passes in.
    return (dialog.*options)();
}

} // namespace

std::optional<TW2FileOptions> ShowW2EfileOptions(const QString& windowCaption, QWidget* parent)
{
    // The W-2 form, read through Options.
    return showEfileOptions(windowCaption, parent, &TfmSelectDriveW2::Options);
}

std::optional<TW2cFileOptions> ShowW2cEfileOptions(const QString& windowCaption, QWidget* parent)
{
    // The W-2c form, read through W2cOptions.
    return showEfileOptions(windowCaption, parent, &TfmSelectDriveW2c::W2cOptions);
}
