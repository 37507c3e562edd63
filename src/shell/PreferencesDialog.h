#pragma once

#include <QDialog>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TColorGrid;
class TLEDCheckBox;
class Table;

// The preferences: desktop behaviour and hints, focus colours, the printer kind and printers,
// the per-form print offsets and the postage indicia. Most edits change the settings in memory
// at once, so their effect shows while the dialog is open; only Apply (or OK) writes them. The
// opener reads every setting again when the dialog has closed, so what was not applied is gone.
class TqyPreferences : public QDialog
{
    Q_OBJECT
public:
    enum Page { TabDesktop, TabFocusColors, TabPrinters, TabLaserOffsets, TabUSPS };

    // indicia: the data module's Indicia table, or nullptr when the database is not connected.
    explicit TqyPreferences(Table* indicia, QWidget* parent = nullptr);
    ~TqyPreferences() override;

    // A page number 0-4; another number leaves the first page.
    void setPage(int page);
    QTabWidget* pageControl() const { return m_pages; }

    void bApplyClick();
    void bOkayClick();
    void bCancelClick();
    bool applied() const { return m_applied; }
    bool applyEnabled() const;

    // Prints the clipping rectangle on a printer of the printer list; the program's printing
    // layer provides it, tests replace it.
    static std::function<bool(int printerIndex)> printClipRectangle;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDesktopPage();
    void buildFocusPage();
    void buildPrintersPage();
    void buildOffsetsPage();
    void buildUspsPage();
    void loadControls();
    void markModified();
    void markIndiciaModified();
    void configureForChanged();
    void applyHintsGroup();
    void showTrackValues();
    void focusDisabledChanged();
    void repaintFocusPreview();
    void printerTypeChanged();
    void showOffsets();
    bool storeOffset(QLineEdit* edit);
    void selectPrinters();
    void storePrinter(bool forms);
    void editIndicia(const QString& field, const QString& value);
    void cancelIndicia();
    void checkBarcodeEdit(QLineEdit* edit);
    void printClippingRectangle();
    QChar configuredKind() const;

    Table* m_indicia;
    bool m_loading = true;
    bool m_applied = false;

    QTabWidget* m_pages = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_help = nullptr;

    // Desktop
    QList<QCheckBox*> m_desktopBoxes;
    QCheckBox* m_enterIsTab = nullptr;
    QCheckBox* m_autoSelect = nullptr;
    QCheckBox* m_automaticReturn = nullptr;
    QCheckBox* m_wantBackground = nullptr;
    QGroupBox* m_hintsGroup = nullptr;
    QComboBox* m_hintShape = nullptr;
    QLabel* m_positionLabel = nullptr;
    QButtonGroup* m_corners = nullptr;
    QSlider* m_showTime = nullptr;
    QSlider* m_hideTime = nullptr;
    QLabel* m_showTimeLabel = nullptr;
    QLabel* m_hideTimeLabel = nullptr;
    QPushButton* m_hintFont = nullptr;
    QComboBox* m_hintColor = nullptr;
    QLabel* m_testHints = nullptr;
    TLEDCheckBox* m_hintsDisabled = nullptr;

    // Focus colours
    QLineEdit* m_focusPreview = nullptr;
    TColorGrid* m_colorGrid = nullptr;
    TLEDCheckBox* m_focusDisabled = nullptr;

    // Printers
    QButtonGroup* m_configureFor = nullptr;
    QComboBox* m_reportPrinter = nullptr;
    QComboBox* m_formPrinter = nullptr;
    QCheckBox* m_adjustClipping = nullptr;
    QCheckBox* m_newJobPerPage = nullptr;
    QSpinBox* m_batchSize = nullptr;
    QLabel* m_showLabel = nullptr;
    QLabel* m_hideLabel = nullptr;
    QLabel* m_colorLabel = nullptr;
    QLabel* m_batchLabel = nullptr;
    QSpinBox* m_vReg = nullptr;
    QLabel* m_vRegLabel = nullptr;
    QGroupBox* m_w2DotMatrix = nullptr;
    QRadioButton* m_w21Wide = nullptr;
    QRadioButton* m_w22Wide = nullptr;
    QSpinBox* m_columnOffset = nullptr;
    QLabel* m_columnOffsetLabel = nullptr;
    QCheckBox* m_automaticRelease = nullptr;
    QCheckBox* m_automaticDownload = nullptr;

    // Offsets
    QWidget* m_offsetsPage = nullptr;
    QListWidget* m_supportedForms = nullptr;
    QButtonGroup* m_printerType = nullptr;
    QLineEdit* m_rowOffset = nullptr;
    QLineEdit* m_columnOffsetEdit = nullptr;

    // US Postal Services
    QLineEdit* m_mailerId = nullptr;
    QLabel* m_mailerIdLabel = nullptr;
    QLineEdit* m_serviceTypeId = nullptr;
    QLineEdit* m_barcodeId = nullptr;
    QList<QLineEdit*> m_indiciaLines;
    QCheckBox* m_printIndicia = nullptr;
};
