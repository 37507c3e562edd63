#pragma once

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QWidget;

// The page device of one graphics print job: a system printer, or a PDF file for the program's
// PDF printer entry. Form 4419 prints through it until the print layer's job class takes over;
// the callers use only what is declared here.
class TGdiPrintTarget
{
public:
    ~TGdiPrintTarget();
    TGdiPrintTarget(const TGdiPrintTarget&) = delete;
    TGdiPrintTarget& operator=(const TGdiPrintTarget&) = delete;

    // Selects the printer by name (letter case ignored; the default printer when it is not
    // installed) and lets the user confirm it: a system printer in the system's print dialog
    // (print to file not offered), the PDF printer in a save dialog for the PDF file. Null when
    // the user cancels; the user-error path when there is no printer at all.
    static std::unique_ptr<TGdiPrintTarget> choose(const QString& printerName,
                                                   QWidget* parent = nullptr);

    QString printerName() const { return m_printerName; }
    // The PDF file, empty for a system printer.
    QString fileName() const { return m_fileName; }

    // Pixels per inch and the offset of the printable area from the paper's corner, in pixels.
    int resolutionX() const;
    int resolutionY() const;
    QPoint physicalOffset() const;

    // Starts the document in portrait; the user-error path when the printer cannot start.
    QPainter& beginDocument(const QString& title);
    QPainter& painter() { return m_painter; }
    bool documentActive() const { return m_painter.isActive(); }
    // The printable area in the painter's coordinates.
    QRect clipRect() const;
    void newPage();
    // Ends the document; false when the printer reported a failure.
    bool endDocument();

private:
    TGdiPrintTarget() = default;

    QString m_printerName;
    QString m_fileName;
    std::unique_ptr<QPagedPaintDevice> m_device;
    QPainter m_painter;
};
