/*
 * Keeps the tip-of-the-day state under a registry key and runs the tips window. readSettings reads
 * the stored values and sets m_firstTip to one past the tip shown last. execute fills a TTipForm
 * from the title, header, background colour, tips and m_firstTip, runs it modally, then writes the
 * check box and the tip it ended on back to the same key. Calling readSettings before execute is
 * what makes a run start on the next tip; otherwise m_firstTip keeps 0 or whatever setFirstTip
 * gave.
 */
#include "Tips.h"

#include "TipWindow.h"
#include "common/DialogRunner.h"
#include "platform/Registry.h"

#include <QApplication>

namespace {
// readSettings and execute use the same two value names, so what execute writes is what the next
// readSettings reads.
const QString showAtStartValue = QStringLiteral("ShowAtStart");
const QString lastTipValue = QStringLiteral("LastTip");

// Asks for the key to be created when keyExists reports it missing, so later reads find a key and
// fall back to their defaults, and writes have a key to go to. Both readSettings and execute come
// through here, so even a plain read creates the key.
Registry openKey(const QString& key)
{
    Registry registry(key);
    if (!registry.keyExists())
        registry.createKey(QString());
    return registry;
}
} // namespace

// The tip background follows the application palette's Base colour. Key, title and header are
// generic texts that the setup function below replaces for the program's own instance.
TTips::TTips(QObject* parent)
    : QObject(parent), m_registryKey(QStringLiteral("ZORV\\Tips")),
      m_tipBackground(QApplication::palette().color(QPalette::Base)),
      m_title(QStringLiteral("Tip of the Day")), m_header(QStringLiteral("Header information area"))
{
}

bool TTips::readSettings()
{
    const Registry registry = openKey(m_registryKey);
    // A missing LastTip gives 0, the first tip. A stored index n gives n + 1 cut to 16 bits, so
    // 65535 wraps to 0. With the 42 tips below, a stored 41 gives 42, which the form takes modulo
    // the count, back to tip 0.
    m_firstTip = registry.valueExists(QString(), lastTipValue)
                     ? quint16(registry.readInteger(QString(), lastTipValue, 0) + 1)
                     : 0;
    // The result is only returned; it never reaches the form, which execute reads again from the
    // key.
    return registry.readBool(QString(), showAtStartValue, true);
}

bool TTips::execute(QWidget* parent)
{
    Registry registry = openKey(m_registryKey);
    // With no parent given, the dialog hangs off the active window, or has no parent when no
    // window is active.
    TTipForm form(parent ? parent : QApplication::activeWindow());
    form.setWindowTitle(m_title);
    form.setHeader(m_header);
    form.setTipBackground(m_tipBackground);
    // Read again from the key here, independently of readSettings; a missing value shows the box
    // checked.
    form.setShowAtStart(registry.readBool(QString(), showAtStartValue, true));
    form.setTips(m_tips, m_firstTip);
    // Blocks until the dialog closes; however it was closed, the settings below are written.
    runDialog(form);

    // The batch object lives until the function returns, so it spans both writes.
    Registry::Batch batch;
    registry.writeBool(QString(), showAtStartValue, form.showAtStart());
    // This may be past m_firstTip after Next Tip clicks; the next readSettings starts one after
    // it.
    registry.writeInteger(QString(), lastTipValue, form.currentTip());
    // True whatever closed the dialog.
    return true;
}

// The background keeps the palette default, and m_firstTip is left for readSettings to set.
void SetupQuillaryTips(TTips& tips)
{
    tips.setRegistryKey(QStringLiteral("QUILLARY\\Tips"));
    tips.setTitle(QStringLiteral("Quillary's Tip of the Day"));
    tips.setHeader(QStringLiteral("Tax Form Preparation for"));
    tips.setTips(QuillaryTips());
}

