/*
 * Puts Qt behind the engine's prompter, sound, printer list, print-to-file question and wait
 * cursor. DialogPrompter turns a Prompt, whose buttons are IDOK-style ids, into a QMessageBox and
 * maps the pressed button back to its id; input runs a QInputDialog. installedPrinters lists the
 * system's printers for PrinterList. InstallDesktopServices sets all of these at once, and the
 * prompter it installs is the one static object that DesktopPrompter returns to every caller.
 */
#include "DesktopServices.h"

#include "DialogRunner.h"

#include "common/TopMostOwnership.h"
#include "core/Prompter.h"
#include "core/ScopedCursor.h"
#include "platform/PrinterList.h"
#include "platform/RawSpooler.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

// Maps the IDOK-style ids to Qt standard buttons; any other id gives NoButton.
QMessageBox::StandardButton standardButton(int id)
{
    switch (id) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

class DialogPrompter final : public Prompter
{
public:
    int show(const Prompt& prompt) override
    {
        QMessageBox box;
        const TopMostOwnership ownership(box);
        box.setWindowTitle(prompt.caption);
        // Line breaks may arrive as CRLF or as a lone CR; CRLF is replaced first, so it becomes
        // one line break rather than two.
        box.setText(QString(prompt.text)
                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        .replace(QLatin1Char('\r'), QLatin1Char('\n')));
        switch (prompt.icon) {
        case PromptIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case PromptIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case PromptIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case PromptIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case PromptIcon::None:
            break;
        }
        // An empty button list means a single OK button.
        const QList<int> buttons = prompt.buttons.isEmpty() ? QList<int>{IDOK} : prompt.buttons;
        for (int id : buttons)
            box.addButton(standardButton(id));
        // A defaultButton of zero picks the first listed button; for example, {IDYES, IDNO} with
        // no default makes Yes the default.
        const int def = prompt.defaultButton ? prompt.defaultButton : buttons.first();
        box.setDefaultButton(standardButton(def));
        // Escape maps to Cancel when it is offered, otherwise to No.
        if (buttons.contains(IDCANCEL))
            box.setEscapeButton(standardButton(IDCANCEL));
        else if (buttons.contains(IDNO))
            box.setEscapeButton(standardButton(IDNO));
        if (prompt.topmost)
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
        // A position of (-1, -1) leaves the box where Qt places it; adjustSize runs first so the
        // box has its final size before the move.
        if (prompt.position != QPoint(-1, -1)) {
            box.adjustSize();
            box.move(prompt.position);
        }
        box.exec();
        // The pressed button is matched back to the first id that maps to the same Qt button; if
        // none matches, Cancel is returned, then No, then the first button.
        const auto pressed = box.standardButton(box.clickedButton());
        for (int id : buttons)
            if (standardButton(id) == pressed)
                return id;
        return buttons.contains(IDCANCEL) ? IDCANCEL
               : buttons.contains(IDNO)   ? IDNO
                                          : buttons.first();
    }

    bool input(const InputPrompt& prompt, QString& value) override
    {
        QInputDialog dialog;
        const TopMostOwnership ownership(dialog);
        dialog.setWindowTitle(prompt.caption);
        dialog.setLabelText(prompt.label);
        dialog.setTextValue(value);
        dialog.setTextEchoMode(prompt.password ? QLineEdit::Password : QLineEdit::Normal);
        // A maxLength of zero or less leaves the edit's length limit as it is.
        if (prompt.maxLength > 0) {
            if (auto* edit = dialog.findChild<QLineEdit*>())
                edit->setMaxLength(prompt.maxLength);
        }
        // The caption shows whole: the box's layout sizes it to the edit, so the edit is made as
        // wide as the caption in the title bar's bold font with its buttons.
        QFont titleFont = dialog.font();
        titleFont.setBold(true);
        if (auto* edit = dialog.findChild<QLineEdit*>())
            edit->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(prompt.caption) + 150);
        // On cancel, value keeps what was passed in and false is returned.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        value = dialog.textValue();
        return true;
    }
};

// The port is filled with the printer's name, every entry is marked queued, and the default is
// found by comparing each name with the system's default printer name.
std::vector<PrinterEntry> installedPrinters()
{
    std::vector<PrinterEntry> printers;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterEntry entry;
        entry.name = info.printerName();
        entry.driver = info.makeAndModel();
        entry.port = info.printerName();
        entry.location = info.location();
        entry.comment = info.description();
        entry.isDefault = info.printerName() == defaultName;
        entry.isQueued = true;
        printers.push_back(entry);
    }
    return printers;
}

} // namespace

Prompter& DesktopPrompter()
{
    // A single static prompter, made on the first call, serves every caller.
    static DialogPrompter dialogs;
    return dialogs;
}

void InstallDesktopServices()
{
    setDefaultPrompter(&DesktopPrompter());
    // Every sound kind gives the same system beep.
    Sound::setSpeaker([](Sound::Kind) { QApplication::beep(); });
    PrinterList::instance().setSystemSource(&installedPrinters);
    // The question returns an empty string when the user cancels or picks no file, otherwise the
    // first chosen path, with .prn added when the name has no suffix.
    RawSpooler::setFileQuestion([](const QString& title) {
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Print to File: ") + title);
        dialog.setObjectName(QStringLiteral("PrintToFileDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("Printer files (*.prn);;All files (*)"));
        dialog.setDefaultSuffix(QStringLiteral("prn"));
        // Going through runDialog lets a hook registered for QFileDialog answer in the user's
        // place.
        if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    });
    // Qt's override cursors form a stack, so each set must be matched by exactly one restore.
    ScopedCursor::setHandlers(
        {[](Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); },
         [] { QApplication::restoreOverrideCursor(); }});
}
