#pragma once

#include <QDialog>

class QCheckBox;

// The supplies window shown once after start: what the maker sells and where to order it.
class TfmFormsDivision : public QDialog
{
    Q_OBJECT
public:
    explicit TfmFormsDivision(QWidget* parent = nullptr);
    ~TfmFormsDivision() override;
    QCheckBox* showAtStartup() const { return m_showAtStartup; }
    // Opens the supplies catalogue in the user guide folder.
    void openCatalogue();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();
    QCheckBox* m_showAtStartup;
    bool m_finished = false;
};
