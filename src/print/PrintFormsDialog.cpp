/*
 * Runs the print dialog for one return type: it makes one check box per CopyBox, fills their
 * captions and FormID lists from the copy catalogue row of the chosen type, and keeps the ticked
 * copies consistent as the user clicks. A print job runs through the routine the base class holds.
 * That routine reads this dialog as shared state. NextCopy takes the first ticked copy in
 * copyOrder and sets CopyLabel, FormIds and the PDF choices, CopyDone unticks it, and
 * WaitBetweenBatches pauses between spooled batches. Aborted, Busy and the ticks of the boxes are
 * what the dialog and the loop share. done refuses to close while Busy and saves any changed
 * preferences.
 */
#include "PrintFormsDialog.h"

#include "LtcOptionsDialog.h"
#include "PdfOptionsDialog.h"
#include "PrintDialogParts.h"

#include "common/DialogRunner.h"
#include "controls/Meter.h"
#include "controls/RotaryKnob.h"
#include "core/AppContext.h"
#include "core/FileHelpers.h"
#include "core/Preferences.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "platform/PrinterList.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The dialog that instance() returns; each constructor overwrites it, and as a QPointer it reads
// null once that dialog object is destroyed.
QPointer<TGDIDlg> g_instance;

constexpr int GdiHelpTopic = 2840;

// Every box in the constructor's grid order; each instruction box comes right after its copy so it
// can sit on that copy's row.
constexpr std::array<CopyBox, 11> allBoxes{
    CopyBox::A,      CopyBox::B,   CopyBox::BInstructions, CopyBox::C,      CopyBox::CInstructions,
    CopyBox::D,      CopyBox::One, CopyBox::Two,           CopyBox::FourUp, CopyBox::PressureSeal,
    CopyBox::Summary};
// The copies in the order NextCopy takes them.
constexpr std::array<CopyBox, 9> copyOrder{
    CopyBox::A,      CopyBox::B,   CopyBox::C,      CopyBox::D,
    CopyBox::One,    CopyBox::Two, CopyBox::FourUp, CopyBox::PressureSeal,
    CopyBox::Summary};
// The boxes that print returns (not the transmittal).
constexpr std::array<CopyBox, 8> returnCopies{CopyBox::A,      CopyBox::B,           CopyBox::C,
                                              CopyBox::D,      CopyBox::One,         CopyBox::Two,
                                              CopyBox::FourUp, CopyBox::PressureSeal};

// The Qt object name given to each box's check box; the empty string is reached only for a value
// outside the enum.
const char* boxName(CopyBox which)
{
    switch (which) {
    case CopyBox::A:
        return "chA";
    case CopyBox::B:
        return "chB";
    case CopyBox::BInstructions:
        return "chBInstructions";
    case CopyBox::C:
        return "chC";
    case CopyBox::CInstructions:
        return "chCInstructions";
    case CopyBox::D:
        return "chD";
    case CopyBox::One:
        return "ch1";
    case CopyBox::Two:
        return "ch2";
    case CopyBox::FourUp:
        return "ch4Up";
    case CopyBox::PressureSeal:
        return "chPressureSeal";
    case CopyBox::Summary:
        return "chSummary";
    }
    return "";
}

// Hints end in "|" and break their lines at "~", as the dialog's hint texts are written.
QString hintText(const QString& hint)
{
    // Example: "a~b|" comes back as "a", a line break, then "b".
    QString text = hint;
    if (text.endsWith(QLatin1Char('|')))
        text.chop(1);
    return text.replace(QLatin1Char('~'), QLatin1Char('\n'));
}

// Appended to the clipping and batching hints in showEvent, since those labels only report
// preferences.
const QString preferencesHint =
    QStringLiteral("\nChange it under \"Printer Preferences\" of the \"Preferences\" menu.");

} // namespace

