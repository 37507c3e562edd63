#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "core/TextFields.h"
#include "datastore/SeedData.h"
#include "efile/IrsElectronicReporting.h"
#include "efile/ReturnIrsImport.h"
#include "forms/DateFacts.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTypes.h"
#include "support/FormTypeParamName.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>
#include <memory>

namespace {

// Every type whose returns the IRS file carries.
constexpr int kTypesThatReadBack[] = {
    ftMISC, ftG,       ftH,      ftINT,   ftLTC,   ftR,     ft3921, ftDIV, ftOID,
    ft5498, ft5498ESA, ft5498SA, ftB,     ftA,     ftC,     ftS,    ftQ,   ftPATR,
    ftSA,   ft3922,    ft1098,   ft1098C, ft1098E, ft1098T, ftW2G,  ftCAP};

// A type's returns written to IRSTAX and imported into another client of the same TIN come
// back field by field: every field the import reads, with the agency file's plain ASCII.
class IrsImportRoundTrip : public EfileTest, public ::testing::WithParamInterface<int>
{
protected:
    IrsImportRoundTrip() : form(*FormDescriptorOf(GetParam()))
    {
        setClient("CFSP", true);
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
        source = openTable("ACME");
        copy = openTable("COPY");
    }
    ~IrsImportRoundTrip() override
    {
        source.reset();
        copy.reset();
    }
    std::unique_ptr<Table> openTable(const QString& client)
    {
        EXPECT_TRUE(dm->EnsureFormTable(form.tableCode, client));
        auto table = std::make_unique<Table>(dm->CurrentYear(), form.tableCode + client);
        table->setIndexName("IX_DEFAULT");
        table->open();
        return table;
    }

    // Every position of the type's import gets a value of its own.
    void fill(Table& t, bool foreign)
    {
        int n = 0;
        for (const TIrsImportPosition& p : IrsImportPositions(form)) {
            ++n;
            const QString& field = p.field;
            Field& f = t.fieldByName(field);
            switch (p.rule) {
            case TIrsImportPosition::Rule::Amount:
                f.setAsMoney(Money::fromCents(n * 10101 + (foreign ? 7 : 0)));
                break;
            case TIrsImportPosition::Rule::Flag:
                // Of two flags that share a position only the first is set.
                if (p.mark == '1' || field == "SecondTINNotice")
                    f.setAsBool(true);
                break;
            case TIrsImportPosition::Rule::Count:
                f.setAsInteger(7);
                break;
            case TIrsImportPosition::Rule::Date:
                f.setAsDate(QDate(2010, 3, 15));
                break;
            case TIrsImportPosition::Rule::Text:
            case TIrsImportPosition::Rule::AsItStands:
                f.setAsString(textFor(field, p.to - p.from + 1));
                break;
            case TIrsImportPosition::Rule::Code:
                f.setAsString(codeFor(field));
                break;
            case TIrsImportPosition::Rule::CodedNumber:
                f.setAsInteger(25);
                break;
            case TIrsImportPosition::Rule::Decimal:
                f.setAsFloat(foreign ? 100 : 12.5);
                break;
            }
        }
        if (form.hasAccount)
            set(t, "Account", "ACC-" + QString::number(foreign));
        if (form.cfsp && !foreign)
            set(t, "CFSP", "OH"); // a foreign payee files no state
        if (t.findField("State1"))
            set(t, "State1", "OH");
        if (foreign) {
            set(t, "Foreign", true);
            set(t, "Street3", "Lyon 69001 France");
            set(t, "City", "");
            set(t, "State", "");
            set(t, "Zip", "");
        }
        set(t, "Name2", "Société Générale");
        if (t.findField("Street2"))
            set(t, "Street2", "");
    }
    static QString textFor(const QString& field, int width)
    {
        if (field == "InsTIN")
            return "444556666";
        if (field == "InsState")
            return "OH";
        if (field == "InsZip")
            return "436041234";
        if (field == "Box3")
            return "2009";
        // A description that the file joins to its second line reads back split where its
        // first line ends when that line is full.
        if (field == "Description1")
            return TakeLeft(QStringLiteral("Des Zoë, the whole first line"), width);
        if (field == "Other1")
            return TakeLeft(QStringLiteral("Zoë Holdings Incorporated of Ohio"), width);
        return TakeLeft(QStringLiteral("%1 %2").arg(field.left(3), "Zoë"), width);
    }
    // A code of the field's grammar, in the order the file carries it.
    static QString codeFor(const QString& field)
    {
        if (field == "DistCode")
            return "7A";
        if (field == "RothDate")
            return "2008";
        if (field == "Box13b")
            return "2005";
        if (field == "Box13c")
            return "PO";
        if (field == "Box14b")
            return "QR";
        if (field == "Box3Type")
            return "4";
        if (field == "DistributionCode")
            return "3";
        ADD_FAILURE() << "no code for " << field.toStdString();
        return {};
    }
    // The fields the import reads for a payee at home or abroad; the insured's second name
    // line is not filed.
    QStringList compared(bool foreign) const
    {
        QStringList fields{"TINType", "TIN",   "Name1", "Name2",  "Street",  "Street2",
                           "City",    "State", "Zip",   "ZipExt", "Foreign", "Street3"};
        if (form.recipientShape == TRecipientShape::Narrow)
            fields.removeAll("Street2");
        if (form.hasAccount)
            fields << "Account";
        if (form.cfsp)
            fields << "CFSP";
        using Address = TIrsImportPosition::Address;
        for (const TIrsImportPosition& p : IrsImportPositions(form)) {
            const QString& field = p.field;
            if (p.address == (foreign ? Address::Domestic : Address::Foreign) ||
                field == "InsName2")
                continue;
            if (!fields.contains(field))
                fields << field;
        }
        return fields;
    }

