#pragma once
// The checks of the check wizard: each has a test, an optional repair and a report in
// rich-text markup that the wizard gathers into its result document.

#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/Classes.h"

class TdocCheckItem;
using TdocCheckRepairEvent = std::function<bool(TdocCheckItem *checkItem)>;

// What a check item needs of its wizard (the user interface's check wizard implements it).
class IdocCheckWizard {
public:
  virtual ~IdocCheckWizard() = default;
  virtual std::string ReportTitle() const = 0;
  // Whether report lines of a kind are bold: 1 message, 2 warning, 3 error.
  virtual bool ReportBold(int kind) const = 0;
};

// One report line: "{\b " when bold, else "{"; "\cf", the colour number, a blank, the text,
// "\par}".
std::string RtfReportLine(const std::string &text, int colour, bool bold);

class TdocCheckItems;

class TdocCheckItem : public TCollectionItem {
  TL_CLASS(TdocCheckItem, TCollectionItem)
public:
  explicit TdocCheckItem(TCollection *collection = nullptr);

  const std::string &Name() const { return FName; }
  void SetName(const std::string &v) { FName = v; }
  std::string DisplayName() const override { return FDisplayName; }
  void SetDisplayName(const std::string &v) { FDisplayName = v; }
  bool CanRepair() const { return FCanRepair; }
  void SetCanRepair(bool v) { FCanRepair = v; }
  bool DoCheck() const { return FDoCheck; }
  void SetDoCheck(bool v) { FDoCheck = v; }
  bool DoRepair() const { return FDoRepair; }
  // A repair is only asked for together with its check.
  void SetDoRepair(bool v) { FDoRepair = FDoCheck && v; }
  TStringList *Header() const { return FHeader.get(); }
  void SetHeader(const TStrings *lines) { FHeader->Assign(lines); }
  TStringList *Footer() const { return FFooter.get(); }
  void SetFooter(const TStrings *lines) { FFooter->Assign(lines); }
  TStringList *Report() const { return FReport.get(); }

  TdocCheckRepairEvent OnCheck;
  TdocCheckRepairEvent OnRepair;
  bool CheckFailed = false;
  bool Repaired = false;

  void AddReportMessage(const std::string &text);
  void AddReportWarning(const std::string &text);
  void AddReportError(const std::string &text);
  // Without a handler the check (or the repair) counts as failed.
  bool RunCheck();
  bool RunRepair();
  // The report of a check that was to run: title, header, report lines and footer; an
  // empty list when DoCheck is off. The caller frees it.
  std::unique_ptr<TStringList> GetReport() const;

private:
  IdocCheckWizard *Wizard() const;
  void AddLine(const std::string &text, int kind);

  std::string FName = "TdocCheckItem";
  std::string FDisplayName = "TdocCheckItem";
  bool FCanRepair = false;
  bool FDoCheck = false;
  bool FDoRepair = false;
  std::unique_ptr<TStringList> FHeader, FFooter, FReport;
};

class TdocCheckItems : public TCollection {
  TL_CLASS(TdocCheckItems, TCollection)
public:
  explicit TdocCheckItems(IdocCheckWizard *wizard);
  TdocCheckItem *GetItem(int index) const { return static_cast<TdocCheckItem *>(Items(index)); }
  IdocCheckWizard *GetOwner() const { return FWizard; }
  TdocCheckItem *AddItem() { return static_cast<TdocCheckItem *>(Add()); }

private:
  IdocCheckWizard *FWizard;
};
