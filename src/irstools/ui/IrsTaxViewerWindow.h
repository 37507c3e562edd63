#pragma once

#include "irstools/IrsTaxFileView.h"

#include <QHash>
#include <QListWidget>
#include <QMainWindow>
#include <QPixmap>

class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TQYDM;

// The record list of the viewer: it tells the viewer when it scrolls sideways, and while the
// right mouse button is held it outlines the column under the mouse.
class TNewListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TNewListBox(QWidget* parent = nullptr);
    // The outline's left edge in the viewport, -1 when none is drawn.
    int markerX() const { return m_markerX; }
    int columnWidth() const;

Q_SIGNALS:
    void horizontalScrolled(int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_markerX = -1;
};

// The strip above the record list with the column numbers, drawn once per file and shifted with
// the list's horizontal scroll position.
class TMagRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TMagRuler(TNewListBox* list, QWidget* parent = nullptr);
    void DrawRuler();
    void SetScroll(int position);
    const QPixmap& bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TNewListBox* m_list;
    QPixmap m_bitmap;
    int m_scroll = 0;
};

// "Prepare IRS Transmittal 4804...": an IRSTAX file in a tree of types of return, payers and
// payees and in a paged record list with a column ruler; prints Form 4804 from its transmitter
// record.
class TMagViewer : public QMainWindow
{
    Q_OBJECT
public:
    TMagViewer(TQYDM& dm, QWidget* parent = nullptr);
    ~TMagViewer() override;

    // "&Open...": false when cancelled.
    bool Open();
    // Loads the file; false when it does not exist or does not comply (the viewer then closes).
    bool LoadFile(const QString& fileName);
    bool Opened() const { return m_opened; }

    const TMagViewerFile& file() const { return m_file; }
    int CurrentPage() const { return m_currentPage; }
    int ShownPage() const { return m_shownPage; }
    void ShowPage(int page);
    // The tree node of a record, nullptr when it has none.
    QTreeWidgetItem* NodeOfRecord(int record) const { return m_nodes.value(record); }
    void SelectNode(QTreeWidgetItem* node);
    void ListRowClicked(int row);
    // The record number of a row of the shown page.
    int RecordOfRow(int row) const;
    QString StatusText() const;
    QString PropertiesText() const;
    void PropertiesClick();
    void PrintClick();

    QTreeWidget* Tree = nullptr;
    TNewListBox* List = nullptr;
    TMagRuler* Ruler = nullptr;
    QAction *acOpen = nullptr, *acPrint = nullptr, *acClose = nullptr, *acProperties = nullptr;
    QLabel *pnRecord = nullptr, *pnErrors = nullptr;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildWindow();
    void rebuildTree();
    void blankList();

    TQYDM& m_dm;
    TMagViewerFile m_file;
    bool m_opened = false;
    int m_currentPage = 0;
    int m_shownPage = -1;
    QHash<int, QTreeWidgetItem*> m_nodes;
};

// Opens the viewer on the named printer: it asks for a file and closes again when none was
// opened.
void ShowMagViewer(TQYDM& dm, const QString& printerName, const QString& folder, QWidget* parent);
