/*
 * Lets the user pick which type of files were transmitted (Original, Test, Replacement or
 * Correction) and prints Form 4804 from the stored form image F4804. The Print button calls
 * Print(), which records the chosen type in m_values, reads the image as a metafile and plays it
 * onto the shared print job. Text items in the image are filled in by Form4804Text from m_values.
 * Failures are kept in m_error and shown before the dialog closes.
 */
#include "Form4804Dialog.h"

#include "common/HelpTopic.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "platform/emf/EmfPlayer.h"
#include "platform/emf/EmfReader.h"
#include "print/GdiPrintJob.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

constexpr int HelpContext = 689;

} // namespace

Tfrm4804Opts::Tfrm4804Opts(TQYDM& dm, GdiPrintJob& job, const T4804Values& values, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_job(job), m_values(values)
{
    setObjectName(QStringLiteral("frm4804Opts"));
    setWindowTitle(QStringLiteral("Form 4804 Options"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" &Type of files transmitted "), this);
    SetHelpContext(group, HelpContext);
    InstallHelpKey(this);
    auto* grid = new QGridLayout(group);
    const char* const captions[] = {"Original", "Test", "Replacement", "Correction"};
    // Each radio button's index is its TypeOfFiles value, laid out two per row: Replacement (2)
    // goes to row 1, column 0.
    for (int i = 0; i < 4; ++i) {
        Types[std::size_t(i)] = new QRadioButton(QLatin1String(captions[i]), group);
        grid->addWidget(Types[std::size_t(i)], i / 2, i % 2);
    }
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("bPrint"));
    print->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, guarded([this] {
                // The dialog is accepted whether or not printing succeeded; an error is shown only
                // when Print left a message.
                if (!Print() && !m_error.isEmpty())
                    ShowError(m_error);
                accept();
            }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetTypeOfFiles(values.TypeOfFiles);
}

Tfrm4804Opts::~Tfrm4804Opts() = default;

int Tfrm4804Opts::TypeOfFiles() const
{
    for (int i = 0; i < 4; ++i)
        if (Types[std::size_t(i)]->isChecked())
            return i;
    // When no button is checked, the result falls back to 0, which is Original.
    return 0;
}

void Tfrm4804Opts::SetTypeOfFiles(int type)
{
    // Out-of-range values are clamped rather than rejected: 7 selects Correction (3) and -1
    // selects Original (0).
    Types[std::size_t(std::clamp(type, 0, 3))]->setChecked(true);
}

bool Tfrm4804Opts::Print()
{
    m_error.clear();
    // The type is stored before drawing so that the text callback reads the current choice.
    m_values.TypeOfFiles = TypeOfFiles();
    ScopedCursor hourglass;
    QByteArray metafile;
    if (!m_dm.LoadFormImage(QStringLiteral("F4804"), metafile)) {
        m_error = QStringLiteral("Form image F4804 is missing and was not printed.");
        return false;
    }
    const EmfReadResult read = EmfReader::read(metafile);
    if (!read.ok()) {
        m_error = QStringLiteral("Form image F4804 cannot be read: ") + read.error;
        return false;
    }
    if (!m_job.beginDocument(QStringLiteral("Form 4804"))) {
        m_error = m_job.errors().join(QStringLiteral("\r\n"));
        return false;
    }
    // The job ends however the drawing ends.
    auto end = qScopeGuard([this] {
        if (m_job.printing())
            m_job.endDocument();
    });
    const int dpiX = m_job.logPixelsX();
    const int dpiY = m_job.logPixelsY();
    const QRect clip = m_job.clipRect();
    // The rectangle uses half-inch margins, adjusted by the printer's physical offset, and is 7.5
    // by 9.5 inches. At 600 dpi with zero offset it starts at (300, 300) and is 4500 by 5700
    // pixels, trimmed to the clip rectangle.
    QRectF rect(0.5 * dpiX - m_job.physicalOffsetX(), 0.5 * dpiY - m_job.physicalOffsetY(),
                7.5 * dpiX, 9.5 * dpiY);
    rect.setRight(std::min(rect.right(), qreal(clip.right())));
    rect.setBottom(std::min(rect.bottom(), qreal(clip.bottom())));
    EmfPlayer player(read.document);
    const bool realTime = ctx().prefs.RealTimeMode;
    player.setTextCallback([this, realTime](const EmfTextItem& item) {
        return Form4804Text(item.text, m_values, realTime);
    });
    if (QPainter* painter = m_job.painter()) {
        painter->save();
        painter->setClipRect(clip);
        player.play(*painter, rect);
        painter->restore();
    }
    // The guard is dismissed so that endDocument runs only once here and its result can be
    // returned.
    end.dismiss();
    const bool ended = m_job.endDocument();
    if (!ended)
        m_error = m_job.errors().join(QStringLiteral("\r\n"));
    return ended;
}
