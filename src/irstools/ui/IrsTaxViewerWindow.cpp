/*
 * Shows a loaded transmittal file two ways: as a tree of return types, payers and payees built
 * from the file's tree, and as a list that holds one page of records at a time under a column
 * ruler. The ruler follows the list through the list's horizontalScrolled signal and shifts its
 * pre-drawn bitmap by that many pixels. Selecting a tree node shows the page holding that node's
 * record and selects its row. Clicking a row finds the record's tree node through m_nodes and
 * makes it current, which runs SelectNode in turn. m_shownPage caches the page in the list so
 * ShowPage refills it only when the page changes, and LoadFile sets it to -1 to force a refill.
 */
#include "IrsTaxViewerWindow.h"

#include "Form4804Dialog.h"
#include "TransmittalTools.h"
#include "common/DialogRunner.h"
#include "common/PrinterInfo.h"
#include "common/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "efile/ui/FileScanWaitDialog.h"
#include "irstools/TransmittalFolders.h"
#include "print/GdiPrintJob.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role under which payer and payee tree nodes store their record number; the root and
// type nodes carry none, so SelectNode reads 0 for them.
constexpr int RecordRole = Qt::UserRole + 1;
constexpr int RulerHeight = 28;
// Number of empty rows the list holds before any file is loaded.
constexpr int BlankLines = 51;

QFont listFont()
{
    // A monospaced font gives every character of a record the same width, which the ruler's ticks
    // and the column outline both measure with one character's advance.
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(9);
    return font;
}

} // namespace

// --- the record list ---------------------------------------------------------------------------

TNewListBox::TNewListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lbRecords"));
    setFont(listFont());
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Per-pixel scrolling makes the scroll bar's value a pixel offset, which the ruler uses
    // directly as the x offset into its bitmap.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TNewListBox::horizontalScrolled);
}

int TNewListBox::columnWidth() const
{
    // One column is the advance of a single character.
    return fontMetrics().horizontalAdvance(QLatin1Char('W'));
}

void TNewListBox::mousePressEvent(QMouseEvent* event)
{
    // A right press starts the column outline at the press position and is not passed on, so it
    // does not change the list's selection.
    if (event->button() == Qt::RightButton) {
        m_markerX = event->position().toPoint().x();
        viewport()->update();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TNewListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are tracked only while an outline is active and the right button is still held; all
    // other moves go to the list as usual.
    if (m_markerX >= 0 && (event->buttons() & Qt::RightButton)) {
        m_markerX = event->position().toPoint().x();
        viewport()->update();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void TNewListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the right button removes the outline; -1 means none is drawn.
    if (event->button() == Qt::RightButton && m_markerX >= 0) {
        m_markerX = -1;
        viewport()->update();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void TNewListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (m_markerX < 0)
        return;
    QPainter painter(viewport());
    // XOR with a white pen inverts the pixels under the outline, so it stays visible over both
    // selected and unselected rows.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    // The height is reduced by one so the bottom edge falls inside the viewport.
    painter.drawRect(m_markerX, 0, columnWidth(), viewport()->height() - 1);
}

// --- the ruler ---------------------------------------------------------------------------------

TMagRuler::TMagRuler(TNewListBox* list, QWidget* parent) : QWidget(parent), m_list(list)
{
    setObjectName(QStringLiteral("pnRuler"));
    setFixedHeight(RulerHeight);
    connect(list, &TNewListBox::horizontalScrolled, this, &TMagRuler::SetScroll);
}

void TMagRuler::DrawRuler()
{
    // Draws the whole ruler once into a bitmap as wide as a full record plus 100 spare pixels;
    // paintEvent then copies only the visible slice.
    const QFontMetrics metrics(m_list->font());
    const int w = metrics.horizontalAdvance(QLatin1Char('W'));
    const int width =
        metrics.horizontalAdvance(QLatin1Char('X')) * TMagViewerFile::RecordLength + 100;
    m_bitmap = QPixmap(width, RulerHeight);
    m_bitmap.fill(palette().color(QPalette::Button));
    QPainter painter(&m_bitmap);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, width, 0);
    painter.setPen(palette().color(QPalette::ButtonText));
    QFont font = m_list->font();
    font.setPointSize(6);
    painter.setFont(font);
    // Positions are 1-based like the layout's, so the numbers name the columns.
    for (int n = 1; n <= TMagViewerFile::RecordLength; ++n) {
        // Ticks sit at the centre of each 1-based column, offset by 2 pixels: with a 7-pixel
        // column, column 10 is at 9*7 + 3 + 2 = 68.
        const int x = (n - 1) * w + w / 2 + 2;
        int tick = 5;
        // Column 1 and every tenth column get a 15-pixel tick with its number, every fifth a
        // 10-pixel tick, and the rest 5 pixels.
        if (n == 1 || n % 10 == 0) {
            tick = 15;
            // The number is centred in a 40-pixel box on the tick, 12 pixels tall, so it ends
            // above the top of a long tick.
            painter.drawText(QRect(x - 20, 1, 40, RulerHeight - 16), Qt::AlignCenter,
                             QString::number(n));
        } else if (n % 5 == 0) {
            tick = 10;
        }
        painter.drawLine(x, RulerHeight - tick, x, RulerHeight - 1);
    }
    update();
}

void TMagRuler::SetScroll(int position)
{
    m_scroll = position;
    update();
}

void TMagRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (m_bitmap.isNull())
        return;
    // The list's items start a frame's width inside the list.
    const int frame = m_list->frameWidth();
    // The slice starts at the list's scroll offset and is drawn one frame width in, so each tick
    // lines up with its character: with a frame of 1 and a scroll of 70, bitmap x 70 lands at
    // ruler x 1.
    painter.drawPixmap(frame, 0, m_bitmap, m_scroll, 0, width() - frame, RulerHeight);
}

// --- the viewer --------------------------------------------------------------------------------

TMagViewer::TMagViewer(TQYDM& dm, QWidget* parent) : QMainWindow(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("MagViewer"));
    setWindowTitle(QStringLiteral("Prepare IRS Transmittal 4804..."));
    // The window deletes itself when closed, so a refused file or the Close item ends the viewer's
    // life.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setAcceptDrops(true);
    buildWindow();
    blankList();
}

