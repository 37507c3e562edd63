/*
 * Implements the IRSTAX import options dialog. The caller sets the file path and the A and B
 * record counts, shows the dialog, and after Begin reads Choice or IncludePaymentInfo. The layout
 * is built from a TAgencyFileImportTexts, so the protected constructor lets another agency file's
 * dialog reuse it with its own captions. The public constructor supplies the IRSTAX texts and
 * stores itself in g_instance for instance(). The payment-amount box is checked again every time
 * the dialog is shown.
 */
#include "IrstaxImportDialog.h"

#include "core/UserError.h"
#include "shell/Hints.h"
#include "shell/PathLinkLabel.h"

#include "common/LongLivedWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPointer<TfmIRSTAX> g_instance;

// The constructor joins the note's strings with line breaks, so each string here is one line of
// the note.
TAgencyFileImportTexts irstaxTexts()
{
    TAgencyFileImportTexts texts;
    texts.caption = QStringLiteral("IRSTAX Import Options");
    texts.firstCountLabel = QStringLiteral("Total \"A\" Records:");
    texts.fileLabel = QStringLiteral("IRSTAX File Specification:");
    texts.secondCountLabel = QStringLiteral("Total \"B\" Records:");
    texts.note = {
        QStringLiteral("General recipient information (name, address, taxpayer id) will be "),
        QStringLiteral("imported. Payment amount information will not be imported unless"),
        QStringLiteral("the \"Include payment amount information\" indicator is checked.")};
    texts.includeAmounts = QStringLiteral("Include payment amount information");
    return texts;
}

} // namespace

TfmIRSTAX::TfmIRSTAX(QWidget* parent) : TfmIRSTAX(irstaxTexts(), parent)
{
    // Only this constructor stores the dialog in g_instance; one made through the protected
    // constructor alone is never stored there.
    g_instance = this;
}

TfmIRSTAX::TfmIRSTAX(const TAgencyFileImportTexts& texts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmIRSTAX"));
    setWindowTitle(texts.caption);

    m_aCountValue = new QLabel(this);
    m_aCountValue->setObjectName(QStringLiteral("lbACount"));
    m_fileValue = new TPathLinkLabel(this);
    m_fileValue->setObjectName(QStringLiteral("lbFileName"));
    connect(m_fileValue, &TPathLinkLabel::clicked, this, [this] { ClickFileName(); });
    m_bCountValue = new QLabel(this);
    m_bCountValue->setObjectName(QStringLiteral("lbBCount"));

    auto* facts = new QGridLayout;
    facts->addWidget(new QLabel(texts.firstCountLabel, this), 0, 0);
    facts->addWidget(m_aCountValue, 0, 1);
    m_fileCaption = new QLabel(texts.fileLabel, this);
    facts->addWidget(m_fileCaption, 1, 0);
    facts->addWidget(m_fileValue, 1, 1);
    facts->addWidget(new QLabel(texts.secondCountLabel, this), 2, 0);
    facts->addWidget(m_bCountValue, 2, 1);
    facts->setColumnStretch(1, 1);

    auto* note = new QLabel(texts.note.join(QLatin1Char('\n')), this);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setTextFormat(Qt::PlainText);
    note->setFrameShape(QFrame::StyledPanel);
    note->setMargin(6);

    chIncludePaymentInfo = new QCheckBox(texts.includeAmounts, this);
    chIncludePaymentInfo->setObjectName(QStringLiteral("chIncludePaymentInfo"));

    m_begin = new QPushButton(QStringLiteral("&Begin"), this);
    m_begin->setObjectName(QStringLiteral("btBegin"));
    m_begin->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Begin is the default button, so Enter starts the import. Cancel is kept from taking the
    // default role when it has focus.
    m_begin->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_begin, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_begin);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(facts);
    layout->addWidget(note);
    layout->addWidget(chIncludePaymentInfo);
    layout->addLayout(buttons);
}

TfmIRSTAX::~TfmIRSTAX() = default;

TfmIRSTAX& TfmIRSTAX::instance()
{
    return LongLivedInstance(g_instance);
}

void TfmIRSTAX::SetFileName(const QString& path)
{
    m_fileName = path;
    m_fileValue->setPath(path);
    SetHint(m_fileValue, path + QLatin1Char('|'));
}

void TfmIRSTAX::SetACount(int count)
{
    m_aCount = count;
    m_aCountValue->setText(QString::number(count));
}

void TfmIRSTAX::SetBCount(int count)
{
    m_bCount = count;
    m_bCountValue->setText(QString::number(count));
}

TAgencyFileImportChoice TfmIRSTAX::Choice() const
{
    // The choice holds only the box's state at the moment of the call.
    return {IncludePaymentInfo()};
}

bool TfmIRSTAX::IncludePaymentInfo() const
{
    return chIncludePaymentInfo->isChecked();
}

void TfmIRSTAX::SetIncludePaymentInfo(bool on)
{
    chIncludePaymentInfo->setChecked(on);
}

void TfmIRSTAX::ClickFileName()
{
    // The box is titled with the file caption's text, so a dialog built from other texts shows its
    // own label there.
    MessageBoxTopmost(m_fileName, m_fileCaption->text(), 1, 0, 2);
}

void TfmIRSTAX::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // Set on every show, so a SetIncludePaymentInfo(false) made before showing does not survive.
    // Only an uncheck by the user during this showing is kept.
    chIncludePaymentInfo->setChecked(true);
    chIncludePaymentInfo->setFocus();
}
