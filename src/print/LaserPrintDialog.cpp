/*
 * Builds the laser (PCL) and dot-matrix print-option dialogs. Each dialog registers itself in a
 * guarded pointer that instance() returns. For the laser dialog, SetFormType fills the copy boxes
 * with captions from CopyCatalogue and overlay files from the overlay table. boxClicked keeps the
 * boxes' exclusions, and refreshButtons derives what is enabled. While printing, NextCopy reports
 * the first checked copy with its label and overlay path, and CopyDone unchecks it, so alternating
 * the two walks the checked copies in box order. The dot-matrix dialog has only Forms, Summary,
 * Mark as printed and Alignment.
 */
#include "LaserPrintDialog.h"

#include "PrintFormsDialog.h"
#include "controls/Meter.h"
#include "core/AppContext.h"
#include "core/UserError.h"
#include "platform/ProgramFolder.h"
#include "platform/Sound.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// QPointer clears itself when its dialog is destroyed. The destructors also reset it, but only
// when it still points at themselves.
QPointer<TLaserDlg> g_laser;
QPointer<TDotMatrixDlg> g_dot;

constexpr int LaserHelpTopic = 2850;
constexpr int DotMatrixHelpTopic = 2860;

// One row per form type; the fields follow the copy boxes A, B, instructions, C, D, 1, 2 and 4UP.
struct OverlayEntry
{
    int formType;
    const char *a, *b, *instructions, *c, *d, *one, *two, *fourUp;
};

// The overlay files of the copies; "" for none.
constexpr OverlayEntry overlayTable[] = {
    {ftMISC, "", "MISB", "MISBI", "MISC", "", "MIS1", "MIS2", ""},
    {ftDIV, "", "DIVB", "DIVBI", "DIVC", "", "", "", ""},
    {ftINT, "", "INTB", "INTBI", "INTC", "", "", "", ""},
    {ftOID, "", "OIDB", "OIDBI", "OIDC", "", "", "", ""},
    {ftPATR, "", "PATB", "PATBI", "PATC", "", "", "", ""},
    {ftA, "", "AB", "ABI", "AC", "", "", "", ""},
    {ftB, "", "BB", "BBI", "BC", "", "", "", ""},
    {ftC, "", "CB", "CBI", "CC", "", "", "", ""},
    {ftCAP, "", "CAPB", "CAPBI", "CAPC", "", "", "", ""},
    {ftG, "", "GB", "GBI", "GC", "", "", "", ""},
    {ftH, "", "HB", "HBI", "HC", "", "", "", ""},
    {ftLTC, "", "LTCB", "LTCBI", "LTCC", "LTCD", "", "", ""},
    {ftSA, "", "SAB", "SABI", "SAC", "", "", "", ""},
    {ftQ, "", "QB", "QBI", "QC", "", "", "", ""},
    {ftR, "", "RB", "", "RC", "RD", "R1", "R2", "R4UP"},
    {ftS, "", "SB", "SBI", "SC", "", "", "", ""},
    {ft1098, "", "1098B", "1098BI", "1098C", "", "", "", ""},
    {ft1098C, "", "1098CB", "1098CCI", "1098CC", "1098CD", "", "", ""},
    {ft1098E, "", "1098EB", "1098EBI", "1098EC", "", "", "", ""},
    {ft1098T, "", "1098TB", "1098TBI", "1098TC", "", "", "", ""},
    {ft3921, "", "3921B", "3921BI", "3921C", "3921D", "", "", ""},
    {ft3922, "", "3922B", "3922BI", "3922C", "", "", "", ""},
    {ft5498, "", "5498B", "5498BI", "5498C", "", "", "", ""},
    {ft5498ESA, "", "5498EB", "5498EBI", "5498EC", "", "", "", ""},
    {ft5498SA, "", "5498SB", "5498SBI", "5498SC", "", "", "", ""},
    {ftW2, "", "W2B", "", "W2C", "W2D", "W21", "W22", "W24UP"},
    {ftW2G, "W2GA", "W2GB", "W2GCI", "W2GC", "W2GD", "W2G1", "W2G2", ""},
};

// A non-empty name gets ".OVR" appended. An empty entry yields an empty QString, which the dialog
// reads as a copy with no overlay.
QString overlayName(const char* name)
{
    return *name ? QString::fromLatin1(name) + QStringLiteral(".OVR") : QString();
}

} // namespace

