#pragma once

#include "Form1099Window.h"

class QLineEdit;

// The 1099-LTC entry window: its descriptor's boxes plus what the form has alone, the insured's
// address block that follows the policyholder's foreign layout (F6 in either city box), the
// paired check boxes of boxes 3 and 5, the date certified and the insured's tokens and lines
// of the printed copies.
class TqyLTC : public T1099Window
{
    Q_OBJECT
public:
    explicit TqyLTC(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TqyLTC() override;

    bool OwnFormToken(const QString& token, QString& value) override;
    void PrintGdiOwnItems(bool fedCopyA, bool truncateTin) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ForeignLayoutChanged(bool foreign) override;

private:
    void pairCheckBoxes(const char* first, const char* second);
    void buildCertifiedEdit();
    void arrangeCheckBoxes();

    // The design geometry of the insured's city box, for the domestic layout after a foreign one.
    int m_savedInsCityEditWidth = 0;
    int m_savedInsCityPanelWidth = 0;
    int m_savedInsCityEditLeft = 0;
};

// The open 1099-LTC window; nullptr when there is none.
extern TqyLTC* qyLTC;