TMagViewer::~TMagViewer() = default;

void TMagViewer::buildWindow()
{
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    acOpen = fileMenu->addAction(QStringLiteral("&Open..."));
    acPrint = fileMenu->addAction(QStringLiteral("&Print Transmittals..."));
    fileMenu->addSeparator();
    acClose = fileMenu->addAction(QStringLiteral("&Close"));
    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    acProperties = viewMenu->addAction(QStringLiteral("P&roperties..."));
    connect(acOpen, &QAction::triggered, this, guarded([this] { Open(); }));
    connect(acPrint, &QAction::triggered, this, guarded([this] { PrintClick(); }));
    connect(acClose, &QAction::triggered, this, &QWidget::close);
    connect(acProperties, &QAction::triggered, this, guarded([this] { PropertiesClick(); }));

    auto* splitter = new QSplitter(this);
    Tree = new QTreeWidget(splitter);
    Tree->setObjectName(QStringLiteral("tvRecords"));
    Tree->setHeaderHidden(true);
    auto* panel = new QWidget(splitter);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    List = new TNewListBox(panel);
    Ruler = new TMagRuler(List, panel);
    panelLayout->addWidget(Ruler);
    panelLayout->addWidget(List, 1);
    splitter->addWidget(Tree);
    splitter->addWidget(panel);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 700});
    setCentralWidget(splitter);
    connect(Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { runCommand([this, node] { SelectNode(node); }); });
    connect(List, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        runCommand([this, item] { ListRowClicked(List->row(item)); });
    });

    pnRecord = new QLabel(this);
    pnRecord->setObjectName(QStringLiteral("pnRecord"));
    pnRecord->setFixedWidth(100);
    pnErrors = new QLabel(QStringLiteral("No Errors Found."), this);
    pnErrors->setObjectName(QStringLiteral("pnErrors"));
    statusBar()->addWidget(pnRecord);
    statusBar()->addWidget(pnErrors, 1);
    resize(980, 620);
}

void TMagViewer::blankList()
{
    List->clear();
    for (int i = 0; i < BlankLines; ++i)
        List->addItem(QString());
}