// An unmatched type returns the default row, in which every overlay is empty.
OverlayCatalogueRow OverlayCatalogue(int formType)
{
    OverlayCatalogueRow row;
    for (const OverlayEntry& e : overlayTable) {
        if (e.formType != formType)
            continue;
        row = {overlayName(e.a),   overlayName(e.b),     overlayName(e.instructions),
               overlayName(e.c),   overlayName(e.d),     overlayName(e.one),
               overlayName(e.two), overlayName(e.fourUp)};
        // 4UP of this type can never use preprinted stock, so the Preprinted box stays disabled
        // for it.
        row.noPreprinted4Up = formType == ftR;
        if (formType == ft1098C)
            row.cCaption = QStringLiteral("Copy &C for Donor");
        // For these two types the instructions overlay goes with Copy C instead of Copy B.
        row.instructionsOnC = formType == ft1098C || formType == ftW2G;
    }
    return row;
}

// --- TLaserDlg --------------------------------------------------------------------------------

TLaserDlg::TLaserDlg(QWidget* parent)
    : TPrintOptionsDlg(QStringLiteral("LaserDlg"), QStringLiteral("PCL Print Options"), 1000,
                       parent)
{
    // Check boxes start as "N/A" and disabled until SetFormType. Their order follows the Box enum
    // through names[]. clicked fires only on user clicks, so programmatic setChecked calls do not
    // re-enter boxClicked.
    g_laser = this;

    auto* copies = new QGridLayout(gbDesignatedForms);
    const char* names[BoxCount] = {"chA", "chB", "chInstructions", "chC",          "chD",
                                   "ch1", "ch2", "ch4Up",          "chPreprinted", "chSummary"};
    for (int i = 0; i < BoxCount; ++i) {
        auto* check = new QCheckBox(QStringLiteral("N/A"), gbDesignatedForms);
        check->setObjectName(QString::fromLatin1(names[i]));
        check->setEnabled(false);
        check->setContextMenuPolicy(Qt::CustomContextMenu);
        m_boxes[std::size_t(i)] = check;
        const Box which = Box(i);
        connect(check, &QCheckBox::clicked, this,
                [this, which](bool checked) { boxClicked(which, checked); });
        connect(check, &QWidget::customContextMenuRequested, this,
                [this, which](const QPoint& at) { showPathMenu(which, at); });
    }
    box(Preprinted)->setText(QStringLiteral("PREPRINTED"));
    box(Instructions)->setText(QStringLiteral("INSTRUCTIONS"));
    box(Summary)->setText(QStringLiteral("&Summary 1096"));
    chFedCopyA = new QCheckBox(QStringLiteral("Fed Copy A"), gbDesignatedForms);
    chFedCopyA->setObjectName(QStringLiteral("chFedCopyA"));
    connect(chFedCopyA, &QCheckBox::toggled, this, [this] { refreshButtons(); });
    // Copies form column 0 (A in row 0 through Summary in row 7). Fed Copy A sits beside A in row
    // 0, Instructions beside B in row 1, and Preprinted beside 4UP in row 6.
    const Box rows[] = {A, B, C, D, One, Two, FourUp, Summary};
    int row = 0;
    for (Box which : rows)
        copies->addWidget(box(which), row++, 0);
    copies->addWidget(chFedCopyA, 0, 1);
    copies->addWidget(box(Instructions), 1, 1);
    copies->addWidget(box(Preprinted), 6, 1);

    chTruncate = new QCheckBox(QStringLiteral("&Truncate social security numbers"), this);
    chTruncate->setObjectName(QStringLiteral("chTruncate"));
    chMarkPrinted = new QCheckBox(QStringLiteral("&Mark as printed"), this);
    chMarkPrinted->setObjectName(QStringLiteral("chMarkPrinted"));
    // Enabled only while a copy is checked and the return may be changed (refreshButtons).
    chMarkPrinted->setEnabled(false);

    lbAutoOff = newLabel("lbAutoOff");
    lbAutoOff->setText(QStringLiteral("AUTO OFF"));
    lbAutoOff->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Hidden until SetAutoRelease(false) shows it and starts it blinking.
    lbAutoOff->hide();
    QGroupBox* offsets = offsetsGroup();
    newMeter();
    newButtons(LaserHelpTopic);

    auto* right = new QVBoxLayout;
    right->addWidget(clientGroup());
    right->addWidget(targetGroup());
    right->addWidget(offsets);
    right->addWidget(lbAutoOff);
    auto* left = new QVBoxLayout;
    left->addWidget(gbDesignatedForms);
    left->addWidget(chTruncate);
    left->addWidget(chMarkPrinted);
    left->addWidget(lbSingleRecord);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Meter, 1);
    buttons->addWidget(bPrint);
    buttons->addWidget(bCancel);
    buttons->addWidget(bHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lbMessage);
    layout->addLayout(buttons);
    refreshButtons();
}

