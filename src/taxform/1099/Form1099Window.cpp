/*
 * Serves as the base window of the 1099 family. It hands the family's two menu commands to the
 * entry-window base and builds the aggregate options. It implements File > Totals, the recipient
 * instructions and the token lookup for plain-paper copies. Totals go through TReturnTotalsCommand
 * with callbacks that tally the returns into m_lastTally, write the sums into the scratch row
 * outside the 1096 mode, and build the closing message. Wrapped memo lines are cached until the
 * client's text changes.
 */
#include "Form1099Window.h"
#include "taxform/commands/ReturnTotalsCommand.h"

#include "print/PrintFormsDialog.h"
#include "print/RawPrinter.h"

#include "core/AppContext.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "platform/emf/EmfFonts.h"
#include "shell/MainWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QUrl>
namespace {

using Command = void (TReturnEntryWindow::*)();

// The family's own commands, run by the menu items its types' descriptors add.
const TMenuCommand k1099Commands[] = {
    {.item = "muMainFilePrintInstructions",
     .command = static_cast<Command>(&T1099Window::muMainFilePrintInstructionsClick)},
    {.item = "muMainFilePrintAggregate",
     .command = static_cast<Command>(&T1099Window::muMainFilePrintAggregateClick)},
};

} // namespace

T1099Window::T1099Window(const TFormDescriptor& descriptor, QWidget* parent)
    : TReturnEntryWindow(descriptor, k1099Commands, parent)
{
    createAggregateOptions();
}

void T1099Window::muMainFilePrintInstructionsClick()
{
    // A type whose traits name no instructions file does nothing.
    const char* name = Descriptor().traits.recipientInstructions;
    if (!name)
        return;
    // The file is looked for under the application folder's FORMS/2010 directory.
    const QString file =
        ctx().folders.AppFolder + QStringLiteral("/FORMS/2010/") + QString::fromLatin1(name);
    if (!QFileInfo::exists(file))
        ShowError(formName() + QStringLiteral(" instruction file\r\n\r\n") +
                  QDir::toNativeSeparators(file) + QStringLiteral("\r\n\r\nnot found"));
    // openUrl fails when the desktop has no handler for the file, and that failure gets its own
    // message.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        ShowError(
            QStringLiteral("Requires Acrobat Reader!\r\n\r\nSee \"Get Acrobat Reader\" on the "
                           "\"User Manuals\" selection of the Help menu."));
}

T1099Window::~T1099Window() = default;

void T1099Window::muMainFileTotalsClick()
{
    // The transmittal's mode serves one run, however that run ends.
    const auto endTransmittalMode = qScopeGuard([this] { setTotalsFor1096(false); });
    PassTotals totals = passTotals();
    // The form count is reset before the run, so a stale count is not reported if the tally never
    // runs.
    totals.formCount = 0;
    setPassTotals(totals);
    TTotalsRun run;
    // The tally updates the pass totals from its result but keeps the current 1096 flag. It
    // returns the count for the command.
    run.tally = [this](const std::function<void()>& step) {
        m_lastTally = TallyReturns(txForm(), Descriptor(), passTotals().for1096, step);
        setPassTotals({m_lastTally.count, m_lastTally.federal, m_lastTally.amountTotal,
                       passTotals().for1096});
        return m_lastTally.count;
    };
    // In the 1096 mode no display callback is set, so the scratch row is not filled.
    if (!passTotals().for1096)
        run.display = [this](Table& row) {
            const TFormDescriptor& d = Descriptor();
            // The tally's arrays are index-aligned with the descriptor's lists of summed fields,
            // counts and decimals.
            for (qsizetype i = 0; i < d.summedFields.size(); ++i)
                row.fieldByName(d.summedFields.at(i)).setAsMoney(m_lastTally.sums[std::size_t(i)]);
            for (qsizetype i = 0; i < d.summedCounts.size(); ++i)
                row.fieldByName(d.summedCounts.at(i))
                    .setAsInteger(m_lastTally.counts[std::size_t(i)]);
            for (qsizetype i = 0; i < d.summedDecimals.size(); ++i) {
                const double sum = m_lastTally.decimals[std::size_t(i)];
                // A weighted sum shows to two decimals.
                row.fieldByName(d.summedDecimals.at(i))
                    .setAsFloat(d.summedDecimalSources.at(i) == d.summedDecimals.at(i)
                                    ? sum
                                    : RoundToDigits(2, sum));
            }
            // An empty text leaves the field without a value (a date of no return).
            for (const auto& [field, text] : d.totalsTexts)
                if (*text)
                    row.fieldByName(QLatin1String(field)).setAsString(QLatin1String(text));
                else
                    row.fieldByName(QLatin1String(field)).clear();
        };
    run.message = [this] {
        // Message 559 is filled with the count and the TIN hash of the last tally.
        return FormatText(LoadStr(559), {m_lastTally.count, QString::number(m_lastTally.tinHash)});
    };
    run.messageBox = QStringLiteral("pnRecipientName");
    TReturnTotalsCommand(*this).run(run);
}

