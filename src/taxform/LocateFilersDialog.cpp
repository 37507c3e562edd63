/*
 * A fixed-size dialog that lists the returns issued to one TIN, one row per return, with a
 * wrapping notice under the table for the returns left out. Callers use SetTIN for the caption,
 * AddRow for each return and SetHiddenCount for the count left out. Clear drops every row and
 * hides the notice, so the same dialog can be filled again. Each time it is shown it centres
 * itself on its screen, and Close accepts it.
 */
#include "LocateFilersDialog.h"

#include "core/FormTypeTable.h"
#include "core/TextFields.h"
#include "platform/emf/EmfFonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Indexes of the table's columns; ColumnCount, placed last, is the number of columns the table is
// built with.
enum Column { ClientIdColumn, TaxFormColumn, TaxpayerIdColumn, AssignedIdColumn, ColumnCount };

} // namespace

TfmLocateFilers::TfmLocateFilers(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fmLocateFilers"));

    // The table starts with no rows; AddRow appends each one at the end.
    ListView1 = new QTableWidget(0, ColumnCount, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalHeaderLabels({QStringLiteral("Client ID"), QStringLiteral("Tax Form"),
                                          QStringLiteral("Taxpayer ID"),
                                          QStringLiteral("Assigned ID")});
    // A fixed-pitch face lines up the padded assigned ids and the TINs from row to row.
    QFont courier(substituteFontFamily(QStringLiteral("Courier New")));
    courier.setPointSize(10);
    ListView1->setFont(courier);
    ListView1->setShowGrid(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A read-only list: one whole row can be selected at a time and no cell can be edited.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->verticalHeader()->hide();
    // Each column sizes to its widest entry and the last one is not stretched to fill the table.
    ListView1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ListView1->horizontalHeader()->setStretchLastSection(false);

    m_hiddenNotice = new QLabel(this);
    m_hiddenNotice->setObjectName(QStringLiteral("lbHidden"));
    m_hiddenNotice->setWordWrap(true);
    // Stays hidden until SetHiddenCount is given a count above zero.
    m_hiddenNotice->hide();

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btClose"));
    // As the default button it takes Enter, so the key closes the dialog through accept.
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addWidget(m_hiddenNotice);
    layout->addLayout(buttons);
    // Together with MSWindowsFixedSizeDialogHint, this keeps the user from resizing the dialog.
    setFixedSize(528, 253);
}

void TfmLocateFilers::Clear()
{
    ListView1->setRowCount(0);
    // Resetting the count to zero also blanks and hides the notice line.
    SetHiddenCount(0);
}

void TfmLocateFilers::SetTIN(const QString& tin)
{
    m_tin = tin;
    setWindowTitle(QStringLiteral("Filers Who Issued a (Non-Void) Return to TIN = ") + tin);
}

void TfmLocateFilers::AddRow(const QString& clientId, const QString& tableName, int counter,
                             const QString& tin)
{
    // The first four characters of the table name select the form type. When
    // FormTypeIndexOfTableCode gives a negative index, the whole table name is shown instead.
    const int formType = FormTypeIndexOfTableCode(tableName.left(4));
    const QString formName = formType >= 0 ? FormTypeName(formType) : tableName;
    const int row = ListView1->rowCount();
    ListView1->insertRow(row);
    // Builds one item in the new row and hands it to the table through setItem. Only the client id
    // column is left uncentred.
    const auto put = [&](int column, const QString& text, bool centred) {
        auto* item = new QTableWidgetItem(text);
        if (centred)
            item->setTextAlignment(Qt::AlignCenter);
        ListView1->setItem(row, column, item);
    };
    put(ClientIdColumn, clientId, false);
    put(TaxFormColumn, formName, true);
    put(TaxpayerIdColumn, tin, true);
    // The counter is padded by ZeroPadLeft to width 10, so the ids line up in the fixed-pitch
    // face.
    put(AssignedIdColumn, ZeroPadLeft(10, QString::number(counter)), true);
}

void TfmLocateFilers::SetHiddenCount(int count)
{
    m_hidden = count;
    m_hiddenNotice->setText(HiddenText(count));
    // Zero or a negative count hides the line, and HiddenText gives empty text for those counts
    // anyway.
    m_hiddenNotice->setVisible(count > 0);
}

QString TfmLocateFilers::HiddenText(int count)
{
    // One return gets the singular sentence. Any larger count is written as a number before the
    // plural sentence, so 3 gives "3 more returns are not listed: ...".
    if (count <= 0)
        return QString();
    if (count == 1)
        return QStringLiteral("1 more return is not listed: its client's password for that form "
                              "has not been entered since the program was started.");
    return QString::number(count) +
           QStringLiteral(" more returns are not listed: their clients' passwords for those "
                          "forms have not been entered since the program was started.");
}

void TfmLocateFilers::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base handling on every show. It moves the dialog's centre to the centre of
    // the screen's available area; with no screen the dialog stays where it was placed.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
