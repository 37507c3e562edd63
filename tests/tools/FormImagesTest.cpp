#include "FormImageBuilder.h"
#include "FormLayout.h"

#include "db/Database.h"
#include "db/Table.h"
#include "platform/emf/EmfFacePainter.h"
#include "platform/emf/EmfPlayer.h"
#include "platform/emf/EmfReader.h"
#include "platform/emf/EmfTexts.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

const QString kLayouts = QStringLiteral(QY_FORM_LAYOUTS);

// What every plain-paper copy of 1099-MISC carries: the payer and recipient blocks, the TINs,
// the account and every box the return fills.
QStringList miscBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1",
            "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",  "~1",    "~2",    "~3",
            "~4",   "~5",   "~6",   "~7",   "~8",   "~9",   "~10",   "~13",   "~14",
            "~15A", "~15B", "~16A", "~17A", "~18A", "~16B", "~17B",  "~18B"};
}

// What every plain-paper copy of 1099-H carries: the issuer and recipient blocks, the TINs,
// box 1, the months and their count; it has no account number.
QStringList hBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1", "~R.2",
            "~R.3", "~R.4", "~R.5", "~R.6", "~1",   "~2",   "~3",    "~4",    "~5",   "~6",
            "~7",   "~8",   "~9",   "~10",  "~11",  "~12",  "~13",   "~14"};
}

// What every plain-paper copy of 1099-G carries, its own boxes after the common ones.
QStringList gBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",       "~R.1",  "~R.2",
            "~R.3", "~R.4", "~R.5", "~R.6", "~OA",  "~1",   "~2",    "~3",          "~4",    "~5",
            "~6",   "~7",   "~8",   "~9",   "~10A", "~10B", "~11",   "~BLANKTITLE", "~BLANK"};
}

QStringList saBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",
            "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",   "~1",
            "~2",   "~3",   "~4",   "~5A",  "~5B",  "~5C"};
}

// What every plain-paper copy of most types carries: the blocks, the TINs, the
// account, then the type's own boxes.
QStringList blocksAnd(const QStringList& own)
{
    return QStringList{"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",
                       "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA"} +
           own;
}
const QStringList kABoxes = blocksAnd({"~1", "~2", "~4", "~5T", "~5F", "~6.1", "~6.2", "~C"});
const QStringList kAChecks{"~C", "~5T", "~5F"};
const QStringList kCBoxes =
    blocksAnd({"~1", "~2", "~3", "~4.1", "~4.2", "~4.3", "~5Y", "~5N", "~6", "~7", "~C"});
const QStringList kCChecks{"~C", "~5Y", "~5N", "~6"};
const QStringList k3921Boxes{"~1", "~2", "~3", "~4", "~5", "~6.1", "~6.2", "~6.3", "~6.4"};
const QStringList k3922Boxes{"~1", "~2", "~3", "~4", "~5", "~6", "~7", "~8"};
const QStringList kCapBoxes = blocksAnd({"~1", "~2", "~3", "~4", "~C"});

// The address panel of a pressure-seal mailer: the payer, the postage indicia, the recipient.
QStringList mailerPanel()
{
    return {"~F.1",   "~F.2",  "~F.3", "~F.4", "~F.5", "~IND.1", "~IND.2", "~IND.3", "~IND.4",
            "~IND.5", "~ADFT", "~R.1", "~R.2", "~R.3", "~R.4",   "~R.5",   "~R.6"};
}

// What every plain-paper copy of 1099-INT carries: the payer's routing number beside the payer
// block, the blocks, the TINs, the account and every box the return fills.
QStringList intBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1",
            "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",  "~RTN",  "~1",    "~2",
            "~3",   "~4",   "~5",   "~6",   "~7",   "~8",   "~9",    "~10"};
}

// What every plain-paper copy of 1099-OID carries: the blocks, the TINs, the account, the
// amounts and the two description lines.
QStringList oidBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",
            "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",   "~1",
            "~2",   "~3",   "~4",   "~5.1", "~5.2", "~6",   "~7"};
}

// What every plain-paper copy of 1099-S carries: the filer and transferor blocks, the TINs,
// the account or escrow number, the closing date, the proceeds, the description's four lines,
// the mark of box 4 and the buyer's part of the tax.
QStringList sBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",
            "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",   "~1",
            "~2",   "~3.1", "~3.2", "~3.3", "~3.4", "~4",   "~5"};
}

// What every plain-paper copy of 1099-Q carries: the blocks, the TINs, the account, the three
// amounts, the marks of boxes 4 to 6, the FMV and the distribution code.
QStringList qBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1",
            "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",  "~1",    "~2",    "~3",
            "~4",   "~5.1", "~5.2", "~5.3", "~6",   "~FMV", "~DCODE"};
}
const QStringList kQChecks{"~4", "~5.1", "~5.2", "~5.3", "~6"};

// What every plain-paper copy of 1099-PATR carries: the blocks, the TINs, the account and
// every box, box 10 with its type of credit.
QStringList patrBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1",
            "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",  "~1",    "~2",    "~3",
            "~4",   "~5",   "~6",   "~7",   "~8",   "~9",   "~10A",  "~10B"};
}

// What every plain-paper copy of 1099-LTC carries: the payer, policyholder and insured blocks,
// the TINs, the account, both amounts, the type of payment, the status and the date certified.
QStringList ltcBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6",  "~FTIN", "~RTIN",
            "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6",  "~OA",   "~1",
            "~2",   "~3A",  "~3B",  "~4",   "~5A",  "~5B",   "~ITIN", "~I.1",
            "~I.2", "~I.3", "~I.4", "~I.5", "~I.6", "~DATE", "~C"};
}
const QStringList kLtcChecks{"~C", "~3A", "~3B", "~4", "~5A", "~5B"};

// What every plain-paper copy of 1099-DIV carries: the blocks, the TINs, the account and every
// box the return fills.
QStringList divBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1", "~R.2",
            "~R.3", "~R.4", "~R.5", "~R.6", "~OA",  "~1A",  "~1B",   "~2A",   "~2B",  "~2C",
            "~2D",  "~3",   "~4",   "~5",   "~6",   "~7",   "~8",    "~9"};
}
// What every plain-paper copy of 5498 carries: the trustee and participant blocks, the TINs,
// the account and every box the return fills.
QStringList fiveFourNinetyEightBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1", "~R.2",
            "~R.3", "~R.4", "~R.5", "~R.6", "~OA",  "~C",   "~1",    "~2",    "~3",   "~4",
            "~5",   "~6",   "~7A",  "~7B",  "~7C",  "~7D",  "~8",    "~9",    "~10",  "~11",
            "~12A", "~12B", "~13A", "~13B", "~13C", "~14A", "~14B"};
}
const QStringList k5498Checks{"~C", "~7A", "~7B", "~7C", "~7D", "~11"};

