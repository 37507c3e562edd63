/*
 * Extends the family window for the 1099-LTC. The constructor saves the design geometry of the
 * insured's city edit and panel, lays out the three check-box groups, makes two pairs mutually
 * exclusive and adds an edit for the Certified date. F6 in edInsCity is routed to ToggleForeign,
 * which comes back through ForeignLayoutChanged. That method rebinds the city edit to InsStreet3
 * or back to InsCity and restores the saved geometry on return to the domestic layout.
 * OwnFormToken and PrintGdiOwnItems supply the insured's TIN, address lines and certified date for
 * printed copies.
 */
#include "Form1099LtcWindow.h"

#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/StringTable.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "db/Table.h"
#include "db/TableDef.h"
#include "forms/1099/Form1099LtcRules.h"
#include "print/PrintFormsDialog.h"
#include "shell/Hints.h"
#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <vector>

// Same registration rule as the other windows: the destructor clears it only while it still points
// at that window.
TqyLTC* qyLTC = nullptr;

namespace {

// The date certified as the window shows and takes it: "MM/DD/YY", empty for no date.
class TCertifiedEdit : public QLineEdit, public TDataLink
{
public:
    // Registers as a link of the data source and reloads whenever its data or state changes.
    // Typing only marks the text dirty, and editingFinished writes it back through commit.
    TCertifiedEdit(TDataSource* source, QWidget* parent) : QLineEdit(parent), m_source(source)
    {
        setObjectName(QStringLiteral("edCertified"));
        setPlaceholderText(QStringLiteral("MM/DD/YY"));
        // The limit of 10 characters is two more than the placeholder's eight.
        setMaxLength(10);
        source->addLink(this);
        connect(source, &TDataSource::dataChange, this, &TCertifiedEdit::reload);
        connect(source, &TDataSource::stateChange, this, &TCertifiedEdit::reload);
        connect(this, &QLineEdit::textEdited, this, [this] {
            // When the source does not enter edit mode by itself, typed text is thrown away by
            // reloading the record's date.
            if (!m_source->autoEdit())
                reload();
            else
                m_dirty = true;
        });
        connect(this, &QLineEdit::editingFinished, this,
                [this] { runCommand([this] { commit(); }); });
        reload();
    }
    // m_source is a QPointer, so a source that has already been destroyed reads as null and no
    // unlink is attempted.
    ~TCertifiedEdit() override
    {
        if (m_source)
            m_source->removeLink(this);
    }

    void reload()
    {
        // Signals are blocked so that setting the text programmatically emits no change signals.
        const QSignalBlocker block(this);
        m_dirty = false;
        Field* f = field();
        // With no open table or no Certified field, the edit is emptied.
        setText(f ? CertifiedDateText(f->asDate()) : QString());
    }

    // A text that is no date is refused and the record keeps its date.
    void commit() override
    {
        // Leaving the edit without typing anything never writes to the field.
        if (!m_dirty)
            return;
        Field* f = field();
        if (!f)
            return;
        bool ok = false;
        const QDate date = ParseCertifiedDate(text(), ok);
        if (!ok) {
            // The typed text is captured before reload overwrites it, so the error message quotes
            // what the user entered.
            const QString typed = text();
            reload();
            setFocus();
            ShowError(QStringLiteral("'%1' is not a valid date").arg(typed));
        }
        f->setAsDate(date);
        // Reloading shows the stored date in the edit's own format and clears the dirty flag.
        reload();
    }

private:
    Field* field() const
    {
        // The field is looked up again on every call, so a closed or swapped table is always
        // noticed.
        Table* table = m_source ? m_source->DataSet() : nullptr;
        if (!table || !table->isActive())
            return nullptr;
        return table->findField(QStringLiteral("Certified"));
    }

    QPointer<TDataSource> m_source;
    bool m_dirty = false;
};

} // namespace

