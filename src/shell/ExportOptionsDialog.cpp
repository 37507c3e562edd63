/*
 * Lets the user pick and order the fields of an export between two lists, then choose an output
 * file and run the caller's export routine. Moves go through move, the all-fields methods, Up,
 * Down, MoveSelected and drag reordering, and every path ends in UpdateButtons, so the buttons
 * follow both lists and the current row of the selected list. OKBtnClick asks for the file name
 * and adds an extension from the chosen filter. It then passes the dialog, the name,
 * SelectedFields in list order and the header choice to the handler set by the caller, and closes
 * the dialog.
 */
#include "ExportOptionsDialog.h"

#include "Hints.h"
#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

TfmExportOptions::TfmExportOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmExportOptions"));
    setWindowTitle(QStringLiteral("Export options..."));
    // Closing leaves the object alive, so the lists and FileName can still be read afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(436, 252);
    auto* grid = new QGridLayout(this);
    auto* srcLabel = new QLabel(QStringLiteral("&Available Fields:"), this);
    auto* dstLabel = new QLabel(QStringLiteral("&Selected Fields:"), this);
    m_src = new QListWidget(this);
    m_src->setObjectName(QStringLiteral("SrcList"));
    m_src->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Available fields stay sorted, so fields sent back fall into order; the selected list is not
    // sorted, because its order is the export order.
    m_src->setSortingEnabled(true);
    m_dst = new QListWidget(this);
    m_dst->setObjectName(QStringLiteral("DstList"));
    m_dst->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // InternalMove lets fields be dragged to new positions only within the selected list.
    m_dst->setDragDropMode(QAbstractItemView::InternalMove);
    // Releases and drops on the list's viewport are watched so the buttons follow a drag reorder.
    m_dst->viewport()->installEventFilter(this);
    srcLabel->setBuddy(m_src);
    dstLabel->setBuddy(m_dst);
    // Builds a tool button with its object name, caption and hint, and binds its click to the
    // given member function.
    const auto tool = [this](const char* name, const char* text, const char* hint,
                             void (TfmExportOptions::*click)()) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf8(text));
        SetHint(button, QString::fromLatin1(hint));
        connect(button, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
        return button;
    };
    m_up = tool("UpBtn", "\u2191", "|Move selected field up", &TfmExportOptions::UpBtnClick);
    m_include = tool("IncludeBtn", ">", "|Move to selected", &TfmExportOptions::IncludeBtnClick);
    m_incAll = tool("IncAllBtn", ">>", "|Move all to selected", &TfmExportOptions::IncAllBtnClick);
    m_exclude =
        tool("ExcludeBtn", "<", "|Remove from selected", &TfmExportOptions::ExcludeBtnClick);
    m_excAll =
        tool("ExcAllBtn", "<<", "|Remove all from selected", &TfmExportOptions::ExcAllBtnClick);
    m_down =
        tool("DownBtn", "\u2193", "|Move selected field down", &TfmExportOptions::DownBtnClick);
    auto* buttons = new QVBoxLayout;
    for (QToolButton* button : {m_up, m_include, m_incAll, m_exclude, m_excAll, m_down})
        buttons->addWidget(button);
    buttons->addStretch();
    m_includeHeader = new QCheckBox(QStringLiteral("&Include descriptive header record"), this);
    m_includeHeader->setObjectName(QStringLiteral("IncludeHeader"));
    m_includeHeader->setChecked(true);
    m_includeVoids = new QCheckBox(QStringLiteral("Include &Voids"), this);
    m_includeVoids->setObjectName(QStringLiteral("IncludeVoids"));
    m_ok = new QPushButton(QStringLiteral("&Begin"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    SetHint(m_ok, QStringLiteral("Select output file and begin exporting|"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Cancel, not Begin, is the default button and gets the focus, so Enter does not start an
    // export.
    m_cancel->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_src, &QListWidget::itemDoubleClicked, this, [this] { IncludeBtnClick(); });
    connect(m_dst, &QListWidget::itemDoubleClicked, this, [this] { ExcludeBtnClick(); });
    // Row changes in the selected list refresh the Up and Down buttons.
    connect(m_dst, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    grid->addWidget(srcLabel, 0, 0);
    grid->addWidget(dstLabel, 0, 2);
    grid->addWidget(m_src, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_dst, 1, 2);
    grid->addWidget(m_includeHeader, 2, 0, 1, 3);
    grid->addWidget(m_includeVoids, 3, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    grid->addLayout(bottom, 4, 0, 1, 3);
    m_cancel->setFocus();
}

void TfmExportOptions::SetTitle(const QString& formName)
{
    setWindowTitle(formName + QStringLiteral(" Export Options"));
}

void TfmExportOptions::SetFileName(const QString& fileName)
{
    m_fileName = fileName;
}

// Texts in display order, which is the order the handler receives.
QStringList TfmExportOptions::SelectedFields() const
{
    QStringList fields;
    for (int i = 0; i < m_dst->count(); ++i)
        fields << m_dst->item(i)->text();
    return fields;
}

// Begin and the remove buttons need at least one selected field. Up needs a current row below the
// first and Down one above the last, e.g. with 3 fields and row 2 current only Up is enabled. No
// current row (-1) disables both.
void TfmExportOptions::UpdateButtons()
{
    const bool chosen = m_dst->count() > 0;
    m_ok->setEnabled(chosen);
    m_exclude->setEnabled(chosen);
    m_excAll->setEnabled(chosen);
    m_include->setEnabled(m_src->count() > 0);
    m_incAll->setEnabled(m_src->count() > 0);
    const int row = m_dst->currentRow();
    m_up->setEnabled(row > 0);
    m_down->setEnabled(chosen && row >= 0 && row < m_dst->count() - 1);
}

// The selected items, walked from the last, go to the end of the other list.
void TfmExportOptions::move(QListWidget* from, QListWidget* to)
{
    int first = -1;
    // Walking from the end keeps the indexes of unvisited items valid as items are taken out. The
    // moved items therefore arrive reversed, though the sorted available list reorders them.
    for (int i = from->count() - 1; i >= 0; --i) {
        if (!from->item(i)->isSelected())
            continue;
        // Because the walk goes downward, first ends as the lowest selected index.
        first = i;
        to->addItem(from->item(i)->text());
        // takeItem hands ownership of the item to the caller, so it is deleted here after its text
        // was copied.
        delete from->takeItem(i);
    }
    from->setFocus();
    // The selection moves to where the first moved item stood, or to the new last row, e.g. moving
    // rows 3 and 4 of 5 leaves 3 items and selects row 2.
    if (first >= 0 && from->count() > 0) {
        from->clearSelection();
        const int row = std::min(first, from->count() - 1);
        from->setCurrentRow(row);
        from->item(row)->setSelected(true);
    }
    UpdateButtons();
}

void TfmExportOptions::IncludeBtnClick()
{
    move(m_src, m_dst);
}

void TfmExportOptions::ExcludeBtnClick()
{
    move(m_dst, m_src);
}

void TfmExportOptions::IncAllBtnClick()
{
    // Copies the texts in order, then clear deletes every source item.
    for (int i = 0; i < m_src->count(); ++i)
        m_dst->addItem(m_src->item(i)->text());
    m_src->clear();
    if (m_dst->count() > 0)
        m_dst->setCurrentRow(0);
    UpdateButtons();
}

void TfmExportOptions::ExcAllBtnClick()
{
    // The texts return to the sorted available list, so their order there comes from sorting.
    for (int i = 0; i < m_dst->count(); ++i)
        m_src->addItem(m_dst->item(i)->text());
    m_dst->clear();
    UpdateButtons();
}

// Out-of-range or equal rows are ignored. Taking the item shifts later rows up by one, so a
// downward move inserts at to - 1: moving row 1 before row 4 puts it at row 3, just before the
// item that was at row 4.
void TfmExportOptions::MoveSelected(int from, int to)
{
    if (from < 0 || from >= m_dst->count() || to < 0 || to >= m_dst->count() || from == to)
        return;
    QListWidgetItem* item = m_dst->takeItem(from);
    m_dst->insertItem(from < to ? to - 1 : to, item);
    m_dst->clearSelection();
    m_dst->setCurrentItem(item);
    item->setSelected(true);
    UpdateButtons();
}

void TfmExportOptions::UpBtnClick()
{
    // The moved field stays current and selected, so repeated clicks keep moving it.
    const int row = m_dst->currentRow();
    if (row > 0) {
        QListWidgetItem* item = m_dst->takeItem(row);
        m_dst->insertItem(row - 1, item);
        m_dst->clearSelection();
        m_dst->setCurrentItem(item);
        item->setSelected(true);
    }
    UpdateButtons();
}

void TfmExportOptions::DownBtnClick()
{
    const int row = m_dst->currentRow();
    // The last row cannot move down; no current row (-1) does nothing.
    if (row >= 0 && row < m_dst->count() - 1) {
        QListWidgetItem* item = m_dst->takeItem(row);
        m_dst->insertItem(row + 1, item);
        m_dst->clearSelection();
        m_dst->setCurrentItem(item);
        item->setSelected(true);
    }
    UpdateButtons();
}

// A name with any suffix is kept as is, so "out.dat" stays "out.dat" even with the text filter.
// Filter 0 adds .csv; any other index, including -1 for an unmatched filter, adds .txt.
QString TfmExportOptions::WithExtension(const QString& name, int filterIndex)
{
    if (!QFileInfo(name).suffix().isEmpty())
        return name;
    return name + (filterIndex == 0 ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}

void TfmExportOptions::OKBtnClick()
{
    // The position of each filter is the index WithExtension reads: the first means .csv.
    static const QStringList filters{QStringLiteral("Comma separated text (*.csv)"),
                                     QStringLiteral("Text file (*.txt)")};
    TTopMostSaveDialog save(this);
    save.setWindowTitle(QStringLiteral("Save Output As"));
    save.setNameFilters(filters);
    save.setDirectory(m_folder);
    save.selectFile(m_fileName);
    // A cancelled save dialog leaves this dialog open and the stored file name unchanged.
    if (!save.execute() || save.selectedFiles().isEmpty())
        return;
    m_fileName = WithExtension(save.selectedFiles().constFirst(),
                               int(filters.indexOf(save.selectedNameFilter())));
    // Without a handler only the file name is stored and the dialog stays open.
    if (m_handler) {
        // The chooser closes afterwards, also when the export fails.
        const auto close = qScopeGuard([this] { accept(); });
        m_ok->setEnabled(false);
        m_cancel->setEnabled(false);
        {
            // The busy cursor covers only the handler call and is restored before the completion
            // message.
            ScopedCursor starting(Qt::BusyCursor);
            m_handler(*this, m_fileName, SelectedFields(), m_includeHeader->isChecked());
        }
        raise();
        MessageBoxTopmost(QStringLiteral("Output has been written to file specification:\r\r") +
                              m_fileName,
                          QStringLiteral("Export complete"), 1, 0, 2);
    }
}

// Each showing makes the first row current in both lists and refreshes the buttons.
void TfmExportOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    if (m_src->count() > 0)
        m_src->setCurrentRow(0);
    if (m_dst->count() > 0)
        m_dst->setCurrentRow(0);
    UpdateButtons();
}

bool TfmExportOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The refresh is queued because the filter sees the drop before the list has moved the item;
    // run later, UpdateButtons sees the new rows.
    if (watched == m_dst->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Drop))
        QMetaObject::invokeMethod(
            this, [this] { UpdateButtons(); }, Qt::QueuedConnection);
    // The event is always passed on, so the list still performs the drag and the click.
    return QDialog::eventFilter(watched, event);
}
