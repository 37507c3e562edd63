/*
 * Extends the family window for the 1099-INT with a label over the pnRTN panel that shows the
 * client record's RTN field. RefreshPayerBlock updates the label. A click on the label, caught by
 * eventFilter, or File > Client both go through editClient. That path sets the main window's
 * show-RTN flag (true only for the label), opens the client editor, resets the flag and refreshes
 * the payer block.
 */
#include "Form1099IntWindow.h"

#include "core/CommandGuard.h"
#include "platform/emf/EmfFonts.h"
#include "shell/MainWindow.h"
#include "taxform/TaxPanel.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextDocument>

TqyINT* qyINT = nullptr;

TqyINT::TqyINT(const TFormDescriptor& descriptor, QWidget* parent) : T1099Window(descriptor, parent)
{
    qyINT = this;
    if (auto* box = Control<TTaxPanel>(QStringLiteral("pnRTN"))) {
        box->SetBroadcastFontSize(false);
        m_dbtextClientRTN = new QLabel(box);
        m_dbtextClientRTN->setObjectName(QStringLiteral("dbtextClientRTN"));
        m_dbtextClientRTN->setAlignment(Qt::AlignCenter);
        m_dbtextClientRTN->setCursor(Qt::PointingHandCursor);
        QFont font(substituteFontFamily(QStringLiteral("Courier New")));
        font.setPixelSize(13);
        m_dbtextClientRTN->setFont(font);
        // The label is inset 3 pixels on each side and starts 16 pixels down inside the panel.
        m_dbtextClientRTN->setGeometry(3, 16, box->width() - 6, box->height() - 18);
        m_dbtextClientRTN->installEventFilter(this);
    }
    // Fills the label once at construction; later refreshes come through the same override.
    RefreshPayerBlock();
}

TqyINT::~TqyINT()
{
    if (qyINT == this)
        qyINT = nullptr;
}

void TqyINT::RefreshPayerBlock()
{
    T1099Window::RefreshPayerBlock();
    Table& client = ClientRow();
    // A client table that is open but empty clears the label. A closed table leaves the label
    // unchanged.
    if (m_dbtextClientRTN && client.isActive())
        m_dbtextClientRTN->setText(
            client.isEmpty() ? QString() : client.fieldByName(QStringLiteral("RTN")).asString());
}

void TqyINT::muMainFileClientClick()
{
    editClient(false);
}

void TqyINT::dbtextClientRTNClick()
{
    editClient(true);
}

void TqyINT::editClient(bool onRoutingNumber)
{
    if (TqyMain* main = mainWindow())
        main->SetShowClientRTN(onRoutingNumber);
    // A request the editor did not take (client management opened instead) goes with it.
    const auto forget = qScopeGuard([this] {
        if (TqyMain* main = mainWindow())
            main->SetShowClientRTN(false);
    });
    // The returns do not depend on the client's record: neither refreshed nor recomputed.
    EditClient();
    RefreshPayerBlock();
}

bool TqyINT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dbtextClientRTN && event->type() == QEvent::MouseButtonPress) {
        // Returning true consumes the press, so the label itself never receives it.
        runCommand([this] { dbtextClientRTNClick(); });
        return true;
    }
    return T1099Window::eventFilter(watched, event);
}