// 5498-ESA and 5498-SA: the same blocks and their own boxes.
QStringList contributionBlocks()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",
            "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",   "~C"};
}
const QStringList k5498SaBoxes{"~1", "~2", "~3", "~4", "~5", "~6A", "~6B", "~6C"};
const QStringList k5498SaChecks{"~C", "~6A", "~6B", "~6C"};

// What every plain-paper copy of 1099-B carries: the blocks, the corporation's name, the TINs,
// the account and every box the return fills.
QStringList bBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",
            "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~C1",   "~C2",
            "~OA",  "~1A",  "~1B",  "~2",   "~2A",  "~2B",  "~3",    "~4",
            "~5",   "~6",   "~7",   "~8",   "~9",   "~10",  "~11",   "~12"};
}
const QStringList kBChecks{"~C", "~2A", "~2B", "~12"};

QStringList form1096Types()
{
    return {"~W", "~3", "~X", "~2", "~8", "~4", "~B", "~5", "~P", "~1", "~F", "~J", "~6",
            "~T", "~A", "~D", "~7", "~Q", "~9", "~S", "~M", "~N", "~Z", "~L", "~V", "~K"};
}

// "~1" to "~10" and the like: numbered tokens with an optional suffix.
QStringList numbered(const QString& prefix, int first, int last, const QString& suffix = {})
{
    QStringList tokens;
    for (int n = first; n <= last; ++n)
        tokens.append(prefix + QString::number(n) + suffix);
    return tokens;
}

QStringList lettered(const QString& prefix, const QString& letters, const QString& suffix = {})
{
    QStringList tokens;
    for (QChar letter : letters)
        tokens.append(prefix + letter + suffix);
    return tokens;
}

// The boxes of 1099-R that every copy carries, on the full form and on a quadrant of the 4-UP
// sheet (which has no room for the telephone line), and its check boxes.
QStringList rBoxes(bool fourUp)
{
    QStringList tokens =
        numbered("~F.", 1, fourUp ? 5 : 6) + QStringList{"~FTIN", "~RTIN"} + numbered("~R.", 1, 6) +
        QStringList{"~OA", "~1ST", "~1",   "~2A",  "~2B.1", "~2B.2", "~3",  "~4",
                    "~5",  "~6",   "~7.1", "~7.2", "~8.1",  "~8.2",  "~9A", "~9B"} +
        numbered("~1", 0, 5, "A") + numbered("~1", 0, 5, "B");
    return tokens;
}
const QStringList kRChecks{"~C", "~2B.1", "~2B.2", "~7.2"};
// What every plain-paper copy of 1098-E carries: the lender and borrower blocks, the TINs, the
// account, the interest and the origination-fee mark.
QStringList t98eBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1",
            "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",  "~1",    "~2"};
}

// What every plain-paper copy of 1098-T carries: the filer and student blocks, the TINs, the
// account, the six amounts and the four marks.
QStringList t98tBoxes()
{
    return QStringList{"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",
                       "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA"} +
           numbered("~", 1, 10);
}
const QStringList kT98tChecks{"~C", "~3", "~7", "~8", "~9"};

// What every W-2G copy carries: the payer's lines with its TIN and telephone, the winner's lines
// as the return holds them, boxes 1 to 14 and the corrected mark.
QStringList w2gBoxes()
{
    return numbered("~F.", 1, 7) + numbered("~R.", 1, 4) + numbered("~", 1, 14) + QStringList{"~C"};
}

// One state and local line of boxes 15 to 20 of a W-2.
QStringList w2StateSlot(int slot)
{
    const QString n = QString::number(slot);
    return {"~S" + n,        "~S" + n + "ID", "~S" + n + "WG", "~S" + n + "WH",
            "~L" + n + "WG", "~L" + n + "WH", "~L" + n};
}

// What the printing windows fill into a W-2 image.
QStringList w2TokenTable()
{
    return QStringList{"~A", "~B"} + numbered("~C.", 1, 5) +
           QStringList{"~D", "~E", "~E.1", "~E.2", "~SU"} + numbered("~F.", 0, 4) +
           QStringList{"~RE", "~ADFT"} + numbered("~IND.", 1, 5) + numbered("~", 1, 11) +
           lettered("~12", "ABCD") + lettered("~12", "ABCD", ".1") + lettered("~13", "ABC") +
           lettered("~14", "ABCD") + w2StateSlot(1) + w2StateSlot(2);
}

// What the printing windows fill into a W-3 image.
QStringList w3TokenTable()
{
    return QStringList{"~A"} + numbered("~B", 1, 8) +
           QStringList{"~C", "~D", "~E", "~F", "~G.1", "~G.2", "~G.3", "~G.4", "~H"} +
           numbered("~", 1, 11) + QStringList{"~12A", "~12B", "~13", "~14", "~15", "~15.1"} +
           numbered("~", 16, 19) + QStringList{"~CONTACT", "~TELEPHONE", "~EMAIL", "~FAX"};
}

// What every W-2 form of every copy carries: boxes a to f, 1 to 20 and the corrected mark.
// The employee's full name without the client's box-f choice belongs to the mailer only, the
// postage indicia too.
QStringList w2Form()
{
    QStringList tokens = w2TokenTable();
    for (const char* mailerOnly : {"~E", "~ADFT", "~IND.1", "~IND.2", "~IND.3", "~IND.4", "~IND.5"})
        tokens.removeAll(QLatin1String(mailerOnly));
    return tokens;
}

// The W-3 images: the grid of boxes a to h and 1 to 19, the contact rows, the declaration.
QStringList w3Grid()
{
    QStringList tokens = w3TokenTable();
    for (const char* contact : {"~CONTACT", "~TELEPHONE", "~EMAIL", "~FAX"})
        tokens.removeAll(QLatin1String(contact));
    return tokens;
}

// The solicitation letter of Forms W-9 and W-9S.
QStringList w9Letter()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4",    "~F.5", "~R.1", "~R.2",   "~R.3",
            "~R.4", "~R.5", "~R.6", "~REASON", "~REF", "~TID", "~PHONE", "~FAX"};
}

// What every plain-paper copy of 1098 carries: the lender and payer blocks, the TINs, the
// account, boxes 1 to 4 and the four lines of box 5.
QStringList t98Boxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN",
            "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6", "~OA",   "~1",
            "~2",   "~3",   "~4",   "~5.1", "~5.2", "~5.3", "~5.4"};
}

// What every plain-paper copy of 1098-C carries: the donee and donor blocks, the TINs and every
// box; it has no account number.
QStringList t98cBoxes()
{
    return {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~F.6", "~FTIN", "~RTIN", "~R.1",  "~R.2",
            "~R.3", "~R.4", "~R.5", "~R.6", "~C",   "~1",   "~2",    "~3",    "~4A",   "~4B",
            "~4C",  "~5A",  "~5B",  "~5C",  "~6AY", "~6AN", "~6B",   "~6C.1", "~6C.2", "~7"};
}
const QStringList kT98cChecks{"~C", "~4A", "~5A", "~5B", "~6AY", "~6AN", "~6C.1", "~7"};

