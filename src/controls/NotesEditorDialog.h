#pragma once

#include "NotesDialog.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The notes window: a memo over one text field of a record, with a font size and boldness that
// the window remembers in the registry (section "Memo" of its key).
class TMemodg : public QDialog
{
    Q_OBJECT
public:
    explicit TMemodg(QWidget* parent = nullptr);

    static const QList<int>& fontSizes();

    void setMemoSource(TMemoDataSet* dataSet, const QString& field);
    void setReadOnly(bool readOnly);
    void setHelpContext(int context) { m_helpContext = context; }
    // Empty keeps "ZORVMEMODLG".
    void setRegistryKey(const QString& key) { m_registryKey = key; }

    int fontSize() const;
    bool fontBold() const;
    bool changed() const { return m_changed; }

    QPlainTextEdit* memo() const { return m_memo; }
    QComboBox* fontSizeBox() const { return m_fontSize; }
    QToolButton* boldButton() const { return m_bold; }
    QToolButton* resetButton() const { return m_reset; }
    QPushButton* helpButton() const { return m_help; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Cancel, Esc and the title bar: asks before dropping changes.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare();
    void applyFont(int size, bool bold);
    void memoChanged();
    bool recordEditing() const;
    bool fontChanged() const;
    void resetChanges();
    void okClicked();
    void restoreShowTimeState();

    QPlainTextEdit* m_memo;
    QComboBox* m_fontSize;
    QToolButton* m_bold;
    QToolButton* m_reset;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;

    TMemoDataSet* m_dataSet = nullptr;
    QString m_field;
    bool m_readOnly = false;
    int m_helpContext = 0;
    QString m_registryKey;

    bool m_loading = false;
    bool m_changed = false;
    bool m_prepared = false;
    QString m_showText;
    int m_showSize = 8;
    bool m_showBold = false;
    TMemoDataSet::State m_showState = TMemoDataSet::State::Inactive;
};
