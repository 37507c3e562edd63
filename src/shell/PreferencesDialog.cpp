/*
 * Builds and runs the five-page preferences dialog (desktop and hints, focus colours, printers,
 * form offsets, postal barcode and indicia) over the application's shared Preferences object and
 * one indicia table. The constructor builds each page in tab order, ties help topics to pages and
 * controls, then loadControls copies the stored settings into the widgets. Many handlers write
 * their setting into Preferences as soon as the control changes; the check boxes, spin boxes and
 * printer kind are copied over only in bApplyClick, which then saves and posts the indicia row.
 * markModified enables Apply, and the m_loading flag keeps loading code from counting as a user
 * edit. The indicia table is put into edit on the first keystroke and posted on Apply, or
 * cancelled on Cancel, on done and in the destructor.
 */
#include "PreferencesDialog.h"

#include "ColorGrid.h"
#include "Hints.h"
#include "MainWindow.h"
#include "common/CaptionClick.h"
#include "common/EntryKeyFilter.h"
#include "common/HelpTopic.h"
#include "common/TopMostDialogs.h"
#include "common/WebLink.h"
#include "controls/LedCheckBox.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "core/HelpFile.h"
#include "core/Preferences.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "db/Table.h"
#include "platform/PrinterList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every read and write in this dialog goes to the one Preferences object in the application
// context, so a change made here is seen by the rest of the program at once, before any save.
Preferences& prefs()
{
    return ctx().prefs;
}

// Colours are kept as the registry stores them: 0x00BBGGRR, or a system colour (negative).
QColor colorOf(qint64 bgr, QPalette::ColorRole system)
{
    // A negative value is a system colour, so the palette role stands in for it. Otherwise the low
    // byte is red, for example 0x0080FF gives red 255, green 128, blue 0.
    if (bgr < 0)
        return QApplication::palette().color(system);
    return {int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)};
}

// Inverse of colorOf for real colours: QColor(255, 128, 0) packs to 0x0080FF. Alpha is dropped,
// and a system colour cannot be produced this way.
qint64 bgrOf(const QColor& color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

// One desktop check box: its object name (used for help lookup), its caption, and the Preferences
// flag it loads from and stores to.
struct DesktopBox
{
    const char* name;
    const char* caption;
    // Pointer to a bool member, so one loop in loadControls and one in bApplyClick can move every
    // box without naming each setting.
    bool Preferences::*setting;
};

// The order is fixed: buildDesktopPage picks boxes by index (0 Enter is Tab, 2 auto select, 7
// automatic return, 10 background), so inserting or moving an entry shifts those picks.
const DesktopBox kDesktopBoxes[] = {
    {"chEnterIsTab", "Enter Key = Tab Key", &Preferences::EnterIsTab},
    {"chDuplicateTINAlert", "Duplicate Taxpayer ID Alert", &Preferences::DupTINAlert},
    {"chAutoSelect", "Auto Select Text ", &Preferences::AutoSelect},
    {"chConfirmDeletes", "Confirm All Deletions", &Preferences::ConfirmDeletes},
    {"chCapitalizeFirst", "Capitalize Words", &Preferences::CapitalizeFirst},
    {"chRepeateCityStateZip", "Repeat City, State, Zip (or Foreign)", &Preferences::RepeatCSZ},
    {"chSuppressZeroes", "Suppress Zeros When Printing", &Preferences::SuppressZero},
    {"chAutomaticReturn", "Automatic Return", &Preferences::AutoMaticReturn},
    {"chImpliedDecimal", "Implied Dollars and Cents", &Preferences::ImpliedDecimal},
    {"chAutomaticInsert", "Automatic Insert Mode", &Preferences::AutoInsert},
    {"chWantBackground", "Background Image", &Preferences::Background},
    {"chBackupReminder", "Remind Me to Backup on Exit", &Preferences::BackupReminder},
};

// The help topics: each page's, which Help opens, and those of the controls, which F1 opens.
const int kPageHelp[] = {1000, 1010, 1020, 1030, 2790};
// The constructor finds each name with findChild after the pages are built; a name with no
// matching widget is skipped silently, and two controls may share one topic, as the new-job box
// and batch size do.
const std::pair<const char*, int> kControlHelp[] = {
    {"chEnterIsTab", 101},
    {"chDuplicateTINAlert", 810},
    {"chAutoSelect", 102},
    {"chConfirmDeletes", 103},
    {"chCapitalizeFirst", 104},
    {"chRepeateCityStateZip", 105},
    {"chSuppressZeroes", 106},
    {"chAutomaticReturn", 108},
    {"chImpliedDecimal", 123},
    {"chAutomaticInsert", 675},
    {"chWantBackground", 820},
    {"chBackupReminder", 842},
    {"gbHints", 1090},
    {"coHintShape", 110},
    {"gbTimeDelays", 111},
    {"bHintFont", 112},
    {"HintColorCombo", 113},
    {"chHintsDisabled", 114},
    {"edCurrentSetting", 121},
    {"ColorGrid", 119},
    {"chFocusDisabled", 120},
    {"rgConfigureFor", 125},
    {"pnConfigurationHelp", 895},
    {"gbInstalledPrinters", 129},
    {"chAdjustClipping", 848},
    {"chNewJobPerPage", 851},
    {"edBatchSize", 851},
    {"edVReg", 2410},
    {"gbW2DotMatrix", 127},
    {"chAutomaticRelease", 131},
    {"chAutomaticDownload", 614},
    {"bPrintClipRectangle", 846},
    {"bZORVForms", 850},
    {"listSupportedForms", 133},
    {"rgPrinterType", 853},
    {"edLaserRowOffset", 134},
    {"edLaserColumnOffset", 135},
    {"edIMBMID", 2760},
    {"edIMBSID", 2770},
    {"edIMBBID", 2780},
    {"cbPrintIndicia", 2810},
};

// Indexed with the same i as TColorGrid::colorAt, so the names must stay in the grid's colour
// order for the hint colour list to label its swatches correctly.
const char* const kColorNames[TColorGrid::ColorCount] = {
    "Black",  "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Gray",
    "Silver", "Red",    "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White",
};

// "L" PCL, "D" dot matrix, "G" GDI: the items of the configure-for group in that order.
const QChar kKinds[3] = {QLatin1Char('L'), QLatin1Char('D'), QLatin1Char('G')};

// The '&' makes the next letter a keyboard mnemonic, so the LED box can be toggled with Alt plus E
// or D depending on its state.
QString ledCaption(bool disabled)
{
    return disabled ? QStringLiteral("Disabled (Click to &Enable)")
                    : QStringLiteral("Enabled (Click to &Disable)");
}

// Up to fifteen significant digits with no trailing zeros: 0.5 shows as "0.5", -0.5 as "-0.5" and
// 1.25 as "1.25", so a stored value reads back as typed.
QString offsetText(double value)
{
    return QString::number(value, 'g', 15);
}

// The display can show the main window's background picture only in true colour.
bool backgroundPossible()
{
    // With no primary screen the answer is true, so the background box stays enabled.
    return QApplication::primaryScreen() == nullptr || QApplication::primaryScreen()->depth() >= 24;
}

} // namespace

// Static hook that performs the actual clipping-rectangle print for a printer index;
// printClippingRectangle treats an unset hook the same as a failed print.
std::function<bool(int printerIndex)> TqyPreferences::printClipRectangle;

