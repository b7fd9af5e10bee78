#pragma once
// TdmXml: the base of the data modules that write XML exports as text lines (e-invoices, the
// audit file, voucher and accountancy exports). The lines, their clean-up and the files come
// from TdmXmlLines; this module adds the database module base, the save dialog and the data
// files folder of the machine configuration.
//
// Data modules include no window code, so the save dialog is asked through a hook the user
// interface installs (tests install scripted answers). Without one, AskFileName answers as
// cancelled.

#include <functional>
#include <string>

#include "core/objects/dm_XmlLines.h"
#include "db/DM_Quorvanel.h"

// What the save dialog is told, and what it answers.
struct TXmlSaveDialog {
  std::string DefaultExt = ".xml";
  std::string Filter = "XML Bestanden (*.xml)|*.xml|Alle bestanden (*.*)|*.*";
  std::string Title = "Export naar XML";
  std::string InitialDir;
  std::string FileName;  // proposed name in, chosen path out
  int FilterIndex = 1;   // 1-based, as chosen
};

namespace tl::db {
// Shows the dialog; true when the user chose a file (FileName and FilterIndex filled in).
using TSaveDialogHook = std::function<bool(TXmlSaveDialog &dialog)>;
TSaveDialogHook SetSaveDialogHook(TSaveDialogHook hook);
} // namespace tl::db

class TdmXml : public TDMQuorvanel, public TdmXmlLines {
  TL_CLASS(TdmXml, TDMQuorvanel)
public:
  explicit TdmXml(TComponent *owner = nullptr);

  // The chosen path, with the selected filter's extension when typed without one; empty when
  // cancelled.
  std::string AskFileName();
  // Into the data files folder: the export, and the error file when there are errors.
  void SaveFiles() const;
  using TdmXmlLines::SaveFiles;

  TXmlSaveDialog SaveDlg;
};