bool TMagViewer::Open()
{
    TTopMostOpenDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Open Transmittal File"));
    dialog.setNameFilters({QStringLiteral("IRSTAX (IRSTAX*)"), QStringLiteral("All Files (*)")});
    dialog.setOption(QFileDialog::ReadOnly);
    const QString folder = ReadTransmittalFolder(TransmittalKind::IrsTax);
    dialog.setDirectory(QFileInfo(folder).isDir() ? folder : QDir::rootPath());
    dialog.resize(820, 480);
    // Cancelling, or choosing nothing, leaves the viewer as it was and reports false.
    if (!dialog.execute() || dialog.selectedFiles().isEmpty())
        return false;
    m_opened = true;
    LoadFile(dialog.selectedFiles().constFirst());
    return true;
}

bool TMagViewer::LoadFile(const QString& fileName)
{
    // A missing file only shows an error; a file that fails the compliance check also closes the
    // viewer.
    if (!QFileInfo::exists(fileName)) {
        ShowErrorDialog(QStringLiteral("Cannot open file \"") + QDir::toNativeSeparators(fileName) +
                        QStringLiteral("\". The system cannot find the file specified."));
        return false;
    }
    acPrint->setText(QStringLiteral("&Print 4804..."));
    if (!TMagViewerFile::Complies(fileName)) {
        MessageBoxTopmost(QStringLiteral("File specification \"") +
                              QDir::toNativeSeparators(fileName) +
                              QStringLiteral("\" does not comply with IRS Publication 1220."),
                          QStringLiteral("Bad Transmittal File"), 1, 0, 0);
        close();
        return false;
    }
    TfrmQYWait wait(this);
    wait.setWindowTitle(QStringLiteral("Loading IRSTAX..."));
    // The bar's maximum estimates the record count from the file size; the extra one keeps it
    // above zero for a file shorter than one record.
    wait.SetMaximum(int(QFileInfo(fileName).size() / TMagViewerFile::RecordLength) + 1);
    wait.show();
    int lines = 0;
    // The load callback advances the bar once per record and lets the event loop run every 256
    // records, so the wait window repaints during long loads.
    m_file.load(fileName, [&wait, &lines] {
        wait.SetPosition(++lines);
        if (lines % 256 == 0)
            QCoreApplication::processEvents();
    });
    rebuildTree();
    // Forces ShowPage(0) to refill the list even when page 0 of the previous file was showing.
    m_shownPage = -1;
    m_currentPage = 0;
    Ruler->DrawRuler();
    ShowPage(0);
    // Making the root current runs SelectNode for it, which shows page 0 and clears the record
    // label.
    Tree->setCurrentItem(Tree->topLevelItem(0));
    if (!isVisible())
        show();
    return true;
}

void TMagViewer::rebuildTree()
{
    // Signals stay blocked while the tree is cleared and refilled so currentItemChanged cannot run
    // SelectNode on a half-built tree; the blocker releases them on return.
    const QSignalBlocker blocker(Tree);
    Tree->clear();
    m_nodes.clear();
    auto* root = new QTreeWidgetItem(Tree, {m_file.fileName()});
    const QStringList& types = TMagViewerFile::TypeNames();
    for (int type = 0; type < types.size(); ++type) {
        // The file's tree is indexed by type in the same order as TypeNames.
        const QList<TMagTreeNode>& payers = m_file.tree()[std::size_t(type)];
        // Types without a payer are not shown.
        if (payers.isEmpty())
            continue;
        auto* typeNode = new QTreeWidgetItem(root, {types.at(type)});
        for (const TMagTreeNode& payer : payers) {
            auto* payerNode = new QTreeWidgetItem(typeNode, {payer.text});
            payerNode->setData(0, RecordRole, payer.record);
            // m_nodes lets ListRowClicked find a record's node; a later node with the same record
            // number replaces the earlier one.
            m_nodes.insert(payer.record, payerNode);
            for (const TMagTreeNode& payee : payer.children) {
                auto* payeeNode = new QTreeWidgetItem(payerNode, {payee.text});
                payeeNode->setData(0, RecordRole, payee.record);
                m_nodes.insert(payee.record, payeeNode);
            }
        }
    }
    root->setExpanded(true);
}

