#pragma once

#include "irstools/BulkTinResponse.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QSet>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class GdiPrintJob;
class TQYDM;
class TqyMain;
struct TClientAddressRecord;

// The grid's rows: the response rows that the window's filter lets through, in its order.
class TBulkTinResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ClientId, TaxForm, Recipient, Type, TaxpayerId, Results, ColumnCount };
    explicit TBulkTinResultModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setRows(QList<TBulkTinRow> rows);
    const TBulkTinRow& row(int index) const { return m_rows.at(index); }
    const QList<TBulkTinRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void setBoldColumn(int column);

private:
    QList<TBulkTinRow> m_rows;
    int m_boldColumn = TaxpayerId;
};

// "BULKTIN Test Response Processing": the rows of an IRS bulk TIN-matching response in a
// coloured grid; posts the result codes back to the returns and the recipient book, prints the
// results report and W-9 solicitation letters.
class TfmBulkTINReport : public QDialog
{
    Q_OBJECT
public:
    enum class Order { Primary, ClientId, Recipient, Tin };

    TfmBulkTINReport(TQYDM& dm, TqyMain* main, QWidget* parent = nullptr);
    ~TfmBulkTINReport() override;

    void SetChosenFileName(const QString& fileName);
    void LoadResponseFile(const QString& fileName);
    void LoadResponseTable();

    QString tableName() const { return m_tableName; }
    const QList<TBulkTinRow>& allRows() const { return m_rows; }
    const TBulkTinResultModel& model() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    Order order() const { return m_order; }
    QString orderIndexName() const;
    // A column title clicked: its order, or the natural order when that one is active.
    void TitleClick(int column);
    void SetSuppressMatches(bool suppressed);
    bool MatchesSuppressed() const;
    void IncrementalSearch(const QString& text);

    void bPostClick();
    void bPrintClick();
    void bPrintW9Click();
    void bCloseClick();
    QString PropertiesText() const;
    void PropertiesClick();

    bool Printing() const { return m_printing; }
    // The codes the last W-9 command printed letters for.
    QSet<QString> LetterCodes() const { return m_letterCodes; }
    QString ResponseDigits() const { return m_responseDigits; }

    QTableView* Grid = nullptr;
    QCheckBox* chSuppressMatches = nullptr;
    QLineEdit* edSearch = nullptr;
    QLabel *lbFileName = nullptr, *lbFolder = nullptr, *pnCount = nullptr, *pnTable = nullptr,
           *pnId = nullptr;
    QPushButton *bPost = nullptr, *bPrint = nullptr, *bPrintW9 = nullptr, *bHelp = nullptr,
                *bClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildWindow();
    void refreshView(int keepCounter = -1);
    void updateCount();
    void setButtonsEnabled(bool enabled);
    // The recipient's address lines of the row's return; false when not exactly one return is
    // found.
    bool recipientAddress(const TBulkTinRow& row, QStringList& lines);
    bool clientAddress(const TBulkTinRow& row, QStringList& filer, QString& phone, QString& fax);
    bool printLetter(GdiPrintJob& job, const TBulkTinRow& row, const QStringList& filer,
                     const QStringList& recipient, const QString& phone, const QString& fax);
    bool playLetterImage(GdiPrintJob& job, const QString& formId,
                         const std::function<QString(const QString&)>& token);

    TQYDM& m_dm;
    TqyMain* m_main;
    TBulkTinResultModel m_model;
    QList<TBulkTinRow> m_rows;
    QString m_chosenFile;
    QString m_responseFile;
    QString m_responseDigits;
    QString m_tableName;
    Order m_order = Order::Tin;
    QSet<QString> m_letterCodes;
    bool m_printing = false;
    bool m_abort = false;
    QString m_bookmark;
};
