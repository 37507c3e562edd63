#include "W2Totals.h"

#include "EmployerStateIds.h"
#include "FicaComputation.h"
#include "core/MessageFormat.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"

namespace {

// Each amount counts with its whole cents, as the wage file writes it.
Money cents(Money amount)
{
    return Money::fromCents(amount.wholeCents());
}

// Box 14 is free text ("DI 52.10", "(125.50)"): its digits and periods, without a sign.
Money box14Amount(const QString& line)
{
    Money value;
    if (!Money::parse(ParseAmountText(line), value))
        return Money();
    return cents(value.isNegative() ? -value : value);
}

// The state as the W-3 names it: the family-leave plan pseudo state is New Jersey.
QString w3State(const QString& code)
{
    return code == QLatin1String("99") ? QStringLiteral("NJ") : code;
}

// The W-3 figures by their names in the raw layouts.
const std::pair<const char*, Money TW3Totals::*> w3Figures[] = {
    {"Wages", &TW3Totals::Wages},           {"Federal", &TW3Totals::Federal},
    {"SSWages", &TW3Totals::SSWages},       {"SSTax", &TW3Totals::SSTax},
    {"MDWages", &TW3Totals::MDWages},       {"MDTax", &TW3Totals::MDTax},
    {"SSTips", &TW3Totals::SSTips},         {"AllTips", &TW3Totals::AllTips},
    {"AdvEIC", &TW3Totals::AdvEIC},         {"DepCare", &TW3Totals::DepCare},
    {"Nonqual", &TW3Totals::Nonqual},       {"Deferred", &TW3Totals::Deferred},
    {"HireExempt", &TW3Totals::HireExempt}, {"StateWages", &TW3Totals::StateWages},
    {"StateTax", &TW3Totals::StateTax},     {"LocalWages", &TW3Totals::LocalWages},
    {"LocalTax", &TW3Totals::LocalTax}};

} // namespace

std::optional<Money> W3Figure(const TW3Totals& w3, const char* name)
{
    for (const auto& [figure, member] : w3Figures)
        if (qstrcmp(figure, name) == 0)
            return w3.*member;
    return std::nullopt;
}

QStringList W3FigureNames()
{
    QStringList names;
    for (const auto& figure : w3Figures)
        names.append(QLatin1String(figure.first));
    return names;
}

std::optional<QString> W3Text(const TW3Totals& w3, const char* name)
{
    static const std::pair<const char*, QString TW3Totals::*> texts[] = {
        {"State", &TW3Totals::State},
        {"StateId", &TW3Totals::StateId},
        {"RecapText", &TW3Totals::RecapText}};
    for (const auto& [text, member] : texts)
        if (qstrcmp(text, name) == 0)
            return w3.*member;
    return std::nullopt;
}

TW2Totals TW2Totals::tally(Table& w2s, Mode mode, const TEmployerStateIds& stateIds,
                           const std::function<void()>& step)
{
    TW2Totals totals;
    const QStringList& amounts = FormDescriptorOf(ftW2)->insertAmounts;
    for (const QString& name : amounts)
        totals.m_sums.insert(name, Money());
    TW3Totals& w3 = totals.m_w3;

    w2s.first();
    while (!w2s.eof()) {
        if (step)
            step();
        const bool counted =
            !w2s.fieldByName(QStringLiteral("Void")).asBool() &&
            (mode == Mode::Totals || w2s.fieldByName(QStringLiteral("Summary")).asBool());
        if (counted) {
            w3.TinHash += TinHashValue(w2s.fieldByName(QStringLiteral("TIN")).asString());
            for (const QString& name : amounts)
                totals.m_sums[name] += cents(w2s.fieldByName(name).asMoney());
            for (int slot = 1; slot <= 4; ++slot) {
                const QString code =
                    w2s.fieldByName(QStringLiteral("B12Code%1").arg(slot)).asString().trimmed();
                const Money amount =
                    cents(w2s.fieldByName(QStringLiteral("B12Amt%1").arg(slot)).asMoney());
                if (TFicaComputation::IsFicaDeferralCode(code))
                    w3.Deferred += amount;
                else if (code == QLatin1String("CC"))
                    w3.HireExempt += amount;
            }
            for (int line = 1; line <= 3; ++line)
                totals.m_box14[line - 1] +=
                    box14Amount(w2s.fieldByName(QStringLiteral("B14Line%1").arg(line)).asString());
            for (const char* slot : {"State1", "State2"}) {
                const QString state =
                    w3State(w2s.fieldByName(QLatin1String(slot)).asString().trimmed());
                if (!state.isEmpty() && !totals.m_states.contains(state))
                    totals.m_states.append(state);
            }
            ++w3.FormsTallied;
        }
        w2s.next();
    }

    const auto sum = [&totals](const char* name) { return totals.sumOf(QLatin1String(name)); };
    w3.Wages = sum("Wages");
    w3.Federal = sum("Federal");
    w3.SSWages = sum("SSWages");
    w3.SSTax = sum("SSTax");
    w3.MDWages = sum("MDWages");
    w3.MDTax = sum("MDTax");
    w3.SSTips = sum("SSTips");
    w3.AllTips = sum("AllTips");
    w3.AdvEIC = sum("AdvEIC");
    w3.DepCare = sum("DepCare");
    w3.Nonqual = sum("Nonqual") + sum("NonqualNot457");
    w3.StateWages = sum("State1Wages") + sum("State2Wages");
    w3.StateTax = sum("State1Tax") + sum("State2Tax");
    w3.LocalWages = sum("Local1Wages") + sum("Local2Wages");
    w3.LocalTax = sum("Local1Tax") + sum("Local2Tax");
    if (totals.m_states.size() == 1) {
        w3.State = totals.m_states.front();
        if (const auto id = stateIds.of(w3.State))
            w3.StateId = id->stateId;
    } else if (totals.m_states.size() > 1) {
        w3.State = QStringLiteral("X");
    }
    return totals;
}

Money TW2Totals::box14Sum(int line) const
{
    return line >= 1 && line <= 3 ? m_box14[line - 1] : Money();
}

void TW2Totals::writeDisplayRecord(Table& row) const
{
    for (auto it = m_sums.cbegin(); it != m_sums.cend(); ++it)
        row.fieldByName(it.key()).setAsMoney(it.value());
    for (int line = 1; line <= 3; ++line)
        row.fieldByName(QStringLiteral("B14Line%1").arg(line))
            .setAsString(QLatin1Char('$') + box14Sum(line).toDisplayText());
    row.fieldByName(QStringLiteral("State1")).setAsString(QString());
}

QString TW2Totals::talliedMessage() const
{
    // The hash as a number of up to 15 significant digits: plain digits below 10^15.
    return FormatText(LoadStr(559),
                      {m_w3.FormsTallied, QString::number(double(m_w3.TinHash), 'g', 15)});
}
