/*
 * A dialog asks how an import meets existing records: append, or roll up (or append), plus an
 * optional erase of what is there; Choice() returns the rollup flag and the erase flag. One
 * instance is kept in g_instance and handed out through instance(). SetKeyOptions relabels the two
 * choices for a key and makes the second the default. Each show resets the choice, unchecks erase,
 * centers and sounds. done() restores the original labels and mode for the next use.
 */
#include "RollupOptionDialog.h"

#include "platform/Sound.h"
#include "shell/Hints.h"

#include "common/HelpTopic.h"
#include "common/LongLivedWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Being a QPointer, this empties itself when the dialog is destroyed; the constructor fills it.
QPointer<TfmTwoPass> g_instance;

constexpr int kHelpContext = 1990;
const QString kErasedHint = QStringLiteral("Existing records will be erased prior to importing|");
const QString kKeptHint = QStringLiteral("Existing records will NOT be erased prior to importing|");

} // namespace

TfmTwoPass::TfmTwoPass(QWidget* parent) : QDialog(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("fmTwoPass"));
    setWindowTitle(QStringLiteral("Rollup Option"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Select Rollup Option "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    m_items = new QButtonGroup(this);
    auto* itemsLayout = new QVBoxLayout(RadioGroup1);
    // Button ids equal array indexes: 0 appends and 1 rolls up, which is what Choice tests for.
    const QString items[2] = {QStringLiteral("&Append"), QStringLiteral("&Rollup (or Append)")};
    for (int index = 0; index < 2; ++index) {
        m_itemButtons[index] = new QRadioButton(items[index], RadioGroup1);
        m_items->addButton(m_itemButtons[index], index);
        itemsLayout->addWidget(m_itemButtons[index]);
        // Kept for the end of a use that relabelled them.
        m_savedItems[index] = items[index];
    }
    // OK is enabled only while one of the two choices is checked.
    connect(m_items, &QButtonGroup::idToggled, this, [this] { UpdateButtons(); });

    chEraseExisting = new QCheckBox(QStringLiteral("&Erase existing records"), this);
    chEraseExisting->setObjectName(QStringLiteral("chEraseExisting"));
    connect(chEraseExisting, &QCheckBox::toggled, this, [this] { eraseExistingChanged(); });
    // Called once so the check box carries a hint before its first toggle.
    eraseExistingChanged();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("btHelp"));
    // Only OK acts as the default, so Enter never triggers Help.
    m_help->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    InstallHelp(this, m_help, kHelpContext);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(chEraseExisting);
    layout->addStretch();
    layout->addLayout(buttons);
    UpdateButtons();
}

TfmTwoPass::~TfmTwoPass() = default;

TfmTwoPass& TfmTwoPass::instance()
{
    return LongLivedInstance(g_instance);
}

void TfmTwoPass::SetVinOptions()
{
    SetKeyOptions(QStringLiteral("VIN"));
}

void TfmTwoPass::SetKeyOptions(const QString& keyName)
{
    // "vin" gives "VINS", so the labels read "Append &ALL VINS" and "Append &UNIQUE VINS".
    const QString keys = keyName.toUpper() + QLatin1Char('S');
    m_itemButtons[0]->setText(QStringLiteral("Append &ALL ") + keys);
    m_itemButtons[1]->setText(QStringLiteral("Append &UNIQUE ") + keys);
    // Set for every key name, not only VIN; at show it makes the second choice the default and
    // focused.
    m_vinMode = true;
}

TRollupChoice TfmTwoPass::Choice() const
{
    return {ItemIndex() == 1, EraseExisting()};
}

bool TfmTwoPass::EraseExisting() const
{
    return chEraseExisting->isChecked();
}

int TfmTwoPass::ItemIndex() const
{
    return m_items->checkedId();
}

void TfmTwoPass::SetItemIndex(int index)
{
    // An index outside 0 and 1, such as -1, unchecks both choices and leaves OK disabled.
    if (index >= 0 && index < 2) {
        m_itemButtons[index]->setChecked(true);
        return;
    }
    // An exclusive group cannot lose its last choice, so it lets go for a moment.
    m_items->setExclusive(false);
    for (QRadioButton* button : m_itemButtons)
        button->setChecked(false);
    m_items->setExclusive(true);
    UpdateButtons();
}

void TfmTwoPass::SetEraseExisting(bool on)
{
    chEraseExisting->setChecked(on);
}

QString TfmTwoPass::ItemText(int index) const
{
    return index >= 0 && index < 2 ? m_itemButtons[index]->text() : QString();
}

QString TfmTwoPass::EraseExistingHint() const
{
    return chEraseExisting->property("hint").toString();
}

void TfmTwoPass::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // Every show starts from the default choice with erase unchecked, whatever the last use left.
    SetItemIndex(m_vinMode ? 1 : 0);
    chEraseExisting->setChecked(false);
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size();
        // Centers the frame, title bar included, on the full geometry of its screen.
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
    Sound::play(Sound::Kind::Default);
    m_itemButtons[m_vinMode ? 1 : 0]->setFocus();
}

void TfmTwoPass::done(int result)
{
    QDialog::done(result);
    // Runs after the dialog closes, so a later use without SetKeyOptions shows Append and Rollup
    // again.
    for (int index = 0; index < 2; ++index)
        m_itemButtons[index]->setText(m_savedItems[index]);
    m_vinMode = false;
}

void TfmTwoPass::eraseExistingChanged()
{
    // The hint tracks the check box and says whether existing records will be erased.
    SetHint(chEraseExisting, chEraseExisting->isChecked() ? kErasedHint : kKeptHint);
}

void TfmTwoPass::UpdateButtons()
{
    m_ok->setEnabled(ItemIndex() >= 0);
}
