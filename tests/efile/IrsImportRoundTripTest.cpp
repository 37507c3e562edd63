#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "core/TextFields.h"
#include "datastore/SeedData.h"
#include "efile/IrsElectronicReporting.h"
#include "efile/ReturnIrsImport.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <memory>

namespace {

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
    static QString plain(const QString& text)
    {
        QString out;
        for (const QChar ch : text)
            out += QLatin1Char(AgencyAscii(ch));
        return out;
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
    TIrsImportOptions import;
    import.clientTin = "987654321";
    import.stateOfProgramCode = [](const QString& code) { return StateOfCfspCode(code);
};
const TReturnRules rules(form);
import.newReturn = [&](Table & row, const TRuleContext& context) {
    rules.insertDefaults(row, "COPY", {}, false, context);
}
;
const TIrsImportScan scan = reader.scan(file, import);
EXPECT_EQ(scan.payers, 1);
EXPECT_EQ(scan.payees, 2);
file.seek(0);
ASSERT_EQ(reader.import(file, *copy, import), 2);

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
            EXPECT_EQ(now.asString().trimmed().toUpper(), plain(was.asString()).toUpper())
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
                         ::testing::Values(ftMISC, ftG, ftH, ftINT, ftLTC, ftR, ft3921, ftDIV,
                                           ftOID, ft5498, ft5498ESA, ft5498SA, ftB, ftA, ftC, ftS,
                                           ftQ, ftPATR, ftSA, ft3922, ft1098, ft1098C, ft1098E,
                                           ft1098T, ftW2G, ftCAP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return FormNameOf(info.param).remove('-').toStdString();
                         });