// Builds every copy box disabled and captioned N/A until SetFormType fills them from the
// catalogue; the labels, group box and offsets group come from the base class helpers.
TGDIDlg::TGDIDlg(QWidget* parent)
    : TPrintOptionsDlg(QStringLiteral("GDIDlg"), QStringLiteral("GDI Print Options"), 1500, parent)
{
    g_instance = this;

    auto* copies = new QGridLayout(gbDesignatedForms);
    int row = 0;
    // Each copy takes a new row in column 0 and an instruction box goes to column 1 of the row
    // just used: A row 0, B row 1 with its instructions at (1,1), C row 2 with its instructions at
    // (2,1), then D, 1, 2, 4-UP, pressure seal and summary on rows 3 to 8.
    for (CopyBox which : allBoxes) {
        auto* check = new QCheckBox(QStringLiteral("N/A"), gbDesignatedForms);
        check->setObjectName(QString::fromLatin1(boxName(which)));
        check->setEnabled(false);
        check->setContextMenuPolicy(Qt::CustomContextMenu);
        // The filter lets eventFilter show the distinct-PDF hint when the mouse enters a box; a
        // right click opens the box's FormID menu.
        check->installEventFilter(this);
        m_boxes[std::size_t(which)] = check;
        const bool instructions =
            which == CopyBox::BInstructions || which == CopyBox::CInstructions;
        copies->addWidget(check, instructions ? row - 1 : row, instructions ? 1 : 0);
        if (!instructions)
            ++row;
        connect(check, &QCheckBox::clicked, this,
                [this, which](bool checked) { boxClicked(which, checked); });
        connect(check, &QWidget::customContextMenuRequested, this,
                [this, which](const QPoint& at) { showFormIdMenu(which, at); });
    }
    chFedCopyA = new QCheckBox(QStringLiteral("Fed Copy A"), gbDesignatedForms);
    chFedCopyA->setObjectName(QStringLiteral("chFedCopyA"));
    // Column 1 of row 0 sits beside Copy A and is a cell no instruction box uses.
    copies->addWidget(chFedCopyA, 0, 1);
    // Re-colours and re-hints the box on every toggle; its enabled state follows Copy A's tick.
    connect(chFedCopyA, &QCheckBox::toggled, this,
            [this] { refreshFedCopyA(chFedCopyA, box(CopyBox::A)->isChecked()); });

    chTruncate = new QCheckBox(QStringLiteral("&Truncate social security numbers"), this);
    chTruncate->setObjectName(QStringLiteral("chTruncate"));
    chSSAApproved = new QCheckBox(QStringLiteral("SSA Approved"), this);
    chSSAApproved->setObjectName(QStringLiteral("chSSAApproved"));
    chSSAApproved->setEnabled(false);
    connect(chSSAApproved, &QCheckBox::clicked, this, &TGDIDlg::ssaApprovedClicked);
    chInfoCopy = new QCheckBox(QStringLiteral("Info Copy"), this);
    chInfoCopy->setObjectName(QStringLiteral("chInfoCopy"));
    chInfoCopy->setEnabled(false);
    chMarkPrinted = new QCheckBox(QStringLiteral("&Mark as printed"), this);
    chMarkPrinted->setObjectName(QStringLiteral("chMarkPrinted"));
    chMarkPrinted->setEnabled(false);

    const auto label = [this](const char* name) { return newLabel(name); };
    lbPdfArrow = label("lbPdfArrow");
    lbPdfArrow->setText(QStringLiteral("\u2192"));
    lbPdfArrow->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lbPdfArrow->hide();
    lbVReg = label("lbVReg");
    lbClipping = label("lbClipping");
    lbBatch = label("lbBatch");
    lbSeconds = label("lbSeconds");
    imgCountdown = label("imgCountdown");
    imgCountdown->hide();
    lbSeconds->hide();
    // Its grid fills rows 0 and 1, so the layout code below can add the VReg and clipping labels
    // on row 2.
    QGroupBox* offsets = offsetsGroup();
    newMeter();
    knTimeDelay = new TRotaryKnob(this);
    knTimeDelay->setObjectName(QStringLiteral("knTimeDelay"));
    // The knob turns between 10 and 60 seconds; timeDelay falls back to 10 for any reading outside
    // 1 to 60.
    knTimeDelay->setMax(60);
    knTimeDelay->setMin(10);
    knTimeDelay->setFixedSize(knTimeDelay->sizeHint());
    knTimeDelay->setToolTip(QStringLiteral("Seconds between batches"));
    lbTimeDelay = label("lbTimeDelay");
    knTimeDelay->setControl(lbTimeDelay);

    // Creates bPrint, bCancel and bHelp, which the button row below lays out.
    newButtons(GdiHelpTopic);
    bPrint->installEventFilter(this);

    // Ticks every TickMs while WaitBetweenBatches counts down; countdownTick stops it when the
    // count reaches zero.
    m_countdownTimer = new QTimer(this);
    connect(m_countdownTimer, &QTimer::timeout, this, &TGDIDlg::countdownTick);

    // Layout: copies on the left; client, printer, offsets and batching on the right.
    auto* offsetLayout = static_cast<QGridLayout*>(offsets->layout());
    // The cast holds because offsetsGroup gives its group a QGridLayout.
    offsetLayout->addWidget(lbVReg, 2, 0);
    offsetLayout->addWidget(lbClipping, 2, 1, 1, 2);
    auto* batch = new QHBoxLayout;
    batch->addWidget(lbBatch);
    batch->addWidget(knTimeDelay);
    batch->addWidget(lbTimeDelay);
    batch->addWidget(imgCountdown);
    batch->addWidget(lbSeconds);

    auto* options = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(chTruncate), static_cast<QWidget*>(chSSAApproved),
                       static_cast<QWidget*>(chInfoCopy), static_cast<QWidget*>(chMarkPrinted)})
        options->addWidget(w);
    auto* right = new QVBoxLayout;
    right->addWidget(clientGroup());
    right->addWidget(targetGroup());
    right->addWidget(offsets);
    right->addLayout(batch);
    auto* left = new QVBoxLayout;
    left->addWidget(gbDesignatedForms);
    left->addLayout(options);
    left->addWidget(lbSingleRecord);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* message = new QHBoxLayout;
    message->addWidget(lbPdfArrow);
    message->addWidget(lbMessage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Meter, 1);
    buttons->addWidget(bPrint);
    buttons->addWidget(bCancel);
    buttons->addWidget(bHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(message);
    layout->addLayout(buttons);

    const Preferences& prefs = ctx().prefs;
    // Starts at the stored delay; done writes the knob's value back only if it differs.
    knTimeDelay->setPosition(int(prefs.TimeDelay));
    // The hint only until the user turns the knob.
    connect(knTimeDelay, &TRangeControl::changed, this,
            [this] { knTimeDelay->setToolTip(QString()); });
    // Zero-pads VReg to two digits, e.g. 7 reads "(07)"; the label stays hidden when the value is
    // 0 or less.
    lbVReg->setText(QStringLiteral("(%1)").arg(prefs.VReg, 2, 10, QLatin1Char('0')));
    lbVReg->setVisible(prefs.VReg > 0);
    // The preferred PDF folder, which cancelJob restores after a per-recipient folder was chosen.
    PdfOutputFolder = prefs.PDFOutputFolder;
    refreshButtons();
}

