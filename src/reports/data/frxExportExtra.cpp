#include "reports/data/frxExportExtra.h"

#include "core/mail/MailService.h"
#include "platform/report/ReportExport2.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_CLASS(TfrxRTFExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxXMLExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxCSVExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxTIFFExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxGIFExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxMailExport, TfrxCustomExportFilter)

void TfrxRTFExport::ExportToFile(tl::report::TReport &report, const std::string &fileName) {
  tl::report::SaveToRtf(report, fileName);
}
std::string TfrxRTFExport::ExportToBytes(tl::report::TReport &report) { return tl::report::AsRtf(report); }

void TfrxXMLExport::ExportToFile(tl::report::TReport &report, const std::string &fileName) {
  tl::report::SaveToSpreadsheetXml(report, fileName);
}
std::string TfrxXMLExport::ExportToBytes(tl::report::TReport &report) { return tl::report::AsSpreadsheetXml(report); }

void TfrxCSVExport::ExportToFile(tl::report::TReport &report, const std::string &fileName) {
  tl::report::SaveToCsv(report, fileName, Separator);
}
std::string TfrxCSVExport::ExportToBytes(tl::report::TReport &report) { return tl::report::AsCsv(report, Separator); }

void TfrxTIFFExport::ExportToFile(tl::report::TReport &report, const std::string &fileName) {
  tl::report::SaveToTiff(report, fileName, Resolution);
}
std::string TfrxTIFFExport::ExportToBytes(tl::report::TReport &report) { return tl::report::AsTiff(report, Resolution); }

void TfrxGIFExport::ExportToFile(tl::report::TReport &report, const std::string &fileName) {
  tl::report::SaveToGif(report, fileName, Resolution);
}
std::string TfrxGIFExport::ExportToBytes(tl::report::TReport &report) { return tl::report::AsGif(report, Resolution); }

namespace {

// A name of the report for the receiver: no folders, nothing a mail program stumbles over.
std::string AttachmentName(std::string name, const std::string &ext) {
  name = ExtractFileName(name);
  for (char &c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '"' || static_cast<unsigned char>(c) < 0x20) c = '_';
  if (Trim(name).empty()) name = "Rapport";
  if (!SameText(ExtractFileExt(name), ext)) name += ext;
  return name;
}

} // namespace

void TfrxMailExport::Send(tl::report::TReport &report, const std::string &attachmentName) {
  if (Trim(Address).empty()) throw EReportError("Er is geen e-mailadres opgegeven");
  TfrxPDFExport pdf;
  TfrxCustomExportFilter *filter = ExportFilter ? ExportFilter : &pdf;
  // The attachment is written by the chosen filter into a folder of its own, which goes after
  // the sending, whatever happens.
  const std::string folder = tl::CreateTempDirectory("tlmail");
  std::string name = attachmentName.empty() || attachmentName == "Rapport" ? report.Title : attachmentName;
  const std::string ext = filter == &pdf ? std::string(".pdf") : ExtractFileExt(filter->FileName);
  const std::string file = IncludeTrailingPathDelimiter(folder) + AttachmentName(name, ext.empty() ? ".pdf" : ext);
  struct Cleanup {
    std::string Folder, File;
    ~Cleanup() {
      DeleteFile(File);
      RemoveDir(Folder);
    }
  } cleanup{folder, file};
  const bool dialog = filter->ShowDialog;
  const std::string previousName = filter->FileName;
  TStream *previousStream = filter->Stream;
  filter->ShowDialog = false;
  filter->FileName = file;
  filter->Stream = nullptr;
  try {
    filter->Export(report);
  } catch (...) {
    filter->ShowDialog = dialog;
    filter->FileName = previousName;
    filter->Stream = previousStream;
    throw;
  }
  filter->ShowDialog = dialog;
  filter->FileName = previousName;
  filter->Stream = previousStream;

  tl::mail::TMailRequest request;
  request.Subject = Subject.empty() ? report.Title : Subject;
  request.PlainBody = Lines;
  request.To = Address;
  request.Cc = Cc;
  request.Attachments.push_back(file);
  std::string error;
  int code = 0;
  tl::mail::SendHtmlMail(request, SettingsModule, error, code);
  if (code != 0) throw EReportError(error.empty() ? std::string("Unknown Error") : error);
}
