#pragma once

#include "EmfTypes.h"

#include <QString>

class QPainter;

// How far a text reaches around its baseline origin, in the units the painter draws in.
struct EmfTextExtent
{
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
};

// Draws the text of one face. The player measures first to place the text by its alignment,
// then calls draw with the painter's origin at the left end of the baseline, y downwards, the
// pen in the text colour and no brush. em is the character height in the painter's units.
class EmfFacePainter
{
public:
    virtual ~EmfFacePainter() = default;
    virtual EmfTextExtent measure(const EmfLogFont& font, const QString& text, qreal em) const = 0;
    virtual void draw(QPainter& painter, const EmfLogFont& font, const QString& text,
                      qreal em) const = 0;
    // Character height over cell height, for fonts given by a positive (cell) height.
    virtual qreal emPerCell(const EmfLogFont& font) const = 0;
};

// Text in a font of the system, the face substituted (EmfFonts.h).
class SystemFacePainter : public EmfFacePainter
{
public:
    EmfTextExtent measure(const EmfLogFont& font, const QString& text, qreal em) const override;
    void draw(QPainter& painter, const EmfLogFont& font, const QString& text,
              qreal em) const override;
    qreal emPerCell(const EmfLogFont& font) const override;
};

// The check boxes of the forms' tax font, drawn rather than taken from a font file: "+" is a
// ticked box, "," an empty one, each on the baseline. Other characters come out in the
// system's sans-serif face.
class TaxFontPainter : public EmfFacePainter
{
public:
    static constexpr char faceName[] = "ZORVTaxFont";
    static constexpr QChar ticked = QLatin1Char('+');
    static constexpr QChar empty = QLatin1Char(',');

    EmfTextExtent measure(const EmfLogFont& font, const QString& text, qreal em) const override;
    void draw(QPainter& painter, const EmfLogFont& font, const QString& text,
              qreal em) const override;
    qreal emPerCell(const EmfLogFont& font) const override;

private:
    SystemFacePainter m_other;
};

// The Intelligent Mail barcode font of the address panels, drawn as bars rather than taken from
// a font file: "F" a full bar, "A" an ascender, "D" a descender, "T" a tracker, at the pitch of
// the printed barcode (about 22 bars an inch at 16 points). Other characters draw nothing.
class BarcodeFacePainter : public EmfFacePainter
{
public:
    static constexpr char faceName[] = "USPS4CB";

    EmfTextExtent measure(const EmfLogFont& font, const QString& text, qreal em) const override;
    void draw(QPainter& painter, const EmfLogFont& font, const QString& text,
              qreal em) const override;
    qreal emPerCell(const EmfLogFont& font) const override;
};
