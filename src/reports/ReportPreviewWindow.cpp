/*
 * Shows a report's pages in a resizable window while the report is still being laid out, then lets
 * the user page through, zoom and print. TReportPageView paints one page at a zoom-derived
 * resolution inside a scroll area. TrptPreview builds the speed-button panel and status panes.
 * During Generate it hooks the report's progress, page-ready and cancel callbacks, and it restores
 * them when Generate returns. Navigation, zoom and print state live in m_page, m_zoom, m_fitWidth
 * and m_setupDone, and RefreshStatus re-derives the page label, printer panes and button states
 * from them after each change.
 */
#include "ReportPreviewWindow.h"

#include "ReportForm.h"
#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/UserError.h"
#include "platform/PrinterList.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

// One page of the report at the zoom of the preview, on a grey desk.
class TReportPageView : public QWidget
{
public:
    // Keeps a reference to the report, so the report must outlive the view.
    explicit TReportPageView(TReport& report) : m_report(report) {}

    // Takes a 1-based page number. The widget's size follows the paper size at the zoom's
    // resolution. For example, 8.5 inch paper at zoom 75 (72 dpi) gives 612 pixels plus 20 for the
    // margins, so 632 pixels wide.
    void show(int page, int zoom)
    {
        m_pageIndex = page - 1;
        m_zoom = zoom;
        const double dpi = dotsPerInch();
        setFixedSize(int(m_report.page.paperWidth() * dpi) + 2 * margin,
                     int(m_report.page.paperHeight() * dpi) + 2 * margin);
        update();
    }
    // Zoom is a percentage of 96 dpi, so 100 shows actual size and 75 gives 72 dpi.
    double dotsPerInch() const { return 96.0 * m_zoom / 100.0; }
    std::function<void(Qt::MouseButton)> onClick;
    static constexpr int margin = 10;

protected:
    // Paints a grey desk, a black shadow offset by 3 pixels and white paper. A page index outside
    // the generated pages leaves the paper blank, which is what shows before the first page is
    // ready.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const QRect paper = rect().adjusted(margin, margin, -margin, -margin);
        painter.fillRect(paper.translated(3, 3), Qt::black);
        painter.fillRect(paper, Qt::white);
        if (m_pageIndex < 0 || m_pageIndex >= m_report.pageCount())
            return;
        painter.setRenderHint(QPainter::TextAntialiasing);
        RenderReportPage(painter, m_report.pages()[std::size_t(m_pageIndex)], m_report.page,
                         dotsPerInch(), dotsPerInch(), paper.topLeft());
    }
    // Forwards the button to the owner's callback, which the preview maps to zooming in or out.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (onClick)
            onClick(event->button());
    }

private:
    TReport& m_report;
    int m_pageIndex = -1;
    int m_zoom = 75;
};

namespace {
// Only the text before '|' in the hint becomes the tooltip. Buttons take no focus and are not
// auto-default, so keys reach the dialog's own key handling and Return cannot press a button.
QPushButton* speedButton(QWidget* parent, QBoxLayout* layout, const char* name,
                         const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    return button;
}

// Adds a sunken, framed label to the status bar, with the same '|' rule for its tooltip.
QLabel* pane(QStatusBar* bar, const char* name, const QString& hint)
{
    auto* label = new QLabel(bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    bar->addWidget(label);
    return label;
}

// Sizes the label to its text: the text width plus 6 pixels plus both frame edges, so each status
// pane shrinks or grows with its content.
void fitText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(text) + 6 +
                         2 * label->frameWidth());
}
} // namespace