TGDIDlg::~TGDIDlg()
{
    // Only if no later dialog has since taken the instance slot.
    if (g_instance == this)
        g_instance = nullptr;
}

TGDIDlg* TGDIDlg::instance()
{
    return g_instance.data();
}

// --- the catalogue ----------------------------------------------------------------------------

void TGDIDlg::SetFormType(const QString& code)
{
    // Looks up the numeric type by name and continues in the overload below.
    SetFormType(FormTypeOfFormName(code));
}

void TGDIDlg::SetFormType(int formType)
{
    m_formType = formType;
    FormType = FormNameOf(formType);
    const TFormDescriptor* descriptor = FormDescriptorOf(formType);
    // With no descriptor the dialog uses default traits and treats the transmittal as Form 1096.
    m_traits = descriptor ? descriptor->traits.printDialog : TPrintDialogTraits{};
    m_form1096 = !descriptor || descriptor->transmittal == QLatin1String("1096");
    // Truncation starts ticked only when the type allows it and the preference asks for it.
    chTruncate->setChecked(m_traits.truncateTins && ctx().prefs.TruncateSSN);
    chSSAApproved->setEnabled(m_traits.ssaApproved);
    // Set before applyCatalogue, which picks the catalogue row by this box's tick.
    chSSAApproved->setChecked(m_traits.ssaApproved && ctx().prefs.SSAApproved);
    if (m_traits.ssaApproved)
        chSSAApproved->setToolTip(QStringLiteral(
            "Check to draw Copy A and Summary\nW-3 on blank paper (requires a laser)"));
    chFedCopyA->setVisible(m_traits.fedCopyA);
    chInfoCopy->setEnabled(false);
    applyCatalogue();
    // A new type starts with nothing ticked, so the two refreshes after this disable the
    // instruction boxes and Print.
    for (CopyBox which : allBoxes)
        box(which)->setChecked(false);
    refreshInstructions();
    refreshButtons();
}

