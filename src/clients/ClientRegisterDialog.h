#pragma once

#include "db/Table.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class QToolBox;
class TableModel;
class TfmErrorLog;
class TQYDM;

// The register of all clients (filers): the one place where this station selects and releases
// its active client, and the start of everything that works on whole clients.
class TqyLocateClient : public QDialog
{
    Q_OBJECT
public:
    TqyLocateClient(TQYDM& dataModule, QWidget* parent = nullptr);
    ~TqyLocateClient() override;
    static TqyLocateClient* instance();

    // What the register asks of the main window; set by the window that owns it.
    std::function<int()> taxFormWindowCount = [] { return 0; };
    std::function<void()> popupFormsMenu;
    std::function<void(int formType)> openForm;
    // The notes window on the client row; true when closed with OK.
    std::function<bool(Table& client, const QString& caption, bool readOnly)> editNotes;
    // The client editor: mode 0 new, 1 edit, 2 copy, on the register's current client.
    std::function<void(int mode, Table& registerClient)> runEditor;
    // The commands of the register that other windows provide (import, export, reports, roll
    // forward); a command without one says it is not available.
    std::function<void(const QString& command)> runOtherCommand;

    void SelectClient(const QString& clientId);
    void ReleaseClient();
    int CountStationsOnClient(const QString& clientId);
    QString StationsOnClient(const QString& clientId);
    bool IsSelectedHere(const QString& clientId);
    void UpdateActions();
    void UpdateHints();
    void OpenFormForClient(int formType);
    void SetClosing(bool closing) { m_closing = closing; }
    bool closing() const { return m_closing; }

    // Restores the last run's client and order from the settings (done once, at start).
    void RestoreLastSession();

    // Commands.
    void SelectExecute();
    void GridDoubleClick();
    void ActionNewClientExecute();
    void ActionEditClientExecute();
    void ActionCopyClientExecute();
    void ActionDeleteClientExecute();
    void ActionNotesExecute();
    void ActionActiveFormsExecute();
    void ActionActiveUsersExecute();
    void SetOrder(const QString& indexName);

    Table& registerTable() { return m_client; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* searchBox() const { return m_search; }
    // The magnifier beside the search box: it pops up the Select Index menu.
    QToolButton* searchIcon() const { return m_searchIcon; }
    // The Select Index menu last popped up; nullptr before the first.
    QMenu* selectIndexMenu() const;
    QPushButton* selectButton() const { return m_select; }
    QPushButton* releaseButton() const { return m_release; }
    QToolBox* sideBar() const { return m_sideBar; }
    QAction* action(const QString& name) const;
    TfmErrorLog* ClientWarningLog() const { return m_warningLog; }
    // The main window's timer sets the Release button.
    void setReleaseEnabled(bool enabled, const QString& hint);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                       std::function<void()> command);
    void buildWindow();
    void findOrCreateSessionRow();
    QString currentId();
    void refreshRegister();
    // After every change of the register's table.
    void registerChanged();
    void runEditorIn(int mode, const QString& caption);
    // Pops up "Select Index" at the mouse pointer: the three orders and Cancel.
    void popupSelectIndex();

    TQYDM& m_dm;
    Table m_client;
    TableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QToolBox* m_sideBar = nullptr;
    QLabel* m_locateLabel = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_searchIcon = nullptr;
    QPointer<QMenu> m_selectIndex;
    QPushButton* m_select = nullptr;
    QPushButton* m_release = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_stayOnTop = nullptr;
    TfmErrorLog* m_warningLog = nullptr;
    QHash<QString, QAction*> m_actions;
    bool m_closing = false;
    bool m_firstShowDone = false;
};
