/*
 * Shows the program's prompts through the shared prompter: error boxes, yes/no confirmations with
 * fixed wordings, an information box at a position, and message boxes described by small indexes.
 * Each builds a Prompt (kind, caption, text, buttons, default button, icon) and passes it to
 * prompter().show, whose return value the callers treat as the pressed button's identifier.
 * ShowError plays the error sound, shows the box, then throws EAbort, so nothing after it in a
 * command runs. The index-based boxes check all three indexes before any sound or box.
 */
#include "UserError.h"

#include "Exceptions.h"
#include "MessageFormat.h"
#include "StringTable.h"
#include "platform/LastError.h"
#include "platform/Sound.h"

#include <stdexcept>

namespace {

// The caption comes from the kind. The icon follows a fixed mapping from the kind, and MessageBox
// leaves the icon as Prompt has it. With beep set, the default sound plays before the box appears.
int showDialog(PromptKind kind, const QString& text, QList<int> buttons, bool beep,
               int defaultButton = 0)
{
    if (beep)
        Sound::play(Sound::Kind::Default);
    Prompt prompt;
    prompt.kind = kind;
    prompt.caption = promptKindCaption(kind);
    prompt.text = text;
    prompt.buttons = std::move(buttons);
    prompt.defaultButton = defaultButton;
    switch (kind) {
    case PromptKind::Error:
        prompt.icon = PromptIcon::Stop;
        break;
    case PromptKind::Warning:
        prompt.icon = PromptIcon::Exclamation;
        break;
    case PromptKind::Information:
        prompt.icon = PromptIcon::Information;
        break;
    case PromptKind::Confirmation:
        prompt.icon = PromptIcon::Question;
        break;
    case PromptKind::MessageBox:
        break;
    }
    return prompter().show(prompt);
}

bool askYesNo(const QString& text, bool beep, PromptKind kind = PromptKind::Confirmation)
{
    // Only IDYES counts as true; any other return value from the box gives false.
    return showDialog(kind, text, {IDYES, IDNO}, beep) == IDYES;
}

const QList<int>& buttonSet(int index)
{
    // The rows are in the index order that callers pass, as the header lists them.
    static const QList<int> sets[] = {
        {IDABORT, IDRETRY, IDIGNORE}, {IDOK},        {IDOK, IDCANCEL},
        {IDRETRY, IDCANCEL},          {IDYES, IDNO}, {IDYES, IDNO, IDCANCEL},
    };
    // The bounds are checked before indexing because the table holds exactly six sets.
    if (index < 0 || index > 5)
        throw std::invalid_argument("message box button set index out of range");
    return sets[index];
}

int defaultPosition(int index)
{
    // Indexes 0 and 1 both name the first button; index k from 1 to 4 the k-th.
    if (index < 0 || index > 4)
        throw std::invalid_argument("message box default button index out of range");
    // The result is a 1-based position within the set; index 0 maps to 1.
    return index == 0 ? 1 : index;
}

PromptIcon iconFor(int index)
{
    // Indexes 0 and 1 both give a stop icon, and index 5 repeats the exclamation icon.
    static const PromptIcon icons[] = {PromptIcon::Stop,        PromptIcon::Stop,
                                       PromptIcon::Information, PromptIcon::Exclamation,
                                       PromptIcon::Question,    PromptIcon::Exclamation};
    if (index < 0 || index > 5)
        throw std::invalid_argument("message box icon index out of range");
    return icons[index];
}

int showMessageBox(const QString& text, const QString& caption, int buttons, int defaultButton,
                   int icon, bool topmost)
{
    // All three lookups run before the sound, so a bad index throws with no beep and no box.
    const QList<int>& set = buttonSet(buttons);
    const int position = defaultPosition(defaultButton);
    const PromptIcon promptIcon = iconFor(icon);
    Sound::play(Sound::Kind::Default);
    Prompt prompt;
    prompt.kind = PromptKind::MessageBox;
    prompt.caption = caption;
    prompt.text = text;
    prompt.buttons = set;
    // A default beyond the set's buttons leaves the first one as default, as the system does.
    prompt.defaultButton = position <= set.size() ? set.at(position - 1) : set.first();
    prompt.icon = promptIcon;
    prompt.topmost = topmost;
    return prompter().show(prompt);
}

} // namespace

QString ErrorBoxText(const QString& text)
{
    // A question mark does not count as an ending here: "Why?" becomes "Why?.".
    if (text.endsWith(QLatin1Char('!')) || text.endsWith(QLatin1Char('.')))
        return text;
    return text + QLatin1Char('.');
}

void ShowErrorDialog(const QString& text)
{
    showDialog(PromptKind::Error, text, {IDOK}, false);
}

void ShowError(const QString& text)
{
    // The error sound plays here and showDialog is told not to beep, so only one sound is heard.
    Sound::play(Sound::Kind::Error);
    showDialog(PromptKind::Error, ErrorBoxText(text), {IDOK}, false);
    // The abort is thrown after the box closes, whatever the user pressed.
    throw EAbort();
}

void ShowErrorRes(int id)
{
    // Like the two formatting variants below, this never returns, because ShowError always throws.
    ShowError(LoadStr(id));
}

void ShowErrorFmtRes(int id, const QVariantList& args)
{
    ShowError(FormatText(LoadStr(id), args));
}

void ShowErrorFmt(const QString& format, const QVariantList& args)
{
    ShowError(FormatText(format, args));
}

bool ConfirmCancelChanges()
{
    return askYesNo(QStringLiteral("Changes have been made!\r\nOkay to cancel?"), true);
}

bool ConfirmCancelProcess()
{
    return askYesNo(QStringLiteral("Okay to cancel this process?"), true);
}