TqyLTC::TqyLTC(const TFormDescriptor& descriptor, QWidget* parent) : T1099Window(descriptor, parent)
{
    qyLTC = this;
    if (QWidget* city = ControlWidget(QStringLiteral("edInsCity"))) {
        // Saved before any foreign switch, so ForeignLayoutChanged(false) can put the box back
        // where the design had it.
        m_savedInsCityEditWidth = city->width();
        m_savedInsCityEditLeft = city->x();
    }
    if (QWidget* cityPanel = ControlWidget(QStringLiteral("pnInsCity")))
        m_savedInsCityPanelWidth = cityPanel->width();
    arrangeCheckBoxes();
    pairCheckBoxes("chPerDiem", "chReimbursed");
    pairCheckBoxes("chChronic", "chTerminal");
    // Built last, so the tab order can place it after chTerminal.
    buildCertifiedEdit();
}

TqyLTC::~TqyLTC()
{
    if (qyLTC == this)
        qyLTC = nullptr;
}

void TqyLTC::arrangeCheckBoxes()
{
    // Two check boxes share a box side by side, as on the paper form.
    struct Item
    {
        const char* name;
        const char* text;
        int left;
    };
    // Each item gives a check box, its caption and its design left edge in pixels within the
    // parent box.
    const std::vector<std::vector<Item>> groups = {
        {{"chQualified", "(optional)", 3}},
        {{"chPerDiem", "Per diem", 2}, {"chReimbursed", "Reimbursed", 62}},
        {{"chChronic", "Chronically ill", 3}, {"chTerminal", "Terminally ill", 86}},
    };
    constexpr int gap = 2;
    // The width a caption needs: the mark, its spacing and the text, without the style's slack.
    const auto needed = [](const TDBCheckBox* check) {
        // The needed width is the x of the contents rectangle (the mark plus its spacing), plus
        // the text's advance, plus 2.
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect text =
            check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        return text.x() + check->fontMetrics().horizontalAdvance(check->text()) + 2;
    };
    for (const std::vector<Item>& group : groups) {
        std::vector<TDBCheckBox*> checks;
        for (const Item& item : group) {
            auto* check = Control<TDBCheckBox>(QString::fromLatin1(item.name));
            if (!check)
                break;
            check->setText(QString::fromLatin1(item.text));
            checks.push_back(check);
        }
        // A group is skipped if any box is missing (the break leaves checks short) or if its first
        // box has no parent.
        if (checks.size() != group.size() || !checks.front()->parentWidget())
            continue;
        const int right = checks.front()->parentWidget()->width() - 2;
        // The captions are in the paper form's face rather than the data's; where the desktop's
        // face is wider, a smaller size keeps both captions whole in their box.
        QFont small(QStringLiteral("Arial"));
        // Tries pixel sizes 10 down to 7 and keeps the first that fits. If none fits, the captions
        // stay at 7. For example, with a left edge of 2 and widths of 55 and 70, packed = 0 + 57 +
        // 72 = 129, which must not exceed right.
        for (int pixels = 10; pixels >= 7; --pixels) {
            small.setPixelSize(pixels);
            int packed = group.front().left - gap;
            for (TDBCheckBox* check : checks) {
                check->setFont(small);
                packed += gap + needed(check);
            }
            if (packed <= right)
                break;
        }
        // Each where the form has it, pushed right past its partner and the group pulled back
        // left as far as it would run past the box's edge.
        std::vector<QRect> places;
        int previousRight = -gap;
        for (std::size_t i = 0; i < checks.size(); ++i) {
            // Each box starts at its design left or 2 pixels past the previous box, whichever is
            // further right. For example, Per diem at 2 with width 55 ends at 57, so Reimbursed
            // keeps its design left of 62.
            const int left = std::max(group[i].left, previousRight + gap);
            places.emplace_back(left, 16, needed(checks[i]), 20);
            previousRight = places.back().x() + places.back().width();
        }
        // The overflow is how far the last box runs past right, capped so the first box stays at x
        // ≥ 1. For example, an end of 140 against a right of 130, with the first box at 2, gives
        // min(10, 1) = 1.
        const int overflow = std::min(std::max(0, previousRight - right), places.front().x() - 1);
        for (std::size_t i = 0; i < checks.size(); ++i)
            checks[i]->setGeometry(places[i].translated(-std::max(0, overflow), 0));
    }
}

