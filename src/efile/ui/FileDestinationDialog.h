#pragma once

#include "efile/IrsElectronicReporting.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TQYDM;

// "Electronic Reporting Options": where IRSTAX goes, whether it is a test file, which type of
// file is written, and which states and foreign payees are left out. OK checks the folder's
// existing file and the transmitter information before it lets the run go on.
class TfmSelectDrive : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSelectDrive(TQYDM& dm, QWidget* parent = nullptr);

    // Set before showing.
    QString ExpectedYear;
    QString FormName;

    // Caption, form name, year, the counts in " Number of Returns ", the items of " T&ype of
    // File " enabled by count and the preselected one.
    void Prepare(const QString& caption, const QString& formName, const QString& expectedYear,
                 const ReportableCounts& counts);

    // The choices, read after OK.
    QString GetFolder() const;
    QString ReportingYear() const { return m_reportingYear; }
    bool IsTestFile() const;
    bool IsPriorYear() const;
    bool IsOriginals() const;
    bool IsCorrectionG() const;
    bool IsCorrectionC() const;
    bool IsExcluded(const QString& stateCode, bool foreign) const;
    TMagFileOptions Options() const;

    // Reads the first record of the folder's IRSTAX: its payment year and test mark, else the
    // expected year and no test file.
    void ReadExistingHeader();
    void SetReportingYear(const QString& year);
    void SetTestFile(bool testFile);
    void SetAllStatesExcluded(bool excluded);
    int CountIncludedStates() const;
    // Checks or clears one state's item (for the state list's clicks).
    void SetStateExcluded(const QString& stateCode, bool excluded);
    void SetExcludeForeign(bool excluded);

    // Selects the folder, stores it for the next run and shows it.
    void SelectFolder(const QString& folder);
    // The folder button: the folder dialog, then SelectFolder.
    void ChooseFolder();
    // Selects a type of file (-1: none), as a click on the radio group does.
    void SelectTypeOfFile(int item);
    // The commands of the dialog's buttons; each may end with the silent abort.
    void OKClick();
    void EditTransmitterClick(bool correspondence);
    // Leaving " T&ype of File ": the suggestion when the choice does not fit the client.
    void TypeOfFileExit();

    // For the windows above and for tests.
    bool okEnabled() const;
    bool typeOfFileEnabled(int item) const;
    int typeOfFile() const;
    QString countText(int item) const;
    bool cfspLabelShown() const;
    QString cfspHint() const;
    bool yearShownRed() const;
    QString transmitterText() const;
    QString correspondenceText() const;
    QListWidget* stateList() const { return m_states; }
    QCheckBox* testFileBox() const { return m_testFile; }
    QCheckBox* excludeForeignBox() const { return m_excludeForeign; }
    QGroupBox* typeOfFileGroup() const { return m_typeOfFile; }

    // Opens the transmitter editor (correspondence: at the company fields); set by whoever runs
    // the dialog, empty leaves the Edit buttons without effect.
    std::function<void(bool correspondence)> editTransmitter;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void loadFolder();
    void showFolder();
    void showTransmitter();
    void updateOK();
    void yearChanged();
    void blinkCfsp();
    void resetTypeOfFileColour();
    QString clientText(const char* field) const;
    bool clientFlag(const char* field) const;
    QString transmitterField(const char* field) const;

    TQYDM& m_dm;
    QString m_reportingYear;
    QString m_folder;

    QGroupBox* m_transmitter;
    QGroupBox* m_correspondence;
    QLabel* m_transmitterLines;
    QLabel* m_transmitterTin;
    QLabel* m_transmitterTcc;
    QLabel* m_companyLines;
    QLabel* m_contact;
    QLabel* m_telephone;
    QGroupBox* m_destination;
    QLineEdit* m_folderEdit;
    QToolButton* m_folderButton;
    QToolButton* m_exploreButton;
    QLineEdit* m_year;
    QCheckBox* m_testFile;
    QToolButton* m_refresh;
    QToolButton* m_format;
    QLabel* m_cfsp;
    QLabel* m_status;
    QLabel* m_counts[3];
    QGroupBox* m_typeOfFile;
    QButtonGroup* m_types;
    QLabel* m_statesTitle;
    QListWidget* m_states;
    QCheckBox* m_excludeForeign;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
    QTimer m_cfspBlink;
    QWidget* m_typeFocus = nullptr;
};

// The entry windows' electronic-reporting options for the IRS types: prepares the dialog with
// the form name, the window's caption, the tax year and the counts of returns, runs it, and
// gives its choices, or nothing when the user cancels.
std::optional<TMagFileOptions>
ShowEfileOptions(const QString& formName, const QString& windowCaption, const QString& taxYear,
                 const ReportableCounts& counts, QWidget* parent = nullptr);