// Builds everything before loading: the pages must exist before help topics are attached and
// before loadControls fills them.
TqyPreferences::TqyPreferences(Table* indicia, QWidget* parent)
    : QDialog(parent), m_indicia(indicia)
{
    setObjectName(QStringLiteral("qyPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    // Stays above the main window and gains minimise and maximise buttons.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint);

    auto* layout = new QHBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_pages, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    // Side buttons are not auto-default, so moving the focus onto one does not make it the
    // dialog's default button and Enter is left to the entry-key handling installed below.
    const auto addButton = [this, buttons](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    m_ok = addButton("bOkay", QStringLiteral("OK"));
    m_cancel = addButton("bCancel", QStringLiteral("Cancel"));
    m_apply = addButton("bApply", QStringLiteral("&Apply"));
    m_help = addButton("bHelp", QStringLiteral("&Help"));
    buttons->addStretch(1);
    // Apply starts disabled and is enabled only through markModified, which bOkayClick uses to
    // decide whether anything needs saving.
    m_apply->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { bOkayClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, guarded([this] { bCancelClick(); }));
    connect(m_apply, &QPushButton::clicked, this, guarded([this] { bApplyClick(); }));
    connect(m_help, &QPushButton::clicked, this,
            guarded([this] { ShowHelpTopic(HelpContextOf(m_pages->currentWidget())); }));

    // The build order sets the tab order, and kPageHelp is indexed by tab position, so the two
    // must change together.
    buildDesktopPage();
    buildFocusPage();
    buildPrintersPage();
    buildOffsetsPage();
    buildUspsPage();
    // One topic per tab, used by the Help button for whichever page is current.
    for (int page = 0; page < m_pages->count(); ++page)
        SetHelpContext(m_pages->widget(page), kPageHelp[page]);
    // Per-control topics, reached with F1 through the key handler installed next.
    for (const auto& [name, topic] : kControlHelp)
        if (auto* control = findChild<QWidget*>(QLatin1String(name)))
            SetHelpContext(control, topic);
    InstallHelpKey(this);
    // Fills every control from the stored preferences; the handlers connected during building are
    // already live at this point.
    loadControls();
    // Applies the stored auto-select setting to the dialog's own edits; the box's toggled handler
    // keeps it in step afterwards.
    SetEditsAutoSelect(this, prefs().AutoSelect);
    // The keys follow the dialog's own boxes, not the stored settings.
    InstallEntryKeys(
        this, PointerOnKey::MovesOffEdit, [this] { return m_enterIsTab->isChecked(); },
        [this] { return m_automaticReturn->isChecked(); });
    // Each time the offsets tab is opened it is resynchronised with the printer kind chosen on the
    // Printers tab, which may have changed since.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_offsetsPage)
            printerTypeChanged();
    });
    // Uses the layout's preferred size but never smaller than 640 by 400.
    resize(sizeHint().expandedTo(QSize(640, 400)));
}

TqyPreferences::~TqyPreferences()
{
    // Any indicia edit still pending when the dialog object goes away is discarded rather than
    // left open on the table.
    cancelIndicia();
}

// Desktop tab: the general check boxes on the left and the hints group on the right, with handlers
// that write hint settings straight into Preferences.
void TqyPreferences::buildDesktopPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabDesktop"));
    m_pages->addTab(page, QStringLiteral("Desktop"));
    auto* layout = new QHBoxLayout(page);
    auto* general = new QGroupBox(QStringLiteral(" &General "), page);
    general->setObjectName(QStringLiteral("gbGeneral"));
    auto* generalLayout = new QVBoxLayout(general);
    // One check box per table entry, appended to m_desktopBoxes in table order so that index i in
    // the list matches entry i in kDesktopBoxes.
    for (const DesktopBox& box : kDesktopBoxes) {
        auto* check = new QCheckBox(QLatin1String(box.caption), general);
        check->setObjectName(QLatin1String(box.name));
        generalLayout->addWidget(check);
        m_desktopBoxes << check;
        // The boxes only enable Apply here; their values are copied into Preferences in
        // bApplyClick.
        connect(check, &QCheckBox::toggled, this, [this] { markModified(); });
    }
    generalLayout->addStretch(1);
    // These indices follow the order of kDesktopBoxes.
    m_enterIsTab = m_desktopBoxes[0];
    m_autoSelect = m_desktopBoxes[2];
    m_automaticReturn = m_desktopBoxes[7];
    m_wantBackground = m_desktopBoxes[10];
    // The background box is greyed out when the screen is below 24-bit colour, though its stored
    // value is still loaded and saved.
    m_wantBackground->setEnabled(backgroundPossible());
    // Lets the dialog's edits show the effect of auto-select immediately, before the setting is
    // applied.
    connect(m_autoSelect, &QCheckBox::toggled, this,
            [this](bool on) { SetEditsAutoSelect(this, on); });
    layout->addWidget(general);

    m_hintsGroup = new QGroupBox(QStringLiteral(" H&ints "), page);
    m_hintsGroup->setObjectName(QStringLiteral("gbHints"));
    auto* hints = new QGridLayout(m_hintsGroup);
    hints->addWidget(new QLabel(QStringLiteral("Shape:"), m_hintsGroup), 0, 0);
    m_hintShape = new QComboBox(m_hintsGroup);
    m_hintShape->setObjectName(QStringLiteral("coHintShape"));
    m_hintShape->addItems({QStringLiteral("Balloon "), QStringLiteral("Rectangle")});
    hints->addWidget(m_hintShape, 0, 1, 1, 2);
    m_positionLabel = new QLabel(QStringLiteral("Position:"), m_hintsGroup);
    hints->addWidget(m_positionLabel, 1, 0);
    auto* corners = new QHBoxLayout;
    m_corners = new QButtonGroup(this);
    m_corners->setExclusive(true);
    const char* const cornerNames[] = {"sbStyleUR", "sbStyleUL", "sbStyleLR", "sbStyleLL",
                                       "sbStyleNone"};
    const char* const cornerMarks[] = {"\u2197", "\u2196", "\u2198", "\u2199", "\u25cb"};
    const char* const cornerHints[] = {"Upper right", "Upper left", "Lower right", "Lower left",
                                       "No tail"};
    // Button ids 0 to 4 are the values stored in HintCorner, so the order of the name, mark and
    // tooltip arrays defines that mapping.
    for (int i = 0; i < 5; ++i) {
        auto* button = new QToolButton(m_hintsGroup);
        button->setObjectName(QLatin1String(cornerNames[i]));
        button->setText(QString::fromUtf8(cornerMarks[i]));
        button->setToolTip(QLatin1String(cornerHints[i]));
        button->setCheckable(true);
        m_corners->addButton(button, i);
        corners->addWidget(button);
    }
    corners->addStretch(1);
    hints->addLayout(corners, 1, 1, 1, 2);

    auto* delays = new QGroupBox(QStringLiteral(" &Time Delays "), m_hintsGroup);
    delays->setObjectName(QStringLiteral("gbTimeDelays"));
    auto* delayLayout = new QGridLayout(delays);
    m_showTime = new QSlider(Qt::Horizontal, delays);
    m_showTime->setObjectName(QStringLiteral("trackbarShowTime"));
    // Show delay is one to nine seconds, one second per step.
    m_showTime->setRange(1, 9);
    m_showTime->setPageStep(1);
    m_showTime->setTickPosition(QSlider::TicksBelow);
    SetHint(m_showTime, QStringLiteral("Delay (in seconds) before hints are displayed|"));
    m_hideTime = new QSlider(Qt::Horizontal, delays);
    m_hideTime->setObjectName(QStringLiteral("trackbarHideTime"));
    // Hide delay is five to ninety seconds; dragging can land between multiples of five, which the
    // valueChanged handler snaps back.
    m_hideTime->setRange(5, 90);
    m_hideTime->setSingleStep(5);
    m_hideTime->setPageStep(5);
    m_hideTime->setTickInterval(5);
    m_hideTime->setTickPosition(QSlider::TicksBelow);
    SetHint(m_hideTime, QStringLiteral("Delay (in seconds) before hints are erased|"));
    m_showTimeLabel = new QLabel(delays);
    m_showTimeLabel->setObjectName(QStringLiteral("lbShowTime"));
    m_hideTimeLabel = new QLabel(delays);
    m_hideTimeLabel->setObjectName(QStringLiteral("lbHideTime"));
    m_showLabel = new QLabel(QStringLiteral("Show"), delays);
    // Clicking the caption moves the focus to its slider.
    FocusOnCaptionClick(m_showLabel, m_showTime);
    m_hideLabel = new QLabel(QStringLiteral("Hide"), delays);
    FocusOnCaptionClick(m_hideLabel, m_hideTime);
    delayLayout->addWidget(m_showLabel, 0, 0);
    delayLayout->addWidget(m_showTime, 0, 1);
    delayLayout->addWidget(m_showTimeLabel, 0, 2);
    delayLayout->addWidget(m_hideLabel, 1, 0);
    delayLayout->addWidget(m_hideTime, 1, 1);
    delayLayout->addWidget(m_hideTimeLabel, 1, 2);
    hints->addWidget(delays, 2, 0, 1, 3);

    m_hintFont = new QPushButton(QStringLiteral("&Font"), m_hintsGroup);
    m_hintFont->setObjectName(QStringLiteral("bHintFont"));
    SetHint(m_hintFont, QStringLiteral("|Select the font to be used for hints"));
    hints->addWidget(m_hintFont, 3, 0);
    m_colorLabel = new QLabel(QStringLiteral("BG &Color:"), m_hintsGroup);
    hints->addWidget(m_colorLabel, 3, 1, Qt::AlignRight);
    m_hintColor = new QComboBox(m_hintsGroup);
    m_hintColor->setObjectName(QStringLiteral("HintColorCombo"));
    SetHint(m_hintColor, QStringLiteral("|Select the background color to be used for hints"));
    // Each item carries its colour as a registry-style value, which is what HintBColor stores and
    // what loadControls searches with findData.
    m_hintColor->addItem(QStringLiteral("Window"), QVariant::fromValue(clWindowColor));
    // Swatches come from the focus grid's own palette, so the hint colour list offers exactly the
    // grid colours plus Window.
    for (int i = 0; i < TColorGrid::ColorCount; ++i) {
        QPixmap swatch(14, 14);
        swatch.fill(TColorGrid::colorAt(i));
        m_hintColor->addItem(QIcon(swatch), QLatin1String(kColorNames[i]),
                             QVariant::fromValue(bgrOf(TColorGrid::colorAt(i))));
    }
    FocusOnCaptionClick(m_colorLabel, m_hintColor);
    hints->addWidget(m_hintColor, 3, 2);
    m_testHints = new QLabel(QStringLiteral("TEST (rest your mouse here for 1 sec)"), m_hintsGroup);
    m_testHints->setObjectName(QStringLiteral("lbTestHints"));
    m_testHints->setFrameShape(QFrame::Panel);
    m_testHints->setAlignment(Qt::AlignCenter);
    // Filtered so that eventFilter can refresh the sample hint text when the mouse enters it.
    m_testHints->installEventFilter(this);
    hints->addWidget(m_testHints, 4, 0, 1, 3);
    // The LED box is checked when hints are off, the inverse of HintsEnabled.
    m_hintsDisabled = new TLEDCheckBox(m_hintsGroup);
    m_hintsDisabled->setObjectName(QStringLiteral("chHintsDisabled"));
    m_hintsDisabled->setMinimumHeight(20);
    hints->addWidget(m_hintsDisabled, 5, 0, 1, 3);
    layout->addWidget(m_hintsGroup, 1);

    // An index of -1, when the combo is cleared, is ignored. Otherwise the shape is written into
    // Preferences immediately and the corner buttons are re-enabled or greyed to match it.
    connect(m_hintShape, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        prefs().HintShape = index;
        applyHintsGroup();
        markModified();
    });
    // The clicked button's id (0 to 4) becomes the stored corner.
    connect(m_corners, &QButtonGroup::idClicked, this, [this](int id) {
        prefs().HintCorner = id;
        markModified();
    });
    connect(m_showTime, &QSlider::valueChanged, this, [this] {
        showTrackValues();
        markModified();
    });
    connect(m_hideTime, &QSlider::valueChanged, this, [this](int value) {
        // The hide delay moves in steps of five seconds.
        const int snapped = (value + 2) / 5 * 5;
        // Example: a drag to 7 gives (7+2)/5*5 = 5 and a drag to 8 gives 10. The setValue call
        // re-enters this handler with the snapped value, which then passes the check and is
        // stored, so the early return keeps the in-between value from being saved.
        if (snapped != value) {
            m_hideTime->setValue(snapped);
            return;
        }
        showTrackValues();
        markModified();
    });
    // Opens a font dialog seeded from the stored hint font and writes the choice back only if the
    // user confirms.
    connect(m_hintFont, &QPushButton::clicked, this, guarded([this] {
                TTopMostFontDialog dialog(this);
                QFont font(prefs().HintFontName, int(prefs().HintFontSize));
                const qint64 style = prefs().HintFontStyle;
                // HintFontStyle is a bit set: 1 strike-out, 2 underline, 4 italic, 8 bold; bold
                // italic is therefore stored as 12.
                font.setStrikeOut(style & 1);
                font.setUnderline(style & 2);
                font.setItalic(style & 4);
                font.setBold(style & 8);
                dialog.setCurrentFont(font);
                dialog.setOptions(QFontDialog::DontUseNativeDialog);
                if (!dialog.execute())
                    return;
                QFont chosen = dialog.selectedFont();
                prefs().HintFontName = chosen.family();
                // The chosen size is kept within 6 to 24 points, so picking 36 stores 24.
                prefs().HintFontSize = qBound(6, chosen.pointSize(), 24);
                prefs().HintFontStyle = (chosen.strikeOut() ? 1 : 0) |
                                        (chosen.underline() ? 2 : 0) | (chosen.italic() ? 4 : 0) |
                                        (chosen.bold() ? 8 : 0);
                markModified();
            }));
    // The item's data is the colour value itself, including for a Custom entry added by
    // loadControls.
    connect(m_hintColor, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        prefs().HintBColor = m_hintColor->itemData(index).toLongLong();
        markModified();
    });
    // Flips HintsEnabled at once and greys or enables the rest of the group to match.
    connect(m_hintsDisabled, &TLEDCheckBox::clicked, this, [this] {
        prefs().HintsEnabled = !m_hintsDisabled->checked();
        applyHintsGroup();
        markModified();
    });
}

