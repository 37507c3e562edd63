#pragma once

#include <QColor>
#include <QFlags>
#include <QString>
#include <QWidget>

class QPainter;

enum class TSide { sdLeft = 0x1, sdTop = 0x2, sdRight = 0x4, sdBottom = 0x8 };
Q_DECLARE_FLAGS(TSides, TSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSides)

enum class TFillMethod { fmNormal, fmPattern };
enum class TVerticalAlignment { vaTop, vaCenter, vaBottom };
enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// One captioned box of an entry window's form image: it draws its frame lines, bevels and
// caption itself. A caption that does not fit is drawn a point smaller, down to 7 points, and is
// then cut with "... ". A box the return type does not use can show a hatch instead.
class TTaxPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TTaxPanel(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The caption's colour: red or black while the box is a tab stop, maroon or grey when not.
    QColor captionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor& color);
    Qt::Alignment captionAlignment() const { return m_alignment; }
    void setCaptionAlignment(Qt::Alignment alignment);

    TSides BevelSides() const { return m_bevelSides; }
    void SetBevelSides(TSides sides);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& color);
    TSides BorderSides() const { return m_borderSides; }
    void SetBorderSides(TSides sides);
    TFillMethod FillMethod() const { return m_fillMethod; }
    void SetFillMethod(TFillMethod method);
    Qt::BrushStyle FillStyle() const { return m_fillStyle; }
    void SetFillStyle(Qt::BrushStyle style);
    TVerticalAlignment VerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment alignment);
    int HorzTextOffset() const { return m_horzTextOffset; }
    void SetHorzTextOffset(int offset);
    int VertTextOffset() const { return m_vertTextOffset; }
    void SetVertTextOffset(int offset);
    bool BroadcastFontSize() const { return m_broadcastFontSize; }
    void SetBroadcastFontSize(bool broadcast);

    TPanelBevel BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TPanelBevel bevel);
    TPanelBevel BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TPanelBevel bevel);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int width);
    int PanelBorderWidth() const { return m_borderWidth; }
    void SetPanelBorderWidth(int width);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The window's rectangle less one pixel on every side in BorderSides.
    QRect clientRect() const;

    // What the last paint drew: the caption as cut and its point size.
    QString drawnCaption() const { return m_drawnCaption; }
    qreal drawnPointSize() const { return m_drawnPointSize; }
    QRect drawnCaptionRect() const { return m_drawnCaptionRect; }

    // The caption as drawn into a panel of the given width: the font shrunk a point at a time
    // below the panel's width (not under 7 points when it starts at 8 or more), then cut.
    struct FittedCaption
    {
        QString text;
        qreal pointSize = 0;
    };
    static FittedCaption FitCaption(const QString& caption, const QFont& font, int width);

    static void DrawFrameSides(QPainter& painter, const QRect& rect, const QColor& upperLeft,
                               TSides sides, const QColor& lowerRight);
    // Shrinks the rectangle by one pixel on every side after each line.
    static void DrawFrameLines(QPainter& painter, QRect& rect, const QColor& upperLeft,
                               TSides sides, int count, const QColor& lowerRight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();
    void drawBevel(QPainter& painter, QRect& rect, TPanelBevel bevel) const;

    QString m_caption;
    QColor m_captionColor{Qt::red};
    Qt::Alignment m_alignment = Qt::AlignLeft;
    TSides m_bevelSides = TSide::sdLeft | TSide::sdTop | TSide::sdRight | TSide::sdBottom;
    QColor m_borderColor{Qt::red};
    TSides m_borderSides;
    TFillMethod m_fillMethod = TFillMethod::fmNormal;
    Qt::BrushStyle m_fillStyle = Qt::BDiagPattern;
    TVerticalAlignment m_verticalAlignment = TVerticalAlignment::vaTop;
    int m_horzTextOffset = 1;
    int m_vertTextOffset = 1;
    bool m_broadcastFontSize = true;
    TPanelBevel m_bevelOuter = TPanelBevel::bvNone;
    TPanelBevel m_bevelInner = TPanelBevel::bvNone;
    int m_bevelWidth = 1;
    int m_borderWidth = 1;
    QColor m_color{Qt::white};
    QString m_drawnCaption;
    qreal m_drawnPointSize = 0;
    QRect m_drawnCaptionRect;
};
