/*
 * A small always-on-top tool window titled "Loading..." that holds one progress bar without text;
 * the caller sets the maximum, then pushes positions as the scan moves on.
 */
#include "FileScanWaitDialog.h"

#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

TfrmQYWait::TfrmQYWait(QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmQYWait"));
    setWindowTitle(QStringLiteral("Loading..."));
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    setMinimumWidth(320);
}

void TfrmQYWait::SetMaximum(int maximum)
{
    m_bar->setRange(0, maximum);
}

void TfrmQYWait::SetPosition(int position)
{
    // Positions above the maximum are held at it, so a bar set to 0..100 and given 130 shows 100.
    m_bar->setValue(std::min(position, m_bar->maximum()));
}

int TfrmQYWait::Position() const
{
    return m_bar->value();
}