bool ConfirmDeleteAllReturns()
{
    return askYesNo(QStringLiteral("You are requesting to DELETE all of the selected client's "
                                   "returns!\r\n\r\nAre you sure?"),
                    true);
}

bool ConfirmDelete(const QString& what, bool ask)
{
    // When ask is false, the deletion is approved without showing a box.
    if (!ask)
        return true;
    return askYesNo(QStringLiteral("Okay to delete\r\n") + what + QLatin1Char('?'), true);
}

bool ConfirmExit(const QString& what)
{
    return askYesNo(QStringLiteral("Okay to exit ") + what + QLatin1Char('?'), false);
}

bool ConfirmAddDuplicate(const QString& kind, const QString& value)
{
    // Shown with the information kind and icon, but with Yes/No buttons.
    return askYesNo(kind + QStringLiteral(" \"") + value +
                        QStringLiteral("\" is already on file!\r\n\r\nDo you want to add another?"),
                    true, PromptKind::Information);
}

int ConfirmPostDuplicateTIN(const QString& tin)
{
    // The raw button identifier is returned, so the caller can tell Abort from No.
    return showDialog(PromptKind::Confirmation,
                      QStringLiteral("Taxpayer ID \"") + tin +
                          QStringLiteral("\" is already on file!\r\n\r\nOkay to post?"),
                      {IDYES, IDNO, IDABORT}, true);
}

int ConfirmAbortUnfinished(const QString& what)
{
    return showDialog(PromptKind::Confirmation,
                      what + QStringLiteral("\r\nhas not finished!\r\n\r\nDo you want to abort?"),
                      {IDYES, IDNO}, false);
}

int ConfirmVerifyFile(const QString& fileName)
{
    return showDialog(PromptKind::Confirmation,
                      QStringLiteral("You are requesting to verify file\r\n\r\n") +
                          fileName.toUpper() + QStringLiteral("\r\n\r\nOkay to proceed?"),
                      {IDYES, IDNO}, false);
}

int ConfirmImport(const QString& text)
{
    return showDialog(PromptKind::Confirmation, text + QStringLiteral("\r\n\r\nOkay to import?"),
                      {IDYES, IDNO}, false);
}

bool ConfirmProceed(const QString& text)
{
    return askYesNo(text + QStringLiteral("\r\n\r\nOkay to proceed?"), false);
}

bool ConfirmRestore(const QString& text)
{
    return askYesNo(text + QStringLiteral("\r\n\r\nOkay to restore?"), false);
}

bool ConfirmQuestion(const QString& text)
{
    // Only "?" is appended: "Save changes" becomes "Save changes?".
    return askYesNo(text + QLatin1Char('?'), true);
}

bool ConfirmAddAnother(const QString& what)
{
    return askYesNo(what + QStringLiteral(" has been recorded.\r\nDo you want to add another?"),
                    false);
}

bool ConfirmOperatorAbort()
{
    return askYesNo(QStringLiteral("Operator interrupt acknowledged!\r\n\r\nOkay to abort?"), true);
}

void ShowInfoAt(const QString& text, int x, int y)
{
    // Plays the default sound, then shows the box at the given point. No default button is set
    // here, so Prompt keeps its own.
    Sound::play(Sound::Kind::Default);
    Prompt prompt;
    prompt.kind = PromptKind::Information;
    prompt.caption = promptKindCaption(PromptKind::Information);
    prompt.text = text;
    prompt.buttons = {IDOK};
    prompt.icon = PromptIcon::Information;
    prompt.position = QPoint(x, y);
    prompter().show(prompt);
}

int MessageBoxRes(int textId, int captionId, int buttons, int defaultButton, int icon)
{
    // The resource-based boxes are never topmost; only MessageBoxTopmost passes true.
    return showMessageBox(LoadStr(textId), LoadStr(captionId), buttons, defaultButton, icon, false);
}

int MessageBoxTopmost(const QString& text, const QString& caption, int buttons, int defaultButton,
                      int icon)
{
    return showMessageBox(text, caption, buttons, defaultButton, icon, true);
}

int MessageBoxFmtRes(int textId, int captionId, int buttons, int defaultButton, int icon,
                     const QVariantList& textArgs, const QVariantList& captionArgs)
{
    // The text and the caption are each formatted with their own argument list.
    return showMessageBox(FormatText(LoadStr(textId), textArgs),
                          FormatText(LoadStr(captionId), captionArgs), buttons, defaultButton, icon,
                          false);
}

QString SystemErrorText()
{
    const int code = LastError::code();
    QString message = LastError::message();
    // The system message is cut at its first NUL, then to 200 characters, and prefixed with the
    // code: code 5 gives "(Error 5) " followed by the message.
    const qsizetype nul = message.indexOf(QChar(0));
    if (nul >= 0)
        message.truncate(nul);
    message = message.left(200);
    QString text = QStringLiteral("(Error %1) ").arg(code) + message;
    // Only InvalidParameter adds the spooling advice, which ends with two line breaks.
    if (code == LastError::InvalidParameter)
        text +=
            QStringLiteral("\r\nYour printer is probably configured to print direct.  Check the "
                           "\"Spool Settings...\" on the \"Details\" tab of your printer "
                           "properties.  Make sure that jobs are set to print after the last "
                           "page has been spooled.\r\n\r\n");
    return text;
}

void ShowNotAvailable(const QString& caption)
{
    // A copy of the caption loses every "&" and is trimmed, so "&Print... " is shown as
    // "Print...". The box uses ShowInfoAt's default position.
    ShowInfoAt(QStringLiteral("\"") + QString(caption).remove(QLatin1Char('&')).trimmed() +
               QStringLiteral("\" is not available yet."));
}