// Focus Colors tab: instructions, a read-only preview edit, the colour grid and an on/off LED.
void TqyPreferences::buildFocusPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabFocusColors"));
    m_pages->addTab(page, QStringLiteral("Focus Colors"));
    auto* layout = new QGridLayout(page);
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("memoFocusColorInstructions"));
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral(
        "Quillary colours the control that has the focus, so that you always see where your "
        "typing goes. Choose the colours in the grid:\n\n"
        "Foreground color: Set with the left mouse or letter 'F'\n"
        "Background color: Set with the right mouse or letter 'B' \n\n"
        "The two colours must differ. Switch the focus colouring off with the light below."));
    // With the filter installed, focusing the instructions hands the focus on to the grid (see
    // eventFilter).
    memo->installEventFilter(this);
    layout->addWidget(memo, 0, 0, 3, 1);
    m_focusPreview = new QLineEdit(QStringLiteral(" CURRENT SETTING"), page);
    m_focusPreview->setObjectName(QStringLiteral("edCurrentSetting"));
    m_focusPreview->setReadOnly(true);
    // Tab never lands on the preview; a click focuses it, and eventFilter then forwards the focus
    // to the grid.
    m_focusPreview->setFocusPolicy(Qt::ClickFocus);
    m_focusPreview->installEventFilter(this);
    SetHint(m_focusPreview, QStringLiteral("Appearance of a focused control|"));
    layout->addWidget(m_focusPreview, 0, 1);
    auto* gridBox = new QGroupBox(QStringLiteral("Focus Color Grid"), page);
    auto* gridLayout = new QVBoxLayout(gridBox);
    m_colorGrid = new TColorGrid(gridBox);
    m_colorGrid->setObjectName(QStringLiteral("ColorGrid"));
    gridLayout->addWidget(m_colorGrid);
    layout->addWidget(gridBox, 1, 1);
    m_focusDisabled = new TLEDCheckBox(page);
    m_focusDisabled->setObjectName(QStringLiteral("chFocusDisabled"));
    m_focusDisabled->setMinimumHeight(20);
    layout->addWidget(m_focusDisabled, 2, 1);
    layout->setColumnStretch(0, 1);

    // Ignored while loading, so that setting the grid's indices in loadControls does not store
    // them back or enable Apply.
    connect(m_colorGrid, &TColorGrid::changed, this, [this] {
        if (m_loading)
            return;
        prefs().FocusBGColor = bgrOf(m_colorGrid->backgroundColor());
        prefs().FocusFGColor = bgrOf(m_colorGrid->foregroundColor());
        repaintFocusPreview();
        markModified();
    });
    // The LED is checked when focus colouring is off, the inverse of FocusActive.
    connect(m_focusDisabled, &TLEDCheckBox::clicked, this, [this] {
        prefs().FocusActive = !m_focusDisabled->checked();
        focusDisabledChanged();
        markModified();
    });
}

