#pragma once

#include "Form1099Window.h"

class QLabel;

// The 1099-INT entry window: its descriptor's, with the payer's bank routing number shown
// beside the payer block, from the client record, where a click edits it.
class TqyINT : public T1099Window
{
    Q_OBJECT
public:
    explicit TqyINT(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TqyINT() override;

    // The routing number follows the client, not the return shown.
    void RefreshPayerBlock() override;
    // The client's editor, opened on its first page; the payer block shows the edit after.
    void muMainFileClientClick() override;
    // The same from the routing-number label: the editor opens on the routing number.
    void dbtextClientRTNClick();
    QLabel* ClientRtnLabel() const { return m_dbtextClientRTN; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void editClient(bool onRoutingNumber);

    QLabel* m_dbtextClientRTN = nullptr;
};

// The open 1099-INT window; nullptr when there is none.
extern TqyINT* qyINT;
