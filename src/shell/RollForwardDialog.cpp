/*
 * Shows what a prior-year roll forward will read (form, database file and record count) and
 * collects three options before the user presses Begin. The caller sets the source, and optionally
 * the caption, third box and options, before showing the dialog. showEvent then uses the record
 * count to decide whether Begin is enabled, whether the no-returns note and count blinking appear,
 * and whether the initialize box is emphasised. m_source is shared by SetSource, showEvent and
 * ClickDatabase, and Options() reads the boxes back after the dialog closes.
 */
#include "RollForwardDialog.h"

#include "PathLinkLabel.h"
#include "common/HelpTopic.h"
#include "core/AppContext.h"
#include "core/MessageFormat.h"
#include "core/StringTable.h"
#include "core/UserError.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// This is the time for each visibility toggle, so the count is hidden for 1.5 s, then shown for
// 1.5 s.
constexpr int kBlinkMs = 1500;
constexpr int kHelpContext = 1780;

// Forms whose amounts are usually not carried into a new year as they are, so the roll
// forward copies them unless the user asks otherwise.
const QStringList kKeepNumericsForms = {QStringLiteral("1098-C"),   QStringLiteral("1099-A"),
                                        QStringLiteral("1099-B"),   QStringLiteral("1099-C"),
                                        QStringLiteral("1099-CAP"), QStringLiteral("1099-MISC"),
                                        QStringLiteral("1099-S"),   QStringLiteral("W2G")};

// Emphasised means bold and red, otherwise regular weight and black. It is used for the no-returns
// note and the initialize box.
void setWeightAndColour(QWidget* widget, bool emphasised)
{
    QFont font = widget->font();
    font.setBold(emphasised);
    widget->setFont(font);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, emphasised ? QColor(Qt::red) : QColor(Qt::black));
    widget->setPalette(colours);
}

} // namespace

TqyRollForwardDlg::TqyRollForwardDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qyRollForwardDlg"));
    setWindowTitle(QStringLiteral("Roll Forward"));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = new TPathLinkLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    connect(Label4, &TPathLinkLabel::clicked, this, [this] { ClickDatabase(); });
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    // Blinking hides the count; its place stays.
    QSizePolicy keepPlace = Label6->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    Label6->setSizePolicy(keepPlace);
    // The text is fixed at construction from the last four characters of the prior year name. It
    // stays hidden until showEvent finds no records, and it keeps its space meanwhile so the
    // layout does not shift.
    Label7 = new QLabel(FormatText(QStringLiteral("There are no returns on file for %s"),
                                   {AppContext::priorYearName().right(4)}),
                        this);
    Label7->setObjectName(QStringLiteral("Label7"));
    setWeightAndColour(Label7, true);
    QSizePolicy notePlace = Label7->sizePolicy();
    notePlace.setRetainSizeWhenHidden(true);
    Label7->setSizePolicy(notePlace);
    Label7->hide();

    auto* facts = new QGridLayout;
    facts->addWidget(new QLabel(QStringLiteral("Tax Form:"), this), 0, 0);
    facts->addWidget(Label2, 0, 1);
    facts->addWidget(new QLabel(QStringLiteral("Database: "), this), 1, 0);
    facts->addWidget(Label4, 1, 1);
    facts->addWidget(new QLabel(QStringLiteral("Records:"), this), 2, 0);
    facts->addWidget(Label6, 2, 1);
    facts->addWidget(Label7, 3, 0, 1, 2);
    facts->setColumnStretch(1, 1);

    chExcludeVoids = new QCheckBox(QStringLiteral("Exclude returns marked VOID"), this);
    chExcludeVoids->setObjectName(QStringLiteral("chExcludeVoids"));
    chExcludeVoids->setChecked(true);
    chZeroNumerics = new QCheckBox(QStringLiteral("Initialize for a new calendar year"), this);
    chZeroNumerics->setObjectName(QStringLiteral("chZeroNumerics"));
    chZeroNumerics->setChecked(true);
    // This is only a starting state; showEvent sets the emphasis again from the record count.
    showZeroNumerics(true);
    chErase1098Box4 = new QCheckBox(
        QStringLiteral("1098 ONLY - Erase information entered in box 5 last year"), this);
    chErase1098Box4->setObjectName(QStringLiteral("chErase1098Box4"));
    // The box stays disabled until Enable1098Box4 or SetThirdBox turns it on.
    chErase1098Box4->setEnabled(false);

    m_begin = new QPushButton(QStringLiteral("&Begin"), this);
    m_begin->setObjectName(QStringLiteral("btBegin"));
    m_begin->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Begin is the default button, and Cancel and Help are not auto-default, so Enter starts the
    // roll forward even when focus is on those buttons.
    m_begin->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    m_cancel->setAutoDefault(false);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("btHelp"));
    m_help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_help->setAutoDefault(false);
    connect(m_begin, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelp(this, m_help, kHelpContext);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_begin);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(facts);
    layout->addWidget(chExcludeVoids);
    layout->addWidget(chZeroNumerics);
    layout->addWidget(chErase1098Box4);
    layout->addLayout(buttons);

    m_blink.setInterval(kBlinkMs);
    // The count flips between shown and hidden on each tick. Its retained size keeps the Records
    // row in place.
    connect(&m_blink, &QTimer::timeout, this, [this] { Label6->setVisible(Label6->isHidden()); });
}

