#include "Form1099GWindow.h"

#include "taxform/TaxPanel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>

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
    // The payer box of this form is short: its memo starts under the caption and keeps no
    // margin, so that four lines stand above the telephone line.
    if (auto* memo = findChild<QPlainTextEdit*>(QStringLiteral("memoClientInformation"))) {
        const QWidget* payer = memo->parentWidget();
        memo->document()->setDocumentMargin(1);
        memo->setGeometry(3, 13, payer->width() - 6, payer->height() - 33);
    }
    if (auto* stateId = Control<TTaxPanel>(QStringLiteral("pnState1ID")))
        stateId->setColor(QApplication::palette().color(QPalette::ToolTipBase));
}

TqyG::~TqyG()
{
    if (qyG == this)
        qyG = nullptr;
}

int TqyG::PayerMemoPointSize(int lineCount) const
{
    if (lineCount > 4)
        return 8;
    return lineCount >= 3 ? 10 : 0;
}

bool TqyG::eventFilter(QObject* watched, QEvent* event)
{
    // Only the payer's memo and telephone line open the client here, not the box around them.
    if (event->type() == QEvent::MouseButtonPress &&
        watched->objectName() == QLatin1String("pnPayerInformation"))
        return false;
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        watched->objectName() == QLatin1String("edBlankBox"))
        if (auto* box = Control<TTaxPanel>(QStringLiteral("pnForFilerUse")))
            box->setCaption(QString::fromLatin1(
                event->type() == QEvent::FocusIn ? ForFilerUseFocused : ForFilerUse));
    return T1099Window::eventFilter(watched, event);
}
