#pragma once
// Print layouts (".lay") and letter templates (".sja") as files: one stored layout written to a
// file byte for byte, and a file read back as a new layout or over an existing one of a kind,
// so that layouts travel between administrations. The caller creates the module, sets
// FileKind, makes one call and frees it.

#include <string>

#include "db/DM_Quorvanel.h"

class TOpenDialog;
class TSaveDialog;

class TDmImportExportLayouts : public TDMQuorvanel {
  TL_CLASS(TDmImportExportLayouts, TDMQuorvanel)
public:
  explicit TDmImportExportLayouts(TComponent *owner = nullptr);

  int FileKind = 0; // 0 layouts, 1 templates
  int LayoutId = 0;
  int LayoutKind = 0;
  TUniQvQuery *qryIs = nullptr;
  TUniQvQuery *QryLayoutAvailable = nullptr;
  TOpenDialog *OpenDialog1 = nullptr;
  TSaveDialog *SaveDialog1 = nullptr;

  // -1 lets the user pick the layout.
  void ExportLayout(int LayoutId);
  void ImportLayout();

  // The selection list the replace step offers for a kind: the list of that kind's module, or
  // all layouts (templates) for a kind without a list of its own.
  std::string ReplaceSelectionList(int Kind) const;
  // The file name proposed for a layout's description.
  std::string ProposedFileName(const std::string &Description) const;
};

// The main window's layout and template file actions: a module for the one call (FileKind 0
// layouts, 1 templates); a failure is shown as a warning.
void RunLayoutFileAction(bool Import, int FileKind);