TLaserDlg::~TLaserDlg()
{
    if (g_laser == this)
        g_laser = nullptr;
}

TLaserDlg* TLaserDlg::instance()
{
    return g_laser.data();
}

void TLaserDlg::SetFormType(const QString& code)
{
    SetFormType(FormTypeOfFormName(code));
}

// An unknown type gets default traits, so truncation and Fed Copy A are off. Truncation is
// pre-checked only when the type allows it and the setting is on.
void TLaserDlg::SetFormType(int formType)
{
    FormType = FormNameOf(formType);
    const TFormDescriptor* descriptor = FormDescriptorOf(formType);
    m_traits = descriptor ? descriptor->traits.printDialog : TPrintDialogTraits{};
    chTruncate->setChecked(m_traits.truncateTins && ctx().prefs.TruncateSSN);
    const CopyCatalogueRow captions = CopyCatalogue(formType);
    const OverlayCatalogueRow overlays = OverlayCatalogue(formType);
    const QString folder = ProgramFolder::path() + QStringLiteral("/FORMS/2010/");
    const auto path = [&folder](const QString& name) {
        return name.isEmpty() ? QString() : folder + name;
    };
    const auto caption = [&captions](CopyBox which) {
        const QString text = captions.captions[std::size_t(which)];
        return text.isEmpty() ? QStringLiteral("N/A") : text;
    };
    struct Slot
    {
        Box box;
        CopyBox copy;
        QString overlay;
    };
    const Slot copySlots[] = {{A, CopyBox::A, overlays.a},
                              {B, CopyBox::B, overlays.b},
                              {C, CopyBox::C, overlays.c},
                              {D, CopyBox::D, overlays.d},
                              {One, CopyBox::One, overlays.one},
                              {Two, CopyBox::Two, overlays.two},
                              {FourUp, CopyBox::FourUp, overlays.fourUp}};
    // Copy A is always enabled, because without an overlay it prints on preprinted stock. Other
    // copies are enabled only when they have an overlay. For ftDIV, D, 1, 2 and 4UP show "N/A" and
    // stay disabled, while A shows its catalogue caption.
    for (const Slot& s : copySlots) {
        m_paths[std::size_t(s.box)] = path(s.overlay);
        box(s.box)->setText(s.overlay.isEmpty() && s.box != A ? QStringLiteral("N/A")
                                                              : caption(s.copy));
        box(s.box)->setChecked(false);
        box(s.box)->setEnabled(s.box == A || !s.overlay.isEmpty());
    }
    // The overlay table's own caption for C overrides the catalogue's; only ft1098C sets one.
    if (!overlays.cCaption.isEmpty())
        box(C)->setText(overlays.cCaption);
    // m_paths is indexed by Box, so Instructions, Preprinted and Summary have slots too.
    m_paths[Instructions] = path(overlays.instructions);
    InstructionsAvailable = !overlays.instructions.isEmpty();
    box(Instructions)->setChecked(false);
    SetInstructionsOnC(overlays.instructionsOnC);
    NoPreprinted4Up = overlays.noPreprinted4Up;
    chFedCopyA->setVisible(m_traits.fedCopyA);
    if (!m_traits.fedCopyA)
        chFedCopyA->setChecked(false);
    // The transmittal of the type: Form 1096, or the W-3 of the W-2.
    box(Summary)->setText(caption(CopyBox::Summary));
    // Copy A and the Summary print on preprinted stock: red while they carry no overlay.
    for (Box which : {A, Summary})
        box(which)->setStyleSheet(m_paths[which].isEmpty() ? QStringLiteral("color: red")
                                                           : QString());
    // The transmittal is always offered, with or without an overlay.
    box(Summary)->setEnabled(true);
    box(Summary)->setChecked(false);
    refreshButtons();
}

// Moves the Instructions box beside its owner copy: row 2 next to C, or row 1 next to B.
void TLaserDlg::SetInstructionsOnC(bool flag)
{
    InstructionsOnC = flag;
    auto* grid = static_cast<QGridLayout*>(gbDesignatedForms->layout());
    grid->removeWidget(box(Instructions));
    grid->addWidget(box(Instructions), flag ? 2 : 1, 1);
    refreshButtons();
}

