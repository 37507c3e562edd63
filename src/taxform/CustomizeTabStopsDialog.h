#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Designate Tab Stop": whether the Tab key visits the controls of one box of the form.
class TfmCustomizeTabStops : public QDialog
{
    Q_OBJECT
public:
    explicit TfmCustomizeTabStops(QWidget* parent = nullptr);

    void SetBoxCaption(const QString& caption);
    QString BoxCaption() const { return m_caption; }
    // The top left corner on the screen, kept inside the screen.
    void PlaceAt(const QPoint& point);
    void SetTabStop(bool tabStop);
    bool IsTabStop() const;

    QLabel* captionLabel() const { return Label2; }
    QRadioButton* tabStopItem() const { return m_itemTabStop; }
    QRadioButton* noTabStopItem() const { return m_itemNoTabStop; }

    // Where PlaceAt puts a dialog of the given size on a screen of the given size.
    static QPoint PlacementFor(const QPoint& point, const QSize& dialog, const QSize& screen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label2 = nullptr;
    QGroupBox* rgFieldName = nullptr;
    QRadioButton* m_itemTabStop = nullptr;
    QRadioButton* m_itemNoTabStop = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QString m_caption;
};