struct ImageCase
{
    const char* formId;
    double widthInches; // the rectangle the printing windows play the image into
    double heightInches;
    QStringList tokens;
    QStringList checkBoxes; // tokens that have to be drawn in the tax font
};

// The W-2c body of every copy: previously reported and correct side by side.
QStringList w2cForm()
{
    return QStringList{"~E",       "~A1",    "~A2",    "~A3",    "~A4",    "~A5",    "~B",
                       "~C",       "~D",     "~F",     "~G",     "~H1",    "~H2",    "~H3",
                       "~I1",      "~I2",    "~I3",    "~1P",    "~1C",    "~2P",    "~2C",
                       "~3P",      "~3C",    "~4P",    "~4C",    "~5P",    "~5C",    "~6P",
                       "~6C",      "~7P",    "~7C",    "~8P",    "~8C",    "~9P",    "~9C",
                       "~10P",     "~10C",   "~11P",   "~11C",   "~12AAP", "~12AAC", "~12BAP",
                       "~12BAC",   "~12CAP", "~12CAC", "~12DAP", "~12DAC", "~12ACP", "~12ACC",
                       "~12BCP",   "~12BCC", "~12CCP", "~12CCC", "~12DCP", "~12DCC", "~13SP",
                       "~13RP",    "~13TP",  "~13SC",  "~13RC",  "~13TC",  "~14.1P", "~14.2P",
                       "~14.3P",   "~14.4P", "~14.1C", "~14.2C", "~14.3C", "~14.4C", "~15.1P",
                       "~15.1IDP", "~16.1P", "~17.1P", "~18.1P", "~19.1P", "~20.1P", "~15.1C",
                       "~15.1IDC", "~16.1C", "~17.1C", "~18.1C", "~19.1C", "~20.1C", "~15.2P",
                       "~15.2IDP", "~16.2P", "~17.2P", "~18.2P", "~19.2P", "~20.2P", "~15.2C",
                       "~15.2IDC", "~16.2C", "~17.2C", "~18.2C", "~19.2C", "~20.2C"};
}

// Form W-3c.
QStringList w3cForm()
{
    return QStringList{
        "~A",    "~B1",      "~B2",    "~B3",    "~B4",  "~D",   "~E",    "~F",    "~G",   "~H",
        "~I",    "~J",       "~C1",    "~C2",    "~C3",  "~C4",  "~C5",   "~C6",   "~C7",  "~C8",
        "~1P",   "~1C",      "~2P",    "~2C",    "~3P",  "~3C",  "~4P",   "~4C",   "~5P",  "~5C",
        "~6P",   "~6C",      "~7P",    "~7C",    "~8P",  "~8C",  "~9P",   "~9C",   "~10P", "~10C",
        "~11P",  "~11C",     "~12AP",  "~12AC",  "~14P", "~14C", "~12BP", "~12BC", "~16P", "~16C",
        "~17P",  "~17C",     "~18P",   "~18C",   "~19P", "~19C", "~EX.1", "~EX.2", "~Y",   "~N",
        "~DATE", "~CONTACT", "~PHONE", "~EMAIL", "~FAX"};
}

