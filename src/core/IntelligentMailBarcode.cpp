/*
 * Builds the tracking and routing codes of an Intelligent Mail barcode from the mailer's ids and
 * the return's address parts, checks them, and passes them to encodetr, whose output letters
 * become the result. Any failed check gives an empty text.
 */
#include "IntelligentMailBarcode.h"

#include "TextFields.h"
#include "platform/barcode/Encodetr.h"

#include <QByteArray>

namespace {

bool allAsciiDigits(const QString& text)
{
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QString ComposeIMBarcode(const QString& barcodeId, const QString& serviceTypeId,
                         const QString& mailerId, const QString& zip, const QString& zipExt,
                         const QString& deliveryPoint, bool foreign)
{
    if (foreign)
        return {};
    for (const QString* part :
         {&barcodeId, &serviceTypeId, &mailerId, &zip, &zipExt, &deliveryPoint}) {
        if (TrimText(*part).isEmpty())
            return {};
    }
    // The serial fills the tracking code to 20 digits and is always zero.
    int serialWidth = 0;
    // A 6-digit mailer id leaves 9 serial digits and a 9-digit id leaves 6, so the total is 2 + 3
    // + 6 + 9 = 20 either way.
    if (mailerId.size() == 6)
        serialWidth = 9;
    else if (mailerId.size() == 9)
        serialWidth = 6;
    else
        return {};

    const QString trackingCode = ZeroPadLeft(2, barcodeId) + ZeroPadLeft(3, serviceTypeId) +
                                 mailerId + ZeroPadLeft(serialWidth, QStringLiteral("0"));
    // The routing code is 5 zip digits, 4 extension digits and 2 delivery-point digits, 11 in all.
    const QString routingCode =
        ZeroPadLeft(5, zip) + ZeroPadLeft(4, zipExt) + ZeroPadLeft(2, deliveryPoint);
    if (!allAsciiDigits(trackingCode + routingCode))
        return {};

    const QByteArray tracking = trackingCode.toLatin1();
    const QByteArray routing = routingCode.toLatin1();
    // The buffer is zero-filled, so the result ends at the encoder's first NUL or at the buffer's
    // end.
    char bars[EncodetrBufferSize] = {};
    if (encodetr(tracking.constData(), routing.constData(), bars) != 0)
        return {};
    return QString::fromLatin1(bars, qstrnlen(bars, EncodetrBufferSize));
}
