#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class TQYDM;

// The list of a client's return types with their numbers of returns in the current and in the
// prior year; the user picks one, whose form-type index goes back to client management.
// Use: SetClientName, SetActiveClientId, ListForms, run it, then read FormIndex().
class TfmActiveForms : public QDialog
{
    Q_OBJECT
public:
    explicit TfmActiveForms(TQYDM& dataModule, QWidget* parent = nullptr);
    ~TfmActiveForms() override;
    static TfmActiveForms* instance();

    // Whether the main window has a tax-form window open (it changes the refusal's advice).
    std::function<bool()> hasOpenTaxForms = [] { return false; };

    void SetClientName(const QString& name);
    void SetActiveClientId(const QString& clientId);
    // Connects the prior-year database and fills the list.
    void ListForms(const QString& clientId);
    // The form-type index picked with "Open"; -1 otherwise.
    int FormIndex() const { return m_formIndex; }

    // Picking the line of the list at row.
    void listFormsClick(int row);
    void bSelectFormClick();
    void gsClientIDClick();

    QTreeWidget* listForms() const { return m_list; }
    QPushButton* bSelectForm() const { return m_open; }
    QPushButton* bClose() const { return m_close; }
    QLabel* gsClientID() const { return m_clientIdPane; }
    QLabel* offlineGlyph() const { return m_offlineGlyph; }
    QLabel* gsClientName() const { return m_clientNamePane; }
    bool noActivity() const { return m_noActivity; }
    QString refusal() const { return m_refusal; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQYDM& m_dm;
    QLabel* m_clientIdPane = nullptr;
    QLabel* m_offlineGlyph = nullptr;
    QLabel* m_clientNamePane = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_open = nullptr;
    QString m_clientId;
    QString m_clientName;
    QString m_activeClientId;
    QString m_pickedName;
    int m_pickedIndex = -1;
    int m_formIndex = -1;
    QString m_refusal;
    bool m_noActivity = false;
    bool m_offline = false;
};
