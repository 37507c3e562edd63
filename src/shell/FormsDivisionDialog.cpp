/*
 * Shows a fixed-size window about ordering forms and supplies, with a link label that opens a PDF
 * catalogue and a checkbox for showing the window at startup. While it is up, the main window's
 * order-forms pane is painted black and a balloon is shown; the destructor paints the pane red
 * again. finish runs once, from whichever of closeEvent or done comes first. It clears the startup
 * preference when the box is unchecked and clears the balloon.
 */
#include "FormsDivisionDialog.h"

#include "MainWindow.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/UserError.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Does nothing when there is no main window or it has no pane of that name.
void setOrderFormsColour(const QString& colour)
{
    if (TqyMain* main = TqyMain::instance())
        if (QLabel* pane = main->pane(QStringLiteral("pnOrderForms")))
            pane->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour));
}
} // namespace

TfmFormsDivision::TfmFormsDivision(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmFormsDivision"));
    setWindowTitle(QStringLiteral("Quillary Forms Division"));
    setFixedSize(453, 350);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QLabel(
        QStringLiteral("<h3>Quillary Forms Division</h3>"
                       "<p>Laser and continuous tax forms for every return this program prepares: "
                       "1099, 1098, 5498, W-2, W-2G, 3921 and 3922 with their transmittals.</p>"
                       "<p>Window and security envelopes that fit the forms, year-end folders "
                       "and the employer posters required by law.</p>"
                       "<p>Order online at www.quillary.com or call 1-800-555-0199.</p>"),
        this);
    panel->setWordWrap(true);
    // A click anywhere on the text closes the window through eventFilter.
    panel->installEventFilter(this);
    layout->addWidget(panel, 1);
    auto* link = new QLabel(QStringLiteral("<b><u>Important: Please Read.</u></b>"), this);
    link->setObjectName(QStringLiteral("lbImportant"));
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
    layout->addWidget(link);
    m_showAtStartup = new QCheckBox(QStringLiteral("&Show this window at startup"), this);
    m_showAtStartup->setChecked(true);
    layout->addWidget(m_showAtStartup);
}

TfmFormsDivision::~TfmFormsDivision()
{
    setOrderFormsColour(QStringLiteral("red"));
}

void TfmFormsDivision::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    setOrderFormsColour(QStringLiteral("black"));
    // The balloon's second line is filled only when the tray is available; otherwise it stays
    // empty.
    if (TqyMain* main = TqyMain::instance())
        main->ShowBalloon(
            QStringLiteral("Need tax forms or envelopes?"),
            main->trayAvailable()
                ? QStringLiteral("Click \"Order Forms\" when shown to the left in red.")
                : QString());
}

void TfmFormsDivision::openCatalogue()
{
    const QString file = ctx().folders.UserGuideFolder + QStringLiteral("/ZORVForms.PDF");
    // A missing file and a failed open give the same message.
    if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        ShowError(
            QStringLiteral("Requires Acrobat Reader!\r\n\r\nSee \"Get Acrobat Reader\" on the "
                           "\"User Manuals\" selection of the Help menu."));
}

bool TfmFormsDivision::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse release on a watched label is consumed: the link label opens the catalogue through
    // runCommand, and the text panel closes the window.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched->objectName() == QLatin1String("lbImportant"))
            runCommand([this] { openCatalogue(); });
        else
            close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmFormsDivision::finish()
{
    // Closing can reach both closeEvent and done, since QDialog's close handling can call reject;
    // the flag keeps the work below to one run.
    if (m_finished)
        return;
    m_finished = true;
    // Only an unchecked box changes the preference; a checked one leaves it as it was.
    if (!m_showAtStartup->isChecked())
        ctx().prefs.FormsDivision2010 = false;
    if (TqyMain* main = TqyMain::instance())
        main->ShowBalloon(QString(), QString());
}

void TfmFormsDivision::closeEvent(QCloseEvent* event)
{
    finish();
    QDialog::closeEvent(event);
}

void TfmFormsDivision::done(int result)
{
    finish();
    QDialog::done(result);
}
