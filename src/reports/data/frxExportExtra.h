#pragma once
// The export filters of the report data modules besides those of the report component: rich
// text, the spreadsheet XML of the office suites, comma-separated values, multi-page TIFF and
// GIF pictures, and the mail export that sends the report as an attachment.

#include <string>

#include "reports/data/frxClass.h"

class TfrxRTFExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxRTFExport, TfrxCustomExportFilter)
public:
  explicit TfrxRTFExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  bool Wysiwyg = true, HeaderFooterAsText = true;

protected:
  std::string DefaultExt() const override { return ".rtf"; }
  std::string FilterDesc() const override { return "Rich Text|*.rtf|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override;
  std::string ExportToBytes(tl::report::TReport &report) override;
};

class TfrxXMLExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxXMLExport, TfrxCustomExportFilter)
public:
  explicit TfrxXMLExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  bool Background = true, EmptyLines = true;

protected:
  std::string DefaultExt() const override { return ".xml"; }
  std::string FilterDesc() const override { return "XML Excel|*.xml|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override;
  std::string ExportToBytes(tl::report::TReport &report) override;
};

class TfrxCSVExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxCSVExport, TfrxCustomExportFilter)
public:
  explicit TfrxCSVExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  std::string Separator = ";";
  bool OEMCodepage = false;

protected:
  std::string DefaultExt() const override { return ".csv"; }
  std::string FilterDesc() const override { return "CSV|*.csv|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override;
  std::string ExportToBytes(tl::report::TReport &report) override;
};

// All pages in one picture file: a multi-page TIFF, or a GIF with a frame per page.
class TfrxTIFFExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxTIFFExport, TfrxCustomExportFilter)
public:
  explicit TfrxTIFFExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  int Resolution = 96;

protected:
  std::string DefaultExt() const override { return ".tif"; }
  std::string FilterDesc() const override { return "TIFF|*.tif|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override;
  std::string ExportToBytes(tl::report::TReport &report) override;
};

class TfrxGIFExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxGIFExport, TfrxCustomExportFilter)
public:
  explicit TfrxGIFExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  int Resolution = 96;

protected:
  std::string DefaultExt() const override { return ".gif"; }
  std::string FilterDesc() const override { return "GIF|*.gif|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override;
  std::string ExportToBytes(tl::report::TReport &report) override;
};

// Sends the report by mail, written by ExportFilter (PDF when none) as an attachment named
// after the report's title (or FileName, when it is given another name than the default
// "Rapport"), under the outgoing mail settings of
// SettingsModule. The account password stays with the mail service: it is never shown, logged
// or kept here. A failed send raises with the mail service's text and leaves nothing behind.
class TfrxMailExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxMailExport, TfrxCustomExportFilter)
public:
  explicit TfrxMailExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {
    ShowDialog = false;
    FileName = "Rapport";
  }
  std::string Address, Cc, Subject, Lines;
  int SettingsModule = 0;
  TfrxCustomExportFilter *ExportFilter = nullptr;
  // Sends the report; the file name only names the attachment.
  void Send(tl::report::TReport &report, const std::string &attachmentName = "");

protected:
  std::string DefaultExt() const override { return ".pdf"; }
  std::string FilterDesc() const override { return "Pdf document|*.pdf|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override { Send(report, fileName); }
};
