#pragma once

#include <QString>
#include <functional>
#include <utility>

class QWidget;
class TQYDM;
class TqyMain;

// What the transmittal tools ask of the layers above them and of the desktop; the program
// wires them, tests replace them.
struct TransmittalToolsHooks
{
    // The open tax-form window whose table is being edited and its form name; nullptr when
    // none is.
    std::function<std::pair<QWidget*, QString>()> editingTaxForm;
};
TransmittalToolsHooks& transmittalToolsHooks();

// Puts the Module menu's transmittal-file tools and the TIN Matching submenu in place: copying
// a transmittal's folder, viewing the filers of an IRSTAX file, renaming an agency file, the
// agencies' upload pages, Form 4804, the laser soft-font queue, and the bulk TIN-matching
// request and response.
void InstallTransmittalTools(TqyMain& main, TQYDM& dataModule);

// The commands, for the menu and the tests.
namespace TransmittalTools {
void RefreshFolders(TqyMain& main);
void CopyPath(TqyMain& main, int kind);
void ViewIrsTaxFilers(TqyMain& main);
void RenameTransmittal(TqyMain& main, int kind);
void OpenAgencyPage(TqyMain& main, const QString& page, int kind);
void PrepareLaser();
void CreateBulkTin(TqyMain& main, TQYDM& dataModule);
void ProcessBulkTinResponse(TqyMain& main, TQYDM& dataModule);
void ShowForm4804(TqyMain& main, TQYDM& dataModule);
} // namespace TransmittalTools
