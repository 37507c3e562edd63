/*
 * Builds the Form W-9 Options dialog: a sunken label shows the selected recipient, seven check
 * boxes choose which W-9s print, and labels list the eight response codes. The caller sets the
 * recipient's name and then its result, which may grey out boxes and strike through the name.
 * After the dialog closes, the query methods read the boxes. Clicks go through itemClicked, which
 * keeps the recipient-only box apart from the code boxes.
 */
#include "W9OptionsDialog.h"

#include "shell/Hints.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Order matters: 0 is the recipient alone, 1 covers codes 1-3 together, and 2 to 6 are codes 4 to
// 8, as the header's PrintCode accessors expect.
const char* const ItemCaptions[] = {
    "Selected Recipient Only", "Response Codes 1-3", "Response Code 4", "Response Code 5",
    "Response Code 6",         "Response Code 7",    "Response Code 8"};
const char* const Legend[] = {
    "1: Missing or invalid TIN",         "2: TIN has not been issued",
    "3: TIN does not match IRS records", "4: Invalid TIN matching request",
    "5: Duplicate TIN matching request", "6: Matches IRS SSN records",
    "7: Matches IRS EIN records",        "8: Matches IRS SSN and EIN records"};

} // namespace

TfmW9Options::TfmW9Options(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmW9Options"));
    setWindowTitle(QStringLiteral("Form W-9 Options"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    auto* recipientRow = new QHBoxLayout;
    recipientRow->addWidget(new QLabel(QStringLiteral("Selected Recipient:"), this));
    lbRecipient = new QLabel(this);
    lbRecipient->setObjectName(QStringLiteral("pnRecipient"));
    lbRecipient->setFrameShape(QFrame::Panel);
    lbRecipient->setFrameShadow(QFrame::Sunken);
    lbRecipient->setMinimumWidth(260);
    recipientRow->addWidget(lbRecipient, 1);
    layout->addLayout(recipientRow);

    auto* groups = new QHBoxLayout;
    auto* select = new QGroupBox(QStringLiteral(" Select W-9s to Print "), this);
    auto* selectLayout = new QVBoxLayout(select);
    for (int i = 0; i < 7; ++i) {
        Items[std::size_t(i)] = new QCheckBox(QLatin1String(ItemCaptions[i]), select);
        selectLayout->addWidget(Items[std::size_t(i)]);
        connect(Items[std::size_t(i)], &QCheckBox::clicked, this,
                [this, i](bool checked) { itemClicked(i, checked); });
    }
    // Codes 1-3 start ticked, so NoneSelected is false until the user unticks it.
    Items[1]->setChecked(true);
    groups->addWidget(select);
    auto* legend = new QGroupBox(QStringLiteral(" Response Codes "), this);
    auto* legendLayout = new QVBoxLayout(legend);
    for (const char* line : Legend)
        legendLayout->addWidget(new QLabel(QLatin1String(line), legend));
    groups->addWidget(legend);
    layout->addLayout(groups);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TfmW9Options::~TfmW9Options() = default;

void TfmW9Options::SetSelectedRecipient(const QString& name)
{
    m_recipient = name;
    lbRecipient->setText(name);
}

void TfmW9Options::SetRecipientResult(const QString& codeAndTin)
{
    // The first character is the code and the rest is the TIN; for "5000000000" the code is "5"
    // and the TIN is nine zeros, so noTin is true.
    m_resultCode = codeAndTin.left(1);
    const QString tin = codeAndTin.mid(1);
    const bool noTin = tin == QLatin1String("000000000");
    // The Response Code 5 box is always greyed. The recipient-only box is greyed for codes 0 and 5
    // unless the TIN is all zeros, as in the example above.
    Items[3]->setEnabled(false);
    Items[0]->setEnabled(
        (m_resultCode != QLatin1String("0") && m_resultCode != QLatin1String("5")) || noTin);
    QFont font = lbRecipient->font();
    // Cleared first so a strike-through from an earlier call does not linger; code 5 strikes the
    // name only when a TIN is present.
    font.setStrikeOut(false);
    if (m_resultCode == QLatin1String("0")) {
        font.setStrikeOut(true);
        SetHint(lbRecipient, QStringLiteral("Recipient's TIN matches IRS records|"));
    } else if (m_resultCode == QLatin1String("5")) {
        font.setStrikeOut(!noTin);
        SetHint(lbRecipient, QStringLiteral("Duplicate TIN matching request|"));
    }
    lbRecipient->setFont(font);
}

bool TfmW9Options::SelectedRecipientOnly() const
{
    return isChecked(0);
}

bool TfmW9Options::NoneSelected() const
{
    for (QCheckBox* item : Items)
        if (item->isChecked())
            return false;
    return true;
}

bool TfmW9Options::isChecked(int item) const
{
    return Items[std::size_t(item)]->isChecked();
}

void TfmW9Options::itemClicked(int item, bool checked)
{
    // The selected recipient alone and the code choices exclude each other.
    if (!checked)
        return;
    // setChecked does not emit clicked, so unticking the other boxes here does not call back into
    // this method.
    if (item == 0) {
        for (int i = 1; i < 7; ++i)
            Items[std::size_t(i)]->setChecked(false);
    } else {
        Items[0]->setChecked(false);
    }
}
