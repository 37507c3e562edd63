/*
 * Builds and runs the options dialog of the aggregate employee statements. The window's run reads
 * its choices through SelectedOnly, TruncateTIN and MarkPrinted. Print calls onPrint only while
 * the dialog is not busy. The run is bracketed by SetBusy and SetIdle, which both clear m_aborted.
 * While busy, Close, the title-bar close and done all go through closeClicked, which may set
 * m_aborted through DialogParts::cancelAborts. ShowTIN ties together the truncation box, the
 * number pane and the selected-employee choice, and showEvent loads the truncation preference that
 * done saves back.
 */
#include "AggregateOptionsDialog.h"

#include "core/AppContext.h"
#include "core/TinFormat.h"
#include "print/PrintDialogParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfmAggregateOptions::TfmAggregateOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmAggregateOptions"));
    setWindowTitle(QStringLiteral("Aggregate Options"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // 425 pixels wide at least; as high as its boxes need in the desktop's font.
    setMinimumWidth(425);

    gbRecordType =
        new QGroupBox(QStringLiteral(" Check to Print the Selected Employee Only "), this);
    gbRecordType->setObjectName(QStringLiteral("gbRecordType"));
    cbRecipientName = new QCheckBox(QStringLiteral("Recipient's name"), gbRecordType);
    cbRecipientName->setObjectName(QStringLiteral("cbRecipientName"));
    (new QVBoxLayout(gbRecordType))->addWidget(cbRecipientName);

    auto* tinBox = new QGroupBox(QStringLiteral(" Taxpayer ID "), this);
    lbTIN = new QLabel(QStringLiteral("999-99-9999"), tinBox);
    lbTIN->setObjectName(QStringLiteral("lbTIN"));
    lbTIN->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(tinBox))->addWidget(lbTIN);
    // A pane without a number blinks, 1.5 seconds on and 1.5 off.
    m_blink = new QTimer(this);
    m_blink->setInterval(1500);
    connect(m_blink, &QTimer::timeout, this, [this] { lbTIN->setVisible(!lbTIN->isVisible()); });

    auto* choices = new QGroupBox(this);
    cbSuppressTIN = new QCheckBox(QStringLiteral("&Truncate social security numbers"), choices);
    cbSuppressTIN->setObjectName(QStringLiteral("cbSuppressTIN"));
    cbMark = new QCheckBox(QStringLiteral("&Mark as printed"), choices);
    cbMark->setObjectName(QStringLiteral("cbMark"));
    auto* choicesLayout = new QVBoxLayout(choices);
    choicesLayout->addWidget(cbSuppressTIN);
    choicesLayout->addWidget(cbMark);
    connect(cbSuppressTIN, &QCheckBox::toggled, this, [this] { ShowTIN(); });

    bPrint = new QPushButton(QStringLiteral("&Print"), this);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bClose = new QPushButton(QStringLiteral("&Close"), this);
    bClose->setObjectName(QStringLiteral("bClose"));
    connect(bPrint, &QPushButton::clicked, this, [this] {
        // A null onPrint does nothing, and a press while busy is dropped, so one run never starts
        // inside another.
        if (onPrint && !m_busy)
            onPrint();
    });
    connect(bClose, &QPushButton::clicked, this, [this] { closeClicked(); });

    auto* top = new QHBoxLayout;
    // Stretch factors 3 and 2 give the left boxes three fifths of the width; the bottom row
    // repeats the split, so the buttons sit under the number pane.
    top->addWidget(gbRecordType, 3);
    top->addWidget(tinBox, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(choices, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(bPrint);
    buttons->addWidget(bClose);
    bottom->addLayout(buttons, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

TfmAggregateOptions::~TfmAggregateOptions() = default;

void TfmAggregateOptions::SetFormName(const QString& name)
{
    // Prepends to whatever title is already set, so it belongs once after construction.
    setWindowTitle(name + QLatin1Char(' ') + windowTitle());
}

void TfmAggregateOptions::SetNoun(const QString& noun)
{
    // Only the first letter is raised: "employee" gives "Employee". An empty noun leaves two
    // spaces between "Selected" and "Only".
    const QString upper = noun.isEmpty() ? noun : noun.left(1).toUpper() + noun.mid(1);
    gbRecordType->setTitle(QStringLiteral(" Check to Print the Selected ") + upper +
                           QStringLiteral(" Only "));
}

void TfmAggregateOptions::SetRecipientName(const QString& name)
{
    cbRecipientName->setText(name);
    // Each command starts with the whole-run choice, not the previous command's selection.
    cbRecipientName->setChecked(false);
}

bool TfmAggregateOptions::SelectedOnly() const
{
    // A group disabled by ShowTIN, because there is no number, overrides a checked box.
    return cbRecipientName->isChecked() && gbRecordType->isEnabled();
}

bool TfmAggregateOptions::TruncateTIN() const
{
    return cbSuppressTIN->isChecked();
}

bool TfmAggregateOptions::MarkPrinted() const
{
    return cbMark->isChecked();
}

QString TfmAggregateOptions::ShownTIN() const
{
    return lbTIN->text();
}

void TfmAggregateOptions::ShowTIN()
{
    const QString text = cbSuppressTIN->isChecked() ? MaskTIN(m_tinType, m_tin, false)
                                                    : FormatTIN(m_tinType, m_tin, false);
    // Either test marks the number as missing: a blank formatted text, or no stored TIN even when
    // formatting adds separators.
    const bool none = text.trimmed().isEmpty() || m_tin.isEmpty();
    gbRecordType->setEnabled(!none);
    QFont font = cbRecipientName->font();
    font.setStrikeOut(none);
    cbRecipientName->setFont(font);
    if (none)
        cbRecipientName->setChecked(false);
    // The timer stops and the label shows before the new text, so a pane hidden by an earlier
    // blink cannot stay hidden once a number exists.
    m_blink->stop();
    lbTIN->setVisible(true);
    lbTIN->setText(none ? QStringLiteral("N/A") : text);
    if (none)
        m_blink->start();
}

void TfmAggregateOptions::PauseAfterStatement()
{
    // Called by the run after each statement; a set m_aborted cuts the wait short.
    DialogParts::pauseUnlessAborted(PauseMs, m_aborted);
}

void TfmAggregateOptions::SetBusy()
{
    m_busy = true;
    m_aborted = false;
    bPrint->setEnabled(false);
    bClose->setText(QStringLiteral("&Cancel"));
    bClose->setCursor(Qt::BusyCursor);
    // Lets the disabled Print and the Cancel caption paint before the run's first long step.
    QCoreApplication::processEvents();
}

void TfmAggregateOptions::SetIdle()
{
    m_busy = false;
    m_aborted = false;
    bPrint->setEnabled(true);
    bClose->setText(QStringLiteral("&Close"));
    bClose->unsetCursor();
    QCoreApplication::processEvents();
}

void TfmAggregateOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // The preference is reloaded on every showing. ShowTIN is then called directly, because
    // setChecked with an unchanged state emits no toggled.
    cbSuppressTIN->setChecked(ctx().prefs.TruncateSSN);
    ShowTIN();
    // Clears any busy or abort state left over from an earlier showing.
    SetIdle();
    bPrint->setFocus();
}

void TfmAggregateOptions::closeClicked()
{
    ctx().shell().showBalloon(QString(), QString());
    // At rest Close closes; during a run it asks once, and a Yes stops the run between two
    // employees: a Close pressed again keeps it.
    DialogParts::cancelAborts(*this, m_busy, m_aborted);
    // The balloon reports an abort only once cancelAborts has set m_aborted.
    if (m_aborted)
        ctx().shell().showBalloon(windowTitle(), QStringLiteral("Printing aborted"));
}

void TfmAggregateOptions::done(int result)
{
    // A running print keeps the dialog; its Cancel stops the run first.
    if (m_busy) {
        // Escape, accept and reject all reach done, so during a run each one becomes the Cancel
        // question instead of closing the dialog.
        closeClicked();
        return;
    }
    m_blink->stop();
    // The choice of truncation is the program's preference, which the print dialogs use too.
    if (cbSuppressTIN->isChecked() != ctx().prefs.TruncateSSN) {
        ctx().prefs.TruncateSSN = cbSuppressTIN->isChecked();
        // Settings are written only when the choice actually changed.
        ctx().shell().saveSettings(QStringLiteral("Desktop"));
    }
    QDialog::done(result);
}

void TfmAggregateOptions::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        // Ignoring the event keeps the dialog open; the title-bar close then acts as Cancel.
        event->ignore();
        closeClicked();
        return;
    }
    QDialog::closeEvent(event);
}