// Printers tab: printer kind, report and form printers per kind, GDI batch and registration
// options, the W-2 dot-matrix layout, PCL options and two action buttons.
void TqyPreferences::buildPrintersPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabPrinters"));
    m_pages->addTab(page, QStringLiteral("Printers"));
    auto* layout = new QGridLayout(page);

    auto* configure = new QGroupBox(QStringLiteral(" &Configure for "), page);
    configure->setObjectName(QStringLiteral("rgConfigureFor"));
    auto* configureLayout = new QVBoxLayout(configure);
    m_configureFor = new QButtonGroup(this);
    const QString kinds[] = {QStringLiteral("PCL"), QStringLiteral("Dot Matrix"),
                             QStringLiteral("GDI")};
    // Button ids 0, 1 and 2 index kKinds, so the captions must stay in PCL, dot matrix, GDI order.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(kinds[i], configure);
        radio->setObjectName(QStringLiteral("rbConfigureFor") + QString::number(i));
        m_configureFor->addButton(radio, i);
        configureLayout->addWidget(radio);
    }
    auto* configurationHelp =
        new QLabel(QStringLiteral("<a href=\"#\">Configuration Help?</a>"), configure);
    configurationHelp->setObjectName(QStringLiteral("pnConfigurationHelp"));
    SetHint(configurationHelp,
            QStringLiteral("Click here for help deciding which configuration to choose|"));
    // The link target is ignored; activating it only shows the explanatory text.
    connect(configurationHelp, &QLabel::linkActivated, this, guarded([this] {
                ShowInfoAt(QStringLiteral(
                    "PCL: a laser printer that speaks PCL prints the forms on blank paper with "
                    "the forms' images, or on preprinted laser forms.\r\n\r\n"
                    "Dot Matrix: an impact printer prints the data on preprinted continuous "
                    "forms.\r\n\r\n"
                    "GDI: any other printer, through its driver, on preprinted laser forms or on "
                    "blank paper where the agencies accept it."));
            }));
    configureLayout->addWidget(configurationHelp);
    layout->addWidget(configure, 0, 0, 2, 1);

    auto* installed = new QGroupBox(QStringLiteral(" &Printers to be used "), page);
    installed->setObjectName(QStringLiteral("gbInstalledPrinters"));
    auto* installedLayout = new QFormLayout(installed);
    m_reportPrinter = new QComboBox(installed);
    m_reportPrinter->setObjectName(QStringLiteral("coReportPrinter"));
    m_formPrinter = new QComboBox(installed);
    m_formPrinter->setObjectName(QStringLiteral("coFormPrinter"));
    // Both lists hold the same installed printers, so a stored name found in one can be found in
    // the other.
    const QStringList names = PrinterList::instance().names();
    m_reportPrinter->addItems(names);
    m_formPrinter->addItems(names);
    installedLayout->addRow(QStringLiteral("Reports:"), m_reportPrinter);
    installedLayout->addRow(QStringLiteral("Forms:"), m_formPrinter);
    layout->addWidget(installed, 0, 1, 1, 2);

    auto* options = new QWidget(page);
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_adjustClipping = new QCheckBox(QStringLiteral("A&djust output when clipped"), options);
    m_adjustClipping->setObjectName(QStringLiteral("chAdjustClipping"));
    m_newJobPerPage = new QCheckBox(QStringLiteral("&Start each batch as a new job"), options);
    m_newJobPerPage->setObjectName(QStringLiteral("chNewJobPerPage"));
    m_batchLabel = new QLabel(QStringLiteral("Batch:"), options);
    m_batchSize = new QSpinBox(options);
    m_batchSize->setObjectName(QStringLiteral("edBatchSize"));
    // Pages per batch, 1 to 100; the box is enabled only for GDI with new-job-per-batch checked.
    m_batchSize->setRange(1, 100);
    SetHint(m_batchSize, QStringLiteral("Indicates the number of pages per batch|"));
    m_vRegLabel = new QLabel(QStringLiteral("Vert. Reg.:"), options);
    m_vReg = new QSpinBox(options);
    m_vReg->setObjectName(QStringLiteral("edVReg"));
    m_vReg->setRange(0, 75);
    SetHint(m_vReg,
            QStringLiteral("Indicates the adjustment to the printer's vertical registration|"));
    FocusOnCaptionClick(m_batchLabel, m_batchSize);
    FocusOnCaptionClick(m_vRegLabel, m_vReg);
    optionsLayout->addWidget(m_adjustClipping, 0, 0, 1, 2);
    optionsLayout->addWidget(m_newJobPerPage, 1, 0, 1, 2);
    optionsLayout->addWidget(m_batchLabel, 2, 0);
    optionsLayout->addWidget(m_batchSize, 2, 1);
    optionsLayout->addWidget(m_vRegLabel, 3, 0);
    optionsLayout->addWidget(m_vReg, 3, 1);
    layout->addWidget(options, 1, 1);

    m_w2DotMatrix = new QGroupBox(QStringLiteral(" &W-2 Dot Matrix "), page);
    m_w2DotMatrix->setObjectName(QStringLiteral("gbW2DotMatrix"));
    auto* w2Layout = new QGridLayout(m_w2DotMatrix);
    m_w21Wide = new QRadioButton(QStringLiteral("1 - Wide"), m_w2DotMatrix);
    m_w21Wide->setObjectName(QStringLiteral("rbW21Wide"));
    m_w22Wide = new QRadioButton(QStringLiteral("2 - Wide"), m_w2DotMatrix);
    m_w22Wide->setObjectName(QStringLiteral("rbW22Wide"));
    m_columnOffsetLabel = new QLabel(QStringLiteral("Offset:"), m_w2DotMatrix);
    m_columnOffset = new QSpinBox(m_w2DotMatrix);
    m_columnOffset->setObjectName(QStringLiteral("edColumnOffset"));
    // W-2 column offset, 0 to 3.
    m_columnOffset->setRange(0, 3);
    w2Layout->addWidget(m_w21Wide, 0, 0, 1, 2);
    w2Layout->addWidget(m_w22Wide, 1, 0, 1, 2);
    w2Layout->addWidget(m_columnOffsetLabel, 2, 0);
    w2Layout->addWidget(m_columnOffset, 2, 1);
    layout->addWidget(m_w2DotMatrix, 1, 2);

    m_automaticRelease = new QCheckBox(QStringLiteral("A&utomatic release of laser forms"), page);
    m_automaticRelease->setObjectName(QStringLiteral("chAutomaticRelease"));
    m_automaticDownload =
        new QCheckBox(QStringLiteral("Automatic &download of ZORV laser fonts"), page);
    m_automaticDownload->setObjectName(QStringLiteral("chAutomaticDownload"));
    layout->addWidget(m_automaticRelease, 2, 0, 1, 2);
    layout->addWidget(m_automaticDownload, 3, 0, 1, 2);
    auto* clip = new QPushButton(QStringLiteral("Print a Clipping &Rectangle"), page);
    clip->setObjectName(QStringLiteral("bPrintClipRectangle"));
    clip->setAutoDefault(false);
    SetHint(clip, QStringLiteral("Draws a clipping rectangle on the printer you specify|"));
    auto* forms = new QPushButton(QStringLiteral("&Forms"), page);
    forms->setObjectName(QStringLiteral("bZORVForms"));
    forms->setAutoDefault(false);
    SetHint(forms, QStringLiteral("ZORV Forms Division~(part numbers and pricing)|"));
    auto* printButtons = new QHBoxLayout;
    printButtons->addWidget(clip);
    printButtons->addWidget(forms);
    layout->addLayout(printButtons, 2, 2, 2, 1);
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("memoPrinterInformation"));
    memo->setReadOnly(true);
    memo->setMaximumHeight(70);
    memo->setPlainText(QStringLiteral(
        "Choose the kind of printer, then the printers for reports and for forms. "
        "Dot matrix printers must be configured for a VMI of 6 lines/in and an HMI of 10 "
        "char/in. Print a clipping rectangle to see what part of the page your printer can "
        "reach."));
    memo->installEventFilter(this);
    layout->addWidget(memo, 4, 0, 1, 3);

    // Choosing a kind re-enables the options for that kind and reloads both printer lists from
    // that kind's stored names.
    connect(m_configureFor, &QButtonGroup::idClicked, this, [this] { configureForChanged(); });
    // Connected to activated, which fires only on a user choice, so the programmatic selection in
    // selectPrinters does not store anything.
    connect(m_reportPrinter, &QComboBox::activated, this, [this] { storePrinter(false); });
    connect(m_formPrinter, &QComboBox::activated, this, [this] { storePrinter(true); });
    for (QCheckBox* box : {m_adjustClipping, m_automaticRelease, m_automaticDownload})
        connect(box, &QCheckBox::toggled, this, [this] { markModified(); });
    // The batch size stays off when the box itself is disabled, which happens for any kind other
    // than GDI.
    connect(m_newJobPerPage, &QCheckBox::toggled, this, [this](bool on) {
        const bool batch = on && m_newJobPerPage->isEnabled();
        m_batchSize->setEnabled(batch);
        m_batchLabel->setEnabled(batch);
        markModified();
    });
    // The filter turns each spin box's caption red while it has the focus.
    for (QSpinBox* spin : {m_batchSize, m_vReg, m_columnOffset}) {
        connect(spin, &QSpinBox::valueChanged, this, [this] { markModified(); });
        spin->installEventFilter(this);
    }
    // Only the 1-wide button is watched; since the two buttons are exclusive, a change to either
    // toggles it.
    connect(m_w21Wide, &QRadioButton::toggled, this, [this] { markModified(); });
    connect(clip, &QPushButton::clicked, this, guarded([this] { printClippingRectangle(); }));
    // The page name is resolved against the stored web site address, so it replaces the last path
    // segment unless that address ends in '/'.
    connect(forms, &QPushButton::clicked, this, guarded([this] {
                QUrl url(prefs().MakerWebSite);
                url = url.resolved(QUrl(QStringLiteral("FormsListItems.php")));
                OpenAddress(url);
            }));
}

