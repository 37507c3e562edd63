/*
 * Implements the filtering dialog shown before a text import. Callers fill in the form name,
 * folder, file, total line count and the active client's line count through the setters, then show
 * the dialog and read Choice or Filtered. SetFilteredRecords drives the state: a nonzero count
 * checks and enables the client filter, while zero unchecks and disables it and starts the
 * "Filtered:" caption blinking on a timer. The "All records selected" panel is visible whenever
 * the box is unchecked, whether by the user or by the setters. The constructor records itself in
 * g_instance, which instance() hands to LongLivedInstance.
 */
#include "ImportFilterDialog.h"

#include "core/UserError.h"
#include "platform/Sound.h"
#include "shell/Hints.h"
#include "shell/PathLinkLabel.h"

#include "common/HelpTopic.h"
#include "common/LongLivedWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A QPointer, so it reads null once the dialog has been deleted.
QPointer<TfmASCImportDialog> g_instance;

// Each timeout toggles the caption, so it is shown for 500 ms and hidden for 500 ms.
constexpr int kBlinkMs = 500;
constexpr int kHelpContext = 1980;
constexpr int kFilteredHelp = 864;
constexpr int kCancelHelp = 865;

} // namespace

TfmASCImportDialog::TfmASCImportDialog(QWidget* parent) : QDialog(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("fmASCImportDialog"));
    setWindowTitle(QStringLiteral("Filtering Option"));

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);

    // Value labels use plain text, so names and paths are shown as typed and never read as rich
    // text.
    const auto value = [bevel](const char* name) {
        auto* label = new QLabel(bevel);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    m_taxFormValue = value("lbTaxForm");
    m_folderValue = new TPathLinkLabel(bevel);
    m_folderValue->setObjectName(QStringLiteral("lbFolder"));
    connect(m_folderValue, &TPathLinkLabel::clicked, this, [this] { ClickFolder(); });
    m_fileValue = value("lbFilespec");
    m_totalValue = value("lbRecords");
    m_filteredValue = value("lbFiltered");
    m_filteredLabel = new QLabel(QStringLiteral("Filtered:"), bevel);
    m_filteredLabel->setObjectName(QStringLiteral("lbFilteredCaption"));
    // Blinking hides the caption; its place stays so that the count does not move.
    QSizePolicy keepPlace = m_filteredLabel->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_filteredLabel->setSizePolicy(keepPlace);

    cbFiltered = new QCheckBox(bevel);
    cbFiltered->setObjectName(QStringLiteral("cbFiltered"));
    connect(cbFiltered, &QCheckBox::clicked, this, [this] { showAllRecordsSelected(); });

    m_allRecordsPanel = new QFrame(bevel);
    m_allRecordsPanel->setObjectName(QStringLiteral("pnAllRecords"));
    m_allRecordsPanel->setFrameShape(QFrame::Panel);
    m_allRecordsPanel->setFrameShadow(QFrame::Sunken);
    auto* panelLayout = new QHBoxLayout(m_allRecordsPanel);
    auto* allRecords = new QLabel(QStringLiteral("All records selected"), m_allRecordsPanel);
    allRecords->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(allRecords);
    // Like the caption, the panel keeps its place while hidden, so checking and unchecking the box
    // does not change the layout.
    QSizePolicy panelPlace = m_allRecordsPanel->sizePolicy();
    panelPlace.setRetainSizeWhenHidden(true);
    m_allRecordsPanel->setSizePolicy(panelPlace);
    m_allRecordsPanel->hide();

    // The grid has four columns: captions, values, and on the Records row the filtered caption and
    // count. Columns 1 and 3 share the spare width, and row 6 takes the spare height so the rows
    // stay at the top.
    auto* facts = new QGridLayout(bevel);
    const auto caption = [bevel](const QString& text) { return new QLabel(text, bevel); };
    facts->addWidget(caption(QStringLiteral("Tax Form:")), 0, 0);
    facts->addWidget(m_taxFormValue, 0, 1, 1, 3);
    facts->addWidget(caption(QStringLiteral("Folder:")), 1, 0);
    facts->addWidget(m_folderValue, 1, 1, 1, 3);
    facts->addWidget(caption(QStringLiteral("Filespec:")), 2, 0);
    facts->addWidget(m_fileValue, 2, 1, 1, 3);
    facts->addWidget(caption(QStringLiteral("Records:")), 3, 0);
    facts->addWidget(m_totalValue, 3, 1);
    facts->addWidget(m_filteredLabel, 3, 2, Qt::AlignRight);
    facts->addWidget(m_filteredValue, 3, 3);
    facts->addWidget(cbFiltered, 4, 0, 1, 4);
    facts->addWidget(m_allRecordsPanel, 5, 0, 1, 4);
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);
    facts->setRowStretch(6, 1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("HelpBtn"));
    // Enter must not import by accident: no button of this dialog is the default.
    for (QPushButton* button : {m_ok, m_cancel, m_help})
        button->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The check box and Cancel get help contexts of their own, apart from the dialog's.
    InstallHelp(this, m_help, kHelpContext);
    SetHelpContext(cbFiltered, kFilteredHelp);
    SetHelpContext(m_cancel, kCancelHelp);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(bevel, 1);
    layout->addLayout(buttons);

    connect(&m_blink, &QTimer::timeout, this, [this] { blink(); });
    m_blink.setInterval(kBlinkMs);
}

