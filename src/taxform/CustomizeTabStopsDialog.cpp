/*
 * Builds the Designate Tab Stop tool dialog, which asks whether one box of the form is a tab stop.
 * The caller sets the box caption and the current answer with SetBoxCaption and SetTabStop, places
 * the dialog with PlaceAt, and reads IsTabStop after it closes. Clicking either radio item accepts
 * at once, and OK accepts with the item already checked. On showing, the dialog focuses the
 * checked item and moves the pointer to it.
 */
#include "CustomizeTabStopsDialog.h"

#include "common/EntryKeyFilter.h"
#include "common/HelpTopic.h"
#include "shell/Hints.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TfmCustomizeTabStops::TfmCustomizeTabStops(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fmCustomizeTabStops"));
    setWindowTitle(QStringLiteral("Designate Tab Stop"));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setStyleSheet(QStringLiteral("QLabel { color: red; }"));

    rgFieldName = new QGroupBox(QStringLiteral(" The selected box shown above "), this);
    rgFieldName->setObjectName(QStringLiteral("rgFieldName"));
    // Both radio buttons share one group and are exclusive, so the first one's state alone gives
    // the answer.
    m_itemTabStop = new QRadioButton(QStringLiteral("Should be a tab stop"), rgFieldName);
    m_itemNoTabStop = new QRadioButton(QStringLiteral("Should NOT be a tab stop"), rgFieldName);
    auto* items = new QVBoxLayout(rgFieldName);
    items->addWidget(m_itemTabStop);
    items->addWidget(m_itemNoTabStop);
    // Choosing an item is the answer.
    connect(m_itemTabStop, &QRadioButton::clicked, this, &QDialog::accept);
    connect(m_itemNoTabStop, &QRadioButton::clicked, this, &QDialog::accept);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("btHelp"));
    InstallHelp(this, m_help, 808);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(rgFieldName);
    layout->addLayout(buttons);
    resize(290, 97);
    // IsTabStop is true until SetTabStop says otherwise.
    m_itemTabStop->setChecked(true);
}

void TfmCustomizeTabStops::SetBoxCaption(const QString& caption)
{
    m_caption = caption.trimmed();
    // The caption is trimmed first, so "Box 1  " shows as "Box 1...". The hint gets the shown text
    // followed by '|'.
    Label2->setText(m_caption + QStringLiteral("..."));
    SetHint(Label2, Label2->text() + QLatin1Char('|'));
}

QPoint TfmCustomizeTabStops::PlacementFor(const QPoint& point, const QSize& dialog,
                                          const QSize& screen)
{
    int left = point.x();
    int top = point.y();
    // A dialog that would reach the right or bottom edge moves to the other side of the point. For
    // example, point (1000, 700) and a 290x97 dialog on a 1024x768 screen: 1290 >= 1024 gives left
    // 710, and 797 >= 768 gives top 603. A coordinate at or below zero then becomes 10.
    if (left + dialog.width() >= screen.width())
        left -= dialog.width();
    if (top + dialog.height() >= screen.height())
        top -= dialog.height();
    if (left <= 0)
        left = 10;
    if (top <= 0)
        top = 10;
    return {left, top};
}

void TfmCustomizeTabStops::PlaceAt(const QPoint& point)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1024 by 768 screen is assumed.
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    move(PlacementFor(point, size(), screenSize));
}

void TfmCustomizeTabStops::SetTabStop(bool tabStop)
{
    (tabStop ? m_itemTabStop : m_itemNoTabStop)->setChecked(true);
}

bool TfmCustomizeTabStops::IsTabStop() const
{
    return m_itemTabStop->isChecked();
}

void TfmCustomizeTabStops::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // An empty caption is replaced only on screen, at show time, so BoxCaption still returns
    // empty.
    if (m_caption.isEmpty()) {
        Label2->setText(QStringLiteral("(no caption)"));
        SetHint(Label2, QString());
    }
    QRadioButton* selected = IsTabStop() ? m_itemTabStop : m_itemNoTabStop;
    selected->setFocus();
    // The vertical offset follows the focused item: 25 for the first item, 50 for the second.
    MovePointerTo(rgFieldName, 15, IsTabStop() ? 25 : 50);
}
