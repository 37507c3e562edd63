#pragma once

#include <QLabel>
#include <QString>

// A folder or file name that reads as a link: shortened in the middle to fit its width, hand
// cursor, underlined while the mouse is over it. A click is told, so that the dialog can show the
// whole name in a box.
class TPathLinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TPathLinkLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);
    QString path() const { return m_path; }
    // The text as shown now, shortened or whole.
    QString shownText() const { return text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void underline(bool on);
    void fit();

    QString m_path;
};