// Reads the catalogue row for the type, the instructions swap and the SSA tick, then captions and
// enables each box from it, with a blank caption shown as N/A. A and Summary stay enabled even
// without a FormID list and show a red caption then. B to 4-UP need both a list and a caption.
void TGDIDlg::applyCatalogue()
{
    m_row = CopyCatalogue(m_formType, InstructionsSwap,
                          m_traits.ssaApproved && chSSAApproved->isChecked());
    BInstructionsAvailable = m_row.bInstructions;
    CInstructionsAvailable = m_row.cInstructions;
    for (CopyBox which : allBoxes) {
        QCheckBox* check = box(which);
        const QString caption = m_row.captions[std::size_t(which)];
        check->setText(caption.isEmpty() ? QStringLiteral("N/A") : caption);
        const bool hasList = !FormIdsOf(which).isEmpty();
        switch (which) {
        case CopyBox::A:
        case CopyBox::Summary:
            check->setEnabled(true);
            setCaptionColour(check, !hasList);
            break;
        case CopyBox::PressureSeal:
            // A type without a pressure-seal copy does not show the box at all.
            check->setVisible(!caption.isEmpty());
            check->setEnabled(!caption.isEmpty());
            break;
        case CopyBox::BInstructions:
        case CopyBox::CInstructions:
            break; // follow their copy (refreshInstructions)
        default:
            check->setEnabled(hasList && !caption.isEmpty());
            break;
        }
    }
}

void TGDIDlg::setCaptionColour(QCheckBox* check, bool red)
{
    check->setStyleSheet(red ? QStringLiteral("color: red") : QString());
}

void TGDIDlg::refreshInstructions()
{
    // An instruction box is enabled only while its copy is ticked, its instructions are available
    // and it has a FormID list of its own. It is unticked when it ends up disabled, and also when
    // it was already disabled before this call, so a box that becomes enabled again starts
    // unticked.
    auto follow = [this](CopyBox copy, CopyBox instructions, bool available) {
        QCheckBox* check = box(instructions);
        const bool enabled =
            box(copy)->isChecked() && available && !FormIdsOf(instructions).isEmpty();
        // The copy group is disabled while a job runs: the box's own state counts.
        if (!enabled || !check->isEnabledTo(gbDesignatedForms))
            check->setChecked(false);
        check->setEnabled(enabled);
    };
    follow(CopyBox::B, CopyBox::BInstructions, BInstructionsAvailable);
    follow(CopyBox::C, CopyBox::CInstructions, CInstructionsAvailable);
}

void TGDIDlg::showFormIdMenu(CopyBox which, const QPoint& at)
{
    // Only boxes with a FormID list get a menu; the list is shown as the text of one action that
    // is connected to nothing.
    const QString list = FormIdsOf(which);
    if (list.isEmpty())
        return;
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed, so each right click leaves no menu behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(list + QLatin1Char('|'));
    menu->popup(box(which)->mapToGlobal(at));
}

// --- copy selection ---------------------------------------------------------------------------

