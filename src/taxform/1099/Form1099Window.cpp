#include "Form1099Window.h"

#include "print/RawPrinter.h"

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
    const auto endTransmittalMode = qScopeGuard([this] { setTotalsFor1096(false); });
    if (!txForm().isActive() || txForm().state() != TableState::Browse)
        return; // a return being edited would be lost with the scratch record
    PassTotals totals = passTotals();
    totals.formCount = 0;
    setPassTotals(totals);
    const QString bookmark = txForm().bookmark();
    TqyMain* main = mainWindow();
    TNeatoMeter* meter = main ? main->Meter() : nullptr;
    ScopedCursor* cursor = nullptr;
    // The scratch record goes while the pass still counts as running; the state shown after
    // it no longer does.
    auto computing = begin(Activity::ComputingTotals);
    const auto finish = qScopeGuard([this, &bookmark, meter, &cursor, &computing] {
        if (TqyMain* main = mainWindow())
            main->ShowBalloon(QString(), QString());
        try {
            txForm().cancel(); // drops the scratch record
        } catch (const std::exception&) {
        }
        while (txForm().controlsDisabled())
            txForm().enableControls();
        if (cursor)
            cursor->restore();
        computing.restore();
        setTotalsFor1096(false);
        try {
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
    m_lastTally = TallyReturns(txForm(), Descriptor(), passTotals().for1096, [meter] {
        if (meter)
            meter->setCompleted(meter->completed() + 1);
    });
    setPassTotals(
        {m_lastTally.count, m_lastTally.federal, m_lastTally.amountTotal, passTotals().for1096});
    if (passTotals().for1096)
        return;

    txForm().append();
    for (qsizetype i = 0; i < Descriptor().summedFields.size(); ++i)
        txForm()
            .fieldByName(Descriptor().summedFields.at(i))
            .setAsMoney(m_lastTally.sums[std::size_t(i)]);
    txForm().enableControls();
    hourglass.restore();
    RepaintModeIcon();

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
    if (token == QLatin1String("~OA") && !Descriptor().hasAccount)
        return false;
    return CommonFormToken(token, value) ||
           MemberTokenValue(txForm(), Descriptor(), token, value, &ClientRow()) ||
           OwnFormToken(token, value);
}

bool T1099Window::OwnFormToken(const QString&, QString&)
{
    return false;
}
