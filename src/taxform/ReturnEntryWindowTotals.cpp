// File > Totals: one pass over the window's returns, shown in the form image as a scratch record
// that is never saved.

#include "ReturnEntryTraits.h"
#include "ReturnEntryWindow.h"

#include "controls/Meter.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "shell/MainWindow.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScreen>

namespace {
constexpr int TotalRecordsText = 144;
} // namespace

void TReturnEntryWindow::RunTotals(const TTotalsRun& run)
{
    // The controls the scratch record has nothing for stay hidden while the totals run.
    m_traits->showTotals(true);
    const auto showAgain = qScopeGuard([this] { m_traits->showTotals(false); });
    if (!m_table.isActive() || m_table.state() != TableState::Browse)
        return; // a return being edited would be lost with the scratch record
    const QString bookmark = m_table.bookmark();
    TqyMain* main = mainWindow();
    TNeatoMeter* meter = main ? main->Meter() : nullptr;
    ScopedCursor* cursor = nullptr;
    // The scratch record goes while the pass still counts as running; the state shown after it
    // no longer does.
    auto computing = begin(Activity::ComputingTotals);
    const auto finish = qScopeGuard([this, &bookmark, meter, &cursor, &computing] {
        shell().showBalloon(QString(), QString());
        try {
            m_table.cancel(); // drops the scratch record
        } catch (const std::exception&) {
        }
        while (m_table.controlsDisabled())
            m_table.enableControls();
        if (cursor)
            cursor->restore();
        computing.restore();
        try {
            if (bookmark.isEmpty() || !m_table.gotoBookmark(bookmark))
                m_table.refresh();
        } catch (const std::exception&) {
            // The remembered return went meanwhile; the window shows the table afresh.
        }
        if (meter)
            meter->hide();
        focusControl(Descriptor().screen.firstControl);
        try {
            DataSourceStateChange();
            ShowRecordNumber();
        } catch (const std::exception&) {
            // The next record change shows the state again.
        }
    });
    focusControl(Descriptor().screen.firstControl);

    ScopedCursor hourglass;
    cursor = &hourglass;
    const int count = m_table.recordCount();
    if (meter) {
        meter->setTotal(count);
        meter->setCompleted(0);
        meter->show();
    }
    shell().showProgressBalloon(QStringLiteral("Computing totals..."), windowTitle(), 500, count);
    m_table.disableControls();
    const int tallied = run.tally([meter] {
        if (meter)
            meter->setCompleted(meter->completed() + 1);
    });
    if (!run.display)
        return;

    m_table.append();
    run.display(m_table);
    m_table.enableControls();
    hourglass.restore();
    RepaintModeIcon();

    QPoint at(1, 1);
    if (QWidget* box = ControlWidget(run.messageBox)) {
        const QPoint p = mapToGlobal(box->pos() + QPoint(5, 0));
        const QSize screen = this->screen() ? this->screen()->size() : QSize(1024, 768);
        if (p.x() > 0 && p.y() > 0 && p.x() < screen.width() - 100 && p.y() < screen.height() - 100)
            at = p;
    }
    shell().showBalloon(QString(), QString());
    ShowInfoAt(run.message(), at.x(), at.y());
    if (ConfirmQuestion(run.screenPrintQuestion)) {
        RecordLabel()->setText(FormatText(LoadStr(TotalRecordsText), {tallied}));
        if (run.printing)
            run.printing(true);
        const auto shown = qScopeGuard([&run] {
            if (run.printing)
                run.printing(false);
        });
        PrintWindow();
    }
}
