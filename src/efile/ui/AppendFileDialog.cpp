/*
 * Tool window, kept on top, that lists the filers of an existing file with Append and Cancel
 * (Close when only viewing). Callers fill it through SetColumns, AddPayer, SetTotalText and
 * ShowFilerOnFile, and can read back what it shows through Rows, TotalText and AppendAvailable.
 * When the active filer is already on file, a red notice blinks through a single-shot timer that
 * blink restarts each time with the length of the next phase.
 */
#include "AppendFileDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int BlinkOnMs = 1000;
constexpr int BlinkOffMs = 2500;
} // namespace

TfrmAppend::TfrmAppend(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAppend"));
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // These titles stand until SetColumns replaces them.
    m_list->setHeaderLabels({QStringLiteral("Filer's Name"), QStringLiteral("CFSP"),
                             QStringLiteral("Year"), QStringLiteral("Form"),
                             QStringLiteral("B-Records"), QStringLiteral("Correction-G"),
                             QStringLiteral("Correction-C")});
    m_list->header()->setStretchLastSection(false);
    m_list->setMinimumWidth(640);

    m_total = new QLabel(QStringLiteral("Total Filers"), this);
    m_status = new QLabel(QStringLiteral("FILER ALREADY EXISTS IN THIS TRANSMITTAL"), this);
    m_status->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_status->setVisible(false);

    m_append = new QPushButton(QStringLiteral("&Append"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(m_append, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_total);
    buttons->addWidget(m_status);
    buttons->addStretch();
    buttons->addWidget(m_append);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    m_blink.setSingleShot(true);
    connect(&m_blink, &QTimer::timeout, this, &TfrmAppend::blink);
}

void TfrmAppend::SetViewOnly(bool viewOnly)
{
    m_viewOnly = viewOnly;
    m_cancel->setText(viewOnly ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
    m_append->setVisible(!viewOnly);
    // Hidden and disabled together, so AppendAvailable reports false in view-only mode.
    m_append->setEnabled(!viewOnly);
}

void TfrmAppend::ShowFilerOnFile()
{
    m_filerOnFile = true;
    m_status->setVisible(true);
    // The notice starts visible for the on-phase; each timeout flips it and restarts the timer,
    // one second shown and two and a half seconds hidden.
    m_blink.start(BlinkOnMs);
}

void TfrmAppend::blink()
{
    const bool show = !m_status->isVisible();
    m_status->setVisible(show);
    m_blink.start(show ? BlinkOnMs : BlinkOffMs);
}

void TfrmAppend::AddPayer(const QStringList& columns)
{
    auto* item = new QTreeWidgetItem(m_list, columns);
    for (int column = 1; column < columns.size(); ++column)
        item->setTextAlignment(column, column >= 4 ? Qt::AlignRight : Qt::AlignCenter);
}

void TfrmAppend::SetTotalFilers(int count)
{
    // This writes the same label as SetTotalText, so whichever is called last is shown.
    m_total->setText(QStringLiteral("Total filers: %1").arg(count));
}

void TfrmAppend::SetColumns(const QStringList& titles)
{
    m_list->setHeaderLabels(titles);
}

void TfrmAppend::SetTotalText(const QString& text)
{
    m_total->setText(text);
}

QList<QStringList> TfrmAppend::Rows() const
{
    QList<QStringList> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        QStringList row;
        // Every column of the list is read, so a row added with fewer texts reads back with empty
        // strings for the rest.
        for (int column = 0; column < m_list->columnCount(); ++column)
            row << item->text(column);
        rows << row;
    }
    return rows;
}

QString TfrmAppend::TotalText() const
{
    return m_total->text();
}

bool TfrmAppend::AppendAvailable() const
{
    return !m_viewOnly && m_append->isEnabled();
}

void TfrmAppend::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    // Column widths are set when the dialog is shown, so they fit the rows added before it
    // appeared.
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
}
