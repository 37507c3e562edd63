/*
 * Builds the read-only look-up grid shared by the state and country code windows, which selects
 * one whole row at a time and passes letter keys to the seek given with the model. Until setModel
 * supplies a seek, every key reaches the view unchanged. The state window also restores its saved
 * position and visibility from the QUILLARY registry section, kept on the primary screen by
 * ClampWindowPosition.
 */
#include "CodeListWindow.h"

#include "core/AppContext.h"
#include "platform/Registry.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

QPoint ClampWindowPosition(const QPoint& saved, const QSize& size, const QRect& screen)
{
    // QRect::right() is left + width - 1, hence the + 1; e.g. screen 0,0 1024x768, size 274x304,
    // saved (900, 100): 900 + 274 = 1174 > 1024, so x becomes 10 while y stays 100.
    QPoint position = saved;
    if (position.x() < screen.left() || position.x() + size.width() > screen.right() + 1)
        position.setX(10);
    if (position.y() < screen.top() || position.y() + size.height() > screen.bottom() + 1)
        position.setY(10);
    return position;
}

TCodeListWindow::TCodeListWindow(const QString& objectName, const QString& caption, int fixedWidth,
                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    // The caption carries the tax year in brackets, e.g. "CFSP/FIPS State Codes (<year>)".
    setWindowTitle(caption + QStringLiteral(" (") + AppContext::taxYear() + QLatin1Char(')'));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedWidth(fixedWidth);
    setMinimumHeight(304);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableView(this);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // Compact rows, so that a screenful of codes shows at once.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus 4 pixels of padding.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);
}

void TCodeListWindow::setModel(QAbstractItemModel* model, std::function<void(QChar)> seekNearest)
{
    // The view keeps the selection of an earlier model; it goes with that model.
    QItemSelectionModel* earlierSelection = m_grid->selectionModel();
    m_grid->setModel(model);
    delete earlierSelection;
    // A later call replaces the seek, so the letters always follow the model currently shown.
    m_seek = std::move(seekNearest);
}

bool TCodeListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the grid are handled here, and only once a seek has been set.
    if (watched == m_grid && event->type() == QEvent::KeyPress && m_seek) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys with no text or several characters, such as arrows and Page Down, fall through to
        // the view.
        if (text.size() == 1) {
            const QChar letter = text.at(0).toUpper();
            if (letter >= QLatin1Char('A') && letter <= QLatin1Char('Z')) {
                m_seek(letter);
                // Consuming the event keeps the view's own keyboard search from also moving the
                // current row.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

TqyStateInformation::TqyStateInformation(QWidget* parent)
    : TCodeListWindow(QStringLiteral("qyStateInformation"), QStringLiteral("CFSP/FIPS State Codes"),
                      274, parent)
{
}

void TqyStateInformation::restorePosition()
{
    const Registry reg(QStringLiteral("QUILLARY"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024x768 area stands in for the centring and the clamp.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The centred position is the default used when the registry holds no saved Left or Top.
    const QPoint centred = area.center() - QPoint(width() / 2, height() / 2);
    const QPoint saved(
        int(reg.readInteger(QStringLiteral("StateInfo"), QStringLiteral("Left"), centred.x())),
        int(reg.readInteger(QStringLiteral("StateInfo"), QStringLiteral("Top"), centred.y())));
    move(ClampWindowPosition(saved, size(), area));
    // The window is shown only when the saved Visible flag is true; absent, it stays hidden.
    if (reg.readBool(QStringLiteral("StateInfo"), QStringLiteral("Visible"), false))
        show();
}

TqyCountryCodes::TqyCountryCodes(QWidget* parent)
    : TCodeListWindow(QStringLiteral("qyCountryCodes"), QStringLiteral("FIPS 10-4 Country Codes"),
                      277, parent)
{
}
