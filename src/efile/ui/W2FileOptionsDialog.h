#pragma once

#include "efile/SsaCorrectionReporting.h"
#include "efile/SsaElectronicReporting.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TQYDM;

// "Electronic Reporting Options" of the W-2 window: where W2REPORT goes, which states to leave
// out or the one state whose state W-2 file is written, whether foreign addresses are left out
// and whether the file resubmits a rejected one. OK refuses while submitter data is missing and
// confirms an existing file (a state file is replaced once the new one is complete).
class TfmSelectDriveW2 : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSelectDriveW2(TQYDM& dm, QWidget* parent = nullptr);

protected:
    // The corrected wage file's dialog: its own folder, the RCA's resubmission fields, no
    // state files.
    TfmSelectDriveW2(TQYDM& dm, bool corrected, QWidget* parent);

public:
    // Caption "Electronic Reporting Options (" + the window's caption + ")".
    void Prepare(const QString& windowCaption);

    // The choices, read after OK.
    QString GetFolder() const;
    QString SpecificState() const { return m_specificState; }
    bool IsResubmission() const;
    QString GetWFID() const;
    TW2FileOptions Options() const;

    void SelectFolder(const QString& folder);
    // Reads RA 29 and 30-35 of the folder's W2REPORT.
    void ReadResubmission();
    void SetAllStatesExcluded(bool excluded);
    void SetStateExcluded(const QString& state, bool excluded);
    // Checks every state but this one.
    void SelectSpecificState(const QString& state);
    void SetExcludeForeign(bool excluded);
    void SetResubmission(bool resubmission, const QString& wfid);
    void OKClick();

    bool okEnabled() const;
    bool wfidEnabled() const;
    QListWidget* stateList() const { return m_states; }
    QString submitterText() const;

    // Opens the transmitter editor; set by whoever runs the dialog.
    std::function<void(bool contact)> editTransmitter;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadFolder();
    // Warns (showing) or refuses (OK) when the folder's W2REPORT does not begin with an RCA
    // record; only the corrected wage file's dialog checks.
    bool headIsCorrectedFile(bool refuse);
    QString reportFile() const;
    void showFolder();
    void showSubmitter();
    void updateOK();
    QString transmitterField(const char* field) const;
    int checkedStates() const;

    TQYDM& m_dm;
    const bool m_corrected;
    QString m_folder;
    QString m_specificState;
    QLineEdit* m_folderEdit;
    QListWidget* m_states;
    QCheckBox* m_excludeForeign;
    QCheckBox* m_resubmission;
    QLabel* m_wfidLabel;
    QLineEdit* m_wfid;
    QGroupBox* m_submitter;
    QGroupBox* m_contact;
    QLabel* m_submitterLines;
    QLabel* m_contactLines;
    QLabel* m_status;
    QPushButton* m_ok;
};

// "Electronic Reporting Options" of the W-2c window for the corrected wage file (EFW2C): the
// W-2 dialog without single-state reporting, with the tape library control number of a
// rejected file, and refusing a folder whose W2REPORT is not a corrected wage file.
class TfmSelectDriveW2c : public TfmSelectDriveW2
{
    Q_OBJECT
public:
    explicit TfmSelectDriveW2c(TQYDM& dm, QWidget* parent = nullptr);

    QString GetTLCN() const { return GetWFID(); }
    TW2cFileOptions W2cOptions() const;
};

// The W-2 window's options for its wage file: runs the dialog and gives its choices, or
// nothing when the user cancels.
std::optional<TW2FileOptions> ShowW2EfileOptions(const QString& windowCaption,
                                                 QWidget* parent = nullptr);
// The W-2c window's options for its corrected wage file.
std::optional<TW2cFileOptions> ShowW2cEfileOptions(const QString& windowCaption,
                                                   QWidget* parent = nullptr);
