/*
 * The warning log keeps its lines in a string list and rewrites the whole read-only text edit from
 * that list after every change, so the list is the state that counts. AddLine and ClearLog fill
 * and empty it. showLog sizes the window, writes the count into the status label, appends a blank
 * line and the closing line, and brings the window up, kept on top only while another window of
 * the program is. Closing, by Escape too, empties the list, and printing goes through the
 * program's top-most print dialog.
 */
#include "WarningLogDialog.h"

#include "TopMostDialogs.h"
#include "TopMostOwnership.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

TfmErrorLog::TfmErrorLog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmErrorLog"));
    setWindowTitle(QStringLiteral("Warning Log"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenuBar(this);
    menu->addAction(QStringLiteral("&Print Warning Log"), this, [this] { printLog(); });
    layout->setMenuBar(menu);
    m_edit = new QPlainTextEdit(this);
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    layout->addWidget(m_edit);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
}

void TfmErrorLog::ClearLog()
{
    m_lines.clear();
    refresh();
    hide();
}

void TfmErrorLog::AddLine(const QString& text)
{
    // An empty text stays empty, so a blank separator line does not become a lone "."; "Import
    // done" becomes "Import done.".
    m_lines << (text.isEmpty() ? text : text + QLatin1Char('.'));
    refresh();
}

QString TfmErrorLog::statusText() const
{
    return m_status->text();
}

void TfmErrorLog::showLog()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The window takes five sixths of the primary screen's free area, centred in it: for an
        // area of 1920 x 1040 at 0, 0 that is 1600 x 866, moved to 160, 87.
        resize(area.width() * 5 / 6, area.height() * 5 / 6);
        move(area.center() - rect().center());
    }
    // The count is taken before the blank line and the closing line are added, so neither is
    // counted.
    m_status->setText(QStringLiteral(" TOTAL WARNINGS: ") + QString::number(LineCount()));
    m_lines << QString() << (QStringLiteral("End of ") + windowTitle() + QLatin1Char('.'));
    refresh();
    // The view is put at the first line rather than left wherever the rewrite leaves it.
    m_edit->moveCursor(QTextCursor::Start);
    m_edit->ensureCursorVisible();
    // Shown beside the window that asked, it comes up above a window kept on top (the client
    // register), where the user can read it; shown again later, it is as that moment asks.
    if (const bool onTop = TopMostOwnership::OtherWindowStaysOnTop(*this);
        onTop != windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides a shown window, which is why the flag is set only when it
    // differs; showNormal then brings the log back at its normal size, also from minimized or
    // maximized.
    showNormal();
    raise();
    activateWindow();
}

void TfmErrorLog::printLog()
{
    QPrinter printer;
    printer.setDocName(windowTitle());
    // The edit prints only when the user accepts the dialog, under the window title as the
    // document name.
    TTopMostPrintDialog dialog(&printer, this);
    if (dialog.execute())
        m_edit->print(&printer);
}

void TfmErrorLog::refresh()
{
    // Each entry of the list becomes one line of the shown text.
    m_edit->setPlainText(m_lines.join(QLatin1Char('\n')));
}

void TfmErrorLog::closeEvent(QCloseEvent* event)
{
    // Closing empties the log, so the next showLog shows only lines added after it; the text is
    // rewritten only when there was something to clear.
    if (!m_lines.isEmpty()) {
        m_lines.clear();
        refresh();
    }
    QDialog::closeEvent(event);
}

void TfmErrorLog::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through close(), so closeEvent empties the log as it does for the caption
    // button, rather than through QDialog's own Escape handling, which rejects the dialog.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
