/*
 * A dialog that builds filter conditions on currency fields: a field chosen from the sorted list,
 * one operator button pressed and an amount typed become a condition that Accept adds or updates.
 * m_conditions holds at most one condition per field, matched without regard to case, while
 * m_memoLines is what the memo shows and can lag behind it until Refresh rebuilds it.
 * UpdateButtons runs after each change and enables the controls from that shared state. Filter()
 * gives the conditions together with the Clear VOID choice. The value edit shows a plain amount
 * while focused and a formatted one otherwise, and the amount is read back from it when the focus
 * leaves.
 */
#include "FilterDialog.h"

#include "core/AmountFormat.h"
#include "platform/emf/EmfFonts.h"
#include "shell/Hints.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The longest amount that can be typed, signs and separators included.
constexpr int kValueLength = 11;
// The edit shows the amount with separators, a negative one in parentheses.
const QString kValuePicture = QStringLiteral(",0.00;(,0.00)");
// The memo's amounts carry a dollar sign as well as the separators and the parentheses of
// kValuePicture.
const QString kMemoPicture = QStringLiteral("$,0.00;($,0.00)");

// The field group's caption switches between these two titles as the list gains and loses focus;
// see eventFilter.
const QString kFieldsFocused = QStringLiteral("Select A Currency Field");
const QString kFieldsIdle = QStringLiteral("Currency Fields");

// Its 10-point fixed-pitch font sets the size of the list, the operators, the value edit and the
// memo, and its digit width is the unit of their widths.
QFont fixedFont()
{
    QFont courier(substituteFontFamily(QStringLiteral("Courier New")));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSize(10);
    // Set explicitly, so that the bold, underlined caption of the group is not inherited.
    courier.setBold(false);
    courier.setUnderline(false);
    return courier;
}

// An amount as typed: separators and a dollar sign are allowed, parentheses or a minus make it
// negative. Anything else that slipped past the validator counts as 0.
Money parsedValue(QString text)
{
    // Example: "(1,234.50)" becomes "(1234.50)", the parentheses mark it negative, and it is read
    // as -1234.50.
    text.remove(QLatin1Char(',')).remove(QLatin1Char('$')).remove(QLatin1Char(' '));
    bool negative = false;
    if (text.startsWith(QLatin1Char('(')) || text.endsWith(QLatin1Char(')'))) {
        negative = true;
        text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    }
    Money value;
    // An empty text or a lone minus is 0 rather than a parse failure.
    if (text.isEmpty() || text == QLatin1String("-") || !Money::parse(text, value))
        return Money();
    return negative ? -value : value;
}

// One operator button: the operator, which is also the button's id in the group, its face text and
// its hint.
struct OperatorButton
{
    TFilterOperator op;
    const char* text;
    const char* hint;
};

// In the order of their codes 0 to 4.
const OperatorButton kOperators[] = {
    {TFilterOperator::Less, "<", "Strictly less than"},
    {TFilterOperator::LessOrEqual, "<=", "Less than or equal to"},
    {TFilterOperator::Equal, "=", "Equals"},
    {TFilterOperator::GreaterOrEqual, ">=", "Greater than or equal to"},
    {TFilterOperator::Greater, ">", "Strictly greater than"},
};

} // namespace