void TqyLTC::pairCheckBoxes(const char* first, const char* second)
{
    auto* a = Control<TDBCheckBox>(QString::fromLatin1(first));
    auto* b = Control<TDBCheckBox>(QString::fromLatin1(second));
    // Both boxes must exist for the pair to be wired.
    if (!a || !b)
        return;
    // Ticking one of a pair clears its partner: a return has one type of payment and one status.
    const auto exclude = [this](TDBCheckBox* ticked, TDBCheckBox* partner) {
        const TableState state = txForm().state();
        // Only a tick made while the record is in edit or insert clears the partner. Unticking
        // changes nothing.
        if ((state != TableState::Edit && state != TableState::Insert) || !ticked->isChecked())
            return;
        // The partner's field is written directly and then the partner reloads, because the field
        // change alone is not shown to it here.
        txForm().fieldByName(partner->fieldName()).setAsBool(false);
        partner->reload();
    };
    connect(a, &QCheckBox::clicked, this, [a, b, exclude] { runCommand([&] { exclude(a, b); }); });
    connect(b, &QCheckBox::clicked, this, [a, b, exclude] { runCommand([&] { exclude(b, a); }); });
}

void TqyLTC::buildCertifiedEdit()
{
    auto* panel = Control<TTaxPanel>(QStringLiteral("pnCertified"));
    if (!panel)
        return;
    // The edit is parented to the panel, which therefore owns it.
    auto* edit = new TCertifiedEdit(&DataSource(), panel);
    // The edit takes edInsZip's font and vertical placement, and spans the panel with 3-pixel
    // margins.
    if (QWidget* like = ControlWidget(QStringLiteral("edInsZip"))) {
        edit->setFont(like->font());
        edit->setGeometry(3, like->y(), panel->width() - 6, like->height());
    }
    edit->setFrame(false);
    edit->setAutoFillBackground(true);
    edit->installEventFilter(this);
    if (QWidget* before = ControlWidget(QStringLiteral("chTerminal")))
        QWidget::setTabOrder(before, edit);
}

bool TqyLTC::eventFilter(QObject* watched, QEvent* event)
{
    // F6 in the insured's city box switches the foreign layout as it does in the city box.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6 &&
        watched->objectName() == QLatin1String("edInsCity")) {
        runCommand([this, watched] { ToggleForeign(qobject_cast<QWidget*>(watched)); });
        return true;
    }
    return T1099Window::eventFilter(watched, event);
}

void TqyLTC::ForeignLayoutChanged(bool foreign)
{
    auto* city = Control<TDBEdit>(QStringLiteral("edInsCity"));
    auto* cityPanel = Control<TTaxPanel>(QStringLiteral("pnInsCity"));
    if (!city || !cityPanel)
        return;
    // State and ZIP boxes are hidden while the foreign layout is on.
    for (const char* name : {"pnInsState", "pnInsZipCode"})
        if (QWidget* box = ControlWidget(QString::fromLatin1(name)))
            box->setVisible(!foreign);
    city->setCapitalizeFirst(ctx().prefs.CapitalizeFirst);
    // Foreign: the city edit is bound to InsStreet3, and the panel and edit are stretched to the
    // street box's width and left edge. Domestic: the edit goes back to InsCity at the saved
    // design geometry.
    if (foreign) {
        RebindEdit(*city, QStringLiteral("InsStreet3"));
        SetHint(city, LoadStr(509));
        cityPanel->setCaption(LoadStr(510));
        if (QWidget* street = ControlWidget(QStringLiteral("pnInsStreet")))
            cityPanel->resize(street->width(), cityPanel->height());
        if (QWidget* street = ControlWidget(QStringLiteral("edInsStreet")))
            city->setGeometry(street->x(), city->y(), street->width(), city->height());
    } else {
        RebindEdit(*city, QStringLiteral("InsCity"));
        SetHint(city, QString());
        cityPanel->setCaption(QStringLiteral("INSURED'S City"));
        cityPanel->resize(m_savedInsCityPanelWidth, cityPanel->height());
        city->setGeometry(m_savedInsCityEditLeft, city->y(), m_savedInsCityEditWidth,
                          city->height());
    }
}

