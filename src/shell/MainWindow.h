#pragma once

#include "clients/ClientPageRequest.h"
#include "core/AppContext.h"
#include "core/Preferences.h"

#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QToolButton;
class QAction;
class TTips;
class TFocusColor;
class THintDisplay;
class TNeatoMeter;

// Posted to the active tax-form window after the settings were loaded or saved, and after bulk
// TIN-matching results were posted.
constexpr QEvent::Type SettingsChangedEvent = QEvent::Type(QEvent::User + 400);
constexpr QEvent::Type TinResultsPostedEvent = QEvent::Type(QEvent::User + 401);

enum class BalloonIcon { None, Information, Warning, Error };
// The icon of a notice: error when "ERROR" occurs in the title or text, else warning for
// "WARNING", else information; letter case ignored.
BalloonIcon BalloonIconFor(const QString& title, const QString& text);

// What the TIN-matching status pane shows for a return.
struct TinStatus
{
    int glyph = -1; // 76 matched, 77 other result, 78 ready for testing, 79 not applicable
    QString hint;
    bool changesEnabled = true;
};
TinStatus TinStatusFor(bool applies, const QString& code, int controlNumber);

// The main window: menus, tool bar, status bar, the tax-form windows' MDI area and the services
// the rest of the program calls on.
class TqyMain : public QMainWindow, public ShellServices
{
    Q_OBJECT
public:
    // The record buttons that the active tax-form window binds, in tool-bar order.
    enum RecordButton {
        sbNewRecipient,
        sbLocateRecipient,
        sbDeleteRecipient,
        sbTotals,
        sbFirst,
        sbPrior,
        sbNext,
        sbLast,
        sbPrint,
        sbPrintForms,
        sbMagMedia,
        sbOK,
        sbCancel,
        RecordButtonCount
    };

    explicit TqyMain(QWidget* parent = nullptr);
    ~TqyMain() override;

    static TqyMain* instance();

    // Creation failed beyond repair (the default database file could not be made).
    bool startFailed() const { return m_startFailed; }

    // Settings.
    void LoadSettings();
    void SaveSettings(const QString& group);
    void ApplySettings();
    // Shows the preferences on a page 0-4 (Desktop, Focus Colors, Printers, offsets, US Postal
    // Services), then reads every setting again, whatever the dialog's outcome.
    void OpenPreferences(int page);
    void muMainPreferencesCheckForUpdatesClick();

    // Messages pane, balloons, panes.
    void SetMessage(const QString& text);
    void ClearMessage();
    void SetMessageColor(const QColor& colour);
    void ShowBalloon(const QString& title, const QString& text);
    void ShowProgressBalloon(const QString& title, const QString& text, int threshold, int count);
    void HideBalloonAndAbout();
    void SetReturnCount(int count);
    void ShowTINStatus(bool applies, const QString& code, int controlNumber);
    void SetShowClientRTN(bool flag) { m_showClientRTN = flag; }
    void SetShowClientCustomize(bool flag) { m_showClientCustomize = flag; }
    // A type's own pages are asked for by a tax-form window, named by its FormName (empty: no
    // request), and honoured only while that window is the active one.
    void SetShowClient1098TInstructions(const QString& formName)
    {
        m_showClient1098TInstructions = formName;
    }
    void SetShowClient1098Setup(const QString& formName) { m_showClient1098Setup = formName; }
    // Read once by the client editor: each request is honoured once.
    bool TakeShowClientRTN() { return std::exchange(m_showClientRTN, false); }
    bool TakeShowClientCustomize() { return std::exchange(m_showClientCustomize, false); }
    bool TakeShowClient1098TInstructions(const QString& activeForm)
    {
        return TakeClientPageRequest(m_showClient1098TInstructions, activeForm);
    }
    bool TakeShowClient1098Setup(const QString& activeForm)
    {
        return TakeClientPageRequest(m_showClient1098Setup, activeForm);
    }
    void SetExploreFolder(const QString& folder) { m_exploreFolder = folder; }
    QString TakeExploreFolder() { return std::exchange(m_exploreFolder, QString()); }
    void ResetPDFDriverSettings();
    void CopyTextToClipboard(const QString& text);
    QString GetPlatformName() const;
    int GetWindowsMajorVersion() const;
    QStringList& ExportFields() { return m_exportFields; }
    // The Intelligent Mail barcode of an address, from the indicia's identifiers; empty when the
    // address or the identifiers do not make one.
    QString ComposeIMBarcode(const QString& zip, const QString& zipExt,
                             const QString& deliveryPoint, bool foreign) const;

    // ShellServices
    void startTimer() override;
    void stopTimer() override;
    void showBalloon(const QString& title, const QString& text) override
    {
        ShowBalloon(title, text);
    }
    void showProgressBalloon(const QString& title, const QString& text, int threshold,
                             int count) override
    {
        ShowProgressBalloon(title, text, threshold, count);
    }
    void setMessage(const QString& text) override { SetMessage(text); }
    void clearMessage() override { ClearMessage(); }
    void setMessageColor(unsigned rgb) override { SetMessageColor(QColor(QRgb(rgb))); }
    void saveSettings(const QString& group) override { SaveSettings(group); }
    void setExploreFolder(const QString& folder) override { SetExploreFolder(folder); }
    void startMeter(int total) override;
    void moveMeter(int completed, int total) override;
    void stepMeter() override;
    void hideMeter() override;
    void popupFormsMenu(const QPoint& globalPos) override;

    // Timer and shell state.
    void Timer1Timer();
    void ShowActiveClient();
    void UpdateShellState();
    bool timerActive() const;