void TGDIDlg::boxClicked(CopyBox which, bool checked)
{
    auto uncheck = [this](std::initializer_list<CopyBox> boxes) {
        for (CopyBox b : boxes)
            box(b)->setChecked(false);
    };
    // An empty list on Copy A makes A exclusive of the other copies. Then ticking A clears B to
    // 4-UP, and ticking any of B to 2 clears A. With a list, A and B to 2 can print in one run.
    // 4-UP, the pressure seal and Summary each clear every other copy and so print alone.
    // Unticking a box clears nothing.
    const bool preprintedA = FormIdsOf(CopyBox::A).isEmpty();
    if (checked) {
        switch (which) {
        case CopyBox::A:
            uncheck({CopyBox::Summary, CopyBox::PressureSeal});
            if (preprintedA)
                uncheck({CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two,
                         CopyBox::FourUp});
            break;
        case CopyBox::B:
        case CopyBox::C:
        case CopyBox::D:
        case CopyBox::One:
        case CopyBox::Two:
            if (preprintedA)
                uncheck({CopyBox::A});
            uncheck({CopyBox::FourUp, CopyBox::Summary, CopyBox::PressureSeal});
            break;
        case CopyBox::FourUp:
            uncheck({CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two,
                     CopyBox::Summary});
            // The 4-UP sheet and the pressure seal never print in one run.
            uncheck({CopyBox::PressureSeal});
            break;
        case CopyBox::PressureSeal:
            uncheck({CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two,
                     CopyBox::FourUp, CopyBox::Summary});
            break;
        case CopyBox::Summary:
            uncheck({CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two,
                     CopyBox::FourUp, CopyBox::PressureSeal});
            break;
        default:
            break;
        }
    }
    // Info Copy is offered only while Summary is ticked and the transmittal is Form 1096; a click
    // on another box disables it once Summary is no longer ticked.
    if (which == CopyBox::Summary) {
        const bool infoCopy = checked && m_form1096;
        chInfoCopy->setEnabled(infoCopy);
        chInfoCopy->setToolTip(
            infoCopy ? hintText(QStringLiteral("Prints an Information Copy of Form 1096, when "
                                               "checked.~(Do NOT file this copy with IRS)|"))
                     : QString());
    } else if (box(CopyBox::Summary)->isChecked() == false) {
        chInfoCopy->setEnabled(false);
    }
    refreshInstructions();
    refreshButtons();
    // Also hides the PDF arrow (see the override below).
    ClearMessage();
}

void TGDIDlg::ssaApprovedClicked(bool checked)
{
    // Turning SSA off while Copy A is ticked unticks B, C, D, 1 and 2 before the catalogue row is
    // read again for the new SSA choice.
    if (!checked && box(CopyBox::A)->isChecked())
        for (CopyBox b : {CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two})
            box(b)->setChecked(false);
    applyCatalogue();
    refreshInstructions();
    refreshButtons();
}

void TGDIDlg::refreshButtons()
{
    // Print needs no running job and either a return copy or the Summary; Mark as printed needs a
    // return copy and permission to modify.
    bool anyCopy = false;
    for (CopyBox which : returnCopies)
        anyCopy = anyCopy || box(which)->isChecked();
    bPrint->setEnabled(!Busy && (anyCopy || box(CopyBox::Summary)->isChecked()));
    chMarkPrinted->setEnabled(anyCopy && CanModify);
    refreshFedCopyA(chFedCopyA, box(CopyBox::A)->isChecked());
}

// --- what the print loops call ----------------------------------------------------------------

int TGDIDlg::CopiesSelected() const
{
    // Counts ticked return copies only. Summary is left out, and the pressure seal counts only
    // when the catalogue gives it a caption. For example, B and C ticked gives 2.
    int count = 0;
    for (CopyBox which : {CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One,
                          CopyBox::Two, CopyBox::FourUp})
        count += box(which)->isChecked() ? 1 : 0;
    if (box(CopyBox::PressureSeal)->isChecked() &&
        !m_row.captions[std::size_t(CopyBox::PressureSeal)].isEmpty())
        ++count;
    return count;
}

// Only the catalogue's pdfBox can go to per-recipient PDFs, and only for B, C or 4-UP. B qualifies
// when its instructions are ticked. C qualifies when its instructions are ticked or are disabled
// on their own account. 4-UP always qualifies. isEnabledTo ignores the copy group being disabled
// during a job.
bool TGDIDlg::goesToDistinctPdfs(CopyBox which) const
{
    const bool marked = m_row.pdfBox == which;
    switch (which) {
    case CopyBox::B:
        return marked && box(CopyBox::BInstructions)->isChecked();
    case CopyBox::C:
        return marked && (!box(CopyBox::CInstructions)->isEnabledTo(gbDesignatedForms) ||
                          box(CopyBox::CInstructions)->isChecked());
    case CopyBox::FourUp:
        return marked;
    default:
        return false;
    }
}

QString TGDIDlg::copyLabel(CopyBox which) const
{
    switch (which) {
    case CopyBox::A:
        // Reads "A" with Fed Copy A ticked and "Preprinted" otherwise.
        return IsFedCopyA() ? QStringLiteral("A") : QStringLiteral("Preprinted");
    case CopyBox::B:
        return QStringLiteral("B");
    case CopyBox::C:
        return QStringLiteral("C");
    case CopyBox::D:
        return QStringLiteral("D");
    case CopyBox::One:
        return QStringLiteral("1");
    case CopyBox::Two:
        return QStringLiteral("2");
    case CopyBox::FourUp:
        // The 4-UP label comes from the catalogue row, not from a fixed string.
        return m_row.fourUpLabel;
    case CopyBox::PressureSeal:
        return QStringLiteral("Pressure Seal");
    case CopyBox::Summary:
        return QStringLiteral("Summary");
    default:
        return QString();
    }
}