bool TqyLTC::OwnFormToken(const QString& token, QString& value)
{
    Table& row = txForm();
    if (token == QLatin1String("~ITIN")) {
        const QString tin = row.fieldByName(QStringLiteral("InsTIN")).asString();
        TGDIDlg* dialog = TGDIDlg::instance();
        const bool raw = ctx().prefs.SuppressDashes;
        // The masked TIN honours SuppressDashes; the full TIN is formatted with false for that
        // argument.
        value = dialog && dialog->TruncateTIN() ? MaskTIN(QStringLiteral("SSN"), tin, raw)
                                                : FormatTIN(QStringLiteral("SSN"), tin, false);
        return true;
    }
    if (token == QLatin1String("~DATE")) {
        const QDate certified = row.fieldByName(QStringLiteral("Certified")).asDate();
        // No valid date gives an empty value, so the token still counts as handled.
        value = certified.isValid() ? certified.toString(QStringLiteral("MM/dd/yyyy")) : QString();
        return true;
    }
    // Only "~I.1" to "~I.6" are accepted. For example, "~I.3" gives address line index 2, and a
    // non-digit has a digitValue of -1, so it is refused.
    if (token.startsWith(QLatin1String("~I.")) && token.size() == 4) {
        const int line = token.at(3).digitValue();
        if (line < 1 || line > 6)
            return false;
        value = InsuredAddressLines(row).at(line - 1);
        return true;
    }
    return false;
}

void TqyLTC::PrintGdiOwnItems(bool fedCopyA, bool truncateTin)
{
    Table& row = txForm();
    const QStringList insured = InsuredAddressLines(row);
    // Copies other than Copy A print five insured lines at column 41, rows 12.8 to 16.8. Copy A
    // prints only the city-state-ZIP line, or InsStreet3 when foreign, at row 17.8.
    if (!fedCopyA) {
        for (int i = 0; i < 5; ++i)
            PrintText(insured.at(i), 41, 12.8f + float(i));
    } else {
        const QString zip = row.fieldByName(QStringLiteral("InsZip")).asString().trimmed();
        PrintText(row.fieldByName(QStringLiteral("Foreign")).asBool()
                      ? row.fieldByName(QStringLiteral("InsStreet3")).asString()
                      : CityStateZip40(row.fieldByName(QStringLiteral("InsCity")).asString(),
                                       row.fieldByName(QStringLiteral("InsState")).asString(), zip,
                                       QString()),
                  41, 17.8f);
    }
    const QString tin = row.fieldByName(QStringLiteral("InsTIN")).asString();
    const bool raw = ctx().prefs.SuppressDashes;
    // The TIN is printed at column 57, row 10.8. The masked and the full form both honour
    // SuppressDashes here.
    PrintText(truncateTin ? MaskTIN(QStringLiteral("SSN"), tin, raw)
                          : FormatTIN(QStringLiteral("SSN"), tin, raw),
              57, 10.8f);
    const QDate certified = row.fieldByName(QStringLiteral("Certified")).asDate();
    // The date prints without separators as MMddyyyy, and only when it is valid.
    if (certified.isValid())
        PrintText(certified.toString(QStringLiteral("MMddyyyy")), 60, 19.8f);
}