// The layout puts the field group on the left, and the operators, the value row and the memo on
// the right, with Begin, Refresh and Cancel beneath.
TfmFilterDialog::TfmFilterDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmFilterDialog"));
    const QFont fixed = fixedFont();
    // Every minimum or fixed width in the dialog is a multiple of this width.
    const int digitWidth = QFontMetrics(fixed).horizontalAdvance(QLatin1Char('0'));

    m_fieldsBox = new QGroupBox(kFieldsIdle, this);
    QFont captionFont = m_fieldsBox->font();
    captionFont.setBold(true);
    captionFont.setUnderline(true);
    m_fieldsBox->setFont(captionFont);

    lbFields = new QListWidget(m_fieldsBox);
    lbFields->setObjectName(QStringLiteral("lbFields"));
    lbFields->setFont(fixed);
    lbFields->setSortingEnabled(true);
    lbFields->setSelectionMode(QAbstractItemView::SingleSelection);
    // Wide enough for the longest field names of the return tables.
    lbFields->setMinimumWidth(digitWidth * 20);
    // The filter retitles the group on focus and turns Enter into a move to the value edit.
    lbFields->installEventFilter(this);
    // Selecting a field loads its condition, if it has one, into the operators and the value edit.
    connect(lbFields, &QListWidget::currentRowChanged, this, [this] { fieldSelected(); });
    connect(lbFields, &QListWidget::itemDoubleClicked, this, [this] { edValue->setFocus(); });

    chResetVoids = new QCheckBox(QStringLiteral("Clear &VOID Indicators"), m_fieldsBox);
    chResetVoids->setObjectName(QStringLiteral("chResetVoids"));
    QFont plain = font();
    plain.setBold(false);
    plain.setUnderline(false);
    chResetVoids->setFont(plain);
    SetHint(chResetVoids,
            QStringLiteral("If checked, the VOID indicator is cleared on returns "
                           "previously marked VOID.|To clear VOIDS, check this box."));
    connect(chResetVoids, &QCheckBox::toggled, this, [this] { UpdateButtons(); });

    auto* fieldsLayout = new QVBoxLayout(m_fieldsBox);
    fieldsLayout->addWidget(lbFields, 1);
    fieldsLayout->addWidget(chResetVoids);

    m_operators = new QButtonGroup(this);
    m_operators->setExclusive(true);
    auto* operatorRow = new QHBoxLayout;
    for (const OperatorButton& entry : kOperators) {
        auto* button = new QToolButton(this);
        button->setText(QLatin1String(entry.text));
        button->setCheckable(true);
        button->setFont(fixed);
        button->setMinimumWidth(digitWidth * 4);
        SetHint(button, QLatin1String(entry.hint));
        // Each button's id is its operator's code, so checkedId() converts straight back to a
        // TFilterOperator.
        m_operators->addButton(button, int(entry.op));
        operatorRow->addWidget(button);
    }
    operatorRow->addStretch();
    connect(m_operators, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { operatorPressed(button); });

    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setFont(fixed);
    edValue->setAlignment(Qt::AlignRight);
    // Allows an optional opening parenthesis, an optional minus, digits and commas, up to two
    // decimals and an optional closing parenthesis; parsedValue reads what passes.
    edValue->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(\(?-?[0-9,]*(\.[0-9]{0,2})?\)?)")), edValue));
    // Room for the longest amount that can be typed, with its separators and parentheses.
    edValue->setFixedWidth(digitWidth * (kValueLength + 4) + 12);
    edValue->installEventFilter(this);

    const auto button = [this](const QString& text, const char* name, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // With no auto-default button, Enter in the dialog is left to eventFilter, which accepts a
        // condition rather than pressing Begin.
        b->setAutoDefault(false);
        if (!hint.isEmpty())
            SetHint(b, hint);
        return b;
    };
    m_accept = button(QStringLiteral("Accept"), "btAccept", QStringLiteral("Accept"));
    m_accept->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_reject = button(QStringLiteral("Reject"), "btReject", QStringLiteral("Reject"));
    m_reject->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    connect(m_accept, &QPushButton::clicked, this, [this] { Accept(); });
    connect(m_reject, &QPushButton::clicked, this, [this] { Reject(); });

    memoFilter = new QPlainTextEdit(this);
    memoFilter->setObjectName(QStringLiteral("memoFilter"));
    memoFilter->setReadOnly(true);
    memoFilter->setFont(fixed);
    memoFilter->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoFilter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One condition: a long field name, an operator and a large amount.
    memoFilter->setMinimumWidth(digitWidth * 36);

    m_begin = button(QStringLiteral("&Begin"), "btBegin", QStringLiteral("Execute this session|"));
    m_refresh = button(QStringLiteral("&Refresh"), "btRefresh", QString());
    m_cancel = button(QStringLiteral("Cancel"), "btCancel", QStringLiteral("Cancel this session|"));
    // Begin and Cancel only close the dialog; the caller reads Filter() or ResetVoids()
    // afterwards.
    connect(m_begin, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_refresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* valueRow = new QHBoxLayout;
    auto* valueLabel = new QLabel(QStringLiteral("Value:"), this);
    valueLabel->setBuddy(edValue);
    valueRow->addWidget(valueLabel);
    valueRow->addWidget(edValue);
    valueRow->addWidget(m_accept);
    valueRow->addWidget(m_reject);
    valueRow->addStretch();

    auto* conditionSide = new QVBoxLayout;
    conditionSide->addLayout(operatorRow);
    conditionSide->addLayout(valueRow);
    conditionSide->addWidget(memoFilter, 1);

    auto* upper = new QHBoxLayout;
    upper->addWidget(m_fieldsBox);
    upper->addLayout(conditionSide, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_begin);
    bottom->addWidget(m_refresh);
    bottom->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 1);
    layout->addLayout(bottom);
    resize(sizeHint().expandedTo(QSize(digitWidth * 64, QFontMetrics(fixed).height() * 18)));

    ClearFilter();
}

