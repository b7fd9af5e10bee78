#include "reports/data/frxClass.h"

#include "db/dm_Xml.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_CLASS(TfrxCustomExportFilter, TComponent)
TL_IMPLEMENT_CLASS(TfrxPDFExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxXLSExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxHTMLExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxSimpleTextExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxImageExport, TfrxCustomExportFilter)
TL_IMPLEMENT_COMPONENT(TfrxReport, TComponent)

std::string TfrxCustomExportFilter::ExportToBytes(tl::report::TReport &) {
  throw EReportError("Dit exportformaat kan niet naar een stroom schrijven");
}

bool TfrxCustomExportFilter::Export(tl::report::TReport &report) {
  report.EnsurePrepared();
  if (Stream) {
    const std::string bytes = ExportToBytes(report);
    Stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return true;
  }
  std::string file = FileName;
  if (ShowDialog) {
    TXmlSaveDialog dlg;
    dlg.DefaultExt = DefaultExt();
    dlg.Filter = FilterDesc();
    dlg.Title = "";
    dlg.FileName = FileName;
    dlg.InitialDir = ExtractFilePath(FileName);
    // The dialog of the data modules' exports; without a user interface it answers "cancelled".
    const tl::db::TSaveDialogHook hook = tl::db::SetSaveDialogHook(nullptr);
    tl::db::SetSaveDialogHook(hook);
    if (!hook || !hook(dlg) || dlg.FileName.empty()) return false;
    file = dlg.FileName;
    if (ExtractFileExt(file).empty()) file += DefaultExt();
  }
  if (file.empty()) throw EReportError("Er is geen bestandsnaam voor de export opgegeven");
  ExportToFile(report, file);
  return true;
}

void TfrxPDFExport::ExportToFile(tl::report::TReport &report, const std::string &fileName) {
  report.SaveToPdf(fileName);
}

TfrxReport::TfrxReport(TComponent *owner)
    : TComponent(owner), FEngine(std::make_unique<tl::report::TReport>()), ReportOptions{FEngine->Title} {}
TfrxReport::~TfrxReport() = default;

void TfrxReport::PrepareReport(bool ClearLastReport) { FEngine->Prepare(!ClearLastReport); }

void TfrxReport::ShowReport() {
  FEngine->Prepare();
  FEngine->ShowPreview();
}

void TfrxReport::Print() { FEngine->Print(); }

bool TfrxReport::Export(TfrxCustomExportFilter *filter) { return filter && filter->Export(*FEngine); }

void TfrxReport::RemoveMissingDataSets() {
  auto &sets = FEngine->DataSets;
  for (auto it = sets.begin(); it != sets.end();)
    it = it->second ? std::next(it) : sets.erase(it);
}

void TfrxReport::LoadFromStream(TStream *Stream) {
  std::string bytes(static_cast<size_t>(Stream->Size() - Stream->Position()), '\0');
  if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  FEngine->LoadFromXml(bytes);
}

void TfrxReport::SaveToStream(TStream *Stream) {
  const std::string xml = FEngine->SaveToXml();
  Stream->WriteBuffer(xml.data(), static_cast<int64_t>(xml.size()));
}

void TfrxReport::AddFunction(const std::string &Declaration, const std::string &Category,
                             const std::string &Description) {
  FEngine->Functions.push_back({Declaration, Category, Description});
}
