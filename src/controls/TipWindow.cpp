/*
 * Shows a stay-on-top dialog that steps through a list of tip strings. It has a bold header, an
 * information icon beside the tip, and a check box for showing tips at start-up. setTips picks the
 * first tip and enables Next Tip only when there are at least two. nextTip advances and wraps
 * around. showAtStart reports the check box.
 */
#include "TipWindow.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TTipForm::TTipForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Tip of the Day"));

    m_header = new QLabel(this);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);

    m_panel = new QWidget(this);
    // Auto-fill makes the panel paint its Window colour, which setTipBackground changes.
    m_panel->setAutoFillBackground(true);
    auto* picture = new QLabel(m_panel);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    m_tip = new QLabel(m_panel);
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* panelLayout = new QHBoxLayout(m_panel);
    panelLayout->addWidget(picture);
    panelLayout->addWidget(m_tip, 1);

    m_showAtStart = new QCheckBox(QStringLiteral("&Show Tips on Startup"), this);
    m_next = new QPushButton(QStringLiteral("&Next Tip"), this);
    // Next Tip has autoDefault off, so Enter stays on Close even when Next Tip has focus.
    m_next->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStart);
    buttons->addStretch();
    buttons->addWidget(m_next);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_panel, 1);
    layout->addLayout(buttons);

    // A fixed start size, centred on the primary screen.
    resize(363, 234);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_close->setFocus();

    connect(m_next, &QPushButton::clicked, this, &TTipForm::nextTip);
    // Close and Esc both end the window; its caller stores the choices either way.
    connect(m_close, &QPushButton::clicked, this, &TTipForm::accept);
}

void TTipForm::setHeader(const QString& header)
{
    m_header->setText(header);
}

void TTipForm::setTipBackground(const QColor& color)
{
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, color);
    m_panel->setPalette(palette);
}

void TTipForm::setShowAtStart(bool show)
{
    m_showAtStart->setChecked(show);
}

bool TTipForm::showAtStart() const
{
    return m_showAtStart->isChecked();
}

void TTipForm::setTips(const QStringList& tips, quint16 first)
{
    m_tips = tips;
    // first wraps modulo the count: with 3 tips, 7 shows tip 1. An empty list uses index 0 and
    // disables Next Tip.
    m_current = m_tips.isEmpty() ? 0 : quint16(first % quint16(m_tips.size()));
    m_next->setEnabled(m_tips.size() >= 2);
    showTip();
}

void TTipForm::nextTip()
{
    if (m_tips.isEmpty())
        return;
    // Wraps after the last tip: with 3 tips, index 2 moves to 0.
    m_current = quint16((m_current + 1) % m_tips.size());
    showTip();
}

void TTipForm::showTip()
{
    // An empty list shows the fixed placeholder instead of indexing into m_tips.
    m_tip->setText(m_tips.isEmpty() ? QStringLiteral("Sorry, there are no tips?")
                                    : m_tips.at(m_current));
}
