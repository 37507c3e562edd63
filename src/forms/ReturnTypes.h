#pragma once

#include "forms/FormDescriptor.h"

// The facts of each return type, one function per type in its family's folder.
TFormFacts Form1099MiscFacts();
TFormFacts Form1099DivFacts();
TFormFacts Form1099IntFacts();
TFormFacts Form1099OidFacts();
TFormFacts Form1099PatrFacts();
TFormFacts Form1099AFacts();
TFormFacts Form1099BFacts();
TFormFacts Form1099CFacts();
TFormFacts Form1099CapFacts();
TFormFacts Form1099GFacts();
TFormFacts Form1099HFacts();
TFormFacts Form1099QFacts();
TFormFacts Form1099RFacts();
TFormFacts Form1099SFacts();
TFormFacts Form1099LtcFacts();
TFormFacts Form1099SaFacts();
TFormFacts Form1098Facts();
TFormFacts Form1098CFacts();
TFormFacts Form1098EFacts();
TFormFacts Form1098TFacts();
TFormFacts Form3921Facts();
TFormFacts Form3922Facts();
TFormFacts Form5498Facts();
TFormFacts Form5498EsaFacts();
TFormFacts Form5498SaFacts();
TFormFacts FormW2Facts();
TFormFacts FormW2cFacts();
TFormFacts FormW2gFacts();
