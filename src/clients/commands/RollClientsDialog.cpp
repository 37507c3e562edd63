/*
 * Builds the roll-forward dialog: a grid of facts about the prior-year client table, six option
 * check boxes, and Begin, Cancel and Help buttons. The caller fills the facts with SetSource
 * before showing the dialog and reads the choices back with Options once it is accepted. Begin and
 * Cancel only accept or reject and make no checks of their own. The prior year's name, cut to its
 * last four characters, goes into two captions and into the title of the database link's message.
 */
#include "RollClientsDialog.h"

#include "common/HelpTopic.h"
#include "core/AppContext.h"
#include "core/MessageFormat.h"
#include "core/UserError.h"
#include "platform/Sound.h"
#include "shell/PathLinkLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 1320;

} // namespace

TqyRollClientDlg::TqyRollClientDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qyRollClientDlg"));
    setWindowTitle(QStringLiteral("Roll Forward Client Register"));
    // The name is read once, here, so a later change of prior year does not reach the captions or
    // the link's message; right(4) keeps the whole name when it is shorter than four characters.
    const QString prior = AppContext::priorYearName().right(4);

    m_table = new QLabel(this);
    m_table->setObjectName(QStringLiteral("lbTable"));
    m_database = new TPathLinkLabel(this);
    m_database->setObjectName(QStringLiteral("lbDatabase"));
    // The lambda holds its own copy of prior, so the title stays the one fixed at construction,
    // while the path is read at click time and so is whatever SetSource last set.
    connect(m_database, &TPathLinkLabel::clicked, this, [this, prior] {
        Sound::play(Sound::Kind::Default);
        MessageBoxTopmost(m_database->path(), prior + QStringLiteral(" Database Location"), 1, 0,
                          2);
    });
    m_records = new QLabel(this);
    m_records->setObjectName(QStringLiteral("lbRecords"));
    auto* facts = new QGridLayout;
    facts->addWidget(new QLabel(QStringLiteral("File Name: "), this), 0, 0);
    facts->addWidget(m_table, 0, 1);
    facts->addWidget(new QLabel(QStringLiteral("Database: "), this), 1, 0);
    facts->addWidget(m_database, 1, 1);
    facts->addWidget(new QLabel(QStringLiteral("Records:"), this), 2, 0);
    facts->addWidget(m_records, 2, 1);
    facts->setColumnStretch(1, 1);

    // Each option gets its own help context, so F1 on it opens that topic rather than the
    // dialog's; the checked argument is the option's state in a new dialog.
    const auto option = [this](const char* name, const QString& caption, bool checked,
                               int helpTopic) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(checked);
        SetHelpContext(box, helpTopic);
        return box;
    };
    // Four of the six boxes start checked; only the corrected-returns box and the note-register
    // box start clear.
    chExcludeTerminated =
        option("chExcludeTerminated",
               QStringLiteral("Exclude filers who terminated business last year."), true, 786);
    chExcludeFinalReturn =
        option("chExcludeFinalReturn",
               QStringLiteral("Exclude filers who filed a final return last year."), true, 432);
    chExcludeTaxReportPrior =
        option("chExcludeTaxReportPrior",
               FormatText(QStringLiteral("Exclude filers with a tax reporting year prior to %s."),
                          {prior}),
               true, 433);
    chExcludeCorrectedReturns =
        option("chExcludeCorrectedReturns",
               QStringLiteral("Exclude filers marked for corrected returns only."), false, 434);
    // Checking this box sets doNotCopyNotes in the options that Options returns.
    chDoNotCopyNotes =
        option("chDoNotCopyNotes", QStringLiteral("Erase each filer's note register."), false, 435);
    chMaintainSecurity = option(
        "chMaintainSecurity",
        FormatText(QStringLiteral("(SECURITY)  Roll forward passwords used in %s."), {prior}), true,
        2480);

    auto* begin = new QPushButton(QStringLiteral("&Begin"), this);
    begin->setObjectName(QStringLiteral("btBegin"));
    begin->setDefault(true);
    begin->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("btHelp"));
    help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(begin, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // F1 on a control without a topic of its own opens the dialog's.
    SetHelpContext(this, HelpTopic);
    InstallHelp(this, help, HelpTopic);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(begin);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(facts);
    // The boxes are laid out in this order; a new option must be listed here as well as read in
    // Options, or it never appears or never takes effect.
    for (QCheckBox* box : {chExcludeTerminated, chExcludeFinalReturn, chExcludeTaxReportPrior,
                           chExcludeCorrectedReturns, chDoNotCopyNotes, chMaintainSecurity})
        layout->addWidget(box);
    layout->addLayout(buttons);
    // Focus starts on the first option, but Begin is the default button, so Enter still accepts.
    chExcludeTerminated->setFocus();
}

// Only the labels change; the record count is shown as a plain number with no grouping.
void TqyRollClientDlg::SetSource(const QString& tableName, const QString& databaseFile, int records)
{
    m_table->setText(tableName);
    m_database->setPath(databaseFile);
    m_records->setText(QString::number(records));
}

// Each field is read from the box of the same name at the moment of the call, so calling this
// before the dialog runs gives the defaults.
TClientRollOptions TqyRollClientDlg::Options() const
{
    TClientRollOptions options;
    options.excludeTerminated = chExcludeTerminated->isChecked();
    options.excludeFinalReturn = chExcludeFinalReturn->isChecked();
    options.excludeTaxReportPrior = chExcludeTaxReportPrior->isChecked();
    options.excludeCorrectedReturns = chExcludeCorrectedReturns->isChecked();
    options.doNotCopyNotes = chDoNotCopyNotes->isChecked();
    options.maintainSecurity = chMaintainSecurity->isChecked();
    return options;
}
