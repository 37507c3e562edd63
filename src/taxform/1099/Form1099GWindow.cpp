/*
 * Extends the family's entry window for the 1099-G. It registers the window in qyG while it lives
 * and removes the shortcut of the Tools Verify menu item. It tints the pnState1ID panel with the
 * palette's tooltip colour. It also swaps the pnForFilerUse caption as edBlankBox gains and loses
 * focus.
 */
#include "Form1099GWindow.h"

#include "taxform/TaxPanel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>

// Set by the constructor. The destructor clears it only while it still points at that window, so a
// newer window's registration survives an older one's destruction.
TqyG* qyG = nullptr;

namespace {

const char* const ForFilerUse = "For filer's use";
const char* const ForFilerUseFocused = "For filer's use (F1 for Help)";

} // namespace

TqyG::TqyG(const TFormDescriptor& descriptor, QWidget* parent) : T1099Window(descriptor, parent)
{
    qyG = this;
    // Ctrl+V stays the edits' paste here.
    if (QAction* verify = MenuItem(QStringLiteral("muMainToolsVerify")))
        verify->setShortcut(QKeySequence());
    if (auto* stateId = Control<TTaxPanel>(QStringLiteral("pnState1ID")))
        stateId->setColor(QApplication::palette().color(QPalette::ToolTipBase));
}

TqyG::~TqyG()
{
    if (qyG == this)
        qyG = nullptr;
}

bool TqyG::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus changes of the edBlankBox edit swap the caption. The event still goes on to the
    // base filter below, so it is never consumed here.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        watched->objectName() == QLatin1String("edBlankBox"))
        if (auto* box = Control<TTaxPanel>(QStringLiteral("pnForFilerUse")))
            box->setCaption(QString::fromLatin1(
                event->type() == QEvent::FocusIn ? ForFilerUseFocused : ForFilerUse));
    return T1099Window::eventFilter(watched, event);
}