// Offsets tab: a list of preprinted forms, a PCL/GDI switch and row and column offset edits for
// the selected form and kind.
void TqyPreferences::buildOffsetsPage()
{
    m_offsetsPage = new QWidget;
    m_offsetsPage->setObjectName(QStringLiteral("TabLaserOffsets"));
    m_pages->addTab(m_offsetsPage, QStringLiteral("PCL, GDI Offsets"));
    auto* layout = new QGridLayout(m_offsetsPage);
    auto* listLabel = new QLabel(QStringLiteral("Supported &Forms (Preprinted)"), m_offsetsPage);
    m_supportedForms = new QListWidget(m_offsetsPage);
    m_supportedForms->setObjectName(QStringLiteral("listSupportedForms"));
    // Row i of the list is form type i, which is the index into the offset arrays in Preferences.
    for (int i = 0; i < FormTypeCount; ++i)
        m_supportedForms->addItem(FormTypeName(i));
    listLabel->setBuddy(m_supportedForms);
    layout->addWidget(listLabel, 0, 0);
    layout->addWidget(m_supportedForms, 1, 0, 4, 1);

    auto* type = new QGroupBox(QStringLiteral(" C&onfiguration "), m_offsetsPage);
    type->setObjectName(QStringLiteral("rgPrinterType"));
    auto* typeLayout = new QHBoxLayout(type);
    m_printerType = new QButtonGroup(this);
    auto* pcl = new QRadioButton(QStringLiteral("PCL"), type);
    pcl->setObjectName(QStringLiteral("rbPrinterTypePCL"));
    auto* gdi = new QRadioButton(QStringLiteral("GDI"), type);
    gdi->setObjectName(QStringLiteral("rbPrinterTypeGDI"));
    // Id 0 shows the PCL offsets (RowOffset, ColOffset) and id 1 the GDI ones.
    m_printerType->addButton(pcl, 0);
    m_printerType->addButton(gdi, 1);
    typeLayout->addWidget(pcl);
    typeLayout->addWidget(gdi);
    layout->addWidget(type, 1, 1, 1, 2);

    auto* rowLabel = new QLabel(QStringLiteral("&Row Offset"), m_offsetsPage);
    m_rowOffset = new QLineEdit(m_offsetsPage);
    m_rowOffset->setObjectName(QStringLiteral("edLaserRowOffset"));
    rowLabel->setBuddy(m_rowOffset);
    auto* columnLabel = new QLabel(QStringLiteral("&Column Offset"), m_offsetsPage);
    m_columnOffsetEdit = new QLineEdit(m_offsetsPage);
    m_columnOffsetEdit->setObjectName(QStringLiteral("edLaserColumnOffset"));
    columnLabel->setBuddy(m_columnOffsetEdit);
    layout->addWidget(rowLabel, 2, 1);
    layout->addWidget(m_rowOffset, 2, 2);
    layout->addWidget(columnLabel, 3, 1);
    layout->addWidget(m_columnOffsetEdit, 3, 2);
    auto* memo = new QPlainTextEdit(m_offsetsPage);
    memo->setObjectName(QStringLiteral("memoOffsetInstructions"));
    memo->setReadOnly(true);
    memo->setPlainText(QString::fromUtf8(
        "Offsets move the data printed on a preprinted form, per form and per configuration. "
        "Rows are print lines (6 to the inch) and columns are characters (10 to the inch); a "
        "negative row offset moves the data up and a negative column offset moves it left.\n\n"
        "For example, in order to shift data up by \u00bd row and to the right by 1\u00bc "
        "columns, you would enter a row offset of -.50 and a column offset of 1.25"));
    memo->installEventFilter(this);
    layout->addWidget(memo, 4, 1, 1, 2);
    layout->setColumnStretch(2, 1);

    connect(m_supportedForms, &QListWidget::currentRowChanged, this, [this] { showOffsets(); });
    connect(m_supportedForms, &QListWidget::itemDoubleClicked, this,
            [this] { m_rowOffset->setFocus(); });
    // Switching the radio only changes which stored pair is shown and the tab title; the
    // configured printer kind is not touched.
    connect(m_printerType, &QButtonGroup::idClicked, this, [this] {
        m_pages->setTabText(TabLaserOffsets, m_printerType->checkedId() == 1
                                                 ? QStringLiteral("GDI Offsets")
                                                 : QStringLiteral("PCL Offsets"));
        showOffsets();
    });
    // Typing only enables Apply; the value is parsed and stored when the edit loses the focus or
    // when Apply runs.
    for (QLineEdit* edit : {m_rowOffset, m_columnOffsetEdit}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] { markModified(); });
    }
}

