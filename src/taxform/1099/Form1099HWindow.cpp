/*
 * Extends the family window for the 1099-H. It installs a text setter on the Months field that
 * refuses bad counts. It places a segment display over the account-number panel that shows
 * HCTCAdvance less CheckSum whenever the two differ. The display is refreshed at construction when
 * the form table is open, and after every recalculation through CalculatedFieldsChanged. File >
 * Totals hides the months edit for the length of the base totals run.
 */
#include "Form1099HWindow.h"

#include "core/Exceptions.h"
#include "core/TextFields.h"
#include "forms/1099/Form1099HRules.h"
#include "shell/Hints.h"
#include "taxform/TaxPanel.h"

#include <QLCDNumber>
#include <QScopeGuard>

TqyH* qyH = nullptr;

namespace {

constexpr int UndistributedHelp = 194;

// The typed count of months: empty is none, anything but a whole number from 0 to 12 is refused
// as typed, so a wrong count never reaches the return.
void monthsSetText(Field& field, const QString& text)
{
    // Surrounding spaces are ignored, so " 7 " stores 7. An empty text stores 0 rather than
    // leaving the field unset.
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        field.setAsInteger(0);
        return;
    }
    bool ok = false;
    const int months = typed.toInt(&ok);
    // "x" fails the conversion and raises EConvertError. "13" converts but is out of range and
    // raises EQyError, so in both cases the field keeps its old value.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(typed));
    if (months < 0 || months > MonthsOfCoverageMax)
        throw EQyError(QStringLiteral("%1 is not a valid value for field 'Months'. The allowed "
                                      "range is 0 to %2.")
                           .arg(months)
                           .arg(MonthsOfCoverageMax));
    field.setAsInteger(months);
}

} // namespace

TqyH::TqyH(const TFormDescriptor& descriptor, QWidget* parent) : T1099Window(descriptor, parent)
{
    qyH = this;
    // From here on, any text assigned to Months goes through monthsSetText instead of the default
    // conversion.
    DataSource().setSetText(QStringLiteral("Months"), &monthsSetText);
    if (auto* box = Control<TTaxPanel>(QStringLiteral("pnAccountNumber"))) {
        // Twelve digits, matching the 12-character field that showUndistributed builds for it.
        m_led = new QLCDNumber(12, box);
        m_led->setObjectName(QStringLiteral("LED"));
        m_led->setSegmentStyle(QLCDNumber::Flat);
        m_led->setFrameShape(QFrame::Box);
        m_led->setAutoFillBackground(true);
        QPalette black = m_led->palette();
        black.setColor(QPalette::Window, Qt::black);
        m_led->setPalette(black);
        // The display covers the whole panel.
        m_led->setGeometry(box->rect());
        m_led->setProperty("HelpContext", UndistributedHelp);
        SetHint(m_led, QStringLiteral("Not yet distributed"));
        // It starts hidden; showUndistributed decides whether it appears.
        m_led->hide();
    }
    // The fields are read only from an open table, so an inactive form skips the first refresh.
    if (txForm().isActive())
        showUndistributed(txForm());
}

TqyH::~TqyH()
{
    if (qyH == this)
        qyH = nullptr;
}

void TqyH::CalculatedFieldsChanged(Table& table)
{
    showUndistributed(table);
}

void TqyH::showUndistributed(Table& table)
{
    // Without the panel there is no display, and the texts are left as they were.
    if (!m_led)
        return;
    const Money advance = table.fieldByName(QStringLiteral("HCTCAdvance")).asMoney();
    const Money distributed = table.fieldByName(QStringLiteral("CheckSum")).asMoney();
    // The display is hidden when the two sums are equal, and also for as long as totals are being
    // computed.
    if (advance == distributed || isActive(Activity::ComputingTotals)) {
        m_led->hide();
        return;
    }
    QPalette segments = m_led->palette();
    // Red when the distributed sum exceeds the advance, green otherwise. For example, an advance
    // of 100 with 120 distributed gives -20 in red.
    segments.setColor(QPalette::WindowText, distributed > advance ? Qt::red : QColor(0, 255, 0));
    m_led->setPalette(segments);
    // The text is kept so that Undistributed() returns exactly what the display shows.
    m_undistributed = MoneyToDecimalField(12, advance - distributed);
    m_led->display(m_undistributed);
    m_led->show();
}

void TqyH::muMainFileTotalsClick()
{
    QWidget* months = ControlWidget(QStringLiteral("edMonths"));
    if (months)
        months->hide();
    // The guard shows the edit again even if the base run throws.
    const auto showAgain = qScopeGuard([months] {
        if (months)
            months->show();
    });
    T1099Window::muMainFileTotalsClick();
}
