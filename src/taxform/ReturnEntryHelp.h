#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QMenu;
class QWidget;
class TReturnEntryWindow;

// The help of an entry window's controls, one table for every return type, read from the help
// topics that the window's controls and boxes carry (the descriptor's and the top strip's):
// - a control with a topic of its own offers "What's this?" on its right click, which shows the
//   topic (the click gives it the focus first, so the item speaks of the control clicked);
// - F1 opens the topic of the focused control, or of the box that holds it;
// - the controls that the type names show their topic on a double-click, as their hint promises.
class TReturnEntryHelp : public QObject
{
    Q_OBJECT
public:
    // Reads the topics of the window's screen, built already.
    explicit TReturnEntryHelp(TReturnEntryWindow& window);
    ~TReturnEntryHelp() override;

    struct Entry
    {
        QPointer<QWidget> control;
        int topic = 0;
        bool whatsThis = false; // its own topic: it carries the "What's this?" popup
    };
    // Every control that F1 answers on, in the window's order.
    const std::vector<Entry>& table() const { return m_entries; }
    // The topic that F1 opens on the control: its own, else its box's; 0 for none.
    static int TopicOf(const QWidget* control);
    // The popup with the one item "What's this?".
    QMenu* popup() const { return m_popup; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Entry* entryOf(const QObject* control) const;
    // A double-click on a box shows the topic of its first control that has one.
    QWidget* doubleClickTarget(QObject* watched) const;

    TReturnEntryWindow& m_window;
    std::vector<Entry> m_entries;
    std::vector<QPointer<QWidget>> m_doubleClicked;
    QMenu* m_popup = nullptr;
    QPointer<QWidget> m_attached; // the control that has the focus and the popup
};