// US Postal Services tab: barcode identifiers and five indicia lines, each written straight into
// the current row of the indicia table.
void TqyPreferences::buildUspsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabUSPS"));
    m_pages->addTab(page, QStringLiteral("US Postal Services"));
    auto* layout = new QHBoxLayout(page);

    auto* barcode = new QGroupBox(QString::fromUtf8(" Intelligent &Mail\u00ae Barcode "), page);
    auto* barcodeLayout = new QGridLayout(barcode);
    // Creates a captioned edit whose every keystroke is upper-cased and sent to the given table
    // field through editIndicia.
    const auto addEdit = [this](QGroupBox* group, QGridLayout* grid, int row, const char* name,
                                const QString& caption, const QString& field) {
        auto* label = new QLabel(caption, group);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(name));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        // The indicia and identifiers are kept in upper case.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, field] {
            const QString upper = edit->text().toUpper();
            if (upper != edit->text()) {
                // setText puts the cursor at the end, so its position is saved and restored to let
                // the user keep typing mid-text.
                const int position = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(position);
            }
            // Sends the upper-cased text, so the field always receives the same value the edit
            // shows.
            editIndicia(field, upper);
        });
        return std::make_pair(label, edit);
    };
    auto mailer =
        addEdit(barcode, barcodeLayout, 0, "edIMBMID", QStringLiteral("Mailer ID:"), "IMBMID");
    m_mailerIdLabel = mailer.first;
    m_mailerId = mailer.second;
    // A mailer id is six digits beginning with 0 to 8, or nine digits beginning with 9.
    m_mailerId->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-8][0-9]{0,5}|9[0-9]{0,8}")), m_mailerId));
    SetHint(m_mailerId,
            QStringLiteral("The Mailer ID identifies Mail Owners and/or Mailing Agents|"));
    m_serviceTypeId =
        addEdit(barcode, barcodeLayout, 1, "edIMBSID", QStringLiteral("Service Type ID:"), "IMBSID")
            .second;
    m_barcodeId =
        addEdit(barcode, barcodeLayout, 2, "edIMBBID", QStringLiteral("Barcode ID:"), "IMBBID")
            .second;
    // Service type and barcode ids are shown but cannot be edited here.
    m_serviceTypeId->setEnabled(false);
    m_barcodeId->setEnabled(false);
    connect(m_mailerId, &QLineEdit::textChanged, this, [this] { checkBarcodeEdit(m_mailerId); });
    auto* ribbs = new QLabel(QStringLiteral("<a href=\"#\">USPS RIBBS Website</a>"), barcode);
    ribbs->setObjectName(QStringLiteral("lbRIBBS"));
    SetHint(ribbs,
            QStringLiteral("Visit the Rapid Information Bulletin Board System (RIBBS) website|"));
    connect(ribbs, &QLabel::linkActivated, this,
            guarded([this] { OpenAddress(QUrl(prefs().RibbsWebSite)); }));
    barcodeLayout->addWidget(ribbs, 3, 0, 1, 2);
    barcodeLayout->setRowStretch(4, 1);
    layout->addWidget(barcode);

    auto* indicia = new QGroupBox(QStringLiteral(" &First-Class Indicia "), page);
    auto* indiciaLayout = new QGridLayout(indicia);
    // Field names Line1 to Line5, matching the names read back in loadControls.
    for (int i = 1; i <= 5; ++i) {
        const QByteArray name = "edIndiciaLine" + QByteArray::number(i);
        QLineEdit* line =
            addEdit(indicia, indiciaLayout, i - 1, name.constData(),
                    QStringLiteral("Line %1:").arg(i), QStringLiteral("Line") + QString::number(i))
                .second;
        // Each indicia line holds at most twenty characters.
        line->setMaxLength(20);
        m_indiciaLines << line;
    }
    m_printIndicia = new QCheckBox(QStringLiteral("&Print on Pressure Seal Forms"), indicia);
    m_printIndicia->setObjectName(QStringLiteral("cbPrintIndicia"));
    SetHint(m_printIndicia,
            QStringLiteral("If checked, the indicia will print on pressure seal forms|"));
    indiciaLayout->addWidget(m_printIndicia, 5, 0, 1, 2);
    // clicked rather than toggled, so setting the box in loadControls does not write to the table.
    connect(m_printIndicia, &QCheckBox::clicked, this, [this](bool on) {
        editIndicia(QStringLiteral("Active"),
                    on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    layout->addWidget(indicia, 1);
    // Without an open indicia table the whole page is greyed out.
    if (!m_indicia || !m_indicia->isActive())
        page->setEnabled(false);
}

// Copies Preferences and the indicia row into the controls; while m_loading is set, the handlers
// that guard on it neither store values nor enable Apply.
void TqyPreferences::loadControls()
{
    const Preferences& p = prefs();
    // Relies on m_desktopBoxes having been built from kDesktopBoxes in the same order.
    for (int i = 0; i < m_desktopBoxes.size(); ++i)
        m_desktopBoxes[i]->setChecked(p.*kDesktopBoxes[i].setting);

    // Hints.
    int colorIndex = m_hintColor->findData(QVariant::fromValue(p.HintBColor));
    // A colour that is neither Window nor a grid colour gets an extra Custom entry at the end, so
    // the stored value is kept and shown rather than lost.
    if (colorIndex < 0) {
        m_hintColor->addItem(QStringLiteral("Custom"), QVariant::fromValue(p.HintBColor));
        colorIndex = m_hintColor->count() - 1;
    }
    m_hintColor->setCurrentIndex(colorIndex);
    m_hintsDisabled->setChecked(!p.HintsEnabled);
    // Any stored shape other than 1 shows as Balloon.
    m_hintShape->setCurrentIndex(p.HintShape == 1 ? 1 : 0);
    // A corner id outside 0 to 4 leaves no corner button checked.
    if (QAbstractButton* corner = m_corners->button(int(p.HintCorner)))
        corner->setChecked(true);
    applyHintsGroup();
    // Values outside a slider's range are clamped by the slider; a hide delay that is not a
    // multiple of five is snapped by its handler.
    m_showTime->setValue(int(p.HintShowDelay));
    m_hideTime->setValue(int(p.HintHideDelay));
    showTrackValues();

    // Focus colours: the last grid colour that matches wins, the first cell when none does.
    m_colorGrid->setBackgroundIndex(
        qMax(0, TColorGrid::indexOf(colorOf(p.FocusBGColor, QPalette::Base))));
    m_colorGrid->setForegroundIndex(
        qMax(0, TColorGrid::indexOf(colorOf(p.FocusFGColor, QPalette::Text))));
    repaintFocusPreview();
    m_focusDisabled->setChecked(!p.FocusActive);
    focusDisabledChanged();

    // Printers.
    m_adjustClipping->setChecked(p.AdjustClipping);
    m_newJobPerPage->setChecked(p.NewJobPerPage);
    const QChar kind = p.PrinterKind();
    // Any kind other than 'L' or 'D' selects GDI.
    const int kindIndex = kind == QLatin1Char('L') ? 0 : kind == QLatin1Char('D') ? 1 : 2;
    // Checking the button does not emit idClicked, so configureForChanged is called directly to
    // set enables and printer lists.
    m_configureFor->button(kindIndex)->setChecked(true);
    configureForChanged();
    (p.W2Width == 2 ? m_w22Wide : m_w21Wide)->setChecked(true);
    m_columnOffset->setValue(int(p.W2Offset));
    m_batchSize->setValue(int(p.BatchSize));
    m_vReg->setValue(int(p.VReg));
    m_automaticRelease->setChecked(p.AutoRelease);
    m_automaticDownload->setChecked(p.AutoDownload);

    // Offsets: the form of the active entry window, else the first form.
    int form = 0;
    // The form type is read from the active entry window's Tag property and clamped to the list,
    // so a bad tag cannot select a missing row.
    if (TqyMain* main = TqyMain::instance())
        if (QWidget* active = main->activeTaxForm())
            form = qBound(0, active->property("Tag").toInt(), FormTypeCount - 1);
    m_supportedForms->setCurrentRow(form);
    printerTypeChanged();

    // US Postal Services: the one row of the indicia.
    if (m_indicia && m_indicia->isActive()) {
        // The table holds one row; moving to it first makes fieldByName read that row.
        m_indicia->first();
        const auto text = [this](const char* field) {
            return m_indicia->fieldByName(QLatin1String(field)).asString();
        };
        m_mailerId->setText(text("IMBMID"));
        m_serviceTypeId->setText(text("IMBSID"));
        m_barcodeId->setText(text("IMBBID"));
        // Fields Line1 to Line5 fill the five indicia edits in order.
        for (int i = 0; i < m_indiciaLines.size(); ++i)
            m_indiciaLines[i]->setText(
                text(QByteArray("Line" + QByteArray::number(i + 1)).constData()));
        m_printIndicia->setChecked(m_indicia->fieldByName(QStringLiteral("Active")).asBool());
    }
    // Colours the mailer id caption even when there is no table, so an empty id shows red.
    checkBarcodeEdit(m_mailerId);
}

// Indices outside the tab range are ignored.
void TqyPreferences::setPage(int page)
{
    if (page >= 0 && page < m_pages->count())
        m_pages->setCurrentIndex(page);
}

bool TqyPreferences::applyEnabled() const
{
    return m_apply->isEnabled();
}

// Runs on each show: returns the table to its row, ends loading, focuses the main control of the
// current page and recomputes the GDI-only enables.
void TqyPreferences::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a browsing table is repositioned, so a pending edit is not disturbed.
    if (m_indicia && m_indicia->isActive() && m_indicia->state() == TableState::Browse)
        m_indicia->first();
    // From here on, control changes count as user edits.
    m_loading = false;
    raise();
    activateWindow();
    switch (m_pages->currentIndex()) {
    case TabDesktop:
        m_enterIsTab->setFocus();
        break;
    case TabFocusColors:
        if (m_focusDisabled->checked())
            m_focusDisabled->setFocus();
        else
            m_colorGrid->setFocus();
        break;
    case TabPrinters:
        m_reportPrinter->setFocus();
        break;
    case TabLaserOffsets:
        m_supportedForms->setFocus();
        break;
    default:
        break;
    }
    // The same GDI rule as configureForChanged, repeated because the new-job box may have changed
    // since loading.
    const bool gdi = configuredKind() == QLatin1Char('G');
    m_batchSize->setEnabled(gdi && m_newJobPerPage->isChecked());
    m_batchLabel->setEnabled(m_batchSize->isEnabled());
    m_vReg->setEnabled(gdi);
    m_vRegLabel->setEnabled(gdi);
}

// While loading, nothing is marked, so filling the controls leaves Apply disabled.
void TqyPreferences::markModified()
{
    if (!m_loading)
        m_apply->setEnabled(true);
}

// Apply is enabled only when the table has really entered edit state, so a failed edit does not
// offer a save.
void TqyPreferences::markIndiciaModified()
{
    if (m_indicia && m_indicia->state() == TableState::Edit)
        markModified();
}

// Falls back to 'G' when no kind button is checked (id -1) or the id is unknown.
QChar TqyPreferences::configuredKind() const
{
    const int id = m_configureFor->checkedId();
    return id >= 0 && id < 3 ? kKinds[id] : QLatin1Char('G');
}

// Kind-specific options: dot matrix enables the W-2 group, PCL the release and download boxes, GDI
// the clipping, new-job, batch and registration controls.
void TqyPreferences::configureForChanged()
{
    markModified();
    const QChar kind = configuredKind();
    const bool pcl = kind == QLatin1Char('L');
    const bool dot = kind == QLatin1Char('D');
    const bool gdi = kind == QLatin1Char('G');
    m_w2DotMatrix->setEnabled(dot);
    m_automaticRelease->setEnabled(pcl);
    m_automaticDownload->setEnabled(pcl);
    m_adjustClipping->setEnabled(gdi);
    m_newJobPerPage->setEnabled(gdi);
    m_batchSize->setEnabled(gdi && m_newJobPerPage->isChecked());
    m_batchLabel->setEnabled(m_batchSize->isEnabled());
    m_vReg->setEnabled(gdi);
    m_vRegLabel->setEnabled(gdi);
    selectPrinters();
    printerTypeChanged();
}

// Shows the stored report and form printer for the configured kind; the match ignores case.
void TqyPreferences::selectPrinters()
{
    const Preferences& p = prefs();
    const QChar kind = configuredKind();
    const QString report = kind == QLatin1Char('L')   ? p.LaserReport
                           : kind == QLatin1Char('D') ? p.DotReport
                                                      : p.GDIReport;
    const QString form = kind == QLatin1Char('L')   ? p.LaserForm
                         : kind == QLatin1Char('D') ? p.DotForm
                                                    : p.GDIForm;
    // A printer that is not installed leaves the list without a selection.
    m_reportPrinter->setCurrentIndex(m_reportPrinter->findText(report, Qt::MatchFixedString));
    m_formPrinter->setCurrentIndex(m_formPrinter->findText(form, Qt::MatchFixedString));
}

// Writes the chosen printer name into the report or form slot of the currently configured kind, so
// each kind keeps its own pair.
void TqyPreferences::storePrinter(bool forms)
{
    Preferences& p = prefs();
    const QString name = (forms ? m_formPrinter : m_reportPrinter)->currentText();
    const QChar kind = configuredKind();
    QString& target = kind == QLatin1Char('L')   ? (forms ? p.LaserForm : p.LaserReport)
                      : kind == QLatin1Char('D') ? (forms ? p.DotForm : p.DotReport)
                                                 : (forms ? p.GDIForm : p.GDIReport);
    target = name;
    markModified();
}

// Locks the hints group to match the LED, then re-enables the LED itself so that the user can
// switch hints back on.
void TqyPreferences::applyHintsGroup()
{
    const bool disabled = m_hintsDisabled->checked();
    SetControlsLocked(m_hintsGroup, disabled);
    m_hintsDisabled->setEnabled(true);
    m_hintsDisabled->setCaption(ledCaption(disabled));
    // Corner positions only apply to the balloon shape (index 0), so they are greyed for
    // rectangles and when hints are off.
    const bool positions = !disabled && m_hintShape->currentIndex() == 0;
    m_positionLabel->setEnabled(positions);
    for (QAbstractButton* button : m_corners->buttons())
        button->setEnabled(positions);
}

// Refreshes the seconds labels and the sample text, and outside loading stores both delays.
void TqyPreferences::showTrackValues()
{
    const int show = m_showTime->value();
    const int hide = m_hideTime->value();
    m_showTimeLabel->setText(QString::number(show) + QStringLiteral("sec"));
    m_hideTimeLabel->setText(QString::number(hide) + QStringLiteral("sec"));
    m_testHints->setText(QStringLiteral("TEST (rest your mouse here for %1 sec)").arg(show));
    // During loading the labels are updated but the stored values stay as they were.
    if (m_loading)
        return;
    prefs().HintShowDelay = show;
    prefs().HintHideDelay = hide;
    // The main window's hint display follows at once, so the sample shows the new delays.
    if (TqyMain* main = TqyMain::instance())
        main->hintDisplay()->apply(prefs());
}

// When focus colouring is off, the grid and preview are greyed and the LED caption offers to
// enable it.
void TqyPreferences::focusDisabledChanged()
{
    const bool disabled = m_focusDisabled->checked();
    m_focusDisabled->setCaption(ledCaption(disabled));
    m_colorGrid->setEnabled(!disabled);
    m_focusPreview->setEnabled(!disabled);
}

// The preview edit uses the grid's current background and text colours.
void TqyPreferences::repaintFocusPreview()
{
    QPalette palette = m_focusPreview->palette();
    palette.setColor(QPalette::Base, m_colorGrid->backgroundColor());
    palette.setColor(QPalette::Text, m_colorGrid->foregroundColor());
    m_focusPreview->setPalette(palette);
}

// The offsets page follows the configured kind: GDI selects GDI offsets, while PCL and dot matrix
// both select PCL offsets.
void TqyPreferences::printerTypeChanged()
{
    const bool gdi = configuredKind() == QLatin1Char('G');
    // Checking the button does not emit idClicked, so the tab title and offsets are updated here
    // directly.
    m_printerType->button(gdi ? 1 : 0)->setChecked(true);
    m_pages->setTabText(TabLaserOffsets,
                        gdi ? QStringLiteral("GDI Offsets") : QStringLiteral("PCL Offsets"));
    showOffsets();
}

// Shows the offsets for the selected form and the page's PCL/GDI choice; with no form selected the
// edits keep their text.
void TqyPreferences::showOffsets()
{
    const int form = m_supportedForms->currentRow();
    if (form < 0 || form >= FormTypeCount)
        return;
    const Preferences& p = prefs();
    const bool gdi = m_printerType->checkedId() == 1;
    m_rowOffset->setText(offsetText(gdi ? p.GDIRowOffset[form] : p.RowOffset[form]));
    m_columnOffsetEdit->setText(offsetText(gdi ? p.GDIColOffset[form] : p.ColOffset[form]));
}

// Parses one offset edit into the matching Preferences slot. It returns false only when the text
// is not a number, and true when no form is selected.
bool TqyPreferences::storeOffset(QLineEdit* edit)
{
    const int form = m_supportedForms->currentRow();
    if (form < 0 || form >= FormTypeCount)
        return true;
    Preferences& p = prefs();
    const bool gdi = m_printerType->checkedId() == 1;
    const bool row = edit == m_rowOffset;
    double& target = row ? (gdi ? p.GDIRowOffset[form] : p.RowOffset[form])
                         : (gdi ? p.GDIColOffset[form] : p.ColOffset[form]);
    // An empty edit is taken as zero and shows "0".
    if (edit->text().trimmed().isEmpty())
        edit->setText(QStringLiteral("0"));
    bool ok = false;
    // Offsets are plain decimal numbers with a period, whatever the station's locale.
    const double value = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    // On bad input, for example "1,5", which the C locale rejects, the stored value is shown again
    // and selected, the focus is put back on the next event-loop turn once the current focus
    // change has finished, and the error is reported.
    if (!ok) {
        const QString text = edit->text();
        edit->setText(offsetText(target));
        edit->selectAll();
        QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        ShowErrorDialog(QLatin1Char('\'') + text +
                        QStringLiteral("' is not a valid floating point value"));
        return false;
    }
    target = value;
    return true;
}

// Ignored while loading or without an open table, so filling the edits does not start an edit.
void TqyPreferences::editIndicia(const QString& field, const QString& value)
{
    if (m_loading || !m_indicia || !m_indicia->isActive())
        return;
    // The first change switches a browsing table into edit; later changes reuse the open edit,
    // which Apply posts.
    runCommand([&] {
        if (m_indicia->state() == TableState::Browse)
            m_indicia->edit();
        if (field == QLatin1String("Active"))
            m_indicia->fieldByName(field).setAsBool(value == QLatin1String("True"));
        else
            m_indicia->fieldByName(field).setAsString(value);
        markIndiciaModified();
    });
}

// Discards a pending edit; a table already browsing is left alone.
void TqyPreferences::cancelIndicia()
{
    if (m_indicia && m_indicia->isActive() && m_indicia->state() != TableState::Browse)
        m_indicia->cancel();
}

// Only the mailer id is checked: six digits starting 0 to 8 or nine starting 9. "123456" and
// "912345678" show black, while "12345" or "91234" show red.
void TqyPreferences::checkBarcodeEdit(QLineEdit* edit)
{
    static const QRegularExpression full(QStringLiteral("^([0-8][0-9]{5}|9[0-9]{8})$"));
    if (edit == m_mailerId)
        m_mailerIdLabel->setStyleSheet(full.match(edit->text()).hasMatch()
                                           ? QStringLiteral("color: black;")
                                           : QStringLiteral("color: red;"));
}

// Checks the focus and hint colours, stores any offset still being typed, then copies the
// remaining controls into Preferences, saves them and posts the indicia row.
void TqyPreferences::bApplyClick()
{
    // Stays false unless every check passes, which is what lets bOkayClick decide whether to
    // close.
    m_applied = false;
    // A colour check failing moves to the offending page and control before reporting.
    if (m_colorGrid->isEnabled() &&
        m_colorGrid->foregroundIndex() == m_colorGrid->backgroundIndex()) {
        m_pages->setCurrentIndex(TabFocusColors);
        m_colorGrid->setFocus();
        ShowErrorRes(1001);
    }
    const Preferences& current = prefs();
    // Hint background and hint font colour are compared as RGB, with system colours resolved
    // through the palette first.
    if (!m_hintsDisabled->checked() && colorOf(current.HintBColor, QPalette::Base).rgb() ==
                                           colorOf(current.HintFontColor, QPalette::Text).rgb()) {
        m_pages->setCurrentIndex(TabDesktop);
        m_hintColor->setFocus();
        ShowErrorRes(1002);
    }
    // An offset still being typed counts as left.
    for (QLineEdit* edit : {m_rowOffset, m_columnOffsetEdit})
        if (edit->hasFocus() && !storeOffset(edit))
            throw EAbort();
    // From here on the settings are committed.
    m_applied = true;
    // These controls are read only here, unlike the hint, focus, printer and offset settings,
    // which their handlers have already written.
    Preferences& p = prefs();
    p.W2Offset = m_columnOffset->value();
    p.BatchSize = m_batchSize->value();
    p.VReg = m_vReg->value();
    m_apply->setEnabled(false);
    for (int i = 0; i < m_desktopBoxes.size(); ++i)
        p.*kDesktopBoxes[i].setting = m_desktopBoxes[i]->isChecked();
    p.HintsEnabled = !m_hintsDisabled->checked();
    p.AdjustClipping = m_adjustClipping->isChecked();
    p.NewJobPerPage = m_newJobPerPage->isChecked();
    // Stored as the one-letter kind, which PrinterKind reads back in loadControls.
    p.ConfigLGD = QString(configuredKind());
    p.W2Width = m_w22Wide->isChecked() ? 2 : 1;
    p.AutoRelease = m_automaticRelease->isChecked();
    p.AutoDownload = m_automaticDownload->isChecked();
    // Saved through the main window when one exists, otherwise directly through the context.
    if (TqyMain* main = TqyMain::instance())
        main->SaveSettings(QStringLiteral("*"));
    else
        SavePreferences(ctx(), QStringLiteral("*"));
    // Only an indicia row in edit state is posted, so a page with no changes leaves the table
    // untouched.
    if (m_indicia && m_indicia->isActive() && m_indicia->state() == TableState::Edit)
        m_indicia->post();
    m_ok->setFocus();
}

// With nothing to apply the dialog closes at once; otherwise it closes only if Apply got through
// all its checks.
void TqyPreferences::bOkayClick()
{
    if (m_apply->isEnabled())
        bApplyClick();
    else
        m_applied = true;
    if (m_applied)
        accept();
}

// Discards indicia edits before rejecting.
void TqyPreferences::bCancelClick()
{
    cancelIndicia();
    reject();
}

// Every way of closing, including Escape and the window's close button, passes through here, so a
// pending indicia edit is discarded once Apply has not posted it.
void TqyPreferences::done(int result)
{
    cancelIndicia();
    QDialog::done(result);
}

// Asks for a printer, runs the print hook for its index and reports the result with that printer's
// name.
void TqyPreferences::printClippingRectangle()
{
    TTopMostPrinterSetupDialog setup(this);
    if (!setup.execute())
        return;
    const int index = setup.printerIndex();
    const QString name = PrinterList::instance().entry(index).name;
    // An unset hook is reported the same way as a failed print.
    if (!printClipRectangle || !printClipRectangle(index))
        ShowError(QStringLiteral("The clipping rectangle could not be printed on ") + name);
    MessageBoxTopmost(QStringLiteral("A clipping rectangle is now printing on the designated "
                                     "printer."),
                      name, 1, 0, 2);
}

// Handles focus on the offset edits, spin boxes, instruction memos and preview, and refreshes the
// sample hint when the mouse enters it.
bool TqyPreferences::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == m_rowOffset || watched == m_columnOffsetEdit)) {
        // A focus loss to a popup, such as a context menu, does not store the offset, and neither
        // does one during loading.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !m_loading) {
            auto* edit = static_cast<QLineEdit*>(watched);
            runCommand([this, edit] { storeOffset(edit); });
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The label of the spin edit being typed in shows red.
        const bool in = event->type() == QEvent::FocusIn;
        // Only the three spin boxes have a caption to colour; other watched widgets give no label.
        QLabel* label = watched == m_batchSize      ? m_batchLabel
                        : watched == m_vReg         ? m_vRegLabel
                        : watched == m_columnOffset ? m_columnOffsetLabel
                                                    : nullptr;
        if (label)
            label->setStyleSheet(in ? QStringLiteral("color: red;") : QString());
        // An instruction memo hands the focus to the control it describes.
        if (in && watched->objectName().startsWith(QLatin1String("memo"))) {
            // The focus-colour memo forwards to the grid only while it is enabled, the printer
            // memo to the report list, and the offsets memo to the forms list. The move waits one
            // event-loop turn because the focus is still being set.
            QWidget* target = watched->objectName() == QLatin1String("memoFocusColorInstructions")
                                  ? (m_colorGrid->isEnabled() ? m_colorGrid : nullptr)
                              : watched->objectName() == QLatin1String("memoPrinterInformation")
                                  ? static_cast<QWidget*>(m_reportPrinter)
                                  : m_supportedForms;
            if (target)
                QTimer::singleShot(0, target, [target] { target->setFocus(); });
        }
        // The read-only preview also forwards its focus to the grid, deferred for the same reason.
        if (in && watched == m_focusPreview && m_colorGrid->isEnabled())
            QTimer::singleShot(0, m_colorGrid, [this] { m_colorGrid->setFocus(); });
    }
    // The sample hint names the current hide delay; with the slider at 30 it reads that the hint
    // will disappear in 30 seconds.
    if (watched == m_testHints && event->type() == QEvent::Enter)
        SetHint(m_testHints, QStringLiteral("Hints will appear like this...~(this hint will "
                                            "disappear in ") +
                                 QString::number(m_hideTime->value()) +
                                 QStringLiteral(" seconds)|"));
    // Every event, handled or not, still goes to the base filter, so nothing here stops it.
    return QDialog::eventFilter(watched, event);
}
