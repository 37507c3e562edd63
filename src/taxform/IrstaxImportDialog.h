#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class TPathLinkLabel;

// What the user chose for the import of an agency file written earlier.
struct TAgencyFileImportChoice
{
    // Payment amounts come with the names, addresses and TINs.
    bool includeAmounts = true;
};

// The texts that tell one agency file's import dialog from another's.
struct TAgencyFileImportTexts
{
    QString caption;
    QString firstCountLabel;
    QString fileLabel;
    QString secondCountLabel;
    QStringList note;
    QString includeAmounts;
};

// The options of the IRSTAX import: the file with its payer (A) and payee (B) record counts,
// and whether payment amounts are imported as well. They are, unless the user unchecks them
// each time.
class TfmIRSTAX : public QDialog
{
    Q_OBJECT
public:
    explicit TfmIRSTAX(QWidget* parent = nullptr);
    ~TfmIRSTAX() override;
    // The one instance of the program, made on first use.
    static TfmIRSTAX& instance();

    void SetFileName(const QString& path);
    void SetACount(int count);
    void SetBCount(int count);

    TAgencyFileImportChoice Choice() const;
    bool IncludePaymentInfo() const;
    void SetIncludePaymentInfo(bool on);
    // As clicking the file name: the whole path in a box captioned like the name's label.
    void ClickFileName();

    QString FileName() const { return m_fileName; }
    int ACount() const { return m_aCount; }
    int BCount() const { return m_bCount; }

    QLabel* fileCaption() const { return m_fileCaption; }
    TPathLinkLabel* fileLabel() const { return m_fileValue; }
    QLabel* aCountLabel() const { return m_aCountValue; }
    QLabel* bCountLabel() const { return m_bCountValue; }
    QCheckBox* includePaymentBox() const { return chIncludePaymentInfo; }
    QPushButton* beginButton() const { return m_begin; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    TfmIRSTAX(const TAgencyFileImportTexts& texts, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    QString m_fileName;
    int m_aCount = 0;
    int m_bCount = 0;

    QLabel* m_aCountValue = nullptr;
    QLabel* m_fileCaption = nullptr;
    TPathLinkLabel* m_fileValue = nullptr;
    QLabel* m_bCountValue = nullptr;
    QCheckBox* chIncludePaymentInfo = nullptr;
    QPushButton* m_begin = nullptr;
    QPushButton* m_cancel = nullptr;
};
