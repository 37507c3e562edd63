#pragma once

#include "clients/ClientPageRequest.h"
#include "common/FieldExitQueue.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QUrl;
class RowBinder;
class Table;
class TableModel;
class TQYDM;
class TShadowButton;
struct TRefusal;

// The editor's modes; the numbers are those the register hands over (0 new, 1 edit, 2 copy).
enum class TClientMode { New = 0, Edit = 1, Copy = 2 };

// What the editor asks of the windows above it. The editor sits below the shell, so the register
// fills these from the main window; any of them may stay empty.
struct TClientEditorLinks
{
    // The FormName of the main window's active child when that child is a tax-form window
    // ("1098-T", "1098", "W2" ...); empty when it is not one or no child is open.
    std::function<QString()> activeTaxForm;
    // Returns the main window's flag for the request and resets it (TqyMain::TakeShowClientRTN
    // and its siblings), given the active tax-form window's FormName. The editor asks only for a
    // request it is about to honour, and a request of a type's own page that another window
    // made stays set (TakeClientPageRequest).
    std::function<bool(ClientPageRequest, const QString& activeForm)> takePageRequest;
    // The notes window over the client record, titled with its name line 1.
    std::function<void(Table& client, const QString& caption, bool readOnly)> editNotes;
};

// The modal editor of one client (filer) and of its state identification numbers. It writes
// through the data module's Client and Csid cursors; the register's own cursor on the current
// client is read for edit and copy and moved to a client that was added.
//
// Use: construct, SetMode once, run modally (runDialog), then refresh the register. The register
// owns the editor for that one run (RunClientEditor does all of it).
class TqyClient : public QDialog
{
    Q_OBJECT
public:
    // The modal result of an editor that closed itself (client gone, failed copy).
    static constexpr int ResultAbort = 3;

    enum Page {
        pgGeneral,
        pgCorporate,
        pgContacts,
        pgStateId,
        pgW2Setup,
        pg1098Setup,
        pg1098TInstructions,
        pgCustomize,
        PageCount
    };

    TqyClient(TQYDM& dataModule, Table& registerClient, QWidget* parent = nullptr);
    ~TqyClient() override;
    static TqyClient* instance();

    TClientEditorLinks links;

    // Called once, after construction and before the editor is shown.
    void SetMode(TClientMode mode);
    TClientMode mode() const { return m_mode; }
    // Fills the inserted record from the register's current client, without its id and its
    // passwords, and remembers that client's state ids for the copy's new id.
    void CopyFromRegister();

    // The commands; each may end with the silent abort. The buttons run them guarded.
    void SaveClient(bool apply);
    void IdExit();
    void StateListExit();
    void StateSaveClick();
    void StateDeleteClick();
    void StateGridDoubleClick();
    void PasswordClick();
    void CopyContactClick();
    void NotesClick();
    void HelpClick();
    void NextPage();
    void PriorPage();
    // The closing rules of Cancel, Esc and the close box; true when the editor may close.
    bool CanClose();
    // Ends the editor with ResultAbort once a close was requested (run by a one-second timer).
    void CloseTimerTick();
    bool closeRequested() const { return m_closeRequest; }

    void reject() override;

    // For the windows above and for tests.
    QTabWidget* pages() const { return m_pages; }
    int currentPage() const;
    bool idLocked() const { return m_idLocked; }
    bool okEnabled() const;
    bool applyEnabled() const;
    QString cancelCaption() const;
    QString modeHint() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildGeneralPage();
    QWidget* buildCorporatePage();
    QWidget* buildContactsPage();
    QWidget* buildStateIdPage();
    QWidget* buildW2SetupPage();
    QWidget* build1098SetupPage();
    QWidget* build1098TPage();
    QWidget* buildCustomizePage();

    QLineEdit* textEdit(const QString& objectName, const QString& field, int maxLength,
                        const QString& hint = QString());
    QCheckBox* checkBox(const QString& caption, const QString& field,
                        const QString& hint = QString());
    QLabel* label(const QString& caption, QWidget* buddy);
    void onExit(QWidget* widget, std::function<void()> handler);
    void clearTransferAgentWhenBlank(QLineEdit* name2, const QString& flagField);
    void onEnter(QWidget* widget, std::function<void()> handler);
    // Runs the exit handlers still pending, before a command that the leaving click started;
    // false when one of them dropped the record that the command was for.
    bool runPendingExits();

    void loadControls();
    void ensureEditing();
    bool editing() const;
    QString fieldText(const QString& field) const;
    void setField(const QString& field, const QVariant& value);
    QString typedId() const;
    // Shows a record rule's refusal: the page of the refused field's control, the focus on it,
    // the message through the user-error path (the silent abort ends the command).
    [[noreturn]] void refuse(const TRefusal& refusal);

