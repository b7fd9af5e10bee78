#pragma once
// TDMQVReport: the base of the report modules that the report screens run. It owns one report,
// the export filters, the bridge that binds the report's own queries to the open administration
// and a one-row table of general report data (employer, book year, user, version) that every
// report can show.
//
// A report screen runs a report in this order: create the module by its class name
// (CreateReportModule), set OverviewForm, SinglePeriod, ReportItem, ReportFrom, ReportTo and
// ReportId; SetReportGroup; SetConcept; Setup; drop the report's links to missing data sets;
// unless Abort: OutputReport (or ExportPdfToStream); Cleanup; free the module.

#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/db/kbmMemTable.h"
#include "reports/data/frxBDEComponents.h"
#include "reports/data/frxClass.h"
#include "reports/data/frxExportExtra.h"

class TFrmQvOverzichten;
class TReportItem;

class TDMQVReport : public TDMQuorvanel {
  TL_CLASS(TDMQVReport, TDMQuorvanel)
public:
  explicit TDMQVReport(TComponent *owner = nullptr);
  ~TDMQVReport() override;

  // ---- owned components
  TfrxPDFExport *frxPDFExport1 = nullptr;
  TfrxXLSExport *frxXLSExport1 = nullptr;
  TfrxHTMLExport *frxHTMLExport1 = nullptr;
  TfrxSimpleTextExport *frxSimpleTextExport1 = nullptr;
  TfrxImageExport *frxJPEGExport1 = nullptr;
  TfrxImageExport *frxBMPExport1 = nullptr;
  TfrxRTFExport *frxRTFExport1 = nullptr;
  TfrxXMLExport *frxXMLExport1 = nullptr;
  TfrxCSVExport *frxCSVExport1 = nullptr;
  TfrxTIFFExport *frxTIFFExport1 = nullptr;
  TfrxGIFExport *frxGIFExport1 = nullptr;
  TfrxMailExport *frxMailExport1 = nullptr;
  TfrxBDEComponents *frxBDEComponents = nullptr;
  TkbmMemTable *kbmGeneralReport = nullptr;

  // ---- state
  TfrxReport *Report = nullptr; // explicit report; nullptr: GetReport searches the components
  TFrmQvOverzichten *OverviewForm = nullptr;
  TReportItem *ReportItem = nullptr;
  int ReportId = 0;
  int ReportFrom = 0, ReportTo = 0;
  int SinglePeriod = 0;
  int ReportGroup = 0;
  bool Abort = false;
  std::string LogFileName;
  std::string DatabaseName = "Quorvanel";
  bool Concept = true;

  void DataModuleCreate();
  void LoadGeneralData();
  void GetRelationCommNumber(int RelationKind, int CommKind, std::string &Number, int SubKind);
  void SetConcept(bool Value) { Concept = Value; }

  // ---- virtual operations, in their given order
  virtual TfrxReport *GetReport();
  virtual void SetReportGroup(int Group) { ReportGroup = Group; }
  // Stores the properties of a definition and marks it changed, so that a designer that read it
  // before is refused at its save. With AsReadStamp (its change date as read, empty for none)
  // only the definition as read is changed: ERecordChanged in the clear text otherwise.
  virtual void StoreReportDescription(int Id, int TabId, int ReportOrder, const std::string &Description,
                                      const std::string &Filter, const std::string &SortOrder,
                                      const std::string &Params, const std::string &Owner,
                                      const std::string *AsReadStamp = nullptr);
  virtual void Setup();
  virtual void Cleanup() {}
  virtual void ShowReport(bool Print);
  // 0 preview, 1 print (keeping the pages of an earlier preparation), 2 PDF asking the file,
  // 3 PDF to the PDF filter's file without dialog; other kinds do nothing.
  virtual void OutputReport(int Kind);
  // Kind 1 only: the report as PDF into the stream.
  virtual void ExportPdfToStream(int Kind, TStream *Stream);

protected:
  void AfterConstruction() override;
};

// Creates the report module registered under the class name, ready for a run; nullptr when no
// such class is registered or it is no report module. The owner frees it, or Free() does.
TDMQVReport *CreateReportModule(const std::string &className, TComponent *owner = nullptr);
