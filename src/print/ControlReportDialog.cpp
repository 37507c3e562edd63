/*
 * Builds and runs the report-destination dialog: a group of two radio buttons, with Preview
 * checked at first, above an OK/Cancel row where OK accepts. ItemIndex and SetItemIndex read and
 * set the choice as 0 or 1. fmControlReportDlg keeps one instance for the run, and
 * AskReportDestination retitles it, runs it and turns the outcome into 1, 0 or -1. Because the
 * instance is reused, the choice made last time is already checked when it opens again.
 */
#include "ControlReportDialog.h"

#include "PrintDialogParts.h"
#include "common/DialogRunner.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TfmControlReportDlg::TfmControlReportDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmControlReportDlg"));
    setWindowTitle(QStringLiteral("Control Report"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* group = new QGroupBox(QStringLiteral(" Preference "), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    rbPreview = new QRadioButton(QStringLiteral("Preview (print optional)"), group);
    rbPreview->setObjectName(QStringLiteral("rbPreview"));
    rbPrintNow = new QRadioButton(QStringLiteral("Print now (no preview)"), group);
    rbPrintNow->setObjectName(QStringLiteral("rbPrintNow"));
    // Preview is the starting choice, so accepting a freshly made dialog straight away gives 0.
    rbPreview->setChecked(true);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rbPreview);
    groupLayout->addWidget(rbPrintNow);

    QHBoxLayout* buttons = DialogParts::okCancelRow(this, bOK, bCancel);
    // Only OK is connected here, and any result other than Accepted counts as cancelled in
    // AskReportDestination.
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

int TfmControlReportDlg::ItemIndex() const
{
    return rbPrintNow->isChecked() ? 1 : 0;
}

void TfmControlReportDlg::SetItemIndex(int index)
{
    (index == 1 ? rbPrintNow : rbPreview)->setChecked(true);
}

void TfmControlReportDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Wide enough that the window manager shows the whole title (the report's name) beside
    // its buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    // The title is measured in bold, with 120 pixels added for the title-bar buttons. A 300-pixel
    // title asks for 420. The check below only ever widens the dialog and never narrows it.
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 120;
    if (width() < wanted)
        resize(wanted, height());
    raise();
    // The dialog is centred after the resize, so the new width is used. It is placed on the
    // primary screen's full geometry each time it is shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    Sound::play(Sound::Kind::Default);
    bOK->setFocus();
}

TfmControlReportDlg& fmControlReportDlg()
{
    // QPointer goes null once deleteLater has run, so a call after that builds a fresh dialog with
    // Preview checked again.
    static QPointer<TfmControlReportDlg> dialog;
    if (!dialog) {
        dialog = new TfmControlReportDlg;
        // Lives until the application goes, as the dialogs made at start-up do.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         dialog.data(), &QObject::deleteLater);
    }
    return *dialog;
}

int AskReportDestination(const QString& caption)
{
    TfmControlReportDlg& dialog = fmControlReportDlg();
    dialog.setWindowTitle(caption);
    // The caption is set before running so that showEvent measures the new title when it sizes the
    // window.
    if (runDialog(dialog) != QDialog::Accepted)
        return -1;
    return dialog.ItemIndex() == 1 ? 1 : 0;
}
