#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;
class TPathLinkLabel;

// Where a return type's roll forward reads from, as the dialog shows it.
struct TRollForwardSource
{
    QString taxForm;
    // The prior-year database file.
    QString databaseFile;
    // The returns of the type there.
    int records = 0;
};

// The choices of a return type's roll forward.
struct TRollForwardOptions
{
    bool excludeVoids = true;
    // Amounts and other yearly fields start afresh; otherwise they are copied.
    bool zeroNumerics = true;
    // The 1098 window only: last year's box 5 is not copied.
    bool erase1098Box4 = false;
};

// Confirms the roll forward of one return type from the prior-year database and asks its
// options. Begin is offered only when the prior year holds returns of the type. Made for one
// roll forward.
class TqyRollForwardDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TqyRollForwardDlg(QWidget* parent = nullptr);
    ~TqyRollForwardDlg() override;

    // "Roll Forward <form> for Filer "<client id>"".
    static QString CaptionFor(const QString& formName, const QString& clientId);

    void SetSource(const TRollForwardSource& source);
    TRollForwardSource Source() const { return m_source; }
    void SetCaption(const QString& text);
    // The 1098 window offers the box 5 option.
    void Enable1098Box4(bool enabled);
    // The third check box offered: with a caption of its own (empty: the box 5 option's) and
    // its help topic (0: none).
    void SetThirdBox(const QString& caption, int helpContext);

    TRollForwardOptions Options() const;
    void SetOptions(const TRollForwardOptions& options);

    bool BeginEnabled() const;
    bool NoRecordsNoteShown() const;
    QString NoRecordsNote() const;
    bool RecordCountBlinking() const { return m_blink.isActive(); }
    // As clicking the database: the whole file name in a box.
    void ClickDatabase();

    QLabel* recordCountLabel() const { return Label6; }
    TPathLinkLabel* databaseLabel() const { return Label4; }
    QCheckBox* excludeVoidsBox() const { return chExcludeVoids; }
    QCheckBox* zeroNumericsBox() const { return chZeroNumerics; }
    QCheckBox* erase1098Box4Box() const { return chErase1098Box4; }
    QPushButton* beginButton() const { return m_begin; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showZeroNumerics(bool emphasised);

    TRollForwardSource m_source;

    QLabel* Label2 = nullptr;
    TPathLinkLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QCheckBox* chExcludeVoids = nullptr;
    QCheckBox* chZeroNumerics = nullptr;
    QCheckBox* chErase1098Box4 = nullptr;
    QPushButton* m_begin = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QTimer m_blink;
};
