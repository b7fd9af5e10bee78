#pragma once
// The report component of the report data modules and its export filters. TfrxReport holds one
// report of the banded engine (its definition, data components and prepared pages); the filters
// write its pages to a file, asking the file in the save dialog when ShowDialog is on, or into a
// stream.

#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/report/Report.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"

class TfrxReport;
namespace tl::script {
class TfsScript;
}
namespace tl::reportscript {
class TScriptObjects;
struct TPreparedScript;
} // namespace tl::reportscript

class TfrxCustomExportFilter : public TComponent {
  TL_CLASS(TfrxCustomExportFilter, TComponent)
public:
  explicit TfrxCustomExportFilter(TComponent *owner = nullptr) : TComponent(owner) {}
  bool ShowDialog = true;
  bool ShowProgress = true;
  bool OverwritePrompt = false;
  std::string FileName;
  // When set, the output goes into the stream instead of a file.
  TStream *Stream = nullptr;
  // Writes the report's prepared pages; false when the user cancelled the dialog.
  bool Export(tl::report::TReport &report);

protected:
  virtual std::string DefaultExt() const = 0;
  virtual std::string FilterDesc() const = 0;
  virtual void ExportToFile(tl::report::TReport &report, const std::string &fileName) = 0;
  // Formats that the engine can give as bytes write into Stream; others raise.
  virtual std::string ExportToBytes(tl::report::TReport &report);
};

class TfrxPDFExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxPDFExport, TfrxCustomExportFilter)
public:
  explicit TfrxPDFExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  bool UseFileCache = true, PrintOptimized = false, Outline = false, Background = false, HTMLTags = true;

protected:
  std::string DefaultExt() const override { return ".pdf"; }
  std::string FilterDesc() const override { return "Pdf document|*.pdf|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override;
  std::string ExportToBytes(tl::report::TReport &report) override { return report.PdfBytes(); }
};

class TfrxXLSExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxXLSExport, TfrxCustomExportFilter)
public:
  explicit TfrxXLSExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  bool AsText = false, Background = true, FastExport = true, PageBreaks = true, EmptyLines = true;

protected:
  std::string DefaultExt() const override { return ".xlsx"; }
  std::string FilterDesc() const override { return "Excel|*.xlsx|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override { report.SaveToXlsx(fileName); }
};

class TfrxHTMLExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxHTMLExport, TfrxCustomExportFilter)
public:
  explicit TfrxHTMLExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  bool FixedWidth = true, Background = false, Centered = false, EmptyLines = true;

protected:
  std::string DefaultExt() const override { return ".html"; }
  std::string FilterDesc() const override { return "HTML|*.html|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override { report.SaveToHtml(fileName); }
  std::string ExportToBytes(tl::report::TReport &report) override { return report.AsHtml(); }
};

class TfrxSimpleTextExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxSimpleTextExport, TfrxCustomExportFilter)
public:
  explicit TfrxSimpleTextExport(TComponent *owner = nullptr) : TfrxCustomExportFilter(owner) {}
  bool PageBreaks = true, EmptyLines = true, LeadSpaces = true, OEMCodepage = false;

protected:
  std::string DefaultExt() const override { return ".txt"; }
  std::string FilterDesc() const override { return "Text|*.txt|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override { report.SaveToText(fileName); }
  std::string ExportToBytes(tl::report::TReport &report) override { return report.AsText(); }
};

// Pictures, one per page, in the format of the extension.
class TfrxImageExport : public TfrxCustomExportFilter {
  TL_CLASS(TfrxImageExport, TfrxCustomExportFilter)
public:
  TfrxImageExport(TComponent *owner, std::string ext) : TfrxCustomExportFilter(owner), FExt(std::move(ext)) {}
  int Resolution = 150;

protected:
  std::string DefaultExt() const override { return FExt; }
  std::string FilterDesc() const override { return "*" + FExt + "|*" + FExt + "|All Files|*.*"; }
  void ExportToFile(tl::report::TReport &report, const std::string &fileName) override {
    report.SaveToPictures(fileName, Resolution);
  }

private:
  std::string FExt;
};

// An added function as the script engine reads its declaration.
struct TReportFunctionInfoParsed {
  std::string UpperName;
  std::string Declaration; // as the script engine accepts it
  std::vector<std::string> ParamTypes;
  std::vector<bool> VarParams;
  std::string ResultType;
  std::string Category, Description;
};

// The report's options; Name is the report's name (its title in the engine).
struct TfrxReportOptions {
  std::string &Name;
};

// The report's script (Script of the engine) is compiled when the report is prepared, with the
// global script unit as parent: the functions added with AddFunction, the report's bands and
// objects by name, its variables and its data sets' fields (<DataSet."FIELD">) are what it
// reaches besides the unit. Its main block runs first; the procedures that bands and objects
// name run as their events; expressions reach its functions and variables and the added
// functions. A compile or run error raises an EReportError that says where in the script.
class TfrxReport : public TComponent {
  TL_CLASS(TfrxReport, TComponent)
  std::unique_ptr<tl::report::TReport> FEngine; // made first: ReportOptions refers into it
  std::unique_ptr<tl::reportscript::TScriptObjects> FScriptObjects;
  std::unique_ptr<tl::reportscript::TPreparedScript> FPreparedScript;
  std::unique_ptr<tl::script::TfsScript> FScript; // freed before the objects it names
  std::set<intptr_t> FObjectHandles;               // objects the program handed to the script

public:
  explicit TfrxReport(TComponent *owner = nullptr);
  ~TfrxReport() override;

  tl::report::TReport &Engine() { return *FEngine; }
  TfrxReportOptions ReportOptions;

  // The definition in the engine's format (XML). Loading a damaged definition raises and leaves
  // the report as it was.
  void LoadFromStream(TStream *Stream);
  void SaveToStream(TStream *Stream);
  // Offers a function of the program to the report's script and expressions; calls reach
  // OnUserFunction with the upper-case name.
  void AddFunction(const std::string &Declaration, const std::string &Category = "",
                   const std::string &Description = "");
  std::function<Variant(const std::string &MethodName, std::vector<Variant> &Params)> OnUserFunction;
  // Opens the report designer on this report (through the current designer component).
  void DesignReport(bool Modal = true, bool MDIChild = false);
  // Runs the report; the pages of an earlier run go first unless ClearLastReport.
  void PrepareReport(bool ClearLastReport = true);
  int PreparedPageCount() const { return FEngine->PageCount(); }
  // Prepares (clearing the previous pages) and shows the preview window.
  void ShowReport();
  // Prints what was prepared.
  void Print();
  bool Export(TfrxCustomExportFilter *filter);
  // Drops the links to data sets that no longer exist.
  void RemoveMissingDataSets();
  // The band or object of that name as the script sees it (during and after a run with a
  // script); nullptr when none.
  TObject *FindObject(const std::string &Name) const;
  // The engine of the last run's script (nullptr before the first run or without a script).
  tl::script::TfsScript *Script() const { return FScript.get(); }

private:
  void PrepareScript();
  void RunScriptEvent(const std::string &procedure, tl::report::TReportBand *band, tl::report::TReportObject *object);
  bool ScriptKnowsName(const std::string &upperName) const;
  bool AnswerFunction(const std::string &upperName, const std::vector<Variant> &args, Variant &result);
  const TReportFunctionInfoParsed *FindAddedFunction(const std::string &upperName) const;
  [[noreturn]] void ScriptFailed(const std::exception &e, const std::string &where);
  std::vector<TReportFunctionInfoParsed> FParsedFunctions;
};
