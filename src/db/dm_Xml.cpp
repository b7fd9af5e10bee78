#include "db/dm_Xml.h"

#include "db/DBHooks.h"
#include "db/MachineConfig.h"
#include "platform/rtl/FileUtils.h"

TL_IMPLEMENT_COMPONENT(TdmXml, TDMQuorvanel)
TL_REGISTER_CLASS(TdmXml)

namespace {
tl::db::TSaveDialogHook &SaveDialogHook() {
  static tl::db::TSaveDialogHook hook;
  return hook;
}
} // namespace

tl::db::TSaveDialogHook tl::db::SetSaveDialogHook(TSaveDialogHook hook) {
  std::swap(SaveDialogHook(), hook);
  return hook;
}

TdmXml::TdmXml(TComponent *owner) : TDMQuorvanel(owner) {
  Translate = [](const std::string &text) { return tl::db::TranslateTextVia(text); };
}

std::string TdmXml::AskFileName() {
  SaveDlg.InitialDir = GetDataFilesFolder();
  SaveDlg.FileName = FileName();
  if (!SaveDialogHook() || !SaveDialogHook()(SaveDlg))
    return {};
  std::string chosen = SaveDlg.FileName;
  if (ExtractFileExt(chosen).empty())
    chosen += FilterExtension(SaveDlg.Filter, SaveDlg.FilterIndex);
  return chosen;
}

void TdmXml::SaveFiles() const { TdmXmlLines::SaveFiles(GetDataFilesFolder()); }
