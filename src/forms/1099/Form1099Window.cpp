/*
 * Runs File > Totals for a 1099-family entry window and answers the print tokens of its current
 * return. The totals command tallies every record with the meter stepping once per record, then
 * copies the count and figures into FormCount, FederalTotal and AmountTotal. Outside 1096 mode it
 * also appends an unsaved scratch record that holds the sums, shows a message and offers a screen
 * print. A scope guard undoes everything on any exit and shows the remembered return again.
 */
#include "Form1099Window.h"

#include "controls/Meter.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "shell/MainWindow.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
T1099Window::T1099Window(const TFormDescriptor& descriptor, QWidget* parent)
    : TReturnEntryWindow(descriptor, parent)
{
}

T1099Window::~T1099Window() = default;

void T1099Window::muMainFileTotalsClick()
{
    // The transmittal's mode serves one run, however that run ends.
    const auto endTransmittalMode = qScopeGuard([this] { TotalsFor1096 = false; });
    if (!txForm().isActive() || txForm().state() != TableState::Browse)
        return; // a return being edited would be lost with the scratch record
    FormCount = 0;
    const QString bookmark = txForm().bookmark();
    TqyMain* main = mainWindow();
    TNeatoMeter* meter = main ? main->Meter() : nullptr;
    ScopedCursor* cursor = nullptr;
    // Set up before any state changes, so every later exit restores the window: the 1096 early
    // return, a normal end or an exception. The cursor is captured by reference because the
    // hourglass only exists further down.
    const auto finish = qScopeGuard([this, &bookmark, meter, &cursor] {
        if (TqyMain* main = mainWindow())
            main->ShowBalloon(QString(), QString());
        try {
            txForm().cancel(); // drops the scratch record
        } catch (const std::exception&) {
        }
        // Enabling repeats until the table no longer reports disabled controls, so each
        // outstanding disable is matched.
        while (txForm().controlsDisabled())
            txForm().enableControls();
        if (cursor)
            cursor->restore();
        ComputingTotals = false;
        TotalsFor1096 = false;
        try {
            // An empty bookmark, or one that no longer leads to a return, falls back to reloading
            // the table.
            if (bookmark.isEmpty() || !txForm().gotoBookmark(bookmark))
                txForm().refresh();
        } catch (const std::exception&) {
            // The remembered return went meanwhile; the window shows the table afresh.
        }
        if (meter)
            meter->hide();
        focusControl(QStringLiteral("edTIN"));
        try {
            DataSourceStateChange();
            ShowRecordNumber();
        } catch (const std::exception&) {
            // The next record change shows the state again.
        }
    });
    ComputingTotals = true;
    focusControl(QStringLiteral("edTIN"));

    ScopedCursor hourglass;
    cursor = &hourglass;
    const int count = txForm().recordCount();
    if (meter) {
        meter->setTotal(count);
        meter->setCompleted(0);
        meter->show();
    }
    if (main)
        main->ShowProgressBalloon(QStringLiteral("Computing totals..."), windowTitle(), 500, count);
    txForm().disableControls();
    m_lastTally = TallyReturns(txForm(), Descriptor(), TotalsFor1096, [meter] {
        if (meter)
            meter->setCompleted(meter->completed() + 1);
    });
    FormCount = m_lastTally.count;
    FederalTotal = m_lastTally.federal;
    AmountTotal = m_lastTally.amountTotal;
    // In 1096 mode the caller reads the three totals above, and no scratch record is appended.
    if (TotalsFor1096)
        return;

    txForm().append();
    // Index i of summedFields matches sums[i] because TallyReturns sizes and fills sums from the
    // same list.
    for (qsizetype i = 0; i < Descriptor().summedFields.size(); ++i)
        txForm()
            .fieldByName(Descriptor().summedFields.at(i))
            .setAsMoney(m_lastTally.sums[std::size_t(i)]);
    txForm().enableControls();
    hourglass.restore();
    RepaintModeIcon();

    // The message goes 5 pixels right of the recipient-name panel only when that point stays 100
    // pixels inside the right and bottom screen edges. For example, on a 1024x768 screen a point
    // at x 950 falls back to (1, 1).
    QPoint at(1, 1);
    if (QWidget* name = ControlWidget(QStringLiteral("pnRecipientName"))) {
        const QPoint p = mapToGlobal(name->pos() + QPoint(5, 0));
        const QSize screen = this->screen() ? this->screen()->size() : QSize(1024, 768);
        if (p.x() > 0 && p.y() > 0 && p.x() < screen.width() - 100 && p.y() < screen.height() - 100)
            at = p;
    }
    if (main)
        main->ShowBalloon(QString(), QString());
    ShowInfoAt(FormatText(LoadStr(559), {m_lastTally.count, QString::number(m_lastTally.tinHash)}),
               at.x(), at.y());
    if (ConfirmQuestion(QStringLiteral("Would you like a screen print of these totals"))) {
        RecordLabel()->setText(FormatText(LoadStr(144), {m_lastTally.count}));
        PrintWindow();
    }
}

bool T1099Window::FormToken(const QString& token, QString& value)
{
    // A form without an account field refuses "~OA" before the shared tokens are consulted.
    if (token == QLatin1String("~OA") && !Descriptor().hasAccount)
        return false;
    return CommonFormToken(token, value) || MemberTokenValue(txForm(), Descriptor(), token, value);
}