// With auto release off, the red label is shown and blinks. blink toggles it only while auto
// release stays off.
void TLaserDlg::SetAutoRelease(bool flag)
{
    AutoRelease = flag;
    lbAutoOff->setVisible(!flag);
    if (!flag)
        startBlinking();
}

void TLaserDlg::blink()
{
    if (!AutoRelease)
        lbAutoOff->setVisible(!lbAutoOff->isVisible());
}

void TLaserDlg::SetCanModify(bool flag)
{
    CanModify = flag;
    refreshButtons();
}

// Only the seven copies count; Summary, Instructions and Preprinted do not.
int TLaserDlg::CopiesSelected() const
{
    int n = 0;
    for (Box which : {A, B, C, D, One, Two, FourUp})
        n += box(which)->isChecked() ? 1 : 0;
    return n;
}

// The first checked box in the order A, B, C, D, 1, 2, 4UP, Summary sets CopyLabel and the
// overlay. When Instructions is enabled, checked and has a file, its overlay replaces that of its
// owner copy (B, or C under InstructionsOnC). When nothing is checked, CopyLabel keeps its old
// value and the path stays empty.
void TLaserDlg::NextCopy(QString& overlayPath)
{
    InstructionsChosen = false;
    FourUpActive = false;
    overlayPath.clear();
    const auto instructions = [this, &overlayPath] {
        // Enabled by the copy rules: the copies print while the whole group is disabled.
        if (box(Instructions)->isEnabledTo(gbDesignatedForms) && box(Instructions)->isChecked() &&
            !m_paths[Instructions].isEmpty()) {
            overlayPath = m_paths[Instructions];
            InstructionsChosen = true;
        }
    };
    if (box(A)->isChecked()) {
        CopyLabel = copyLabel(A);
        overlayPath = m_paths[A];
    } else if (box(B)->isChecked()) {
        CopyLabel = copyLabel(B);
        overlayPath = m_paths[B];
        if (!InstructionsOnC)
            instructions();
    } else if (box(C)->isChecked()) {
        CopyLabel = copyLabel(C);
        overlayPath = m_paths[C];
        if (InstructionsOnC)
            instructions();
    } else if (box(D)->isChecked()) {
        CopyLabel = copyLabel(D);
        overlayPath = m_paths[D];
    } else if (box(One)->isChecked()) {
        CopyLabel = copyLabel(One);
        overlayPath = m_paths[One];
    } else if (box(Two)->isChecked()) {
        CopyLabel = copyLabel(Two);
        overlayPath = m_paths[Two];
    } else if (box(FourUp)->isChecked()) {
        CopyLabel = copyLabel(FourUp);
        FourUpActive = true;
        // Preprinted 4UP stock carries the form, so no overlay is drawn.
        overlayPath = box(Preprinted)->isChecked() ? QString() : m_paths[FourUp];
    } else if (box(Summary)->isChecked()) {
        // The summary gets no overlay path.
        CopyLabel = copyLabel(Summary);
    }
    if (overlayPath.endsWith(QLatin1Char('|')))
        overlayPath.chop(1);
}

// Copy A is labelled "A" only when the Fed Copy A box is shown and checked; otherwise it is
// labelled as preprinted.
QString TLaserDlg::copyLabel(Box which) const
{
    switch (which) {
    case A:
        return IsFedCopyA() ? QStringLiteral("A") : QStringLiteral("Preprinted");
    case B:
        return QStringLiteral("B");
    case C:
        return QStringLiteral("C");
    case D:
        return QStringLiteral("D");
    case One:
        return QStringLiteral("1");
    case Two:
        return QStringLiteral("2");
    case FourUp:
        return QStringLiteral("4UP");
    case Summary:
        return QStringLiteral("Summary");
    default:
        return QString();
    }
}

QStringList TLaserDlg::CopiesLeft() const
{
    QStringList labels;
    for (Box which : {A, B, C, D, One, Two, FourUp})
        if (box(which)->isChecked())
            labels << copyLabel(which);
    return labels;
}

// Unchecks the first checked copy in the same order NextCopy uses, so the next NextCopy moves on.
// Summary is not in this list and stays checked.
void TLaserDlg::CopyDone()
{
    for (Box which : {A, B, C, D, One, Two, FourUp}) {
        if (!box(which)->isChecked())
            continue;
        box(which)->setChecked(false);
        if (which == FourUp)
            FourUpActive = false;
        break;
    }
    refreshButtons();
}

bool TLaserDlg::IsFedCopyA() const
{
    return !chFedCopyA->isHidden() && chFedCopyA->isChecked();
}

