/*
 * Shows who created and who last updated a return and when, in four sunken panes grouped under
 * Created by and Updated by. Callers set the record state first, then the values; each setter goes
 * through setPane, which shows "NOT YET POSTED" instead of the value while the record is being
 * inserted.
 */
#include "UserInfoDialog.h"

#include "Hints.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kNotPosted = QStringLiteral("NOT YET POSTED");
}

TfmUserInfo::TfmUserInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmUserInfo"));
    setWindowTitle(QStringLiteral("User Information"));
    resize(322, 189);
    auto* layout = new QVBoxLayout(this);
    const char* hints[4] = {"User who created the selected form|", "Creation date|",
                            "User who last updated the selected form|", "Date last updated|"};
    for (int group = 0; group < 2; ++group) {
        auto* box = new QGroupBox(
            group == 0 ? QStringLiteral(" Created by ") : QStringLiteral(" Updated by "), this);
        auto* grid = new QVBoxLayout(box);
        for (int i = 0; i < 2; ++i) {
            // The index group * 2 + i follows the hints' order: 0 created by, 1 creation date, 2
            // updated by, 3 update date.
            QLabel*& pane = m_panes[group * 2 + i];
            pane = new QLabel(box);
            pane->setFrameShape(QFrame::Panel);
            pane->setFrameShadow(QFrame::Sunken);
            SetHint(pane, QString::fromLatin1(hints[group * 2 + i]));
            grid->addWidget(pane);
        }
        layout->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// A fixed US English locale keeps day and month names in English whatever the system's; with "AP"
// present "hh" is twelve-hour, so 14:05:09 shows as "02:05:09 PM".
QString TfmUserInfo::formatDate(const QDateTime& when)
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(when, QStringLiteral("dddd, MMMM d, yyyy @ hh:mm:ss AP"));
}

// Only true rewrites the panes; false leaves their text until the setters run again.
void TfmUserInfo::SetRecordState(bool inserting)
{
    m_inserting = inserting;
    if (inserting)
        for (int i = 0; i < 4; ++i)
            setPane(i, kNotPosted);
}

// While inserting, the given text is ignored.
void TfmUserInfo::setPane(int pane, const QString& text)
{
    m_panes[pane]->setText(m_inserting ? kNotPosted : text);
}

void TfmUserInfo::SetCreateUser(const QString& name)
{
    setPane(0, name);
}

void TfmUserInfo::SetCreateDate(const QDateTime& when)
{
    // An invalid date leaves the pane empty.
    setPane(1, when.isValid() ? formatDate(when) : QString());
}

void TfmUserInfo::SetUpdateUser(const QString& name)
{
    setPane(2, name);
}

void TfmUserInfo::SetUpdateDate(const QDateTime& when)
{
    setPane(3, when.isValid() ? formatDate(when) : QString());
}

// pane is not range-checked and must be 0 to 3.
QString TfmUserInfo::paneText(int pane) const
{
    return m_panes[pane]->text();
}