// Empties the fields, the conditions, the memo and the value, releases the operators and unchecks
// Clear VOID, leaving the dialog as it is when first built.
void TfmFilterDialog::ClearFilter()
{
    {
        // Blocked so that emptying the list does not run fieldSelected part-way through the reset.
        const QSignalBlocker quiet(lbFields);
        lbFields->clear();
    }
    m_conditions.clear();
    m_memoLines.clear();
    showMemo();
    SetValue(Money());
    releaseOperators();
    chResetVoids->setChecked(false);
    UpdateButtons();
}

// The fields are added to the ones already listed; only ClearFilter empties the list.
void TfmFilterDialog::SetFields(const QStringList& currencyFields)
{
    {
        const QSignalBlocker quiet(lbFields);
        lbFields->addItems(currencyFields);
        // No field is current afterwards, and with signals blocked fieldSelected does not run, so
        // UpdateButtons finds no selection and disables the operators.
        lbFields->setCurrentRow(-1);
    }
    UpdateButtons();
}

QStringList TfmFilterDialog::Fields() const
{
    QStringList fields;
    for (int i = 0; i < lbFields->count(); ++i)
        fields << lbFields->item(i)->text();
    return fields;
}

bool TfmFilterDialog::ResetVoids() const
{
    return chResetVoids->isChecked();
}

QString TfmFilterDialog::GetFilterText() const
{
    return FilterText(m_conditions);
}

TVoidFilter TfmFilterDialog::Filter() const
{
    return {m_conditions, ResetVoids()};
}

void TfmFilterDialog::SelectField(const QString& field)
{
    const QList<QListWidgetItem*> found = lbFields->findItems(field, Qt::MatchFixedString);
    if (found.isEmpty())
        return;
    // Choosing the field that is already current emits no currentRowChanged, so its condition is
    // loaded directly.
    if (lbFields->currentItem() == found.first())
        fieldSelected();
    else
        lbFields->setCurrentItem(found.first());
}

QString TfmFilterDialog::SelectedField() const
{
    const QListWidgetItem* item = lbFields->currentItem();
    return item ? item->text() : QString();
}

// A field without a condition gets a zero value, while whichever operator was pressed stays
// pressed.
void TfmFilterDialog::fieldSelected()
{
    const int index = conditionOf(SelectedField());
    if (index < 0) {
        SetValue(Money());
    } else {
        const TFilterCondition& condition = m_conditions[std::size_t(index)];
        // setChecked emits no buttonClicked, so operatorPressed does not run here and the focus
        // stays where it is.
        m_operators->button(int(condition.op))->setChecked(true);
        SetValue(condition.value);
    }
    UpdateButtons();
}

// A disabled button, meaning no field is selected, is left alone; otherwise the click follows the
// same path as the mouse, through operatorPressed.
void TfmFilterDialog::SetOperator(TFilterOperator op)
{
    QAbstractButton* button = m_operators->button(int(op));
    if (button->isEnabled())
        button->click();
}

std::optional<TFilterOperator> TfmFilterDialog::PressedOperator() const
{
    const int id = m_operators->checkedId();
    if (id < 0)
        return std::nullopt;
    return TFilterOperator(id);
}

void TfmFilterDialog::operatorPressed(QAbstractButton* button)
{
    UpdateButtons();
    if (button->isChecked())
        edValue->setFocus();
}

// Releasing a button in an exclusive group has no effect, so exclusivity is switched off around
// the loop.
void TfmFilterDialog::releaseOperators()
{
    // An exclusive group keeps one button down; it is lifted for the moment of the release.
    m_operators->setExclusive(false);
    for (QAbstractButton* button : m_operators->buttons())
        button->setChecked(false);
    m_operators->setExclusive(true);
}

void TfmFilterDialog::SetValue(Money value)
{
    m_value = value;
    showValue();
}

QString TfmFilterDialog::ValueText() const
{
    return FormatFloat(kValuePicture, m_value);
}

// While the edit has focus it shows the bare amount, for example -1234.50, limited to what can be
// typed; otherwise it shows the formatted form.
void TfmFilterDialog::showValue()
{
    if (edValue->hasFocus()) {
        edValue->setMaxLength(kValueLength);
        edValue->setText(FormatFloat(QStringLiteral("0.00;-0.00"), m_value));
    } else {
        // The formatted amount may be longer than what can be typed.
        edValue->setMaxLength(32767);
        edValue->setText(ValueText());
    }
}

// Only a focused edit can hold text that has not been read yet, because leaving the edit already
// parses it into m_value.
void TfmFilterDialog::takeValue()
{
    if (edValue->hasFocus())
        m_value = parsedValue(edValue->text());
}

