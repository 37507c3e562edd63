#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// The counts behind a meter. Each setter returns true when the whole-number percentage
// changed, which is when the meter repaints.
class TMeterValues
{
public:
    int total() const { return m_total; }
    int completed() const { return m_completed; }
    int percent() const { return m_percent; }
    // 0 (or less) is taken as 1; the completed count is applied again.
    bool setTotal(int total);
    // Stored as at most the total.
    bool setCompleted(int completed);
    // Capped at 100; sets the completed count to that share of the total.
    bool setPercent(int percent);

private:
    int m_total = 100;
    int m_completed = 50;
    int m_percent = 50;
};

enum class TMeterDirection { mdLeftToRight, mdRightToLeft, mdTopToBottom, mdBottomToTop };
enum class TBevelType { btNone, btInset, btRaised };
enum class TBitmapDrawStyle { dsStretch, dsTile, dsTileInvert };
enum class TMeterStyle { msStandard };

// The filled part of the area: completed / total of its width or height, from the side the
// direction starts at.
QRect MeterFilledRect(const QRect& area, TMeterDirection direction, int completed, int total);
// The caption when there is one, else "<percent>%" when shown, else nothing.
QString MeterText(const QString& caption, int percent, bool showPercent);

// A progress meter that repaints only when its whole-number percentage changes, so a long job
// may step it once per record.
class TMeterBase : public QWidget
{
    Q_OBJECT
public:
    explicit TMeterBase(QWidget* parent = nullptr);

    int total() const { return m_values.total(); }
    void setTotal(int total);
    int completed() const { return m_values.completed(); }
    void setCompleted(int completed);
    int percent() const { return m_values.percent(); }
    void setPercent(int percent);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& color);
    // A single frame in the window-frame colour.
    bool borderStyle() const { return m_border; }
    void setBorderStyle(bool single);
    bool showPercent() const { return m_showPercent; }
    void setShowPercent(bool show);

protected:
    // Changes show at once: the callers step the meter inside their own loops.
    void percentChanged();

private:
    TMeterValues m_values;
    QString m_caption;
    QColor m_back{Qt::white};
    QColor m_fore{Qt::blue};
    bool m_border = false;
    bool m_showPercent = true;
};

// The print dialogs' meter: bevelled, optionally filled with a bitmap, in any direction.
class TNeatoMeter : public TMeterBase
{
    Q_OBJECT
public:
    explicit TNeatoMeter(QWidget* parent = nullptr);

    int bevelDepth() const { return m_bevelDepth; }
    // 0 to 10.
    void setBevelDepth(int depth);
    TBevelType bevelType() const { return m_bevelType; }
    void setBevelType(TBevelType type);
    QPixmap bitmap() const { return m_bitmap; }
    void setBitmap(const QPixmap& bitmap);
    TBitmapDrawStyle bitmapDrawStyle() const { return m_drawStyle; }
    void setBitmapDrawStyle(TBitmapDrawStyle style);
    TMeterDirection direction() const { return m_direction; }
    void setDirection(TMeterDirection direction);
    TMeterStyle style() const { return TMeterStyle::msStandard; }
    bool useFontColor() const { return m_useFontColor; }
    void setUseFontColor(bool use);

    QSize sizeHint() const override { return {180, 25}; }
    // The area inside the frame and the bevel rings.
    QRect meterArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_bevelDepth = 1;
    TBevelType m_bevelType = TBevelType::btInset;
    QPixmap m_bitmap;
    TBitmapDrawStyle m_drawStyle = TBitmapDrawStyle::dsStretch;
    TMeterDirection m_direction = TMeterDirection::mdLeftToRight;
    bool m_useFontColor = false;
};
