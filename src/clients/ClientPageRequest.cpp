/*
 * Clears and confirms a page request made by the active tax-form window.
 */
#include "clients/ClientPageRequest.h"

bool TakeClientPageRequest(QString& askedBy, const QString& activeForm)
{
    if (askedBy.isEmpty() || askedBy != activeForm)
        return false;
    askedBy.clear();
    return true;
}