// Federal Copy A always carries the full TIN.
bool TLaserDlg::TruncateTIN() const
{
    if (box(A)->isChecked() && chFedCopyA->isChecked())
        return false;
    return chTruncate->isChecked();
}

// Rules apply only when a box is checked, and unchecking just refreshes. A preprinted Copy A (no
// overlay) must print alone, while an overlaid A may go with other copies. B to 2 clear a
// preprinted A, 4UP and Summary. 4UP clears every other copy and Summary. Summary clears
// everything else, including Instructions and Preprinted.
void TLaserDlg::boxClicked(Box which, bool checked)
{
    if (checked) {
        switch (which) {
        case A:
            box(Summary)->setChecked(false);
            if (m_paths[A].isEmpty())
                for (Box other : {B, C, D, One, Two, FourUp})
                    box(other)->setChecked(false);
            break;
        case B:
        case C:
        case D:
        case One:
        case Two:
            if (m_paths[A].isEmpty())
                box(A)->setChecked(false);
            box(FourUp)->setChecked(false);
            box(Summary)->setChecked(false);
            break;
        case FourUp:
            for (Box other : {A, B, C, D, One, Two, Summary})
                box(other)->setChecked(false);
            break;
        case Summary:
            for (Box other : {A, B, C, D, One, Two, FourUp, Instructions, Preprinted})
                box(other)->setChecked(false);
            break;
        default:
            break;
        }
    }
    refreshButtons();
    ClearMessage();
}

// Preprinted and Instructions follow their owners: Preprinted needs 4UP, and Instructions needs B
// (or C) checked and an overlay file. Print needs at least one copy or the summary while not busy.
// Mark as printed needs an actual copy and CanModify.
void TLaserDlg::refreshButtons()
{
    box(Preprinted)->setEnabled(box(FourUp)->isChecked() && !NoPreprinted4Up);
    if (!box(FourUp)->isChecked())
        box(Preprinted)->setChecked(false);
    const Box owner = InstructionsOnC ? C : B;
    box(Instructions)
        ->setEnabled(box(owner)->isChecked() && InstructionsAvailable &&
                     !m_paths[Instructions].isEmpty());
    bool any = false;
    bool anyCopy = false;
    for (Box which : {A, B, C, D, One, Two, FourUp})
        anyCopy = anyCopy || box(which)->isChecked();
    any = anyCopy || box(Summary)->isChecked();
    bPrint->setEnabled(!Busy && any);
    chMarkPrinted->setEnabled(anyCopy && CanModify);
    refreshFedCopyA(chFedCopyA, box(A)->isChecked());
}

// Nothing is shown for a box without an overlay path.
void TLaserDlg::showPathMenu(Box which, const QPoint& at)
{
    if (m_paths[which].isEmpty())
        return;
    QMenu menu(this);
    menu.addAction(m_paths[which] + QLatin1Char('|'));
    menu.exec(box(which)->mapToGlobal(at));
}

// Each showing starts over with Fed Copy A checked and Copy A unchecked.
void TLaserDlg::showEvent(QShowEvent* event)
{
    TPrintOptionsDlg::showEvent(event);
    chFedCopyA->setChecked(true);
    box(A)->setChecked(false);
    refreshButtons();
}

// The dialog cannot close while printing. The truncation choice is saved only when the type offers
// it and it differs from the setting.
void TLaserDlg::done(int result)
{
    if (Busy)
        return;
    Preferences& prefs = ctx().prefs;
    if (m_traits.truncateTins && prefs.TruncateSSN != TruncateTIN()) {
        prefs.TruncateSSN = TruncateTIN();
        ctx().shell().saveSettings(QStringLiteral("Desktop"));
    }
    stopBlinking();
    QDialog::done(result);
}

// --- TDotMatrixDlg ----------------------------------------------------------------------------

