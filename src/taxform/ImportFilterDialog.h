#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TPathLinkLabel;

// What the user chose in the filtering dialog of a text import: whether only the lines of the
// active client are imported.
struct TImportFilterChoice
{
    bool filterByClient = false;
    // The client whose lines are kept while filterByClient is set.
    QString clientId;
};

// The filtering dialog of the text import: the facts of the import file (form, folder, file,
// its line count and the active client's) and whether to import only that client's lines.
// The entry window shows it only when some line carries a client id.
class TfmASCImportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TfmASCImportDialog(QWidget* parent = nullptr);
    ~TfmASCImportDialog() override;
    // The one instance of the program, made on first use.
    static TfmASCImportDialog& instance();

    void SetTaxForm(const QString& formName);
    void SetImportPath(const QString& folder);
    void SetImportFile(const QString& fileName);
    void SetClientFilter(const QString& clientId);
    void SetTotalRecords(int count);
    // Any line of the client turns filtering on; none turns it off for good and says so.
    void SetFilteredRecords(int count);

    TImportFilterChoice Choice() const;
    bool Filtered() const;
    // As clicking the check box.
    void ClickFiltered();
    // As clicking the folder: the whole folder in a box.
    void ClickFolder();

    bool AllRecordsSelectedShown() const;
    bool FilteredLabelBlinking() const { return m_blink.isActive(); }
    QString TaxForm() const { return m_taxForm; }
    QString ImportPath() const { return m_folder; }
    QString ImportFile() const { return m_fileName; }
    QString ClientId() const { return m_clientId; }
    int TotalRecords() const { return m_totalRecords; }
    int FilteredRecords() const { return m_filteredRecords; }

    QCheckBox* filteredBox() const { return cbFiltered; }
    QLabel* filteredLabel() const { return m_filteredLabel; }
    TPathLinkLabel* folderLabel() const { return m_folderValue; }
    QLabel* fileLabel() const { return m_fileValue; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showAllRecordsSelected();
    void blink();

    QString m_taxForm;
    QString m_folder;
    QString m_fileName;
    QString m_clientId;
    int m_totalRecords = 0;
    int m_filteredRecords = 0;

    QLabel* m_taxFormValue = nullptr;
    TPathLinkLabel* m_folderValue = nullptr;
    QLabel* m_fileValue = nullptr;
    QLabel* m_totalValue = nullptr;
    QLabel* m_filteredLabel = nullptr;
    QLabel* m_filteredValue = nullptr;
    QCheckBox* cbFiltered = nullptr;
    QFrame* m_allRecordsPanel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QTimer m_blink;
};
