#pragma once

#include "common/DialogRunner.h"
#include "print/ControlReportDialog.h"
#include "print/PdfText.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/engine/Report.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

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

// The report's own text, page by page, blanks kept: each printed line (the texts at one
// height), from the left, each text in quotes after its place, inches from the left margin: a
// left-aligned text at its left edge (0.60 "text"), a right-aligned one at its end ("text" 5.68),
// a centred one over its box (0.46-2.27 "text"); "_" before the quotes marks an underlined
// text, "*" a bold one.
inline QString PageLog(const TReport& report)
{
    const auto inches = [](double at) { return QString::number(at, 'f', 2); };
    QStringList out;
    for (std::size_t page = 0; page < report.pages().size(); ++page) {
        out << QStringLiteral("--- page %1").arg(page + 1);
        std::map<long, std::vector<const TPageItem*>> lines;
        for (const TPageItem& item : report.pages()[page].items)
            if (!item.text.isEmpty())
                lines[std::lround(item.rect.top() * 1000)].push_back(&item);
        for (auto& [top, items] : lines) {
            std::stable_sort(items.begin(), items.end(),
                             [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
            QStringList texts;
            for (const TPageItem* item : items) {
                const double left = item->rect.left() - report.page.left;
                const double right = item->rect.right() - report.page.left;
                const QString text = (item->font.bold ? QStringLiteral("*") : QString()) +
                                     (item->font.underline ? QStringLiteral("_") : QString()) +
                                     QLatin1Char('"') + item->text + QLatin1Char('"');
                switch (item->align) {
                case TextAlign::Left:
                    texts << inches(left) + QLatin1Char(' ') + text;
                    break;
                case TextAlign::Right:
                    texts << text + QLatin1Char(' ') + inches(right);
                    break;
                case TextAlign::Center:
                    texts << inches(left) + QLatin1Char('-') + inches(right) + QLatin1Char(' ') +
                                 text;
                    break;
                }
            }
            out << texts.join(QStringLiteral("  "));
        }
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Runs a report command of a window, previewed, and gives its pages as the report's own text.
inline QString PreviewedPageLog(const std::function<void()>& command)
{
    auto dest = destination(false);
    QString log;
    ScopedDialogHook preview("TrptPreview", [&log](QDialog& d) {
        log = PageLog(static_cast<TrptPreview&>(d).report());
        return int(QDialog::Rejected);
    });
    command();
    EXPECT_EQ(preview.calls(), 1);
    return log;
}

// The report's own text equals the reviewed golden file exactly, blanks included; the first
// line that differs is named.
inline void expectGoldenPages(const QString& log, const QString& golden)
{
    QFile file(QString(QY_REPORTS_GOLDEN "/") + golden);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the reviewed text is missing: " << golden.toStdString() << "\n"
                      << log.toStdString() << "--- end of " << golden.toStdString();
        return;
    }
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList actual = log.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString())
            << golden.toStdString() << " line " << i + 1 << "\n"
            << log.toStdString();
}

} // namespace ReportTest