std::vector<ImageCase> imageCases()
{
    return {
        {"MISB", 7.3, 4.7, miscBoxes() + QStringList{"~C", "~ADFT"}, {"~C", "~9"}},
        {"MIS1", 7.3, 4.7, miscBoxes() + QStringList{"~C"}, {"~C", "~9"}},
        {"MIS2", 7.3, 4.7, miscBoxes() + QStringList{"~C", "~ADFT"}, {"~C", "~9"}},
        {"MISC", 7.3, 4.7, miscBoxes() + QStringList{"~C", "~2TIN"}, {"~C", "~9", "~2TIN"}},
        {"MISI", 7.3, 4.7, {}, {}},
        {"HB", 7.3, 3.2, hBoxes() + QStringList{"~C", "~ADFT"}, {"~C"}},
        {"HC", 7.3, 3.2, hBoxes() + QStringList{"~C"}, {"~C"}},
        {"HI", 7.3, 3.2, {}, {}},
        {"INTB", 7.3, 3.2, intBoxes() + QStringList{"~C", "~ADFT"}, {"~C"}},
        {"INTC", 7.3, 3.2, intBoxes() + QStringList{"~C", "~2TIN"}, {"~C", "~2TIN"}},
        {"INTI", 7.3, 3.3, {}, {}},
        {"OIDB", 7.3, 3.2, oidBoxes() + QStringList{"~C", "~ADFT"}, {"~C"}},
        {"OIDC", 7.3, 3.2, oidBoxes() + QStringList{"~C", "~2TIN"}, {"~C", "~2TIN"}},
        {"OIDI", 7.3, 3.32, {}, {}},
        {"SB", 7.3, 3.2, sBoxes() + QStringList{"~C", "~ADFT"}, {"~C", "~4"}},
        {"SC", 7.3, 3.2, sBoxes() + QStringList{"~C"}, {"~C", "~4"}},
        {"SI", 7.3, 3.2, {}, {}},
        {"QB", 7.3, 3.2, qBoxes() + QStringList{"~C", "~ADFT"}, kQChecks + QStringList{"~C"}},
        {"QC", 7.3, 3.2, qBoxes() + QStringList{"~C"}, kQChecks + QStringList{"~C"}},
        {"QI", 7.3, 3.2, {}, {}},
        {"PATB", 7.3, 3.2, patrBoxes() + QStringList{"~C", "~ADFT"}, {"~C"}},
        {"PATC", 7.3, 3.2, patrBoxes() + QStringList{"~C", "~2TIN"}, {"~C", "~2TIN"}},
        {"PATI", 7.3, 3.2, {}, {}},

        {"LTCB", 7.3, 3.4, ltcBoxes() + QStringList{"~ADFT"}, kLtcChecks},
        {"LTCC", 7.3, 3.4, ltcBoxes(), kLtcChecks},
        {"LTCD", 7.3, 3.4, ltcBoxes(), kLtcChecks},
        {"LTCBI", 7.3, 3.4, {}, {}},
        {"LTCCI", 7.3, 3.4, {}, {}},
        {"LEGPSEAL",
         7.3,
         2.75,
         {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~IND.1", "~IND.2", "~IND.3", "~IND.4", "~IND.5",
          "~ADFT", "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6"},
         {}},
        {"LEGPSEALBL",
         7.3,
         2.75,
         {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~IND.1", "~IND.2", "~IND.3", "~IND.4", "~IND.5",
          "~ADFT", "~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6"},
         {}},
        {"GB", 7.3, 3.2, gBoxes() + QStringList{"~C", "~ADFT"}, {"~C", "~8"}},
        {"GC", 7.3, 3.2, gBoxes() + QStringList{"~C"}, {"~C", "~8"}},
        {"GI", 7.3, 3.3, {}, {}},
        {"DIVB", 7.3, 4.7, divBoxes() + QStringList{"~C", "~ADFT"}, {"~C"}},
        {"DIVC", 7.3, 4.7, divBoxes() + QStringList{"~C", "~2TIN"}, {"~C", "~2TIN"}},
        {"DIVI", 7.3, 4.6, {}, {}},
        {"BB", 7.3, 4.7, bBoxes() + QStringList{"~C", "~ADFT"}, kBChecks},
        {"BC", 7.3, 4.7, bBoxes() + QStringList{"~C", "~2TIN"}, kBChecks + QStringList{"~2TIN"}},
        {"BI", 7.3, 4.6, {}, {}},
        {"SAB", 7.3, 3.2, saBoxes() + QStringList{"~C", "~ADFT"}, {"~C", "~5A", "~5B", "~5C"}},
        {"SAC", 7.3, 3.2, saBoxes() + QStringList{"~C"}, {"~C", "~5A", "~5B", "~5C"}},
        {"SAI", 7.3, 3.34, {}, {}},
        {"3921B", 7.3, 3.2, blocksAnd(k3921Boxes) + QStringList{"~C", "~ADFT"}, {"~C"}},
        {"3921C", 7.3, 3.2, blocksAnd(k3921Boxes) + QStringList{"~C"}, {"~C"}},
        {"3921D", 7.3, 3.2, blocksAnd(k3921Boxes) + QStringList{"~C"}, {"~C"}},
        {"3921I", 7.3, 3.2, {}, {}},
        {"3922B", 7.3, 3.2, blocksAnd(k3922Boxes) + QStringList{"~C", "~ADFT"}, {"~C"}},
        {"3922C", 7.3, 3.2, blocksAnd(k3922Boxes) + QStringList{"~C"}, {"~C"}},
        {"3922I", 7.3, 3.2, {}, {}},
        {"LTRPSEAL", 7.3, 3.2, mailerPanel(), {}},
        {"5498B", 7.3, 4.7, fiveFourNinetyEightBoxes() + QStringList{"~ADFT"}, k5498Checks},
        {"5498C", 7.3, 4.7, fiveFourNinetyEightBoxes(), k5498Checks},
        {"5498I", 7.3, 4.7, {}, {}},
        {"5498ESAB", 7.3, 3.2, contributionBlocks() + QStringList{"~1", "~2", "~ADFT"}, {"~C"}},
        {"5498ESAC", 7.3, 3.2, contributionBlocks() + QStringList{"~1", "~2"}, {"~C"}},
        {"5498ESAI", 7.3, 3.2, {}, {}},
        {"5498SAB", 7.3, 3.2, contributionBlocks() + k5498SaBoxes + QStringList{"~ADFT"},
         k5498SaChecks},
        {"5498SAC", 7.3, 3.2, contributionBlocks() + k5498SaBoxes, k5498SaChecks},
        {"5498SAI", 7.3, 3.2, {}, {}},
        {"AB", 7.3, 3.2, kABoxes + QStringList{"~ADFT"}, kAChecks},
        {"AC", 7.3, 3.2, kABoxes, kAChecks},
        {"AI", 7.3, 3.2, {}, {}},
        {"CB", 7.3, 3.2, kCBoxes + QStringList{"~ADFT"}, kCChecks},
        {"CC", 7.3, 3.2, kCBoxes, kCChecks},
        {"CI", 7.3, 3.3, {}, {}},
        {"RB", 7.3, 4.7, rBoxes(false) + QStringList{"~C", "~ADFT"}, kRChecks},
        {"RC", 7.3, 4.7, rBoxes(false) + QStringList{"~C", "~ADFT"}, kRChecks},
        {"RD", 7.3, 4.7, rBoxes(false) + QStringList{"~C"}, kRChecks},
        {"R1", 7.3, 4.7, rBoxes(false) + QStringList{"~C"}, kRChecks},
        {"R2", 7.3, 4.7, rBoxes(false) + QStringList{"~C", "~ADFT"}, kRChecks},
        {"RBI", 7.3, 5.0, {}, {}},
        {"RCI", 7.3, 5.0, {}, {}},
        {"R4UPB", 3.9, 4.875, rBoxes(true) + QStringList{"~C"}, kRChecks},
        {"R4UPC", 3.9, 4.875, rBoxes(true) + QStringList{"~C"}, kRChecks},
        {"R4UP2", 3.9, 4.875, rBoxes(true) + QStringList{"~C"}, kRChecks},
        {"RPSEAL", 7.3, 3.0, mailerPanel(), {}},
        {"T98B", 7.3, 3.2, t98Boxes() + QStringList{"~C", "~ADFT"}, {"~C"}},
        {"T98C", 7.3, 3.2, t98Boxes() + QStringList{"~C"}, {"~C"}},
        {"T98I", 7.3, 3.36, {}, {}},
        {"T98CB", 7.3, 4.7, t98cBoxes(), kT98cChecks},
        {"T98CC", 7.3, 4.7, t98cBoxes(), kT98cChecks},
        {"T98CD", 7.3, 4.7, t98cBoxes(), kT98cChecks},
        {"T98CI", 7.3, 4.5, {}, {}},
        {"T98EB", 7.3, 3.2, t98eBoxes() + QStringList{"~C", "~ADFT"}, {"~C", "~2"}},
        {"T98EC", 7.3, 3.2, t98eBoxes() + QStringList{"~C"}, {"~C", "~2"}},
        {"T98EI", 7.3, 3.2, {}, {}},
        {"T98TB", 7.3, 3.2, t98tBoxes() + QStringList{"~C", "~ADFT"}, kT98tChecks},
        {"T98TC", 7.3, 3.2, t98tBoxes() + QStringList{"~C"}, kT98tChecks},
        {"T98TI", 7.3, 6.4, numbered("~INS", 1, 25), {}},
        {"T98TIPS", 7.3, 3.375, numbered("~INS", 1, 25), {}},
        {"W2GA", 7.3, 3.2, w2gBoxes(), {"~C"}},
        {"W2GB", 7.3, 3.2, w2gBoxes(), {"~C"}},
        {"W2GC", 7.3, 3.2, w2gBoxes(), {"~C"}},
        {"W2GD", 7.3, 3.2, w2gBoxes(), {"~C"}},
        {"W2G1", 7.3, 3.2, w2gBoxes(), {"~C"}},
        {"W2G2", 7.3, 3.2, w2gBoxes(), {"~C"}},
        {"W2GI", 7.3, 3.2, {}, {}},
        {"W2G4UPB", 2.5, 5, w2gBoxes(), {"~C"}},
        {"W2G4UPC", 2.5, 5, w2gBoxes(), {"~C"}},
        {"W2G4UP2", 2.5, 5, w2gBoxes(), {"~C"}},
        {"W2G4UPI", 5, 5, {}, {}},
        {"W2GPSEAL",
         7.3,
         2.5,
         numbered("~F.", 1, 5) + numbered("~IND.", 1, 5) + numbered("~R.", 1, 6) +
             QStringList{"~ADFT"},
         {}},
        {"CAPB", 7.3, 3.2, kCapBoxes + QStringList{"~ADFT"}, {"~C"}},
        {"CAPC", 7.3, 3.2, kCapBoxes, {"~C"}},
        {"CAPI", 7.3, 3.2, {}, {}},
        {"1096", 7.3437, 10.2429,
         QStringList{"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~CONTACT", "~PHONE", "~EMAIL", "~FAX",
                     "~EIN", "~SSN", "~FORMS", "~FEDERAL", "~TOTAL", "~7F"} +
             form1096Types(),
         form1096Types() + QStringList{"~7F"}},
        {"F4419",
         7.5,
         9.5,
         {"~1.A", "~1.B", "~1.C", "~1.D", "~1.E", "~1.F", "~2.A", "~2.B", "~2.C", "~2.D", "~3",
          "~5"},
         {}},
        {"F4419I", 7.5346, 10.1736, {}, {}},
        {"F4804",
         7.5,
         9.5,
         {"~1O",  "~1T",  "~1R",  "~1C",  "~2",   "~3",   "~TIN", "~4.1", "~4.2", "~5.0", "~5.1",
          "~5.2", "~5.3", "~5.4", "~5.5", "~5.6", "~5.7", "~5.8", "~6",   "~9",   "~SN"},
         {"~1O", "~1T", "~1R", "~1C"}},
        {"W9", 7.4945, 10.2638, w9Letter(), {}},
        {"W9S1", 7.4945, 10.2638, w9Letter(), {}},
        {"W9S2", 7.4945, 10.2638, {"~REF"}, {}},

        {"W2A", 7.5, 4.17, w2Form(), {}},
        {"W2ATOPM", 7.5, 1.33, {}, {}},
        {"W2ABOTM", 7.5, 0.58, {}, {}},
        {"W2B", 7.5, 4.17, w2Form() + QStringList{"~ADFT"}, {}},
        {"W2BBOT", 7.5, 0.4, {}, {}},
        {"W2BI", 7.5, 5.0, {}, {}},
        {"W2C", 7.5, 4.17, w2Form() + QStringList{"~ADFT"}, {}},
        {"W2CBOT", 7.5, 0.4, {}, {}},
        {"W2CI", 7.5, 5.0, {}, {}},
        {"W2D", 7.5, 4.17, w2Form(), {}},
        {"W2DBOT", 7.5, 0.4, {}, {}},
        {"W21", 7.5, 4.17, w2Form(), {}},
        {"W21BOT", 7.5, 0.4, {}, {}},
        {"W22", 7.5, 4.17, w2Form() + QStringList{"~ADFT"}, {}},
        {"W22BOT", 7.5, 0.4, {}, {}},
        {"W24UPB", 3.9, 5.0, w2Form() + QStringList{"~ADFT"}, {}},
        {"W24UP2", 3.9, 5.0, w2Form(), {}},
        {"W24UPC", 3.9, 5.0, w2Form(), {}},
        {"W2PSEAL",
         7.3,
         3.0,
         numbered("~C.", 1, 5) + numbered("~IND.", 1, 5) +
             QStringList{"~ADFT", "~E", "~F.1", "~F.2", "~F.3", "~F.4"},
         {}},
        {"W3TOP", 7.5, 4.67, w3Grid(), {}},
        {"W3MID", 7.5, 0.8, {"~CONTACT", "~TELEPHONE", "~EMAIL", "~FAX"}, {}},
        {"W3BOT", 7.5, 4.53, {}, {}},
        {"W2CATOPM", 7.5, 0.25, {}, {}},
        {"W2CA", 7.5, 9.3333333, w2cForm(), {}},
        {"W2CABOTM", 7.5, 0.666666, {}, {}},
        {"W2CTOP", 7.5, 0.25, {}, {}},
        {"W2CBODY", 7.5, 9.3333333, w2cForm(), {}},
        {"W2CBBOTM", 7.5, 0.416666, {}, {}},
        {"W2CCBOTM", 7.5, 0.416666, {}, {}},
        {"W2CDBOTM", 7.5, 0.416666, {}, {}},
        {"W2C1BOTM", 7.5, 0.416666, {}, {}},
        {"W2C2BOTM", 7.5, 0.416666, {}, {}},
        {"W3C", 7.5, 10, w3cForm(), {}},
    };
}

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// The images as a program reads them: from the database file, by FORMID.
std::map<QString, QByteArray> readDatabase(const QString& file)
{
    std::map<QString, QByteArray> images;
    Database database;
    DatabaseOptions options;
    options.readOnly = true;
    database.open(file, options);
    Table forms(database, QStringLiteral("Forms"));
    forms.setReadOnly(true);
    forms.open();
    forms.setIndexName(QStringLiteral("IX_FORMID"));
    for (forms.first(); !forms.eof(); forms.next())
        images[forms.fieldByName(QStringLiteral("FormID")).asString()] =
            forms.fieldByName(QStringLiteral("EMF")).asBytes();
    return images;
}

class FormImageDatabaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_dir->isValid());
        const QString file = s_dir->filePath(QStringLiteral("FORMS/2010/GDIFORMS.ABS"));
        writeFormImageDatabase(file, drawFormImages(kLayouts));
        s_images = readDatabase(file);
    }
    static void TearDownTestSuite()
    {
        s_images.clear();
        s_dir.reset();
    }

    static EmfDocument image(const char* formId)
    {
        const auto found = s_images.find(QString::fromLatin1(formId));
        if (found == s_images.end()) {
            ADD_FAILURE() << "no image " << formId;
            return {};
        }
        const EmfReadResult read = EmfReader::read(found->second);
        EXPECT_TRUE(read.ok()) << formId << ": " << read.error;
        return read.document;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::map<QString, QByteArray> s_images;
};

TEST_F(FormImageDatabaseTest, HoldsExactlyTheCopiesOfTheCatalogue)
{
    QStringList expected;
    for (const ImageCase& c : imageCases())
        expected.append(QString::fromLatin1(c.formId));
    QStringList stored;
    for (const auto& [formId, bytes] : s_images)
        stored.append(formId);
    EXPECT_EQ(sorted(expected), sorted(stored));
}

TEST_F(FormImageDatabaseTest, EachCopyHoldsItsTokens)
{
    for (const ImageCase& c : imageCases()) {
        SCOPED_TRACE(c.formId);
        EXPECT_EQ(sorted(c.tokens), sorted(emfTokens(image(c.formId))));
    }
}