// The order of this list is the order of display, and LastTip stores a position in it. Inserting,
// removing or reordering tips changes which tip a stored index names on the next run.
QStringList QuillaryTips()
{
    return {
        QStringLiteral("The user manuals for every form are on the Help menu. Open the one you "
                       "need and keep it beside your work while you enter returns."),
        QStringLiteral("Have a question? The Frequently Asked Questions on the Help menu answer "
                       "the ones our support desk hears most often."),
        QStringLiteral("Rest the mouse on a box of a form for a moment: a hint tells what the "
                       "box holds and how to fill it in."),
        QStringLiteral("Press F1 in any field to open the help page written for that field."),
        QStringLiteral("Skip boxes you never use: right-click a box caption to make the box a "
                       "tab stop or to take it out of the tab order."),
        QStringLiteral("Quillary can number your returns for you. Switch on automatic control "
                       "numbers and every new return gets the next one."),
        QStringLiteral("Automatic account numbers give each recipient's return a unique "
                       "account number, which the IRS needs when you file more than one return "
                       "for a recipient."),
        QStringLiteral("Check an address before you mail: address verification compares the "
                       "recipient's address with the postal records."),
        QStringLiteral("Need to give an employee a new copy of a W-2? Mark it as reissued and "
                       "the copy prints with \"REISSUED STATEMENT\" on it."),
        QStringLiteral("To print one return only, select its record and choose to print the "
                       "selected record instead of the whole batch."),
        QStringLiteral("Click the IRS instructions on the status bar to read the official "
                       "instructions for the form you are working on."),
        QStringLiteral("Put Quillary on your desktop: the program can create its own desktop "
                       "and menu shortcuts for you."),
        QStringLiteral("Forms and rules change during the filing season. Check for updates "
                       "from the Help menu to be sure you have the latest release."),
        QStringLiteral("Protect a client's returns with a client password; nobody can open "
                       "that client's forms without it."),
        QStringLiteral("A delete password keeps returns from being removed by mistake: set "
                       "one and every deletion asks for it."),
        QStringLiteral("Importing from another program? Sample ASCII files in the program "
                       "folder show the layout that each form's import expects."),
        QStringLiteral("Filing electronically for the first time? Form 4419 requests the "
                       "Transmitter Control Code; Quillary helps you fill it in."),
        QStringLiteral("Ask for a recipient's taxpayer id before you pay: Form W-9 is ready "
                       "to print from the program."),
        QStringLiteral("Students and borrowers give their taxpayer id on Form W-9S, which "
                       "you can print from Quillary as well."),
        QStringLiteral("A recipient without a Social Security number may need an ITIN: "
                       "Form W-7 is available from the program."),
        QStringLiteral("A payer without an employer id applies for one with Form SS-4, which "
                       "you can print from Quillary."),
        QStringLiteral("Fill in the transmitter page before you create an electronic file "
                       "for the IRS: the file starts with those details."),
        QStringLiteral("Wage files for the SSA carry the submitter's details; complete the "
                       "submitter page before you build one."),
        QStringLiteral("Used to pressing Enter to move on? Set Enter key = Tab key in the "
                       "desktop preferences and Enter jumps to the next box."),
        QStringLiteral("Quillary warns you when a taxpayer id is already on file, so the same "
                       "recipient is not entered twice."),
        QStringLiteral("Zero suppression leaves empty amount boxes blank on the printed forms "
                       "instead of showing 0.00."),
        QStringLiteral("With implied decimals on, type 12345 for 123.45: the last two digits "
                       "you type are the cents."),
        QStringLiteral("Before a big change, make a quick backup of the client; one click "
                       "brings the client's returns back if anything goes wrong."),
        QStringLiteral("Does the printing miss the boxes of preprinted forms? Adjust the "
                       "printing offsets to move everything up, down, left or right."),
        QStringLiteral("Our support team answers e-mail too: write to us from the Help menu "
                       "and tell us the form and the step where you are stuck."),
        QStringLiteral("Press F8 to save the return you are working on without reaching for "
                       "the mouse."),
        QStringLiteral("Filing in a state of the Combined Federal/State program? Set the "
                       "program flag and the IRS forwards your returns to the state."),
        QStringLiteral("Mortgage interest shared by several borrowers can be apportioned on "
                       "Form 1098, so each borrower receives the right share."),
        QStringLiteral("When a property changed hands during the year, enter the ownership "
                       "dates on Form 1098 and the interest follows them."),
        QStringLiteral("Changed wages on a W-2? Recompute FICA and the Social Security and "
                       "Medicare amounts follow the new wages."),
        QStringLiteral("The IRS expects the electronic file under its own name: rename the "
                       "IRSTAX file when you upload it, and keep a copy."),
        QStringLiteral("The SSA's site takes the W2REPORT file under any name: rename it to "
                       "tell this year's file from last year's."),
        QStringLiteral("Need paperless copies? Print to PDF and Quillary can write one PDF "
                       "file for each recipient."),
        QStringLiteral("Before an upload, Quillary puts the path of your electronic file on "
                       "the clipboard: just paste it into the upload page."),
        QStringLiteral("Follow Quillary on our social-media page for filing deadlines, news "
                       "and tips as the season goes on."),
        QStringLiteral("Out of forms? Order laser and continuous tax forms that match "
                       "Quillary's printing from our printer supplies page."),
        QStringLiteral("Window envelopes that fit the recipient copies are among our printer "
                       "supplies too; order them with your forms."),
    };
}