    void applyRules();
    void setAddressLayout(bool corporate, bool foreign);
    void setIdLocked(bool locked);
    void updateButtons();
    void updateStateButtons();
    void updateHeader();
    void pageShown(int index);
    void showPage(int page);
    void startFresh();
    void startShow();
    void applyPageRequests();
    bool takeRequest(ClientPageRequest request, const QString& activeForm);
    void moveRegisterTo(const QString& clientId);
    void refreshRegister();
    void appendRememberedStateIds(const QString& clientId);
    void removeAddedStateIds();
    void clearStateEntry();
    QString chosenState() const;
    void cancelRecord();
    void finishClose();
    void openCatalogue(const QString& stock);

    TQYDM& m_dm;
    Table& m_register;
    TClientMode m_mode = TClientMode::New;
    bool m_closeRequest = false;
    bool m_apply = false;
    bool m_idLocked = false;
    bool m_shown = false;
    bool m_stateListOpen = false;
    bool m_copyIdAccepted = false;
    QString m_sourceId;

    // A state id of the copy source, to be given to the copy's id.
    struct RememberedStateId
    {
        QString state;
        QString stateId;
        bool taxable = false;
    };
    std::vector<RememberedStateId> m_remembered;
    // The state-id rows this editor inserted for a client not yet saved: (client id, state).
    // Cancel removes exactly these, never rows that an existing client already had.
    std::vector<std::pair<QString, QString>> m_addedStateIds;

    RowBinder* m_binder = nullptr;
    QHash<QObject*, std::function<void()>> m_exitHandlers;
    QHash<QObject*, std::function<void()>> m_enterHandlers;
    // Exit handlers of fields left but not yet run.
    FieldExitQueue m_exits{this};
    // How many records this editor has cancelled.
    int m_recordsDropped = 0;

    QTabWidget* m_pages = nullptr;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_taxYear = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_sourceLabel = nullptr;
    QLabel* m_modePicture = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_password = nullptr;
    QPushButton* m_notes = nullptr;
    TShadowButton* m_priorTab = nullptr;
    TShadowButton* m_nextTab = nullptr;

    // General
    QLineEdit* m_name1 = nullptr;
    QLineEdit* m_name2 = nullptr;
    QCheckBox* m_transferAgent = nullptr;
    QLineEdit* m_nameControl = nullptr;
    QLineEdit* m_tin = nullptr;
    QLabel* m_tinLabel = nullptr;
    QComboBox* m_tinType = nullptr;
    QLineEdit* m_rtn = nullptr;
    QGroupBox* m_address = nullptr;
    QLineEdit* m_city = nullptr;
    QLabel* m_cityLabel = nullptr;
    QList<QWidget*> m_domesticOnly;
    // The address layouts shown (foreign or not); none before the first record is shown.
    std::optional<bool> m_foreignLayout;
    std::optional<bool> m_corporateForeignLayout;
    QList<QWidget*> m_foreignOnly;
    // Corporate
    QLabel* m_corporateTin = nullptr;
    QLineEdit* m_corporateName1 = nullptr;
    QLineEdit* m_corporateName2 = nullptr;
    QCheckBox* m_corporateTransferAgent = nullptr;
    QLineEdit* m_corporateCity = nullptr;
    QLabel* m_corporateCityLabel = nullptr;
    QList<QWidget*> m_corporateDomesticOnly;
    // Contacts
    QLineEdit* m_telephoneForQuestions = nullptr;
    QLineEdit* m_contactForQuestions = nullptr;
    QCheckBox* m_printContact = nullptr;
    QGroupBox* m_w3Contact = nullptr;
    QLineEdit* m_w3ContactName = nullptr;
    QPushButton* m_copyContact = nullptr;
    // State ID
    TableModel* m_csidModel = nullptr;
    QTableView* m_csidGrid = nullptr;
    QComboBox* m_state = nullptr;
    QLineEdit* m_stateId = nullptr;
    QCheckBox* m_stateTax = nullptr;
    QLabel* m_stateTaxLabel = nullptr;
    QPushButton* m_stateSave = nullptr;
    QPushButton* m_stateDelete = nullptr;
    // W-2 Setup
    QGroupBox* m_agentGroup = nullptr;
    // 1098 Setup, 1098-T Instructions, Customize
    QLineEdit* m_totalShares = nullptr;
    QPlainTextEdit* m_instructions = nullptr;
    QCheckBox* m_suppressInstructions = nullptr;
    QLabel* m_pressureSeal = nullptr;
    QLabel* m_onePerPage = nullptr;

    QTimer* m_closeTimer = nullptr;
    QMetaObject::Connection m_focusConnection;
};

// Runs the editor for the register: mode, modal run, and the register's refresh afterwards,
// also when the editor failed. This is what the register's runEditor hook calls.
void RunClientEditor(TQYDM& dataModule, TClientMode mode, Table& registerClient,
                     const TClientEditorLinks& links, QWidget* parent = nullptr);
