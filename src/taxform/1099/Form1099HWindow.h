#pragma once

#include "Form1099Window.h"

class QLCDNumber;

// The 1099-H entry window: its descriptor's, with the display of what the advance payments of
// box 1 have not yet distributed over the months, and a months box that takes 0 to 12.
class TqyH : public T1099Window
{
    Q_OBJECT
public:
    explicit TqyH(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TqyH() override;

    // The scratch record of the totals shows sums; a count of months has none.
    void muMainFileTotalsClick() override;

    // The segment display "Not yet distributed"; shown only while box 1 and the months differ.
    QLCDNumber* LED() const { return m_led; }
    // What the display shows: box 1 less the months, as a 12-character decimal field.
    QString Undistributed() const { return m_undistributed; }

protected:
    void CalculatedFieldsChanged(Table& table) override;

private:
    void showUndistributed(Table& table);

    QLCDNumber* m_led = nullptr;
    QString m_undistributed;
};

// The open 1099-H window; nullptr when there is none.
extern TqyH* qyH;
