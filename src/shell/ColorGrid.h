#pragma once

#include <QColor>
#include <QWidget>

// A grid of the 16 standard colours in which the user picks a foreground colour (left mouse
// button or the letter F) and a background colour (right mouse button or the letter B); the
// arrow keys move the cell the letters apply to.
class TColorGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TColorGrid(QWidget* parent = nullptr);

    static constexpr int ColorCount = 16;
    // The grid's colour at an index 0-15.
    static QColor colorAt(int index);
    // The index of a colour in the grid (the last match), -1 when it is not there.
    static int indexOf(const QColor& color);

    int foregroundIndex() const { return m_foreground; }
    int backgroundIndex() const { return m_background; }
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);
    QColor foregroundColor() const { return colorAt(m_foreground); }
    QColor backgroundColor() const { return colorAt(m_background); }
    QSize sizeHint() const override;

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int cellAt(const QPoint& point) const;
    QRect cellRect(int index) const;

    int m_foreground = 0;
    int m_background = 0;
    int m_cursor = 0;
};