    const TFormDescriptor& form;
    std::unique_ptr<Table> source, copy;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

} // namespace

TEST_P(IrsImportRoundTrip, EveryFieldComesBack)
{
    AppendReturn(*source, "ACME", "José Müller", "mull", [&](Table& t) { fill(t, false); });
    AppendReturn(*source, "ACME", "Anne Dupont", "dupo", [&](Table& t) { fill(t, true); });
    WriteMagFile(*dm, *source, *MagLayoutOfFormType(GetParam()), options);

    QFile file(folder + "/IRSTAX");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TReturnIrsImport reader(form);
    TIrsImportOptions reading;
    reading.clientTin = "987654321";
    reading.stateOfProgramCode = [](const QString& code) { return StateOfCfspCode(code); };
    const TReturnRules rules(form);
    reading.newReturn = [&](Table& row, const TRuleContext& context) {
        rules.insertDefaults(row, "COPY", {}, false, context);
    };
    const TIrsImportScan scan = reader.scan(file, reading);
    EXPECT_EQ(scan.payers, 1);
    EXPECT_EQ(scan.payees, 2);
    file.seek(0);
    ASSERT_EQ(reader.import(file, *copy, reading), 2);

    source->first();
    copy->first();
    for (int i = 0; i < 2; ++i) {
        for (const QString& field : compared(i == 1)) {
            const Field& was = source->fieldByName(field);
            const Field& now = copy->fieldByName(field);
            if (was.type() == FieldType::Boolean)
                EXPECT_EQ(now.asBool(), was.asBool())
                    << form.formName.toStdString() << " " << field.toStdString() << " return " << i;
            else if (was.type() == FieldType::Text)
                EXPECT_EQ(now.asString().trimmed().toUpper(),
                          AgencyAsciiText(was.asString()).toUpper())
                    << form.formName.toStdString() << " " << field.toStdString() << " return " << i;
            else
                EXPECT_EQ(now.asString(), was.asString())
                    << form.formName.toStdString() << " " << field.toStdString() << " return " << i;
        }
        source->next();
        copy->next();
    }
}

INSTANTIATE_TEST_SUITE_P(TheTypesThatReadBack, IrsImportRoundTrip,
                         ::testing::ValuesIn(kTypesThatReadBack), FormTypeParamName);

// --- a new return and one with every box filled ---------------------------------------------

namespace {

// What a type's import gives back otherwise than the return that was filed: the fields it does
// not read keep what a new return starts with, however the filed return held them; a tax the
// file carries as the sum of several fields comes back as that sum.
struct ReadBackFacts
{
    QStringList notRead;
    std::map<QString, QStringList> sumOf;
};

const std::map<int, ReadBackFacts>& readBackFacts()
{
    static const std::map<int, ReadBackFacts> facts = {
        // The states' incomes and taxes: the file carries the taxes' sum, which is not read.
        {ftMISC,
         {{"State1", "State1IncomeTax", "State1Income", "State2", "State2IncomeTax",
           "State2Income"}}},
        {ftDIV, {}},
        {ftINT, {}},
        {ftOID, {}},
        {ftPATR, {{"Box10Type"}}},
        {ftA, {}},
        {ftB, {{"CorporateLine1", "CorporateLine2"}}},
        {ftC, {{"Description3"}}},
        {ftCAP, {}},
        {ftG, {{"BlankBox"}}},
        {ftH, {}},
        {ftQ, {{"FMV", "DistCode"}}},
        {ftR,
         {{"OtherPct", "State1Dist", "Local1", "Local1Dist", "State2", "State2Tax", "State2Dist",
           "Local2", "Local2Tax", "Local2Dist"},
          {{"State1Tax", {"State1Tax", "State2Tax"}}, {"Local1Tax", {"Local1Tax", "Local2Tax"}}}}},
        {ftS, {{"Description3", "Description4"}}},
        // The insured's second name and street lines are not filed; a domestic insured's
        // foreign line neither.
        {ftLTC, {{"InsName2", "InsStreet2", "InsStreet3"}}},
        {ftSA, {}},
        {ft1098,
         {{"OwnedFrom", "OwnedTo", "TotalShares", "MntPaidPct", "RETax", "Amortization",
           "CapitalReserve", "Desc1", "Desc2", "Desc3", "Desc4"}}},
        {ft1098C, {}},
        {ft1098E, {}},
        {ft1098T, {}},
        {ft3921, {{"Other3", "Other4"}}},
        {ft3922, {}},
        {ft5498, {}},
        {ft5498ESA, {}},
        {ft5498SA, {}},
        {ftW2G, {{"Box3Amount"}}},
    };
    return facts;
}

class IrsImportReadsBack : public IrsImportRoundTrip
{
protected:
    IrsImportReadsBack() : rules(form) { context.taxYear = 2010; }

