#pragma once

#include <QString>

// The main window's requests for a page of the client's editor (TqyMain::SetShowClientRTN and
// the rest).
enum class ClientPageRequest { RoutingTransit, Customize, Instructions1098T, Setup1098 };

// Takes a request for a page of a type's own (its instructions, its setup) that a tax-form
// window made, askedBy holding its FormName, while that window is the active one: clears it and
// says so. The request of another window stays set.
bool TakeClientPageRequest(QString& askedBy, const QString& activeForm);