QStringList TGDIDlg::CopiesLeft() const
{
    QStringList labels;
    // Summary is never listed, and the pressure seal only when it has a caption.
    for (CopyBox which : returnCopies)
        if (box(which)->isChecked() &&
            (which != CopyBox::PressureSeal ||
             !m_row.captions[std::size_t(CopyBox::PressureSeal)].isEmpty()))
            labels << copyLabel(which);
    return labels;
}

// Each call first waits up to five steps of TickMs, 5 s at the default 1000, and returns early if
// the job is aborted. It then takes the first ticked box in copyOrder and returns. With nothing
// ticked, FormIds stays empty and no copy is set.
void TGDIDlg::NextCopy()
{
    // The pause ends as soon as the job is aborted, and an aborted job asks nothing more.
    for (int i = 0; i < 5 && !Aborted; ++i)
        DialogParts::pauseUnlessAborted(TickMs, Aborted);
    if (Aborted)
        return;
    FormIds.clear();
    PerRecipientPdf = false;
    for (CopyBox which : copyOrder) {
        if (!box(which)->isChecked())
            continue;
        // Asked before the FormIDs are set; if the user cancels, Aborted is set and the rest of
        // this call still runs.
        ChoosePdfOutput(goesToDistinctPdfs(which));
        CopyLabel = copyLabel(which);
        FourUpActive = which == CopyBox::FourUp;
        QString list = FormIdsOf(which);
        // For a pressure seal with per-addressee lists, the user picks an addressee, and its index
        // selects the list; index 1 uses the second list. A rejected dialog or an index outside
        // the lists cancels the job.
        if (which == CopyBox::PressureSeal && !m_row.pressureSealByAddressee.isEmpty()) {
            TfmLTCOption addressee(this);
            const int chosen =
                runDialog(addressee) == QDialog::Accepted ? addressee.ItemIndex() : -1;
            if (chosen < 0 || chosen >= m_row.pressureSealByAddressee.size()) {
                cancelJob();
                return;
            }
            list = m_row.pressureSealByAddressee.at(chosen);
        }
        FormIds = FormIdList(list);
        // B and C map to their instruction boxes. Any other copy maps to itself and gets no extra
        // FormIDs.
        const CopyBox instructions = which == CopyBox::B   ? CopyBox::BInstructions
                                     : which == CopyBox::C ? CopyBox::CInstructions
                                                           : which;
        // The copy group is disabled while the job runs: the box's own state says whether
        // the instructions are offered.
        if (instructions != which && box(instructions)->isEnabledTo(gbDesignatedForms) &&
            box(instructions)->isChecked() && !FormIdsOf(instructions).isEmpty())
            FormIds.append(FormIdList(FormIdsOf(instructions)));
        return;
    }
}

void TGDIDlg::CopyDone()
{
    PerRecipientPdf = false;
    // Unticks only the first ticked return copy, which is the one NextCopy took, since copyOrder
    // and returnCopies share their order up to the pressure seal. Summary is never unticked here.
    for (CopyBox which : returnCopies) {
        if (!box(which)->isChecked())
            continue;
        box(which)->setChecked(false);
        if (which == CopyBox::FourUp)
            FourUpActive = false;
        break;
    }
    // Unticking B or C disables and clears its instructions.
    refreshInstructions();
}

