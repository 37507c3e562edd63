#pragma once

#include "Form1099Window.h"

// The 1099-G entry window: the family's window with the For filer's use box that names its
// help key while it has the focus and box 10b in the colour of a hint.
class TqyG : public T1099Window
{
    Q_OBJECT
public:
    explicit TqyG(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TqyG() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open 1099-G window; nullptr when there is none.
extern TqyG* qyG;