TfmASCImportDialog::~TfmASCImportDialog() = default;

TfmASCImportDialog& TfmASCImportDialog::instance()
{
    return LongLivedInstance(g_instance);
}

void TfmASCImportDialog::SetTaxForm(const QString& formName)
{
    m_taxForm = formName;
    m_taxFormValue->setText(formName);
}

void TfmASCImportDialog::SetImportPath(const QString& folder)
{
    m_folder = folder;
    // A click on the folder label shows the whole folder through ClickFolder.
    m_folderValue->setPath(folder);
    SetHint(m_folderValue, folder + QLatin1Char('|'));
}

void TfmASCImportDialog::SetImportFile(const QString& fileName)
{
    m_fileName = fileName;
    m_fileValue->setText(fileName);
    SetHint(m_fileValue, QStringLiteral("Import File:~") + fileName + QLatin1Char('|'));
}

void TfmASCImportDialog::SetClientFilter(const QString& clientId)
{
    m_clientId = clientId;
    cbFiltered->setText(QStringLiteral("Enable filtering for selected client \"") + clientId +
                        QLatin1Char('"'));
}

void TfmASCImportDialog::SetTotalRecords(int count)
{
    m_totalRecords = count;
    m_totalValue->setText(QString::number(count));
}

void TfmASCImportDialog::SetFilteredRecords(int count)
{
    m_filteredRecords = count;
    m_filteredValue->setText(QString::number(count));
    // For example, 12 client lines check and enable the box, hide the panel and stop the blinking.
    // A count of 0 leaves the box unchecked and disabled, shows the panel and starts the blinking,
    // which only a later nonzero count stops.
    const bool any = count > 0;
    cbFiltered->setChecked(any);
    cbFiltered->setEnabled(any);
    // setChecked does not emit clicked, so the panel is updated here rather than through the check
    // box's connection.
    showAllRecordsSelected();
    if (any) {
        m_blink.stop();
        m_filteredLabel->show();
    } else {
        m_blink.start();
    }
}

TImportFilterChoice TfmASCImportDialog::Choice() const
{
    return {Filtered(), m_clientId};
}

bool TfmASCImportDialog::Filtered() const
{
    return cbFiltered->isChecked();
}

void TfmASCImportDialog::ClickFiltered()
{
    // click() emits clicked, so the panel follows just as for a mouse click; a disabled box
    // ignores the call.
    cbFiltered->click();
}

void TfmASCImportDialog::ClickFolder()
{
    MessageBoxTopmost(m_folder, QStringLiteral("Folder"), 1, 0, 2);
}

bool TfmASCImportDialog::AllRecordsSelectedShown() const
{
    // isHidden reads the panel's own flag, so the answer is right even before the dialog is shown,
    // when isVisible would be false.
    return !m_allRecordsPanel->isHidden();
}

void TfmASCImportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // Centred on the whole screen by its frame size, title bar included. For example, a 400×200
    // frame on a 1920×1080 screen at the origin lands at 760, 440.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
    Sound::play(Sound::Kind::Default);
    // Focus goes to the check box when there are client lines to filter, otherwise to OK.
    if (cbFiltered->isEnabled())
        cbFiltered->setFocus();
    else
        m_ok->setFocus();
}

void TfmASCImportDialog::showAllRecordsSelected()
{
    m_allRecordsPanel->setVisible(!cbFiltered->isChecked());
}

void TfmASCImportDialog::blink()
{
    // Flips whichever state the caption is in, so the first timeout after start hides a shown
    // caption.
    m_filteredLabel->setVisible(m_filteredLabel->isHidden());
}