// Builds the window, its speed panel, the scroll view and the status bar. Most controls start
// disabled until Generate finishes.
TrptPreview::TrptPreview(TReportForm& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName(QStringLiteral("rptPreview"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Preview - ") + form.Report.title);
    // Fills the primary screen, leaving 10 pixels at each side, 35 at the top and 35 at the
    // bottom.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        setGeometry(area.left() + 10, area.top() + 35, area.width() - 20, area.height() - 70);
    }

    auto* speed = new QWidget(this);
    speed->setObjectName(QStringLiteral("SpeedPanel"));
    // Watches the panel itself so that a double-click on it can toggle maximize in eventFilter.
    speed->installEventFilter(this);
    auto* buttons = new QHBoxLayout(speed);
    buttons->setContentsMargins(4, 2, 4, 2);
    bFirst = speedButton(speed, buttons, "bFirst", QStringLiteral("&First"), "First page|");
    bPrior = speedButton(speed, buttons, "bPrior", QStringLiteral("&Prior"), "Prior page|");
    bNext = speedButton(speed, buttons, "bNext", QStringLiteral("&Next"), "Next page|");
    bLast = speedButton(speed, buttons, "bLast", QStringLiteral("&Last"), "Last page|");
    bGoTo = speedButton(speed, buttons, "bGoTo", QStringLiteral("&Go To"),
                        QStringLiteral("Go to a specific page|"));
    auto* pageBox = new QWidget(speed);
    auto* pageLayout = new QVBoxLayout(pageBox);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(new QLabel(QStringLiteral("Page #"), pageBox));
    edPage = new QLineEdit(pageBox);
    edPage->setObjectName(QStringLiteral("edPage"));
    edPage->setFixedWidth(50);
    // Lets eventFilter turn Return, Escape and the navigation keys in the page box into preview
    // actions.
    edPage->installEventFilter(this);
    pageLayout->addWidget(edPage);
    buttons->addWidget(pageBox);
    b1to1 = speedButton(speed, buttons, "b1to1", QStringLiteral("&1-1"), "Actual size|");
    bFit = speedButton(speed, buttons, "bFit", QStringLiteral("Fi&t"), "Fit page width|");
    bPrint = speedButton(speed, buttons, "bPrint", QStringLiteral("P&rint"), "Print this report|");
    bSetup = speedButton(speed, buttons, "bSetup", QStringLiteral("&Setup"), "Printer setup|");
    buttons->addStretch();
    bCancel = speedButton(speed, buttons, "bCancel", QStringLiteral("&Cancel"),
                          QStringLiteral("Cancel processing and exit...|"));

    m_view = new TReportPageView(form.Report);
    // A left click zooms in and a right click zooms out. Other buttons do nothing.
    m_view->onClick = [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            ZoomIn();
        else if (button == Qt::RightButton)
            ZoomOut();
    };
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("QRPreview"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    m_scroll->setFocusPolicy(Qt::NoFocus);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    lbPageCount = pane(status, "lbPageCount", QString());
    ProgressBar = new QProgressBar(status);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setMaximumWidth(160);
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    status->addWidget(ProgressBar);
    lbPrinterName = pane(status, "lbPrinterName", QStringLiteral("Name of printer to be used|"));
    lbPort = pane(status, "lbPort", QStringLiteral("Port to which this printer is connected|"));
    lbServer =
        pane(status, "lbServer", QStringLiteral("Server that controls the selected printer|"));
    lbLocation = pane(status, "lbLocation",
                      QStringLiteral("WinNT - Printer location~Win32 - Printer comment|"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(speed);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(status);

    // Only 1-1 and Cancel stay usable while pages are generated. Generate enables Print, Setup and
    // Go To at the end, and RefreshStatus handles paging.
    for (QPushButton* b : {bFirst, bPrior, bNext, bLast, bGoTo, bPrint, bSetup, bFit})
        b->setEnabled(false);
    edPage->setEnabled(false);
    lbPageCount->hide();

    // Routes each button's member function through runCommand, so every button action takes the
    // same path.
    const auto on = [this](QPushButton* button, void (TrptPreview::*member)()) {
        connect(button, &QPushButton::clicked, this,
                [this, member] { runCommand([this, member] { (this->*member)(); }); });
    };
    on(bFirst, &TrptPreview::First);
    on(bPrior, &TrptPreview::Prior);
    on(bNext, &TrptPreview::Next);
    on(bLast, &TrptPreview::Last);
    on(bGoTo, &TrptPreview::bGoToClick);
    on(b1to1, &TrptPreview::ZoomActualSize);
    on(bFit, &TrptPreview::ZoomFitWidth);
    on(bPrint, &TrptPreview::bPrintClick);
    on(bSetup, &TrptPreview::bSetupClick);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    // Both user typing and finishing an edit apply Go To, so a typed number jumps at once. With 12
    // pages, typing "1" shows page 1 before "2" completes "12".
    connect(edPage, &QLineEdit::textEdited, this, [this] { runCommand([this] { ApplyGoTo(); }); });
    connect(edPage, &QLineEdit::editingFinished, this,
            [this] { runCommand([this] { ApplyGoTo(); }); });
    // Sizes the view to the paper before any page exists, so the blank sheet shows at once.
    m_view->show(1, m_zoom);
}

TrptPreview::~TrptPreview() = default;

const TReport& TrptPreview::report() const
{
    return m_form.Report;
}

int TrptPreview::PageCount() const
{
    return m_form.Report.pageCount();
}

void TrptPreview::Execute()
{
    // The pages are laid out in the shown window, the progress bar following; a window closed
    // meanwhile leaves nothing to wait for.
    runModeless(*this, [this] { Generate(); });
}

// Returns false when the run did not finish, for instance after a confirmed close. The scope guard
// puts back the report's original callbacks and clears m_generating on every exit path.
bool TrptPreview::Generate()
{
    TReport& report = m_form.Report;
    m_generating = true;
    m_cancel = false;
    const auto progress = report.onProgress;
    const auto pageReady = report.onPageReady;
    const auto cancel = report.cancelRequested;
    const auto restore = qScopeGuard([&] {
        report.onProgress = progress;
        report.onPageReady = pageReady;
        report.cancelRequested = cancel;
        m_generating = false;
    });
    // Called during the run. processEvents keeps the window responsive, so Cancel or a close can
    // set m_cancel, which cancelRequested hands back to the run.
    report.onProgress = [this](int done, int total) {
        ProgressBar->setMaximum(qMax(1, total));
        ProgressBar->setValue(done);
        fitText(lbPageCount, QStringLiteral("Page %1 of %2").arg(qMax(1, m_page)).arg(PageCount()));
        // The navigation follows the pages that are ready while Go To waits for the end.
        bNext->setEnabled(m_page < PageCount());
        bLast->setEnabled(m_page < PageCount());
        QCoreApplication::processEvents();
    };
    // Shows page 1 as soon as it exists, instead of waiting for the whole run.
    report.onPageReady = [this](int pages) {
        if (pages == 1) {
            m_page = 1;
            RefreshStatus();
            m_view->show(m_page, m_zoom);
        }
    };
    report.cancelRequested = [this] { return m_cancel; };
    const bool finished = report.run();
    m_generating = false;
    if (!finished)
        return false;
    // With no pages, m_page is 0, so every navigation button stays disabled.
    m_page = PageCount() > 0 ? 1 : 0;
    for (QPushButton* b : {bPrint, bSetup, bGoTo})
        b->setEnabled(true);
    edPage->setEnabled(true);
    // Limits the page box to the digits of the page count, capped at 5. For 245 pages, n goes 245,
    // then 24, then 2, so digits becomes 3.
    int digits = 1;
    for (int n = PageCount(); n >= 10 && digits < 5; n /= 10)
        ++digits;
    edPage->setMaxLength(digits);
    // From here on, the cancel button only leaves the window.
    bCancel->setText(QStringLiteral("E&xit"));
    bCancel->setToolTip(QStringLiteral("Exit this preview"));
    ProgressBar->setValue(0);
    lbPageCount->show();
    RefreshStatus();
    m_view->show(qMax(1, m_page), m_zoom);
    return true;
}

// Recomputes the page label, printer panes and navigation buttons from m_page and the page count.
void TrptPreview::RefreshStatus()
{
    fitText(lbPageCount, QStringLiteral("Page %1 of %2").arg(m_page).arg(PageCount()));
    // Short reports of one or two pages switch to fit-width once generation has ended.
    if (PageCount() <= 2 && PageCount() > 0 && !m_generating)
        ZoomFitWidth();
    const PrinterList& printers = PrinterList::instance();
    const int index = m_form.PrinterIndex();
    // An index outside the printer list leaves the panes showing their previous text.
    if (index >= 0 && index < printers.count()) {
        const PrinterEntry& entry = printers.entry(index);
        fitText(lbPrinterName, entry.name);
        fitText(lbServer, entry.server);
        fitText(lbPort, entry.port);
        fitText(lbLocation, entry.location);
    }
    bFirst->setEnabled(m_page > 1);
    bPrior->setEnabled(m_page > 1);
    bNext->setEnabled(m_page < PageCount());
    bLast->setEnabled(m_page < PageCount());
}

void TrptPreview::ShowPage(int page)
{
    // Out-of-range requests do nothing, so Prior on page 1 (page 0) and Next on the last page are
    // harmless.
    if (page < 1 || page > PageCount())
        return;
    // Lets pending events run before the new page is painted.
    QCoreApplication::processEvents();
    m_page = page;
    m_view->show(m_page, m_zoom);
    RefreshStatus();
}

void TrptPreview::First()
{
    ShowPage(1);
}

void TrptPreview::Prior()
{
    ShowPage(m_page - 1);
}

void TrptPreview::Next()
{
    ShowPage(m_page + 1);
}

void TrptPreview::Last()
{
    ShowPage(PageCount());
}

void TrptPreview::applyZoom()
{
    // In fit-width mode, the zoom is derived from the viewport. It uses the width left after both
    // margins and 4 pixels, divided by the paper width at 96 dpi. An 840-pixel viewport leaves 816
    // pixels, and 8.5 inch paper is 816 pixels at 96 dpi, so the zoom is 100. The result is
    // clamped to the range 10 to 400.
    if (m_fitWidth) {
        const double paper = m_form.Report.page.paperWidth();
        const int room = m_scroll->viewport()->width() - 2 * TReportPageView::margin - 4;
        m_zoom = qBound(10, int(room / (paper * 96.0) * 100.0), 400);
    }
    m_view->show(qMax(1, m_page), m_zoom);
}

// Leaving fit-width mode re-enables both preset zoom buttons.
void TrptPreview::ZoomIn()
{
    if (m_zoom >= 200)
        return;
    m_fitWidth = false;
    m_zoom += 10;
    b1to1->setEnabled(true);
    bFit->setEnabled(true);
    applyZoom();
}

void TrptPreview::ZoomOut()
{
    if (m_zoom <= 10)
        return;
    m_fitWidth = false;
    m_zoom -= 10;
    b1to1->setEnabled(true);
    bFit->setEnabled(true);
    applyZoom();
}

// Disables 1-1 while at actual size. applyZoom then skips the fit computation.
void TrptPreview::ZoomActualSize()
{
    m_fitWidth = false;
    m_zoom = 100;
    b1to1->setEnabled(false);
    bFit->setEnabled(true);
    applyZoom();
}

// Keeps fit-width on, so later resizes recompute the zoom.
void TrptPreview::ZoomFitWidth()
{
    m_fitWidth = true;
    bFit->setEnabled(false);
    b1to1->setEnabled(true);
    applyZoom();
}

// Only enables and focuses the page box. The jump happens in ApplyGoTo.
void TrptPreview::bGoToClick()
{
    edPage->setEnabled(true);
    edPage->setFocus();
}

void TrptPreview::ApplyGoTo()
{
    // An empty box is ignored quietly. This covers the moment after a bad entry is cleared.
    const QString text = edPage->text();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int page = text.toInt(&ok);
    // Non-numbers, 0 and pages past the count all beep and clear the box. With 12 pages, "15" is
    // rejected.
    if (!ok || page < 1 || page > PageCount()) {
        Sound::play(Sound::Kind::Default);
        edPage->clear();
    } else {
        ShowPage(page);
    }
    RefreshStatus();
}

// Returns false if the user cancels the printer setup. The scope guard restores the saved geometry
// whether or not it was accepted.
bool TrptPreview::runSetup()
{
    // The window steps aside while the set-up runs.
    const QRect saved = geometry();
    resize(width() / 2, height() / 2);
    const auto back = qScopeGuard([this, saved] { setGeometry(saved); });
    // Preselects the form's own printer in the dialog, when the form has one.
    if (m_form.PrinterIndex() >= 0)
        PrinterList::instance().setPrinterIndex(m_form.PrinterIndex());
    TTopMostPrinterSetupDialog setup(this);
    if (!setup.execute())
        return false;
    // Stores the chosen printer on the form and shows its name, port, server and location in the
    // panes.
    m_form.SetPrinterIndex(setup.printerIndex());
    RefreshStatus();
    return true;
}

void TrptPreview::bSetupClick()
{
    // Remembers an accepted setup so that the next Print does not ask again.
    if (runSetup())
        m_setupDone = true;
}

void TrptPreview::setLocked(bool locked)
{
    // Covers every button and line edit, Cancel included, so nothing else can run from the window
    // while printing.
    for (QWidget* child : findChildren<QWidget*>())
        if (qobject_cast<QPushButton*>(child) || qobject_cast<QLineEdit*>(child))
            child->setEnabled(!locked);
}

void TrptPreview::bPrintClick()
{
    // Asks for the printer first unless Setup was just accepted or the preference suppresses the
    // dialog. Cancelling that dialog cancels the print.
    if (!m_setupDone && !ctx().prefs.SuppressPrintDlg && !runSetup())
        return;
    // Cleared for each print, so a later print asks again.
    m_setupDone = false;
    setLocked(true);
    // After printing, unlocking re-enables every control. RefreshStatus then restores the
    // page-dependent states, and Fit is disabled again if fit-width mode is still on.
    const auto unlock = qScopeGuard([this] {
        setLocked(false);
        RefreshStatus();
        if (m_fitWidth)
            bFit->setEnabled(false);
        m_view->show(qMax(1, m_page), m_zoom);
    });
    m_form.Print();
}

void TrptPreview::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QScrollBar* vertical = m_scroll->verticalScrollBar();
    QScrollBar* horizontal = m_scroll->horizontalScrollBar();
    // Ctrl with Page Up or Page Down jumps to the first or last page. Arrow keys scroll the page
    // view by a single step.
    switch (event->key()) {
    case Qt::Key_PageUp:
        ctrl ? First() : Prior();
        return;
    case Qt::Key_PageDown:
        ctrl ? Last() : Next();
        return;
    case Qt::Key_Home:
        First();
        return;
    case Qt::Key_End:
        Last();
        return;
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_Plus:
        ZoomIn();
        return;
    case Qt::Key_Minus:
        ZoomOut();
        return;
    case Qt::Key_Escape:
        // Goes through closeEvent, so Escape during generation asks before aborting.
        close();
        return;
    // Swallowed, so Return never reaches QDialog's default handling.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TrptPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Return applies the typed page. Arrows and Page Up or Page Down page or scroll instead of
    // moving the edit's cursor. Home, End and all other keys keep their usual editing role.
    if (watched == edPage && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runCommand([this] { ApplyGoTo(); });
            return true;
        case Qt::Key_Escape:
            // The page box is emptied first; the key then closes the preview as everywhere.
            edPage->clear();
            close();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    // A double-click on the speed panel toggles between maximized and normal size.
    if (watched->objectName() == QLatin1String("SpeedPanel") &&
        event->type() == QEvent::MouseButtonDblClick) {
        if (isMaximized()) {
            showNormal();
        } else {
            showMaximized();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TrptPreview::resizeEvent(QResizeEvent* event)
{
    // Recomputes the zoom so that fit-width follows the window size.
    QDialog::resizeEvent(event);
    applyZoom();
}

void TrptPreview::closeEvent(QCloseEvent* event)
{
    // Closing during generation needs confirmation. A refusal keeps the window open. A yes sets
    // m_cancel, which the report polls through cancelRequested to stop the run.
    if (m_generating) {
        if (ConfirmAbortUnfinished(windowTitle()) != IDYES) {
            event->ignore();
            return;
        }
        m_cancel = true;
    }
    QDialog::closeEvent(event);
}
