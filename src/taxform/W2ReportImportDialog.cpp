/*
 * Builds the W2REPORT import options as the IRSTAX import dialog with its own captions, labels and
 * note. The constructor records itself in g_instance, and instance() passes that pointer to
 * LongLivedInstance to get the shared dialog.
 */
#include "W2ReportImportDialog.h"

#include "common/LongLivedWindow.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// QPointer becomes null when the dialog is destroyed, so a deleted dialog is never handed out.
QPointer<TfmW2REPORT> g_instance;

TAgencyFileImportTexts w2ReportTexts()
{
    TAgencyFileImportTexts texts;
    texts.caption = QStringLiteral("W2REPORT (EFW2) Import Options");
    texts.firstCountLabel = QStringLiteral("Total \"RE\" Records:");
    texts.fileLabel = QStringLiteral("W2REPORT File Specification:");
    texts.secondCountLabel = QStringLiteral("Total \"RW\" Records:");
    texts.note = {
        QStringLiteral("General employee information (name, address, SSN, etc.) will be  "),
        QStringLiteral("imported.  Wages and withholding will not be imported unless the"),
        QStringLiteral("\"Include wages and withholding\" indicator below is checked.")};
    texts.includeAmounts = QStringLiteral("Include wages and withholding ");
    return texts;
}

} // namespace

TfmW2REPORT::TfmW2REPORT(QWidget* parent) : TfmIRSTAX(w2ReportTexts(), parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("fmW2REPORT"));
}

TfmW2REPORT::~TfmW2REPORT() = default;

TfmW2REPORT& TfmW2REPORT::instance()
{
    return LongLivedInstance(g_instance);
}
