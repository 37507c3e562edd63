#pragma once

#include <QString>

// The Intelligent Mail bar string for a recipient's address, as letters for the barcode font.
// The three ids are the mailer's (the indicia settings); zip, zipExt and deliveryPoint are the
// return's. An empty result means no barcode: a foreign address, an empty part, a mailer id
// that is not 6 or 9 characters long, a non-digit, or the encoder refusing the codes.
QString ComposeIMBarcode(const QString& barcodeId, const QString& serviceTypeId,
                         const QString& mailerId, const QString& zip, const QString& zipExt,
                         const QString& deliveryPoint, bool foreign);