TDotMatrixDlg::TDotMatrixDlg(QWidget* parent)
    : TPrintOptionsDlg(QStringLiteral("DotMatrixDlg"), QStringLiteral("Dot Matrix Print Options"),
                       1000, parent)
{
    g_dot = this;

    auto* boxes = new QVBoxLayout(gbDesignatedForms);
    // Every box clicked by the user goes through boxClicked, which keeps Forms and Summary
    // exclusive.
    const auto check = [this](const QString& text, const char* name) {
        auto* c = new QCheckBox(text, gbDesignatedForms);
        c->setObjectName(QString::fromLatin1(name));
        connect(c, &QCheckBox::clicked, this, [this, c] { boxClicked(c); });
        return c;
    };
    chForms = check(QStringLiteral("&Forms"), "chForms");
    chSummary = check(QStringLiteral("&Summary 1096"), "chSummary");
    chMarkPrinted = check(QStringLiteral("&Mark as printed"), "chMarkPrinted");
    // Enabled by refreshButtons and messageShown only while Forms is checked and CanModify holds.
    chMarkPrinted->setEnabled(false);
    chAlignment = check(QStringLiteral("&Alignment"), "chAlignment");
    for (QCheckBox* c : {chForms, chSummary, chMarkPrinted, chAlignment})
        boxes->addWidget(c);
    boxes->addStretch(1);
    // Shown while Alignment is checked.
    lbAlignmentNotice = newLabel("lbAlignmentNotice");
    lbAlignmentNotice->setText(
        QStringLiteral("Always do enough alignments to begin printing at top of a new form"));
    lbAlignmentNotice->setWordWrap(true);
    lbAlignmentNotice->hide();
    lbGeneralInfo = newLabel("lbGeneralInfo");
    lbGeneralInfo->setWordWrap(true);
    lbGeneralInfo->hide();
    newButtons(DotMatrixHelpTopic);

    auto* left = new QVBoxLayout;
    left->addWidget(gbDesignatedForms);
    left->addWidget(lbAlignmentNotice);
    left->addWidget(lbSingleRecord);
    left->addWidget(lbGeneralInfo);
    // The notice, the blinking label and the information come and go below the boxes, which
    // keep their places meanwhile.
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(clientGroup());
    right->addWidget(targetGroup());
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bPrint);
    buttons->addWidget(bCancel);
    buttons->addWidget(bHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lbMessage);
    layout->addLayout(buttons);
    refreshButtons();
}

TDotMatrixDlg::~TDotMatrixDlg()
{
    if (g_dot == this)
        g_dot = nullptr;
}

TDotMatrixDlg* TDotMatrixDlg::instance()
{
    return g_dot.data();
}

void TDotMatrixDlg::SetFormType(const QString& code)
{
    SetFormType(FormTypeOfFormName(code));
}

// Only the two captions change; an unknown type shows just "&Form ".
void TDotMatrixDlg::SetFormType(int formType)
{
    // The form as its paper names it, and its transmittal as the copy catalogue captions it.
    const TFormDescriptor* descriptor = FormDescriptorOf(formType);
    chForms->setText(QStringLiteral("&Form ") + (descriptor ? descriptor->typeName() : QString()));
    chSummary->setText(CopyCatalogue(formType).captions[std::size_t(CopyBox::Summary)]);
}

void TDotMatrixDlg::messageShown()
{
    chMarkPrinted->setEnabled(chForms->isChecked() && CanModify);
}

void TDotMatrixDlg::AnnounceAlignment()
{
    if (!chAlignment->isChecked())
        return;
    Sound::play(Sound::Kind::Default);
    SetMessage(QStringLiteral("The alignment you requested is now printing!"));
}

// An empty text clears the information. Any other text is appended with no separator, so callers
// supply their own line breaks.
void TDotMatrixDlg::AddGeneralInfo(const QString& text)
{
    if (text.isEmpty())
        GeneralInfo.clear();
    else
        GeneralInfo += text;
    lbGeneralInfo->setText(GeneralInfo);
    lbGeneralInfo->setVisible(!GeneralInfo.isEmpty());
}

// Checking Forms unchecks Summary and vice versa. The alignment notice follows the Alignment box
// on every click.
void TDotMatrixDlg::boxClicked(QCheckBox* which)
{
    if (which == chForms && chForms->isChecked())
        chSummary->setChecked(false);
    if (which == chSummary && chSummary->isChecked())
        chForms->setChecked(false);
    lbAlignmentNotice->setVisible(chAlignment->isChecked());
    refreshButtons();
    ClearMessage();
}

void TDotMatrixDlg::refreshButtons()
{
    bPrint->setEnabled(!Busy && (chForms->isChecked() || chSummary->isChecked()));
    chMarkPrinted->setEnabled(chForms->isChecked() && CanModify);
}

void TDotMatrixDlg::showEvent(QShowEvent* event)
{
    TPrintOptionsDlg::showEvent(event);
    refreshButtons();
}

// The dialog cannot close while printing.
void TDotMatrixDlg::done(int result)
{
    if (Busy)
        return;
    stopBlinking();
    QDialog::done(result);
}
