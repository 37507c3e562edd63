#pragma once

#include <QDialog>
#include <functional>

class QAbstractItemModel;
class QTableView;

// A stay-on-top look-up grid over a code list: the CFSP/FIPS state codes or the country codes.
// Typing a letter moves to the first row at or after it in the list's name order.
class TCodeListWindow : public QDialog
{
    Q_OBJECT
public:
    TCodeListWindow(const QString& objectName, const QString& caption, int fixedWidth,
                    QWidget* parent = nullptr);
    // The grid's rows and the seek that moves the list to the nearest name at or after a letter.
    void setModel(QAbstractItemModel* model, std::function<void(QChar letter)> seekNearest);
    QTableView* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    std::function<void(QChar)> m_seek;
};

class TqyStateInformation : public TCodeListWindow
{
    Q_OBJECT
public:
    explicit TqyStateInformation(QWidget* parent = nullptr);
    // Puts the window where the last run left it and shows it when it was visible then.
    void restorePosition();
};

class TqyCountryCodes : public TCodeListWindow
{
    Q_OBJECT
public:
    explicit TqyCountryCodes(QWidget* parent = nullptr);
};

// A saved position off the screen, or one that would push the window past its edges, becomes 10
// on that coordinate.
QPoint ClampWindowPosition(const QPoint& saved, const QSize& size, const QRect& screen);