// The images that the W-2 window plays, for its W-2 copies and for the W-3.
const QStringList kW2Images{"W2A",    "W2ATOPM", "W2ABOTM", "W2B",    "W2BBOT", "W2BI",   "W2C",
                            "W2CBOT", "W2CI",    "W2D",     "W2DBOT", "W21",    "W21BOT", "W22",
                            "W22BOT", "W24UPB",  "W24UP2",  "W24UPC", "W2PSEAL"};
const QStringList kW3Images{"W3TOP", "W3MID", "W3BOT"};

bool isW3Image(const QString& formId)
{
    return kW3Images.contains(formId);
}

// Every token of the W-2 and W-3 token tables has a place on some image, and no image holds a
// token its table does not know: such a token would print as its own name.
TEST_F(FormImageDatabaseTest, W2AndW3ImagesPlaceTheirTokenTablesAndNothingElse)
{
    QStringList w2Placed, w3Placed;
    for (const QString& formId : kW2Images + kW3Images) {
        const QStringList& table = isW3Image(formId) ? w3TokenTable() : w2TokenTable();
        for (const QString& token : emfTokens(image(qPrintable(formId)))) {
            EXPECT_TRUE(table.contains(token)) << qPrintable(formId) << " " << qPrintable(token);
            (isW3Image(formId) ? w3Placed : w2Placed).append(token);
        }
    }
    w2Placed.removeDuplicates();
    w3Placed.removeDuplicates();
    EXPECT_EQ(sorted(w2TokenTable()), sorted(w2Placed));
    EXPECT_EQ(sorted(w3TokenTable()), sorted(w3Placed));
}

// An amount arrives as its mask with the leading zeros blanked, so it keeps the box's right
// edge only when it is drawn right-aligned in a face of fixed pitch.
TEST_F(FormImageDatabaseTest, W2AndW3AmountsKeepTheRightEdgeOfTheirBox)
{
    const QStringList w2Amounts =
        numbered("~", 1, 11) + lettered("~12", "ABCD", ".1") +
        QStringList{"~S1WG", "~S1WH", "~L1WG", "~L1WH", "~S2WG", "~S2WH", "~L2WG", "~L2WH"};
    const QStringList w3Amounts =
        numbered("~", 1, 11) + QStringList{"~12A", "~12B", "~14"} + numbered("~", 16, 19);
    for (const char* formId :
         {"W2A", "W2B", "W2C", "W2D", "W21", "W22", "W24UPB", "W24UPC", "W24UP2", "W3TOP"}) {
        SCOPED_TRACE(formId);
        const QStringList& amounts = isW3Image(QLatin1String(formId)) ? w3Amounts : w2Amounts;
        qsizetype seen = 0;
        for (const EmfTextItem& item : emfTextItems(image(formId))) {
            if (!amounts.contains(item.token()))
                continue;
            ++seen;
            EXPECT_EQ(EmfAlign::Right, item.textAlign & EmfAlign::HorizontalMask) << item.text;
            EXPECT_EQ(QStringLiteral("Courier New"), item.font.faceName) << item.text;
        }
        EXPECT_EQ(amounts.size(), seen);
    }
}

// A check box prints "+" or ","; only the tax font turns those into boxes, and a value in the
// tax font would print as boxes too.
TEST_F(FormImageDatabaseTest, CheckBoxesAndOnlyThemUseTheTaxFont)
{
    for (const ImageCase& c : imageCases()) {
        SCOPED_TRACE(c.formId);
        for (const EmfTextItem& item : emfTextItems(image(c.formId))) {
            const bool taxFont = item.font.faceName == QLatin1String(TaxFontPainter::faceName);
            EXPECT_EQ(c.checkBoxes.contains(item.token()), taxFont) << item.text;
        }
    }
}

TEST_F(FormImageDatabaseTest, FrameIsThePrintRectangle)
{
    for (const ImageCase& c : imageCases()) {
        SCOPED_TRACE(c.formId);
        const EmfRectL frame = image(c.formId).header.frame;
        EXPECT_EQ(0, frame.left);
        EXPECT_EQ(0, frame.top);
        EXPECT_NEAR(c.widthInches * 2540, frame.right + 1, 1);
        EXPECT_NEAR(c.heightInches * 2540, frame.bottom + 1, 1);
    }
}

// Played into a rectangle inside a larger picture, an image has ink in the rectangle and
// none around it: nothing of the form falls off the paper.
TEST_F(FormImageDatabaseTest, PlaysWithinItsPage)
{
    constexpr int dpi = 40, margin = 30;
    for (const ImageCase& c : imageCases()) {
        SCOPED_TRACE(c.formId);
        const QRect page(margin, margin, qRound(c.widthInches * dpi), qRound(c.heightInches * dpi));
        QImage picture(page.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        EmfPlayer(image(c.formId)).play(painter, page);
        painter.end();
        int inside = 0, outside = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qGray(picture.pixel(x, y)) < 160)
                    ++(page.contains(x, y) ? inside : outside);
            }
        }
        EXPECT_GT(inside, page.width() * page.height() / 100);
        EXPECT_EQ(0, outside);
    }
}

