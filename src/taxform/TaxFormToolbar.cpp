/*
 * Works out which of the main window's record buttons an entry window's state enables and builds
 * the hint texts those buttons show. Each hint has a long part and a short part joined by a bar,
 * and some long parts add a second piece after a tilde. Callers pass in the window's form name and
 * record noun. ToolbarHandlerButtons ties each handler slot index to the button it drives, so a
 * window must fill its handler slots in the order of this array.
 */
#include "TaxFormToolbar.h"

#include "forms/FormDescriptor.h"

// Order is the contract: slot 0 drives New, slot 7 Save, slot 8 Cancel. TTaxChild binds these
// buttons by slot index and disables them by the same index.
const std::array<TqyMain::RecordButton, ToolbarHandlerCount> ToolbarHandlerButtons = {
    TqyMain::sbNewRecipient,    TqyMain::sbLocateRecipient,
    TqyMain::sbDeleteRecipient, TqyMain::sbTotals,
    TqyMain::sbPrint,           TqyMain::sbPrintForms,
    TqyMain::sbMagMedia,        TqyMain::sbOK,
    TqyMain::sbCancel,
};

// Buttons not set below stay off because the array is value-initialised. With dataState 1, five
// returns and canModify true, every button here is on except Save and Cancel. With dataState 3,
// only Save and Cancel are on. With dataState 0 and returns, only the four move buttons are on.
RecordButtonStates RecordButtonsFor(int dataState, int knownCount, bool canModify)
{
    const bool browse = dataState == 1;
    const bool editing = dataState == 2 || dataState == 3;
    // A zero or negative count means there are no returns.
    const bool returns = knownCount > 0;
    RecordButtonStates s;
    auto& e = s.enabled;
    e[TqyMain::sbNewRecipient] = browse && canModify;
    e[TqyMain::sbOK] = editing;
    e[TqyMain::sbCancel] = editing;
    e[TqyMain::sbLocateRecipient] = browse && returns;
    e[TqyMain::sbDeleteRecipient] = browse && returns && canModify;
    e[TqyMain::sbTotals] = browse && returns && canModify;
    e[TqyMain::sbPrint] = browse && returns;
    e[TqyMain::sbPrintForms] = browse && returns;
    e[TqyMain::sbMagMedia] = browse && returns;
    // In the edit state the move buttons stay usable, but in the insert state they are off even
    // when returns exist.
    const bool navigate = dataState != 3 && returns;
    e[TqyMain::sbFirst] = navigate;
    e[TqyMain::sbPrior] = navigate;
    e[TqyMain::sbNext] = navigate;
    e[TqyMain::sbLast] = navigate;
    // While a record is edited, Home and End belong to the edit.
    s.firstHint = editing ? QStringLiteral("|First record") : QStringLiteral("|First (Home)");
    s.lastHint = editing ? QStringLiteral("|Last record") : QStringLiteral("|Last (End)");
    return s;
}

// With "W-2", "employee" and autoInsert set, the result is "[W-2] Add a new employee (Ins)~(with
// automatic insert)|New employee (Ins)".
QString NewButtonHint(const QString& formName, const QString& noun, bool autoInsert)
{
    QString hint = QLatin1Char('[') + formName + QStringLiteral("] Add a new ") + noun +
                   QStringLiteral(" (Ins)");
    if (autoInsert)
        hint += QStringLiteral("~(with automatic insert)");
    return hint + QStringLiteral("|New ") + noun + QStringLiteral(" (Ins)");
}

// The short part after the bar carries no noun, only the confirmation wording, for example "Delete
// (with confirmation)".
QString DeleteButtonHint(const QString& formName, const QString& noun, bool confirmDeletes)
{
    const QString how = confirmDeletes ? QStringLiteral("(with confirmation)")
                                       : QStringLiteral("(without confirmation)");
    return QLatin1Char('[') + formName + QStringLiteral("] Delete ") + noun +
           QStringLiteral(" (Ctrl+Del)~") + how + QStringLiteral("|Delete ") + how;
}

QString LocateButtonHint(const QString& formName, const QString& noun)
{
    // An empty noun gives a null QChar, so no character can match.
    const QChar first = noun.isEmpty() ? QChar() : noun.at(0);
    // Only lower-case vowels count, so "employee" gets " an " and "Employee" or "recipient" gets "
    // a ". The null check stops an empty noun from ever taking " an ".
    const bool vowel = QStringLiteral("aeiou").contains(first) && !first.isNull();
    return QLatin1Char('[') + formName + QStringLiteral("] Locate") +
           (vowel ? QStringLiteral(" an ") : QStringLiteral(" a ")) + noun +
           QStringLiteral(" (F5)|Locate (F5)");
}

// A form name with no descriptor counts as an IRS type.
QString EfileButtonHint(const QString& formName)
{
    // The types whose amounts go to the wage files report to the SSA.
    const TFormDescriptor* descriptor = FormDescriptorOf(FormTypeOfFormName(formName));
    const bool ssa = descriptor && descriptor->wageFileAmounts;
    return QStringLiteral("Electronic Reporting [") + formName + QStringLiteral("]~") +
           QStringLiteral("Create (or append) the ") +
           (ssa ? QStringLiteral("SSA") : QStringLiteral("IRS")) +
           QStringLiteral(" transmittal file (Ctrl+E)|Electronic reporting (Ctrl+E)");
}

// Prior and Next get only a short hint with no form prefix. Every other button not listed returns
// empty, and the caller writes those hints itself.
QString FixedButtonHint(TqyMain::RecordButton button, const QString& formName)
{
    const QString n = QLatin1Char('[') + formName + QStringLiteral("] ");
    switch (button) {
    case TqyMain::sbOK:
        return n + QStringLiteral("Save changes (F8)|Save changes (F8)");
    case TqyMain::sbCancel:
        return n + QStringLiteral("Cancel changes (Ctrl+F8, Esc)|Cancel changes (Ctrl+F8, Esc)");
    case TqyMain::sbTotals:
        return n + QStringLiteral("Compute totals (F9)|Totals (F9)");
    case TqyMain::sbPrint:
        return n + QStringLiteral("Control report (Ctrl+P)|Control report (Ctrl+P)");
    case TqyMain::sbPrintForms:
        return n + QStringLiteral("Print forms (Ctrl+F)|Print forms (Ctrl+F)");
    case TqyMain::sbPrior:
        return QStringLiteral("|Prior (Page Up)");
    case TqyMain::sbNext:
        return QStringLiteral("|Next (Page Down)");
    default:
        return QString();
    }
}
