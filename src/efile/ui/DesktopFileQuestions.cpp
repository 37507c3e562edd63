/*
 * Gives the IRS file writer its desktop answers. scanStarted creates a wait window sized to the
 * record count; scanProgress moves it and processes events so the window repaints during the scan;
 * scanEnded destroys it. confirmAppend fills an append list from the listing and returns true only
 * when that window is accepted.
 */
#include "DesktopFileQuestions.h"

#include "AppendFileDialog.h"
#include "FileScanWaitDialog.h"
#include "common/DialogRunner.h"

#include <QCoreApplication>

TDesktopMagQuestions::TDesktopMagQuestions() = default;
TDesktopMagQuestions::~TDesktopMagQuestions() = default;

void TDesktopMagQuestions::scanStarted(qint64 records)
{
    m_wait = std::make_unique<TfrmQYWait>();
    m_wait->SetMaximum(int(records));
    m_wait->show();
}

void TDesktopMagQuestions::scanProgress(qint64 record)
{
    // Progress that comes before scanStarted or after scanEnded is ignored.
    if (!m_wait)
        return;
    m_wait->SetPosition(int(record));
    QCoreApplication::processEvents();
}

void TDesktopMagQuestions::scanEnded()
{
    m_wait.reset();
}

bool TDesktopMagQuestions::confirmAppend(const TMagFileListing& listing)
{
    TfrmAppend list;
    list.setWindowTitle(listing.fileName);
    if (!listing.columns.isEmpty())
        list.SetColumns(listing.columns);
    list.SetTotalFilers(listing.totalFilers);
    if (!listing.totalText.isEmpty())
        list.SetTotalText(listing.totalText);
    for (const QStringList& payer : listing.payers)
        list.AddPayer(payer);
    if (listing.filerOnFile)
        list.ShowFilerOnFile();
    list.SetViewOnly(listing.viewOnly);
    return runDialog(list) == QDialog::Accepted;
}

void TDesktopMagQuestions::install()
{
    // One static instance lives for the whole program, so the pointer handed over stays valid.
    static TDesktopMagQuestions desktop;
    setMagFileQuestions(&desktop);
}