TqyRollForwardDlg::~TqyRollForwardDlg() = default;

QString TqyRollForwardDlg::CaptionFor(const QString& formName, const QString& clientId)
{
    // The string-table entry 537 is formatted with the form name and client id, in that order.
    return FormatText(LoadStr(537), {formName, clientId});
}

void TqyRollForwardDlg::SetSource(const TRollForwardSource& source)
{
    m_source = source;
    Label2->setText(source.taxForm);
    Label4->setPath(source.databaseFile);
    // The count is kept in m_source; showEvent reads it from there, not from this label.
    Label6->setText(QString::number(source.records));
}

void TqyRollForwardDlg::SetCaption(const QString& text)
{
    setWindowTitle(text);
    // Wide enough that the title bar, with its icon and buttons, shows the caption whole.
    QFont titleFont = font();
    titleFont.setBold(true);
    // For example, a caption 300 px wide in the bold font gives a minimum width of 440.
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(text) + 140);
}

void TqyRollForwardDlg::Enable1098Box4(bool enabled)
{
    chErase1098Box4->setEnabled(enabled);
}

void TqyRollForwardDlg::SetThirdBox(const QString& caption, int helpContext)
{
    // An empty caption keeps the current text and a zero helpContext leaves the help unchanged,
    // but the box is enabled either way.
    if (!caption.isEmpty())
        chErase1098Box4->setText(caption);
    if (helpContext)
        SetHelpContext(chErase1098Box4, helpContext);
    chErase1098Box4->setEnabled(true);
}

TRollForwardOptions TqyRollForwardDlg::Options() const
{
    // The braces follow the struct's field order: excludeVoids, zeroNumerics, erase1098Box4.
    return {chExcludeVoids->isChecked(), chZeroNumerics->isChecked(), chErase1098Box4->isChecked()};
}

void TqyRollForwardDlg::SetOptions(const TRollForwardOptions& options)
{
    chExcludeVoids->setChecked(options.excludeVoids);
    chZeroNumerics->setChecked(options.zeroNumerics);
    chErase1098Box4->setChecked(options.erase1098Box4);
}

bool TqyRollForwardDlg::BeginEnabled() const
{
    return m_begin->isEnabled();
}

bool TqyRollForwardDlg::NoRecordsNoteShown() const
{
    return !Label7->isHidden();
}

QString TqyRollForwardDlg::NoRecordsNote() const
{
    return Label7->text();
}

void TqyRollForwardDlg::ClickDatabase()
{
    MessageBoxTopmost(m_source.databaseFile, QStringLiteral("Prior Year Database"), 1, 0, 2);
}

void TqyRollForwardDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // A count of zero or less disables Begin, shows the note and starts the count blinking. A
    // positive count stops the blinking and makes sure the label is visible.
    const bool any = m_source.records > 0;
    m_begin->setEnabled(any);
    Label7->setVisible(!any);
    if (any) {
        m_blink.stop();
        Label6->show();
    } else {
        m_blink.start();
    }
    showZeroNumerics(any);
    // This runs on every show, after any SetOptions call, so a listed form always starts with the
    // box unchecked. The trimming lets padded names like "1099-B " match.
    if (kKeepNumericsForms.contains(m_source.taxForm.trimmed()))
        chZeroNumerics->setChecked(false);
    // Centres the outer frame on the full screen geometry. A 500x300 frame on a 1920x1080 screen
    // at 0,0 moves to (710, 390).
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
    // Focus goes to the first option while Begin stays the default button.
    chExcludeVoids->setFocus();
}

void TqyRollForwardDlg::showZeroNumerics(bool emphasised)
{
    setWeightAndColour(chZeroNumerics, emphasised);
}
