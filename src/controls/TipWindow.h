#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

// The tip-of-the-day window: one tip at a time, "Next Tip" moving round the list.
class TTipForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTipForm(QWidget* parent = nullptr);

    void setHeader(const QString& header);
    void setTipBackground(const QColor& color);
    void setShowAtStart(bool show);
    bool showAtStart() const;
    // The index is taken modulo the number of tips, in 16-bit arithmetic.
    void setTips(const QStringList& tips, quint16 first);
    quint16 currentTip() const { return m_current; }
    void nextTip();

    QLabel* headerLabel() const { return m_header; }
    QLabel* tipLabel() const { return m_tip; }
    QCheckBox* showAtStartBox() const { return m_showAtStart; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* closeButton() const { return m_close; }

private:
    void showTip();

    QLabel* m_header;
    QWidget* m_panel;
    QLabel* m_tip;
    QCheckBox* m_showAtStart;
    QPushButton* m_next;
    QPushButton* m_close;
    QStringList m_tips;
    quint16 m_current = 0;
};