bool T1099Window::FormToken(const QString& token, QString& value)
{
    // The account token is refused outright for a type without an account.
    if (token == QLatin1String("~OA") && !Descriptor().hasAccount)
        return false;
    // Types whose traits set ownTokensFirst can override even the common tokens.
    if (Descriptor().traits.ownTokensFirst && ownToken(token, value))
        return true;
    if (CommonFormToken(token, value)) {
        const int width = Descriptor().print.imageFilerWidth;
        static const QRegularExpression filerLine(QStringLiteral("^~F\\.[1-5]$"));
        // Filer lines ~F.1 to ~F.5 are cut to imageFilerWidth when it is positive and not in image
        // mode. For example, a width of 30 keeps the first 30 characters of a 40-character line.
        if (width > 0 && !ImageFlag() && filerLine.match(token).hasMatch())
            value = TakeLeft(value, width);
        return true;
    }
    // Fallback order: member tokens, then the type's own token, then memo lines.
    return MemberTokenValue(txForm(), Descriptor(), token, value, &ClientRow()) ||
           ownToken(token, value) || memoToken(token, value);
}

bool T1099Window::memoToken(const QString& token, QString& value)
{
    const std::optional<TWrappedClientText>& memo = Descriptor().traits.wrappedClientText;
    if (!memo)
        return false;
    const Field* field = ClientRow().findField(memo->clientField);
    const QString text = field ? field->asString() : QString();
    // The text is re-wrapped only on first use or when the client's text has changed since the
    // last wrap.
    if (!m_memoWrapped || text != m_memoText) {
        // Wrapped as the memo control of the client's editor shows it, in the form's font.
        QFont font(substituteFontFamily(memo->fontFace));
        font.setPixelSize(memo->pixelSize);
        const QFontMetricsF metrics(font);
        // Lines break by pixel width measured with the memo's font, not by character count.
        m_memoLines = WrapWords(text, memo->widthPixels, [&metrics](const QString& line) {
            return metrics.horizontalAdvance(line);
        });
        m_memoText = text;
        m_memoWrapped = true;
    }
    return WrappedLineToken(*memo, m_memoLines, token, value);
}

bool T1099Window::ownToken(const QString& token, QString& value)
{
    const auto own = Descriptor().traits.ownToken;
    if (!own)
        return false;
    const TGDIDlg* dialog = TGDIDlg::instance();
    // The own-token callback gets the current row plus the truncation setting, the dash
    // preference, the image flag and the client row.
    return own(txForm(), token,
               {.truncateTin = dialog && dialog->TruncateTIN(),
                .suppressDashes = ctx().prefs.SuppressDashes,
                .imageFlag = ImageFlag(),
                .client = &ClientRow()},
               value);
}
