#pragma once

#include "Form1099Window.h"

// The 1099-G entry window: the family's window with the For filer's use box that names its
// help key while it has the focus, box 10b in the colour of a hint, and a payer block whose
// font shrinks for a long address and whose box itself does not open the client.
class TqyG : public T1099Window
{
    Q_OBJECT
public:
    explicit TqyG(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TqyG() override;

protected:
    // 10 points for three or four lines, 8 for more, as it was for fewer.
    int PayerMemoPointSize(int lineCount) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open 1099-G window; nullptr when there is none.
extern TqyG* qyG;