void TMagViewer::ShowPage(int page)
{
    // The requested page is always recorded, but the list is refilled only when it differs from
    // the page already shown.
    m_currentPage = page;
    if (page == m_shownPage)
        return;
    ScopedCursor hourglass;
    List->hide();
    List->clear();
    QStringList rows;
    for (int n = m_file.pageFirst(page); n <= m_file.pageLast(page); ++n)
        rows << m_file.record(n);
    List->addItems(rows);
    // Every row is sized to the full record width plus 20 pixels so the horizontal scroll range
    // reaches the last column.
    const int wide =
        List->fontMetrics().horizontalAdvance(QLatin1Char('X')) * TMagViewerFile::RecordLength + 20;
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setSizeHint(QSize(wide, List->fontMetrics().height() + 2));
    m_shownPage = page;
    List->show();
}

int TMagViewer::RecordOfRow(int row) const
{
    // Row n of the shown page is that page's first record plus n: with a first record of 51, row 3
    // is record 54. Before any page is shown it returns 0.
    return m_shownPage < 0 ? 0 : m_file.pageFirst(m_shownPage) + row;
}

void TMagViewer::SelectNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    if (!node->parent()) {
        ShowPage(0);
        pnRecord->clear();
        return;
    }
    const int record = node->data(0, RecordRole).toInt();
    // Type nodes carry no record and read as 0, so they only clear the label.
    if (record <= 0) {
        pnRecord->clear();
        return;
    }
    pnRecord->setText(QStringLiteral("Record: ") + QString::number(record));
    ShowPage(m_file.pageOf(record));
    const int row = record - m_file.pageFirst(m_shownPage);
    List->setCurrentRow(row);
    List->scrollToItem(List->item(row));
    // Focus goes back to the tree after the list moved, so the keyboard keeps moving through the
    // tree.
    Tree->setFocus();
}

void TMagViewer::ListRowClicked(int row)
{
    const int record = RecordOfRow(row);
    pnRecord->setText(QStringLiteral("Record: %1").arg(record));
    // Records without a tree node leave the tree as it is; the label is still updated.
    if (QTreeWidgetItem* node = NodeOfRecord(record)) {
        Tree->scrollToItem(node);
        Tree->setCurrentItem(node);
    }
}

QString TMagViewer::StatusText() const
{
    return pnRecord->text();
}

QString TMagViewer::PropertiesText() const
{
    // The creation time is used where the file system reports one, otherwise the last change.
    return m_file.properties(QFileInfo(m_file.fileName()).birthTime().isValid()
                                 ? QFileInfo(m_file.fileName()).birthTime()
                                 : QFileInfo(m_file.fileName()).lastModified());
}

void TMagViewer::PropertiesClick()
{
    if (m_file.fileName().isEmpty())
        return;
    MessageBoxTopmost(PropertiesText(), windowTitle(), 1, 0, 2);
}

void TMagViewer::PrintClick()
{
    if (m_file.fileName().isEmpty())
        return;
    const QRect full = geometry();
    // The window is shrunk to half the screen while the printer and options dialogs run; the guard
    // restores its geometry on every exit, including cancel and exceptions.
    if (QScreen* screen = this->screen())
        resize(screen->availableGeometry().size() / 2);
    auto restore = qScopeGuard([this, full] { setGeometry(full); });
    TTopMostPrinterSetupDialog setup(this);
    if (!setup.execute())
        return;
    GdiPrintJob job(setup.printerIndex());
    T4804Values values = m_file.form4804();
    // The file-name number is derived from the name alone, without its folder.
    values.FileNameNumber = Form4804FileNameNumber(QFileInfo(m_file.fileName()).fileName());
    Tfrm4804Opts options(m_dm, job, values, this);
    runDialog(options);
    // The job is finished once the options dialog closes, whether or not anything was printed.
    job.finish();
}

void TMagViewer::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMagViewer::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first dropped URL is used, and only when it is a local file.
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return;
    const QString file = urls.constFirst().toLocalFile();
    runCommand([this, file] { LoadFile(file); });
}

void ShowMagViewer(TQYDM& dm, const QString& printerName, const QString& folder, QWidget* parent)
{
    TPrinterInfo info;
    GetPrinterInfo(printerName, info);
    auto* viewer = new TMagViewer(dm, parent);
    if (QScreen* screen = viewer->screen()) {
        const QRect area = screen->availableGeometry();
        // The viewer is centred on its screen's available area before the open dialog appears.
        viewer->move(area.center() - viewer->rect().center());
    }
    // A file that was refused closed the viewer already.
    if (!viewer->Open() || viewer->file().fileName().isEmpty()) {
        viewer->close();
        return;
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
