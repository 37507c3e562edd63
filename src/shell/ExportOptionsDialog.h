#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;

// The field chooser of an export: the caller fills the available and the selected fields, the
// user arranges the selected ones, picks the output file and presses "&Begin", which runs the
// caller's export routine with the chosen fields in order. It closes after "&Begin".
class TfmExportOptions : public QDialog
{
    Q_OBJECT
public:
    // The routine of "&Begin": the dialog, the output file, the selected fields, with header.
    using ExportHandler = std::function<void(TfmExportOptions& dialog, const QString& fileName,
                                             const QStringList& fields, bool withHeader)>;

    explicit TfmExportOptions(QWidget* parent = nullptr);

    void SetTitle(const QString& formName);
    void SetFileName(const QString& fileName);
    void SetExportHandler(ExportHandler handler) { m_handler = std::move(handler); }
    // The folder the save dialog starts in.
    void SetExportFolder(const QString& folder) { m_folder = folder; }

    QListWidget* SrcList() const { return m_src; }
    QListWidget* DstList() const { return m_dst; }
    QCheckBox* IncludeHeader() const { return m_includeHeader; }
    QCheckBox* IncludeVoids() const { return m_includeVoids; }
    QPushButton* OKBtn() const { return m_ok; }
    QString FileName() const { return m_fileName; }
    QStringList SelectedFields() const;

    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExcAllBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    // Puts the selected field at from before the one at to (a drop within the list).
    void MoveSelected(int from, int to);
    void OKBtnClick();
    void UpdateButtons();
    // "out" with the text filter gives "out.txt"; a name with an extension stays.
    static QString WithExtension(const QString& name, int filterIndex);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void move(QListWidget* from, QListWidget* to);

    QListWidget* m_src = nullptr;
    QListWidget* m_dst = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_include = nullptr;
    QToolButton* m_incAll = nullptr;
    QToolButton* m_exclude = nullptr;
    QToolButton* m_excAll = nullptr;
    QToolButton* m_down = nullptr;
    QCheckBox* m_includeHeader = nullptr;
    QCheckBox* m_includeVoids = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_fileName;
    QString m_folder;
    ExportHandler m_handler;
};
