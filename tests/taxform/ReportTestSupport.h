#pragma once

#include "common/DialogRunner.h"
#include "print/ControlReportDialog.h"
#include "print/PdfText.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

#ifndef QY_REPORTS_GOLDEN
#error "QY_REPORTS_GOLDEN names the folder of the expected report texts"
#endif

// What the window report tests share: the answers to the destination and save dialogs, and the
// reviewed text a report printed to PDF is compared with.
namespace ReportTest {

// A page's text as pdftotext lays it out, each line with its runs of blanks made one.
inline QStringList normalised(const QString& text)
{
    QStringList lines;
    for (QString line : text.split('\n')) {
        line = line.simplified();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Answers the destination dialog: print now or preview.
inline ScopedDialogHook destination(bool printNow)
{
    return ScopedDialogHook("TfmControlReportDlg", [printNow](QDialog& d) {
        static_cast<TfmControlReportDlg&>(d).SetItemIndex(printNow ? 1 : 0);
        return int(QDialog::Accepted);
    });
}

// The PDF entry's save dialog writes to file.
inline ScopedDialogHook saveAs(const QString& file)
{
    return ScopedDialogHook("QFileDialog", [file](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(file);
        return int(QDialog::Accepted);
    });
}

// The text equals the reviewed text of the golden file, line by line.
inline void expectGolden(const QString& text, const char* golden)
{
    QFile file(QString(QY_REPORTS_GOLDEN "/") + golden);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the reviewed text is missing";
    const QStringList expected = normalised(QString::fromUtf8(file.readAll()));
    const QStringList actual = normalised(text);
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual.value(i), expected.value(i)) << "line " << i + 1 << "\n"
                                                      << actual.join('\n').toStdString();
}

} // namespace ReportTest