// Enter in the value edit calls this while the edit still has focus, so takeValue reads the typed
// text first.
void TfmFilterDialog::Accept()
{
    takeValue();
    const QString field = SelectedField();
    const std::optional<TFilterOperator> op = PressedOperator();
    if (field.isEmpty())
        return;
    const int index = conditionOf(field);
    if (index < 0) {
        // A new condition needs an operator; an existing one keeps its operator when none is
        // pressed and still takes the new value.
        if (!op)
            return;
        m_conditions.push_back({field, *op, m_value});
        m_memoLines << lineOf(m_conditions.back());
    } else {
        TFilterCondition& condition = m_conditions[std::size_t(index)];
        // The update appends a new memo line, so the memo can list a field twice.
        if (op)
            condition.op = *op;
        condition.value = m_value;
        // The earlier line of the field stays until Refresh.
        m_memoLines << lineOf(condition);
    }
    showMemo();
    UpdateButtons();
    lbFields->setFocus();
}

// Removes the selected field's condition and rebuilds the memo, because its lines would otherwise
// still show.
void TfmFilterDialog::Reject()
{
    const int index = conditionOf(SelectedField());
    if (index < 0)
        return;
    m_conditions.erase(m_conditions.begin() + index);
    Refresh();
    UpdateButtons();
}

// Rebuilds the memo with one line per condition, in the order they were added, which drops lines
// left over from updates.
void TfmFilterDialog::Refresh()
{
    m_memoLines.clear();
    for (const TFilterCondition& condition : m_conditions)
        m_memoLines << lineOf(condition);
    showMemo();
    UpdateButtons();
}

void TfmFilterDialog::SetResetVoids(bool on)
{
    chResetVoids->setChecked(on);
}

// Returns the index of the field's condition, or -1 for an empty name or a field that has none.
int TfmFilterDialog::conditionOf(const QString& field) const
{
    if (field.isEmpty())
        return -1;
    for (std::size_t i = 0; i < m_conditions.size(); ++i)
        if (m_conditions[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString TfmFilterDialog::lineOf(const TFilterCondition& condition) const
{
    return condition.field + FilterOperatorText(condition.op) +
           FormatFloat(kMemoPicture, condition.value);
}

void TfmFilterDialog::showMemo()
{
    memoFilter->setPlainText(m_memoLines.join(QLatin1Char('\n')));
}

// The operators need a selected field; Accept also needs a pressed operator; Reject needs a
// condition on the selected field.
void TfmFilterDialog::UpdateButtons()
{
    const bool selected = lbFields->currentItem() != nullptr;
    for (QAbstractButton* button : m_operators->buttons())
        button->setEnabled(selected);
    m_accept->setEnabled(selected && m_operators->checkedId() >= 0);
    m_reject->setEnabled(conditionOf(SelectedField()) >= 0);
    // Begin needs at least one condition shown in the memo, unless Clear VOID is checked, which is
    // enough to go ahead without conditions.
    m_begin->setEnabled((!m_memoLines.isEmpty() && !m_conditions.empty()) ||
                        chResetVoids->isChecked());
}

bool TfmFilterDialog::BeginEnabled() const
{
    return m_begin->isEnabled();
}

bool TfmFilterDialog::AcceptEnabled() const
{
    return m_accept->isEnabled();
}

bool TfmFilterDialog::RejectEnabled() const
{
    return m_reject->isEnabled();
}

// UpdateButtons enables and disables all five buttons together, so the first one speaks for them
// all.
bool TfmFilterDialog::OperatorsEnabled() const
{
    return m_operators->buttons().first()->isEnabled();
}

// The dialog comes to the front with the focus on the field list.
void TfmFilterDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    lbFields->setFocus();
    // The choice is made anew on every use.
    chResetVoids->setChecked(false);
}

bool TfmFilterDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbFields) {
        if (event->type() == QEvent::FocusIn)
            m_fieldsBox->setTitle(kFieldsFocused);
        else if (event->type() == QEvent::FocusOut)
            m_fieldsBox->setTitle(kFieldsIdle);
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter in the list moves to the value edit rather than reaching the dialog.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                edValue->setFocus();
                return true;
            }
        }
    } else if (watched == edValue) {
        if (event->type() == QEvent::FocusIn) {
            // While typing, the plain amount without separators.
            showValue();
        } else if (event->type() == QEvent::FocusOut) {
            // Reads the typed amount before the formatted text replaces it.
            m_value = parsedValue(edValue->text());
            edValue->setMaxLength(32767);
            edValue->setText(ValueText());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter in the value edit accepts the condition when Accept is enabled; otherwise
                // it sends the focus back to the list to pick a field or operator.
                if (m_accept->isEnabled())
                    Accept();
                else
                    lbFields->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