void TGDIDlg::ChoosePdfOutput(bool capable)
{
    // Per-recipient output needs a capable copy and a PDF printer; otherwise no dialog is shown.
    PerRecipientPdf = capable && IsPDFPrinter();
    if (!PerRecipientPdf)
        return;
    TfmPDFOptions options(this);
    options.SetFormType(m_formType);
    if (runDialog(options) != QDialog::Accepted) {
        cancelJob();
        return;
    }
    PdfNamingField = options.NamingField();
    CombinePdfs = options.chCombine->isChecked();
    // Single file keeps the naming and combine choices but writes one PDF.
    if (options.chSingleFile->isChecked()) {
        PerRecipientPdf = false;
        return;
    }
    // The suggested folder is clientID_formType under the preferred PDF folder. For example,
    // client " C01 " and type "W2" give <base>/C01_W2. It is passed to EnsureFolder before the
    // chooser opens there.
    const QString base = ctx().prefs.PDFOutputFolder;
    const QString folder =
        QDir(base).filePath(lbClientID->text().trimmed() + QLatin1Char('_') + FormType);
    EnsureFolder(folder);
    QFileDialog chooser(this, QStringLiteral("Select the Folder for PDF Files"), folder);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    // Rejecting the chooser, or choosing nothing, cancels the job.
    if (runDialog(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        cancelJob();
        return;
    }
    // The chosen folder becomes the job's output and the shell's explore folder.
    PdfOutputFolder = chooser.selectedFiles().constFirst();
    ctx().shell().setExploreFolder(PdfOutputFolder);
}

void TGDIDlg::cancelJob()
{
    // Puts the PDF folder back to the preference, sets Aborted for NextCopy and the print loop,
    // and stops any countdown.
    PdfOutputFolder = ctx().prefs.PDFOutputFolder;
    ctx().shell().setExploreFolder(PdfOutputFolder);
    PerRecipientPdf = false;
    Aborted = true;
    stopCountdown();
    SetMessage(QStringLiteral("Job canceled"));
    refreshButtons();
}

void TGDIDlg::ClearMessage()
{
    // The arrow belongs to the distinct-PDF hint, so it goes when the message does.
    lbPdfArrow->hide();
    TPrintOptionsDlg::ClearMessage();
}

int TGDIDlg::timeDelay() const
{
    const int seconds = knTimeDelay->position();
    // Outside 1 to 60 the delay falls back to 10 seconds.
    return seconds >= 1 && seconds <= 60 ? seconds : 10;
}

void TGDIDlg::WaitBetweenBatches()
{
    // Blocks the caller while keeping the UI live. Events are processed in 20 ms slices with 5 ms
    // sleeps until countdownTick brings Countdown to 0 or the job is aborted. With a 10 s delay
    // and TickMs 1000, ten ticks pass, about ten seconds.
    Countdown = timeDelay();
    CountdownFrame = 0;
    lbSeconds->clear();
    m_countdownTimer->start(TickMs);
    imgCountdown->show();
    lbSeconds->show();
    imgCountdown->setText(QStringLiteral("|/-\\|/").mid(CountdownFrame, 1));
    while (Countdown > 0 && !Aborted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void TGDIDlg::countdownTick()
{
    --Countdown;
    // Cycles frames 0 to 5 over the six-character spinner string.
    CountdownFrame = (CountdownFrame + 1) % 6;
    imgCountdown->setText(QStringLiteral("|/-\\|/").mid(CountdownFrame, 1));
    QString hint = QStringLiteral("Printing each page as a new job.");
    // Shows the seconds left; at zero the timer stops and the spinner and label hide.
    if (Countdown > 0) {
        lbSeconds->setText(QStringLiteral("%1 Sec").arg(Countdown));
        hint += QStringLiteral("~Next job will begin in the number of seconds shown below.");
    } else {
        stopCountdown();
    }
    imgCountdown->setToolTip(hintText(hint));
}

void TGDIDlg::stopCountdown()
{
    m_countdownTimer->stop();
    Countdown = 0;
    imgCountdown->hide();
    lbSeconds->hide();
}

bool TGDIDlg::IsFedCopyA() const
{
    return chFedCopyA->isChecked();
}

bool TGDIDlg::IsPDFPrinter() const
{
    // A PDF printer is one named PdfPrinterName, or one whose printer-list entry is of the Pdf
    // kind; an empty or unlisted name is not.
    const QString name = lbPrinter->text().trimmed();
    if (name == QLatin1String(PdfPrinterName))
        return true;
    const PrinterList& printers = PrinterList::instance();
    const int index = printers.indexOf(name);
    return !name.isEmpty() && index >= 0 && printers.entry(index).kind == PrinterEntry::Kind::Pdf;
}

bool TGDIDlg::TruncateTIN() const
{
    // Copy A printed as Federal Copy A is never truncated, whatever the box says.
    if (box(CopyBox::A)->isChecked() && chFedCopyA->isChecked())
        return false;
    return chTruncate->isChecked();
}

void TGDIDlg::jobAborted()
{
    // The base class calls this when Cancel aborts a job.
    stopCountdown();
}

// --- showing and closing ----------------------------------------------------------------------

void TGDIDlg::showEvent(QShowEvent* event)
{
    // Each showing starts with no PDF naming field.
    PdfNamingField.clear();
    if (TQYDM* dm = TQYDM::instance())
        dm->LoadIndicia();
    TPrintOptionsDlg::showEvent(event);
    // Each showing starts with Fed Copy A ticked and Copy A unticked.
    chFedCopyA->setChecked(true);
    box(CopyBox::A)->setChecked(false);
    const Preferences& prefs = ctx().prefs;
    // These labels only report the clipping and batching preferences. The delay knob shows only
    // when each batch spools as a job of its own.
    if (prefs.AdjustClipping) {
        lbClipping->setText(QStringLiteral(" (NO CLIPPING)"));
        lbClipping->setToolTip(QStringLiteral("Clipped data will be best fit to form.") +
                               preferencesHint);
    } else {
        lbClipping->setText(QStringLiteral("( CLIPPING )"));
        lbClipping->setToolTip(QStringLiteral("Clipped data will be lost.") + preferencesHint);
    }
    if (prefs.NewJobPerPage) {
        lbBatch->setText(QStringLiteral("BATCH = %1 pg").arg(prefs.BatchSize));
        lbBatch->setToolTip(QStringLiteral("Each batch of pages is spooled as a job of its own.") +
                            preferencesHint);
        knTimeDelay->setVisible(true);
        lbTimeDelay->setVisible(true);
        knTimeDelay->setToolTip(QStringLiteral("Seconds between batches"));
    } else {
        lbBatch->setText(QStringLiteral("NOT BATCHED"));
        lbBatch->setToolTip(
            QStringLiteral("All pages (per form) will be spooled as a single job.") +
            preferencesHint);
        knTimeDelay->setVisible(false);
        lbTimeDelay->setVisible(false);
    }
    refreshButtons();
}

void TGDIDlg::done(int result)
{
    // A running job must end first: the print loop reads this dialog.
    if (Busy)
        return;
    ctx().shell().clearMessage();
    Preferences& prefs = ctx().prefs;
    // Writes a preference and saves settings only when the value differs, so closing with nothing
    // changed saves nothing.
    auto store = [](auto& preference, auto value) {
        if (preference == value)
            return;
        preference = value;
        ctx().shell().saveSettings(QStringLiteral("Desktop"));
    };
    // Truncation and SSA are stored only when the type offers them.
    if (m_traits.truncateTins)
        store(prefs.TruncateSSN, TruncateTIN());
    store(prefs.TimeDelay, qint64(timeDelay()));
    if (chSSAApproved->isEnabled())
        store(prefs.SSAApproved, chSSAApproved->isChecked());
    // Both timers stop so that none fires after the dialog closes.
    stopCountdown();
    stopBlinking();
    QDialog::done(result);
}

bool TGDIDlg::hoverDistinctPdfs(QObject* watched) const
{
    // Gives the same answer as goesToDistinctPdfs for copy boxes. An instruction box answers for
    // its copy when that copy is the catalogue's pdfBox. For C's instructions, a box that reads
    // disabled counts as well, and that includes while the copy group is disabled.
    for (CopyBox which : allBoxes) {
        if (watched != box(which))
            continue;
        if (which == CopyBox::BInstructions)
            return box(which)->isChecked() && m_row.pdfBox == CopyBox::B;
        if (which == CopyBox::CInstructions)
            return m_row.pdfBox == CopyBox::C &&
                   (box(which)->isChecked() || !box(which)->isEnabled());
        return goesToDistinctPdfs(which);
    }
    return false;
}

bool TGDIDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse entry is handled, and the event always continues to QDialog. Entering Print
    // removes a hint a box left. Entering a box while a PDF printer is chosen shows the hint or
    // clears it.
    if (event->type() == QEvent::Enter) {
        if (watched == bPrint) {
            if (lbPdfArrow->isVisible())
                ClearMessage();
        } else if (IsPDFPrinter()) {
            if (hoverDistinctPdfs(watched)) {
                lbMessage->setText(QStringLiteral("Copies can be written to distinct PDFs"));
                lbPdfArrow->show();
            } else {
                ClearMessage();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