    // Tax-form windows.
    QList<QMdiSubWindow*> taxFormWindows() const;
    QWidget* activeTaxForm() const;
    QMdiArea* mdiArea() const { return m_mdi; }
    void ShowChildCentered(QWidget* window);
    void bindRecordButton(RecordButton button, std::function<void()> handler, bool enabled);
    void unbindRecordButtons();
    // The tax-form window whose handlers the record buttons run; nullptr when none is bound.
    QWidget* recordButtonsOwner() const { return m_recordButtonsOwner; }
    void setRecordButtonsOwner(QWidget* window) { m_recordButtonsOwner = window; }
    // The tool bar is off while a report runs, so no second command starts from it.
    void SetToolbarEnabled(bool enabled);
    bool toolbarEnabled() const;
    QToolButton* recordButton(RecordButton button) const { return m_recordButtons[button]; }
    QToolButton* formsButton() const { return m_sbForms; }
    // The Forms button's click: its menu pops up below it while a client is active, also before
    // the timer has enabled the button for a client selected a moment ago.
    void sbFormsClick();
    QToolButton* exitButton() const { return m_sbExit; }

    // A later start of the program asked this copy to come to the front: a minimised window
    // comes back in its normal state.
    void BringToFront();

    // Window menu. Opening it lists the open tax-form windows below Cascade and Stack, the
    // active one checked; choosing one brings it to the front.
    void muMainWindowClick();
    void muMainWindowCascadeClick();
    void muMainWindowStackClick();
    void sbExitClick();

    // Menu commands by handler name (the menus are built from data).
    QAction* menuAction(const QString& handlerName) const;
    QMenu* formsMenu() const { return m_formsMenu; }
    // The Forms tool button's menu: client management's "Active Forms..." command, then the
    // items of the Forms menu.
    QMenu* formsPopup() const { return m_formsPopup; }
    QMenu* windowMenu() const { return m_windowMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    void setCommand(const QString& handlerName, std::function<void()> command);

    // Panes, for the tests and the tool windows.
    QLabel* pane(const QString& name) const;
    THintDisplay* hintDisplay() const { return m_hints; }
    TNeatoMeter* Meter() const { return m_meter; }
    BalloonIcon lastBalloonIcon() const { return m_lastBalloonIcon; }
    QString lastBalloonTitle() const { return m_lastBalloonTitle; }
    QString lastBalloonText() const { return m_lastBalloonText; }
    int lastBalloonSeconds() const { return m_lastBalloonSeconds; }

    // What the shell knows of the screen and the tray; tests replace them.
    std::function<QSize()> screenSize;
    // The dots per inch that the window's fonts are drawn at.
    std::function<int()> fontDpi;
    std::function<bool()> trayAvailable;
    // Jobs run once per run after the splash screen; the update check's request.
    std::function<std::optional<QByteArray>(const QUrl&)> httpGet;
    std::function<void()> showFormsDivision;
    std::function<void()> showTipOfTheDay;
    std::function<bool()> tipsShowAtStart;
    std::function<bool()> splashShowing;
    // Client management's Release button (set when that window exists).
    std::function<void(bool enabled, const QString& hint)> setReleaseButton;
    std::function<void()> refreshClientManagement;
    std::function<void()> clientManagementClosing;
    // Steps client management aside, so that a tax-form window opened meanwhile is not behind it.
    std::function<void()> hideClientManagement;
    std::function<void()> openBackupWindow;
    // Fills what the windows that exist contribute to the "Windows" settings group.
    std::function<void(WindowsSettings&)> windowsSettings;
    // Ends the program at once, without the exit question (a re-allocated database).
    std::function<void()> endProgram;
    // Opens the entry window of a form-type index for the active client.
    std::function<void(int formType)> formOpener;

    bool updateCheckDone() const { return m_updateCheckDone; }
    int updateTickCount() const { return m_updateTicks; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    bool FormCloseQuery();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildTray();
    void resolveDatabaseFiles();
    void runUpdateCheck();
    void muMainFormsClick();
    void muMainHelpClick();
    void pnInformationClick();
    void setClientPane(const QString& text, const QString& hint);

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_sbClientManagement = nullptr;
    QToolButton* m_sbForms = nullptr;
    QToolButton* m_sbExit = nullptr;
    QToolButton* m_recordButtons[RecordButtonCount] = {};
    std::function<void()> m_recordHandlers[RecordButtonCount];
    QPointer<QWidget> m_recordButtonsOwner;
    QHash<QString, QLabel*> m_panes;
    TNeatoMeter* m_meter = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_timer = nullptr;
    QMenu* m_moduleMenu = nullptr;
    QMenu* m_preferencesMenu = nullptr;
    QMenu* m_formsMenu = nullptr;
    QMenu* m_formsPopup = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, std::function<void()>> m_commands;
    QString m_commandCaption;

    TTips* m_tips = nullptr;
    TFocusColor* m_focusColor = nullptr;
    THintDisplay* m_hints = nullptr;
    bool m_largeFontsChecked = false;
    QStringList m_exportFields;
    QString m_exploreFolder;
    bool m_showClientRTN = false;
    bool m_showClientCustomize = false;
    QString m_showClient1098TInstructions;
    QString m_showClient1098Setup;
    bool m_formsDivisionShown = false;
    bool m_tipShown = false;
    bool m_updateCheckDone = false;
    bool m_trayNoticeShown = false;
    bool m_firstRun = false;
    bool m_startFailed = false;
    bool m_closing = false;
    bool m_endNow = false;
    int m_updateTicks = 0;
    // While the program closes: the form type of the last window open when the exit began.
    std::optional<int> m_lastFormAtExit;
    BalloonIcon m_lastBalloonIcon = BalloonIcon::None;
    QString m_lastBalloonTitle;
    QString m_lastBalloonText;
    int m_lastBalloonSeconds = 0;
};
