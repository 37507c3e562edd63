#pragma once

#include "common/FieldExitQueue.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QUrl;
class RowBinder;
class Table;
class TQYDM;
class TqyMain;

// A field of the transmitter row that an agency file needs: the field, and the group box and
// caption of the file dialog that shows it, by which a refusal names it.
struct TRequiredTransmitterField
{
    const char* field = "";
    QString group;
    const char* caption = "";
};
// The first of the required fields whose value (as `value` reads the row) is blank, named
// "<group>: <caption>" for the refusal; empty when each is filled in.
QString MissingTransmitterField(const std::vector<TRequiredTransmitterField>& required,
                                const std::function<QString(const char* field)>& value);

// Where the editor opens: the requests of its callers.
enum class TransmitterFocus { None, TCC, Company, Submitter, SubmitterContact };

// "Transmitter / Submitter Information": the editor of the one transmitter row, whose IRS part
// feeds the IRS file's transmitter record and whose SSA part the SSA wage files' submitter
// records. The edits write into the data module's Transmitter row as the user types.
class TfmTransmitterInformation : public QDialog
{
    Q_OBJECT
public:
    enum Page { pgIRS, pgSSA };

    explicit TfmTransmitterInformation(TQYDM& dm, QWidget* parent = nullptr);
    ~TfmTransmitterInformation() override;

    // Focus requests, tested in this order when the editor is shown.
    void SetFocusTCC(bool flag) { m_focusTCC = flag; }
    void SetFocusCompany(bool flag) { m_focusCompany = flag; }
    void SetFocusSubmitter(bool flag) { m_focusSubmitter = flag; }
    void SetFocusSubmitterContact(bool flag) { m_focusSubmitterContact = flag; }

    // The commands; each may end with the silent abort. The buttons run them guarded.
    void OKClick();
    void ApplyClick();
    void RollForwardClick();
    void CopyNameAndAddressClick();
    void Form4419Click();
    void HelpClick();
    void NextPage();
    void PriorPage();
    // The closing rules of Cancel, Esc and the close box; true when the editor may close.
    bool CanClose();
    void reject() override;

    // What the editor asks of the program; tests replace it.
    std::function<void()> printForm4419;

    // For tests.
    QTabWidget* pages() const { return m_pages; }
    QLineEdit* edit(const QString& field) const;
    QAbstractButton* choice(const QString& field, const QString& value) const;
    bool applyEnabled() const;
    bool rollForwardEnabled() const;
    bool copyButtonShown() const;
    bool tccLabelsShown() const;
    QString statusText() const;
    void clickLink(const QString& objectName);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildIrsPage();
    QWidget* buildSsaPage();
    QLineEdit* textEdit(const QString& field, int maxLength, bool upper = false,
                        bool capitalize = false);
    QLabel* caption(const QString& text, QWidget* buddy);
    // The name and address lines (a line without caption continues the one above), then city,
    // state and ZIP on one line.
    void addressLines(QGridLayout* grid, const std::vector<std::pair<QString, QLineEdit*>>& lines,
                      QLineEdit* city, QLineEdit* state, QLineEdit* zip);
    // A label that opens the web address of a string-table entry when clicked.
    QLabel* siteLink(const QString& text, const char* objectName, const QString& hint, int stringId,
                     QWidget* parent);
    void linkLabel(QWidget* widget, int stringId);

    bool editing() const;
    void ensureEditing();
    void loadControls();
    void stateChanged();
    void updateRollForward();
    void focusChanged(QWidget* old, QWidget* now);
    // The picture of a digits-only edit; false (with the refusal shown) when it does not fit.
    void checkPicture(QLineEdit* edit);
    void checkPictures();
    void copyTinToEin();
    void showPage(int page);
    void post();

    TQYDM& m_dm;
    Table& m_row;
    bool m_focusTCC = false;
    bool m_focusCompany = false;
    bool m_focusSubmitter = false;
    bool m_focusSubmitterContact = false;
    RowBinder* m_binder = nullptr;
    QHash<QObject*, int> m_links;
    // The picture checks of edits left but not yet run.
    FieldExitQueue m_exits{this};

    QTabWidget* m_pages = nullptr;
    QGroupBox* m_company = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_form4419 = nullptr;
    QLabel* m_tccLabels[3] = {};
    QLabel* m_status = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_rollForward = nullptr;
    QPushButton* m_help = nullptr;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_recordConnection;
    QMetaObject::Connection m_focusConnection;
};

// Runs the editor modally with a focus request (the electronic-filing dialogs' Edit buttons
// and the help menu's Form 4419 command).
void ShowTransmitterInformation(TransmitterFocus focus, QWidget* parent = nullptr);

// The main window's "Transmitter / Submitter Information...": the editor, then client
// management when no entry window is open.
void RunTransmitterCommand(QWidget* mainWindow, const std::function<bool()>& entryWindowOpen,
                           const std::function<void()>& openClientManagement,
                           TransmitterFocus focus = TransmitterFocus::None);
void RunTransmitterCommand(TqyMain& mainWindow, TransmitterFocus focus = TransmitterFocus::None);

// Help > Form 4419: says where the form is printed, then runs the command above on the TCC.
void RunForm4419Command(QWidget* mainWindow, const std::function<bool()>& entryWindowOpen,
                        const std::function<void()>& openClientManagement);
void RunForm4419Command(TqyMain& mainWindow);