// An independent reader: emf2svg has to read our image and find its captions and tokens.
TEST_F(FormImageDatabaseTest, IndependentReaderFindsTheCaptions)
{
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (converter.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile emf(dir.filePath(QStringLiteral("MISB.emf")));
    ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
    emf.write(s_images.at(QStringLiteral("MISB")));
    emf.close();
    QProcess process;
    process.start(converter, {QStringLiteral("-i"), emf.fileName(), QStringLiteral("-o"),
                              dir.filePath(QStringLiteral("MISB.svg"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(0, process.exitCode()) << process.readAllStandardError().toStdString();
    QFile svgFile(dir.filePath(QStringLiteral("MISB.svg")));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(svgFile.readAll());
    for (const char* caption : {"Miscellaneous", "Rents", "Copy B", "For Recipient",
                                "RECIPIENT'S identification number", "~RTIN", "~15A"})
        EXPECT_TRUE(svg.contains(QLatin1String(caption))) << caption;
}

// The build writes the database into the program folder, beside the executables.
TEST(FormImageBuild, DatabaseStandsInTheProgramFolder)
{
    const QString file =
        QCoreApplication::applicationDirPath() + QStringLiteral("/FORMS/2010/GDIFORMS.ABS");
    ASSERT_TRUE(QFile::exists(file)) << file;
    QStringList stored;
    for (const auto& [formId, bytes] : readDatabase(file))
        stored.append(formId);
    QStringList expected;
    for (const ImageCase& c : imageCases())
        expected.append(QString::fromLatin1(c.formId));
    EXPECT_EQ(sorted(expected), sorted(stored));
}

TEST(FormImageBuild, RebuildReplacesTheWholeDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("GDIFORMS.ABS"));
    FormLayout layout = parseFormLayout(QStringLiteral("form OLD\npage 1 1\nhline 0.5 0 1\n"),
                                        QStringLiteral("old.form"), dir.path());
    writeFormImageDatabase(file, {{layout.formId, drawFormImage(layout)}});
    layout.formId = QStringLiteral("NEW");
    writeFormImageDatabase(file, {{layout.formId, drawFormImage(layout)}});

    const std::map<QString, QByteArray> images = readDatabase(file);
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ(QStringLiteral("NEW"), images.begin()->first);
    // The lock files of the connection that built it stay in its own work folder.
    EXPECT_EQ(QStringList{QStringLiteral("GDIFORMS.ABS")},
              QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(FormImageBuild, TwoLayoutsClaimingOneFormIdAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.form", "b.form"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("form MISB\npage 7.3 4.7\n");
    }
    try {
        drawFormImages(dir.path());
        FAIL() << "no error";
    } catch (const FormLayoutError& error) {
        EXPECT_EQ(QStringLiteral("b.form: form id MISB is taken by a.form"), error.message());
    }
}

struct BadLayoutCase
{
    const char* name;
    const char* text;
    const char* message; // how the message starts: file and line first
};

class BadLayoutTest : public ::testing::TestWithParam<BadLayoutCase>
{
};

TEST_P(BadLayoutTest, IsRefusedWithFileAndLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile part(dir.filePath(QStringLiteral("body.part")));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("# a shared part\ncircle 1 1 1\n");
    part.close();
    QFile loop(dir.filePath(QStringLiteral("loop.part")));
    ASSERT_TRUE(loop.open(QIODevice::WriteOnly));
    loop.write("include loop.part\n");
    loop.close();
    try {
        parseFormLayout(QString::fromUtf8(GetParam().text), QStringLiteral("x.form"), dir.path());
        FAIL() << "accepted";
    } catch (const FormLayoutError& error) {
        const QString expected = QString::fromUtf8(GetParam().message);
        EXPECT_TRUE(error.message().startsWith(expected)) << error.message();
    }
}

const BadLayoutCase kBadLayouts[] = {
    {"UnknownDirective", "form X\npage 1 1\ncircle 1 1 1\n",
     "x.form:3: unknown directive \"circle\""},
    {"ErrorInsideAnIncludedFile", "form X\npage 4 4\ninclude body.part\n",
     "body.part:2: unknown directive \"circle\""},
    {"MissingInclude", "form X\npage 4 4\ninclude none.part\n",
     "x.form:3: cannot read layout file "},
    {"IncludeLoop", "form X\npage 4 4\ninclude loop.part\n",
     "loop.part:1: includes nest deeper than 8 files"},
    {"TokenWithoutTilde", "form X\npage 4 4\ntoken 1 1 R.1\n",
     "x.form:3: \"R.1\" is no token: \"~\" and capitals, digits or dots"},
    {"LowerCaseToken", "form X\npage 4 4\ntoken 1 1 ~r.1\n",
     "x.form:3: \"~r.1\" is no token: \"~\" and capitals, digits or dots"},
    {"CaptionThatWouldBeAToken", "form X\npage 4 4\ntext 1 1 ~1 Rents\n",
     "x.form:3: a caption starting with \"~\" would print as a token"},
    {"CharacterTheAnsiPrinterLoses", "form X\npage 4 4\ntext 1 1 for resale \u25B6\n",
     "x.form:3: \"for resale \u25B6\" holds a character outside the printers' character set"},
    {"TextRunningOffTheRightEdge", "form X\npage 2 1\ntext 1.5 0.5 Department of the Treasury\n",
     "x.form:3: this reaches beyond the page"},
    {"RightAlignedTextOffTheLeftEdge", "form X\npage 2 1\nalign right\ntoken 0.1 0.5 ~ADFT\n",
     "x.form:4: this reaches beyond the page"},
    {"BoxPastTheFoot", "form X\npage 7.3 4.7\nbox 0.1 4.5 1 0.3\n",
     "x.form:3: this reaches beyond the page"},
    {"DrawingBeforeThePageSize", "form X\nhline 1 0 1\npage 1 1\n",
     "x.form:2: the page size has to come before anything is drawn"},
    {"NoFormId", "page 1 1\n", "x.form: the form id is missing"},
    {"FormIdLongerThanTheField", "form LEGPSEALBL1\npage 1 1\n",
     "x.form:1: a form id has 1 to 10 characters"},
    {"WordWhereANumberBelongs", "form X\npage 4 4\nbox 1 one 1 1\n",
     "x.form:3: y: \"one\" is not a number"},
    {"MissingNumber", "form X\npage 4 4\nhline 1 0\n", "x.form:3: x2 is missing"},
    {"ExtraWords", "form X\npage 4 4\nhline 1 0 1 thick\n",
     "x.form:3: unexpected \"thick\" at the end of the line"},
    {"UnclosedBoldRun", "form X\npage 4 4\ntext 1 1 *1 Rents\n",
     "x.form:3: a bold run is not closed with \"*\""},
    {"ContinuedLineCountsFromItsFirstLine",
     "form X\npage 4 4\ncolumn 0.1 0.5 3\npara first words \\\n  and \u00A4 \u20AC\n",
     "x.form:4: \"first words and \u00A4 \u20AC\" holds a character outside the printers' "
     "character set"},
    {"ParagraphWithoutColumn", "form X\npage 4 4\npara Words.\n",
     "x.form:3: a paragraph needs a column first"},
    {"GreyAboveBlack", "form X\npage 4 4\nshade 0 0 1 1 120\n",
     "x.form:3: the grey percentage runs from 0 to 100"},
    {"OverlayAnchorsFallingBack", "form X\npage 4 4\noverlay X.OVR 3\noverlay-rows 0=0 1=6 0.5=9\n",
     "x.form:4: the overlay's anchors must rise: \"0.5=9\""},
    {"OverlayRowsWithoutColumns", "form X\npage 4 4\noverlay X.OVR 3\noverlay-rows 0=0 1=6\n",
     "x.form: the overlay needs both its rows and its columns"},
    {"OverlayWithoutPlacement", "form X\npage 4 4\noverlay X.OVR 3\n",
     "x.form: the overlay is placed either by LEFT TOP SCALE or by its rows and columns"},
    {"OverlayBandsOverlapping",
     "form X\npage 4 4\noverlay-band-rows 0 2 0=0 1=6\noverlay-band-rows 1 3 0=0 1=6\n",
     "x.form:4: the overlay's bands overlap"},
    {"OverlayColumnBandWithoutColumns",
     "form X\npage 4 4\noverlay X.OVR 3\noverlay-rows 0=0 1=6\n"
     "overlay-band-columns 3 4 0=0 1=10\n",
     "x.form: the overlay's bands need its rows and columns"},
    {"OverlayThreeFormsAcross", "form X\npage 4 4\noverlay-across 3 2\n",
     "x.form:3: an overlay has 1 or 2 forms across"},
    {"OverlaySevenLinesAnInch", "form X\npage 4 4\noverlay-lines-per-inch 7\n",
     "x.form:3: an overlay has 6 or 8 lines per inch"},
    {"OverlayFootOutsideTheFolder", "form X\npage 4 4\noverlay-foot ../X.form 4\n",
     "x.form:3: overlay-foot names a layout file of this folder"},
};

INSTANTIATE_TEST_SUITE_P(Layouts, BadLayoutTest, ::testing::ValuesIn(kBadLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<LayoutItem> textsOf(const FormLayout& layout)
{
    std::vector<LayoutItem> texts;
    for (const LayoutItem& item : layout.items)
        if (item.kind == LayoutItem::Kind::Text)
            texts.push_back(item);
    return texts;
}

TEST(FormLayoutTest, ParagraphWrapsWithinItsColumn)
{
    const FormLayout layout = parseFormLayout(
        QStringLiteral("form X\npage 4 4\nfont Arial 8\ncolumn 0.5 1.0 1.2 10\n"
                       "para *Box 9.* If checked, consumer products worth $5,000 or more were "
                       "sold to you for resale.\ngap 0.1\npara Next.\n"),
        QStringLiteral("x.form"), QString());
    const std::vector<LayoutItem> texts = textsOf(layout);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(QStringLiteral("Box 9."), texts.front().text);
    EXPECT_TRUE(texts.front().font.bold);
    EXPECT_FALSE(texts.at(1).font.bold);
    EXPECT_DOUBLE_EQ(texts.at(1).at.y(), texts.front().at.y()) << "the lead-in shares its line";
    double lastBaseline = 0;
    for (const LayoutItem& text : texts) {
        EXPECT_LE(text.at.x() + layoutTextWidth(text.font, text.text), 0.5 + 1.2 + 1e-9)
            << text.text;
        lastBaseline = text.at.y();
    }
    const double leading = 10.0 / 72;
    const double paragraphLines = (texts.at(texts.size() - 2).at.y() - 1.0) / leading + 1;
    EXPECT_GE(paragraphLines, 2.0 - 1e-9) << "wrapped";
    EXPECT_EQ(QStringLiteral("Next."), texts.back().text);
    EXPECT_NEAR(texts.at(texts.size() - 2).at.y() + leading + 0.1, lastBaseline, 1e-9);
}

TEST(FormLayoutTest, BoldRunsKeepTheCaptionsAlignment)
{
    const FormLayout layout =
        parseFormLayout(QStringLiteral("form X\npage 4 1\nfont Arial 7\nalign right\n"
                                       "text 3.9 0.5 Form *1096* (2010)\n"),
                        QStringLiteral("x.form"), QString());
    const std::vector<LayoutItem> texts = textsOf(layout);
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(QStringList({"Form", "1096", "(2010)"}),
              QStringList({texts[0].text, texts[1].text, texts[2].text}));
    EXPECT_TRUE(texts[1].font.bold);
    EXPECT_FALSE(texts[2].font.bold);
    EXPECT_NEAR(3.9, texts[2].at.x() + layoutTextWidth(texts[2].font, texts[2].text), 1e-9);
    EXPECT_GT(texts[1].at.x(), texts[0].at.x() + layoutTextWidth(texts[0].font, "Form"));
}

// No caption of a form runs across one of its vertical lines: a title that does not fit its
// column is set smaller or on more lines.
TEST(FormLayoutTest, NoCaptionCrossesAVerticalLine)
{
    for (const char* form : {"AB", "AC", "AI", "BB", "BC", "BI", "CB", "CC", "CI", "CAPB", "CAPC",
                             "CAPI", "DIVB", "DIVC", "DIVI"}) {
        SCOPED_TRACE(form);
        const FormLayout layout = readFormLayout(kLayouts + QStringLiteral("/%1.form").arg(form));
        for (const LayoutItem& text : layout.items) {
            if (text.kind != LayoutItem::Kind::Text || text.text.startsWith(QLatin1Char('~')))
                continue;
            const double width = layoutTextWidth(text.font, text.text);
            double left = text.at.x();
            if (text.align == LayoutAlign::Right)
                left -= width;
            else if (text.align == LayoutAlign::Center)
                left -= width / 2;
            const double top = text.at.y() - text.font.points * 0.7 / 72;
            for (const LayoutItem& line : layout.items) {
                if (line.kind != LayoutItem::Kind::Line || line.line.dx() != 0)
                    continue;
                const double x = line.line.x1();
                const double y1 = std::min(line.line.y1(), line.line.y2());
                const double y2 = std::max(line.line.y1(), line.line.y2());
                EXPECT_FALSE(x > left + 0.01 && x < left + width - 0.01 && y1 < text.at.y() &&
                             y2 > top)
                    << text.text.toStdString() << " crosses the line at " << x;
            }
        }
    }
}

// A doubled mark is an asterisk of the caption, bold or not as the run it stands in.
TEST(FormLayoutTest, ADoubledMarkIsAnAsterisk)
{
    struct Case
    {
        const char* caption;
        QStringList texts;
        std::vector<bool> bold;
    };
    const Case cases[] = {
        {"*2* Aggregate amount received**", {"2", "Aggregate amount received*"}, {true, false}},
        {"** The shareholder cannot claim a loss",
         {"* The shareholder cannot claim a loss"},
         {false}},
        {"*Note**:* see", {"Note*:", "see"}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const FormLayout layout =
            parseFormLayout(QStringLiteral("form X\npage 4 1\ntext 0.5 0.5 %1\n").arg(c.caption),
                            QStringLiteral("x.form"), QString());
        const std::vector<LayoutItem> texts = textsOf(layout);
        ASSERT_EQ(std::size_t(c.texts.size()), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text.trimmed(), c.texts.at(qsizetype(i)));
            EXPECT_EQ(texts[i].font.bold, c.bold[i]);
        }
    }
}

TEST(FormLayoutTest, CheckBoxTakesTheTaxFontAtTheSizeInForce)
{
    const FormLayout layout = parseFormLayout(
        QStringLiteral("form X\npage 4 1\nfont \"Courier New\" 9 bold\ncheck 1 0.5 ~2TIN\n"
                       "token 2 0.5 ~OA\n"),
        QStringLiteral("x.form"), QString());
    const std::vector<LayoutItem> texts = textsOf(layout);
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(QLatin1String(TaxFontPainter::faceName), texts[0].font.face);
    EXPECT_EQ(9, texts[0].font.points);
    EXPECT_EQ(QStringLiteral("Courier New"), texts[1].font.face);
    EXPECT_TRUE(texts[1].font.bold);
}

} // namespace
