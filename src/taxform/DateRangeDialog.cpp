/*
 * Builds a report's date-range dialog from a TDateRanges description. It holds an optional
 * one-recipient box, then a From and To date for each group, each date enabled only while its box
 * is ticked. Bounds and SetBounds convert between the pickers and TDateBounds by group index; an
 * unticked bound is empty. OK runs btOKClick, which checks each group's order and shows that
 * group's message for a reversed range; an EAbort escaping it keeps the dialog open. SetRecipient
 * allows the one-recipient choice only for a non-empty TIN, and OneRecipientTin returns that TIN
 * only while checked.
 */
#include "DateRangeDialog.h"

#include "common/EntryKeyFilter.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/UserError.h"
#include "shell/HelpMenu.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TDateRangeDialog::TDateRangeDialog(const TDateRanges& ranges, int taxYear, QWidget* parent)
    : QDialog(parent), m_ranges(ranges)
{
    setObjectName(QStringLiteral("TDateRangeDialog"));
    setWindowTitle(QString::fromLatin1(ranges.caption));
    if (ranges.help)
        setProperty("HelpContext", ranges.help);
    auto* layout = new QVBoxLayout(this);
    if (ranges.oneRecipientCaption) {
        auto* box = new QGroupBox(QString::fromLatin1(ranges.oneRecipientCaption), this);
        auto* inside = new QVBoxLayout(box);
        m_oneRecipient = new QCheckBox(box);
        m_oneRecipient->setObjectName(QStringLiteral("cbWinnerName"));
        m_oneRecipient->setEnabled(false);
        inside->addWidget(m_oneRecipient);
        layout->addWidget(box);
    }
    const auto picker = [this](const QDate& date) {
        auto* edit = new QDateEdit(date, this);
        edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        return edit;
    };
    for (const TDateRangeGroup& group : ranges.groups) {
        auto* box = new QGroupBox(QString::fromLatin1(group.caption), this);
        auto* grid = new QGridLayout(box);
        Pickers p;
        p.fromTaken = new QCheckBox(QStringLiteral("From:"), box);
        // The pickers default to the tax year's first and last day.
        p.from = picker(QDate(taxYear, 1, 1));
        p.toTaken = new QCheckBox(QStringLiteral("To:"), box);
        p.to = picker(QDate(taxYear, 12, 31));
        grid->addWidget(p.fromTaken, 0, 0);
        grid->addWidget(p.from, 0, 1);
        grid->addWidget(p.toTaken, 1, 0);
        grid->addWidget(p.to, 1, 1);
        // toggled drives setEnabled, so a date is editable only while its bound is taken. Pickers
        // start disabled to match their unticked boxes.
        connect(p.fromTaken, &QCheckBox::toggled, p.from, &QWidget::setEnabled);
        connect(p.toTaken, &QCheckBox::toggled, p.to, &QWidget::setEnabled);
        layout->addWidget(box);
        m_pickers.push_back(p);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        try {
            btOKClick();
        } catch (const EAbort&) {
            // The refusal was shown; the dialog stays open.
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("bHelp"));
    connect(help, &QPushButton::clicked, this,
            [topic = ranges.help] { runCommand([topic] { ShowHelpTopic(topic); }); });
    layout->addWidget(buttons);
    // Wide enough for its caption to be read in the title bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 140);
    // With Enter as Tab, Enter in a date moves on to the next; only OK itself runs the report.
    InstallEntryKeys(this, PointerOnKey::MovesOffEdit);
}

std::vector<TDateBounds> TDateRangeDialog::Bounds() const
{
    std::vector<TDateBounds> bounds;
    for (const Pickers& p : m_pickers) {
        TDateBounds b;
        if (p.fromTaken->isChecked())
            b.from = p.from->date();
        if (p.toTaken->isChecked())
            b.to = p.to->date();
        bounds.push_back(b);
    }
    return bounds;
}

void TDateRangeDialog::SetBounds(const std::vector<TDateBounds>& bounds)
{
    for (std::size_t i = 0; i < m_pickers.size(); ++i) {
        // Groups beyond the given vector reset to no bounds, and extra entries are ignored. A date
        // is written only when present, so an untaken bound keeps the picker's previous date.
        const TDateBounds b = i < bounds.size() ? bounds[i] : TDateBounds{};
        m_pickers[i].fromTaken->setChecked(b.from.has_value());
        if (b.from)
            m_pickers[i].from->setDate(*b.from);
        m_pickers[i].toTaken->setChecked(b.to.has_value());
        if (b.to)
            m_pickers[i].to->setDate(*b.to);
    }
}

void TDateRangeDialog::SetRecipient(const QString& name, const QString& tin)
{
    if (!m_oneRecipient)
        return;
    m_recipientTin = tin.trimmed();
    m_oneRecipient->setText(name);
    m_oneRecipient->setChecked(false);
    // A recipient without a TIN cannot be chosen; one with a TIN shows it in the tooltip.
    m_oneRecipient->setEnabled(!m_recipientTin.isEmpty());
    m_oneRecipient->setToolTip(m_recipientTin.isEmpty() ? QString()
                                                        : QStringLiteral("TIN: ") + m_recipientTin);
}

QString TDateRangeDialog::OneRecipientTin() const
{
    // Empty means all recipients, which is also the answer when the dialog has no one-recipient
    // box.
    return m_oneRecipient && m_oneRecipient->isChecked() ? m_recipientTin : QString();
}

void TDateRangeDialog::btOKClick()
{
    // Clears the highlights of a previous attempt before checking again.
    for (const Pickers& p : m_pickers)
        for (QDateEdit* edit : {p.from, p.to})
            edit->setStyleSheet(QString());
    const std::vector<TDateBounds> bounds = Bounds();
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        // A group passes when either bound is untaken or To is on or after From. For example, a To
        // one day before From fails, and both pickers turn yellow.
        if (!bounds[i].from || !bounds[i].to || *bounds[i].to >= *bounds[i].from)
            continue;
        for (QDateEdit* edit : {m_pickers[i].from, m_pickers[i].to})
            edit->setStyleSheet(QStringLiteral("QDateEdit { background: yellow; }"));
        // Focus moves to the failing group's From date before the message, so the user lands on
        // it.
        m_pickers[i].from->setFocus();
        ShowError(QString::fromLatin1(m_ranges.groups[i].invalid));
    }
    accept();
}

void TDateRangeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // The focus ends on the last date taken; OK keeps it when none is.
    if (QPushButton* ok = findChild<QPushButton*>(QStringLiteral("btOK")))
        ok->setFocus();
    // Each taken date takes focus in turn, so the last taken date in dialog order keeps it.
    for (const Pickers& p : m_pickers) {
        if (p.fromTaken->isChecked())
            p.from->setFocus();
        if (p.toTaken->isChecked())
            p.to->setFocus();
    }
}