    // A return as a new one starts, with the payee and what a save and the file require of it
    // (the type's required boxes, a date or a code the save requires, a code the file needs),
    // which the save takes; then the case's boxes.
    void saveNew(const std::function<void(Table&)>& boxes = {})
    {
        Table& t = *source;
        t.append();
        rules.insertDefaults(t, "ACME", {}, false, context);
        set(t, "TINType", "SSN");
        set(t, "TIN", "111223333");
        set(t, "Name1", "Zoë Newman");
        set(t, "Street", "12 Oak Ave");
        set(t, "City", "Akron");
        set(t, "State", "OH");
        set(t, "Zip", "44308");
        const auto required = [&](const QString& field) {
            return !field.isEmpty() &&
                   std::any_of(form.required.begin(), form.required.end(),
                               [&](const TRequiredInput& r) { return r.field == field; });
        };
        int n = 0;
        for (const TFormField& f : form.fields) {
            ++n;
            if (!f.requiredFirst.isEmpty() || !f.neededText.isEmpty() || required(f.field))
                fillBox(t, f, n);
        }
        const RuleResult refusal = rules.check(t, context);
        EXPECT_FALSE(refusal) << refusal->message.toStdString();
        if (boxes)
            boxes(t);
        t.post();
    }
    // Every box of the type holds a value of its own, as a user may type it.
    void fillEveryBox(Table& t)
    {
        int n = 0;
        for (const TFormField& f : form.fields)
            fillBox(t, f, ++n);
        if (form.hasAccount)
            set(t, "Account", "ACC-1");
        if (form.cfsp)
            set(t, "CFSP", "OH");
    }
    void fillBox(Table& t, const TFormField& f, int n)
    {
        Field& field = t.fieldByName(f.field);
        using Kind = TFormField::Kind;
        switch (f.kind) {
        case Kind::Amount:
            field.setAsMoney(Money::fromCents(10101 * n));
            break;
        case Kind::Check:
            if (!sharesItsMark(f.field))
                field.setAsBool(true);
            break;
        case Kind::Text:
            // 1099-Q's distribution code takes a digit of 1 to 6.
            field.setAsString(!f.grammar             ? textOf(f)
                              : form.formType == ftQ ? QStringLiteral("3")
                                                     : codeFor(f.field));
            break;
        case Kind::State:
            field.setAsString("OH");
            break;
        case Kind::Integer:
            field.setAsInteger(f.grammar ? 25 : 7);
            break;
        case Kind::Date:
            field.setAsDate(QDate(2010, 3, 15));
            break;
        case Kind::Decimal:
            field.setAsFloat(12.5);
            break;
        }
    }
    // A mark that stands where an earlier mark of the payee record stands, or a later mark of a
    // box that takes one: it stays clear.
    bool sharesItsMark(const QString& field) const
    {
        for (const TMarkGroup& group : form.markGroups)
            for (std::size_t i = 1; i < group.marks.size(); ++i)
                if (group.marks[i].field == field)
                    return true;
        const TMagLayout& layout = *MagLayoutOfFormType(form.formType);
        for (const MagField& own : layout.fields) {
            if (own.put != MagPut::Flag)
                continue;
            if (QLatin1String(own.source) == field)
                return false;
            for (const MagField& later : layout.fields)
                if (later.position == own.position && QLatin1String(later.source) == field)
                    return true;
        }
        return false;
    }
    // A text as wide as the import reads it back, so that joined lines split again where they
    // were joined: the line read as the rest of a joined field fills it but for the joint's
    // blank, and the lines after it are not filed.
    QString textOf(const TFormField& f) const
    {
        for (const MagField& own : MagLayoutOfFormType(form.formType)->fields)
            if (own.readRest && QLatin1String(own.readRest) == f.field &&
                (own.put == MagPut::Joined || own.put == MagPut::JoinedRaw)) {
                const int width = own.width - own.readWidth - 1;
                return TakeLeft(textFor(f.field, width) + QStringLiteral(", the rest"), width);
            }
        return textFor(f.field, widthOf(f.field));
    }
    int widthOf(const QString& field) const
    {
        for (const TIrsImportPosition& p : IrsImportPositions(form))
            if (p.field == field)
                return p.to - p.from + 1;
        return source->fieldByName(field).size();
    }
    // The fields the user sees on the return: the payee block and the type's own.
    QStringList boxes() const
    {
        QStringList fields = compared(false);
        for (const TFormField& f : form.fields)
            if (!fields.contains(f.field))
                fields << f.field;
        return fields;
    }
    // Each return written and imported: what the copy holds is what was filed, but for the
    // fields the import does not read, which hold what a new return starts with.
    void expectReadBack(int returns)
    {
        WriteMagFile(*dm, *source, *MagLayoutOfFormType(GetParam()), options);
        QFile file(folder + "/IRSTAX");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const TReturnIrsImport reader(form);
        TIrsImportOptions reading;
        reading.clientTin = "987654321";
        reading.stateOfProgramCode = [](const QString& code) { return StateOfCfspCode(code); };
        reading.newReturn = [&](Table& row, const TRuleContext& rowContext) {
            rules.insertDefaults(row, "COPY", {}, false, rowContext);
        };
        ASSERT_EQ(reader.import(file, *copy, reading), returns);

        copy->append();
        rules.insertDefaults(*copy, "COPY", {}, false, context);
        QMap<QString, QString> fresh;
        for (const QString& field : boxes())
            fresh[field] = copy->fieldByName(field).asString();
        copy->cancel();

        const ReadBackFacts& facts = readBackFacts().at(form.formType);
        source->first();
        copy->first();
        for (int i = 0; i < returns; ++i, source->next(), copy->next()) {
            for (const QString& field : boxes()) {
                SCOPED_TRACE(field.toStdString() + " of return " + std::to_string(i));
                const Field& was = source->fieldByName(field);
                const Field& now = copy->fieldByName(field);
                if (facts.notRead.contains(field)) {
                    EXPECT_EQ(now.asString(), fresh.value(field));
                } else if (facts.sumOf.contains(field)) {
                    Money sum;
                    for (const QString& part : facts.sumOf.at(field))
                        sum += source->fieldByName(part).asMoney();
                    EXPECT_EQ(now.asMoney().wholeCents(), sum.wholeCents());
                } else if (was.type() == FieldType::Text)
                    EXPECT_EQ(now.asString().trimmed().toUpper(),
                              AgencyAsciiText(was.asString()).trimmed().toUpper());
                else
                    EXPECT_EQ(now.asString(), was.asString());
            }
        }
    } // namespace

