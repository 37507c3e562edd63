#include "Form1099LtcWindow.h"

#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/StringTable.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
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

TqyLTC* qyLTC = nullptr;

namespace {

// The date certified as the window shows and takes it: "MM/DD/YY", empty for no date.
class TCertifiedEdit : public QLineEdit, public TDataLink
{
public:
    TCertifiedEdit(TDataSource* source, QWidget* parent) : QLineEdit(parent), m_source(source)
    {
        setObjectName(QStringLiteral("edCertified"));
        setPlaceholderText(QStringLiteral("MM/DD/YY"));
        setMaxLength(10);
        source->addLink(this);
        connect(source, &TDataSource::dataChange, this, &TCertifiedEdit::reload);
        connect(source, &TDataSource::stateChange, this, &TCertifiedEdit::reload);
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (!m_source->autoEdit())
                reload();
            else
                m_dirty = true;
        });
        connect(this, &QLineEdit::editingFinished, this,
                [this] { runCommand([this] { commit(); }); });
        reload();
    }
    ~TCertifiedEdit() override
    {
        if (m_source)
            m_source->removeLink(this);
    }

    void reload()
    {
        const QSignalBlocker block(this);
        m_dirty = false;
        Field* f = field();
        setText(f ? CertifiedDateText(f->asDate()) : QString());
    }

    // A text that is no date is refused and the record keeps its date.
    void commit() override
    {
        if (!m_dirty)
            return;
        Field* f = field();
        if (!f)
            return;
        bool ok = false;
        const QDate date = ParseCertifiedDate(text(), ok);
        if (!ok) {
            const QString typed = text();
            reload();
            setFocus();
            ShowError(QStringLiteral("'%1' is not a valid date").arg(typed));
        }
        f->setAsDate(date);
        reload();
    }

private:
    Field* field() const
    {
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
        m_savedInsCityEditWidth = city->width();
        m_savedInsCityEditLeft = city->x();
    }
    if (QWidget* cityPanel = ControlWidget(QStringLiteral("pnInsCity")))
        m_savedInsCityPanelWidth = cityPanel->width();
    arrangeCheckBoxes();
    pairCheckBoxes("chPerDiem", "chReimbursed");
    pairCheckBoxes("chChronic", "chTerminal");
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
    const struct
    {
        const char* name;
        const char* text;
        QRect at;
    } boxes[] = {
        {"chQualified", "(optional)", {3, 16, 88, 20}},
        {"chPerDiem", "Per diem", {2, 16, 60, 20}},
        {"chReimbursed", "Reimbursed", {62, 16, 69, 20}},
        {"chChronic", "Chronically ill", {3, 16, 82, 20}},
        {"chTerminal", "Terminally ill", {86, 16, 80, 20}},
    };
    // The captions of the paper form's check boxes, in the captions' face rather than the data's.
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(10);
    for (const auto& box : boxes) {
        if (auto* check = Control<TDBCheckBox>(QString::fromLatin1(box.name))) {
            check->setText(QString::fromLatin1(box.text));
            check->setFont(small);
            check->setGeometry(box.at);
        }
    }
}

void TqyLTC::pairCheckBoxes(const char* first, const char* second)
{
    auto* a = Control<TDBCheckBox>(QString::fromLatin1(first));
    auto* b = Control<TDBCheckBox>(QString::fromLatin1(second));
    if (!a || !b)
        return;
    // Ticking one of a pair clears its partner: a return has one type of payment and one status.
    const auto exclude = [this](TDBCheckBox* ticked, TDBCheckBox* partner) {
        const TableState state = txForm().state();
        if ((state != TableState::Edit && state != TableState::Insert) || !ticked->isChecked())
            return;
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
    auto* edit = new TCertifiedEdit(&DataSource(), panel);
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
    for (const char* name : {"pnInsState", "pnInsZipCode"})
        if (QWidget* box = ControlWidget(QString::fromLatin1(name)))
            box->setVisible(!foreign);
    city->setCapitalizeFirst(ctx().prefs.CapitalizeFirst);
    if (foreign) {
        city->setFieldName(QStringLiteral("InsStreet3"));
        SetHint(city, LoadStr(509));
        cityPanel->setCaption(LoadStr(510));
        if (QWidget* street = ControlWidget(QStringLiteral("pnInsStreet")))
            cityPanel->resize(street->width(), cityPanel->height());
        if (QWidget* street = ControlWidget(QStringLiteral("edInsStreet")))
            city->setGeometry(street->x(), city->y(), street->width(), city->height());
    } else {
        city->setFieldName(QStringLiteral("InsCity"));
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
        value = dialog && dialog->TruncateTIN() ? MaskTIN(QStringLiteral("SSN"), tin, raw)
                                                : FormatTIN(QStringLiteral("SSN"), tin, false);
        return true;
    }
    if (token == QLatin1String("~DATE")) {
        const QDate certified = row.fieldByName(QStringLiteral("Certified")).asDate();
        value = certified.isValid() ? certified.toString(QStringLiteral("MM/dd/yyyy")) : QString();
        return true;
    }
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
    PrintText(truncateTin ? MaskTIN(QStringLiteral("SSN"), tin, raw)
                          : FormatTIN(QStringLiteral("SSN"), tin, raw),
              57, 10.8f);
    const QDate certified = row.fieldByName(QStringLiteral("Certified")).asDate();
    if (certified.isValid())
        PrintText(certified.toString(QStringLiteral("MMddyyyy")), 60, 19.8f);
}
