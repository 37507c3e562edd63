// File > Totals: one pass over the window's returns, shown in the form image as a scratch record
// that is never saved.

#include "ReturnTotalsCommand.h"

#include "taxform/ReturnEntryTraits.h"
#include "taxform/ReturnEntryWindow.h"

#include "core/AppContext.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScreen>

namespace {
constexpr int TotalRecordsText = 144;
// Every family offers its screen print in the same words; the question helper adds the "?".
const QString ScreenPrintQuestion = QStringLiteral("Would you like a screen print of these totals");
} // namespace

void TReturnTotalsCommand::run(const TTotalsRun& run)
{
    TReturnEntryWindow& w = m_window;
    Table& table = w.txForm();
    // The controls the scratch record has nothing for stay hidden while the totals run.
    w.Traits().showTotals(true);
    const auto showAgain = qScopeGuard([&w] { w.Traits().showTotals(false); });
    if (!table.isActive() || table.state() != TableState::Browse)
        return; // a return being edited would be lost with the scratch record
    const QString bookmark = table.bookmark();
    ScopedCursor* cursor = nullptr;
    // The scratch record goes while the pass still counts as running; the state shown after it
    // no longer does.
    auto computing = w.begin(TTaxChild::Activity::ComputingTotals);
    const auto finish = qScopeGuard([&] {
        w.shell().showBalloon(QString(), QString());
        try {
            table.cancel(); // drops the scratch record
        } catch (const std::exception&) {
        }
        while (table.controlsDisabled())
            table.enableControls();
        if (cursor)
            cursor->restore();
        computing.restore();
        try {
            if (bookmark.isEmpty() || !table.gotoBookmark(bookmark))
                table.refresh();
        } catch (const std::exception&) {
            // The remembered return went meanwhile; the window shows the table afresh.
        }
        w.shell().hideMeter();
        w.focusControl(w.Descriptor().screen.firstControl);
        try {
            w.DataSourceStateChange();
            w.ShowRecordNumber();
        } catch (const std::exception&) {
            // The next record change shows the state again.
        }
    });
    w.focusControl(w.Descriptor().screen.firstControl);

    ScopedCursor hourglass;
    cursor = &hourglass;
    const int count = table.recordCount();
    w.shell().startMeter(count);
    w.shell().showProgressBalloon(QStringLiteral("Computing totals..."), w.windowTitle(), 500,
                                  count);
    table.disableControls();
    const int tallied = run.tally([&w] { w.shell().stepMeter(); });
    if (!run.display)
        return;

    table.append();
    run.display(table);
    table.enableControls();
    hourglass.restore();
    w.RepaintModeIcon();

    QPoint at(1, 1);
    if (QWidget* box = w.ControlWidget(run.messageBox)) {
        const QPoint p = w.mapToGlobal(box->pos() + QPoint(5, 0));
        const QSize screen = w.screen() ? w.screen()->size() : QSize(1024, 768);
        if (p.x() > 0 && p.y() > 0 && p.x() < screen.width() - 100 && p.y() < screen.height() - 100)
            at = p;
    }
    w.shell().showBalloon(QString(), QString());
    ShowInfoAt(run.message(), at.x(), at.y());
    if (ConfirmQuestion(ScreenPrintQuestion)) {
        w.RecordLabel()->setText(FormatText(LoadStr(TotalRecordsText), {tallied}));
        if (run.printing)
            run.printing(true);
        const auto shown = qScopeGuard([&run] {
            if (run.printing)
                run.printing(false);
        });
        w.PrintWindow();
    }
}