    TReturnRules rules;
    TRuleContext context;
};

} // namespace

// A return left as a new one starts (its optional boxes blank, a date not yet known among them)
// and one with every box filled come back with the same boxes, but for what the type's import
// does not read.
TEST_P(IrsImportReadsBack, NewAndFullReturnsComeBackWithTheirBoxes)
{
    ASSERT_TRUE(readBackFacts().contains(form.formType));
    saveNew();
    saveNew([&](Table& t) { fillEveryBox(t); });
    expectReadBack(2);
}

// A date that a save does not require, left blank (a date not yet known, also one that a new
// return starts with), is filed blank and comes back blank, not as the date a new return of
// the other client starts with.
TEST_P(IrsImportReadsBack, DatesLeftBlankComeBackBlank)
{
    QStringList blanked;
    saveNew([&](Table& t) {
        for (const TFormField& f : form.fields)
            if (f.kind == TFormField::Kind::Date && f.requiredFirst.isEmpty()) {
                t.fieldByName(f.field).clear();
                blanked << f.field;
            }
    });
    expectReadBack(1);
    copy->first();
    for (const QString& field : blanked) {
        if (!readBackFacts().at(form.formType).notRead.contains(field)) {
            EXPECT_TRUE(IsNoDate(copy->fieldByName(field))) << field.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TheTypesThatReadBack, IrsImportReadsBack,
                         ::testing::ValuesIn(kTypesThatReadBack), FormTypeParamName);

// --- the golden files ------------------------------------------------------------------------

namespace {

class GoldenIrsFiles : public EfileTest
{
};

// The payer TINs of a file of one type of return, and that type's code; an empty code for a
// file of several types.
struct FilePayers
{
    QString typeOfReturn;
    QStringList tins;
    int payees = 0;
};

FilePayers payersOf(const QStringList& records)
{
    FilePayers payers;
    for (const QString& record : records) {
        if (record.startsWith(QLatin1Char('B')))
            ++payers.payees;
        if (!record.startsWith(QLatin1Char('A')))
            continue;
        const QString code = record.mid(25, 2).trimmed();
        if (!payers.tins.isEmpty() && code != payers.typeOfReturn)
            return {};
        payers.typeOfReturn = code;
        if (!payers.tins.contains(record.mid(11, 9)))
            payers.tins << record.mid(11, 9);
    }
    return payers;
}

} // namespace

// Every hand-reviewed file of one type of return that this program writes imports whole through
// the type's own descriptor, with and without the payment amounts: each payee of each payer
// becomes a return.
TEST_F(GoldenIrsFiles, EachImportsWhole)
{
    int files = 0;
    QDirIterator it(QStringLiteral(QY_IRSTAX_GOLDEN), {QStringLiteral("*.irstax")});
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(it.fileName().toStdString());
        const FilePayers payers = payersOf(RecordsOf(path));
        const TMagLayout* layout = MagLayoutOfTypeOfReturn(payers.typeOfReturn);
        if (!layout || payers.payees == 0)
            continue;
        ++files;
        const TFormDescriptor& form = *FormDescriptorOf(layout->formType);
        const QString client = QStringLiteral("G%1").arg(files);
        ASSERT_TRUE(dm->EnsureFormTable(form.tableCode, client));
        Table table(dm->CurrentYear(), form.tableCode + client);
        table.setIndexName("IX_DEFAULT");
        table.open();
        const TReturnRules rules(form);
        const TReturnIrsImport reader(form);
        for (const bool amounts : {true, false}) {
            int written = 0;
            for (const QString& tin : payers.tins) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                TIrsImportOptions options;
                options.clientTin = tin;
                options.includeAmounts = amounts;
                options.stateOfProgramCode = [](const QString& code) {
                    return StateOfCfspCode(code);
                };
                options.newReturn = [&](Table& row, const TRuleContext& context) {
                    rules.insertDefaults(row, client, {}, false, context);
                };
                try {
                    written += reader.import(file, table, options);
                } catch (const EIrsImportRefused& refused) {
                    ADD_FAILURE() << "record " << refused.record() << ": "
                                  << refused.message().toStdString();
                }
            }
            EXPECT_EQ(written, payers.payees) << (amounts ? "with" : "without") << " the amounts";
        }
    }
    EXPECT_NE(files, 0) << "no golden file was found";
}
