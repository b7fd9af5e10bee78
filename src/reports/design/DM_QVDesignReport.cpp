#include "reports/design/DM_QVDesignReport.h"

#include <memory>

#include "platform/rtl/TypInfo.h"

TL_IMPLEMENT_COMPONENT(TDMQVDesignReport, TDMQVReport)
TL_REGISTER_CLASS(TDMQVDesignReport)
TL_IMPLEMENT_COMPONENT(TfrxDBDataset, TComponent)
TL_IMPLEMENT_COMPONENT(TfrxADOComponents, TComponent)
TL_IMPLEMENT_COMPONENT(TfrxDBXComponents, TComponent)
TL_IMPLEMENT_COMPONENT(TUniSQLMonitor, TComponent)

TStringList &DesignableReportClasses() {
  static std::unique_ptr<TStringList> list = [] {
    auto l = std::make_unique<TStringList>();
    l->SetSorted(true);
    l->SetDuplicates(dupIgnore);
    return l;
  }();
  return *list;
}

namespace {
const bool registered = (DesignableReportClasses().Add("TDMQVDESIGNREPORT"), true);
} // namespace

TDMQVDesignReport::TDMQVDesignReport(TComponent *owner) : TDMQVReport(owner) {
  frxDesigner = new TfrxDesigner(this);
  frxDesigner->SetName("frxDesigner");
  frxDesigner->Restrictions.insert(drDontPreviewReport);
  frxDesigner->OnSaveReport = [this](TfrxReport *r, bool saveAs) { return frxDesignerSaveReport(r, saveAs); };
  frxDesigner->OnShow = [this](TObject *sender) { frxDesignerShow(sender); };

  frxReport = new TfrxReport(this);
  frxReport->SetName("frxReport");
  frxReport->Engine().Script = "begin\n\nend.";
  frxReport->OnUserFunction = [this](const std::string &name, std::vector<Variant> &params) {
    return frxReportUserFunction(name, params);
  };
}

TDMQVDesignReport::~TDMQVDesignReport() = default;

void TDMQVDesignReport::frxDesignerShow(TObject *) {}
bool TDMQVDesignReport::frxDesignerSaveReport(TfrxReport *, bool) { return true; }

void TDMQVDesignReport::InitReport() { LoadCurrentReport(); }
void TDMQVDesignReport::LoadCurrentReport() {}
std::string TDMQVDesignReport::GetReportClassName() { return "TDMQVDesignReport"; }
TfrxReport *TDMQVDesignReport::GetReport() {
  LoadCurrentReport();
  return frxReport;
}
void TDMQVDesignReport::SetReportGroup(int Group) { TDMQVReport::SetReportGroup(Group); }
std::string TDMQVDesignReport::PeriodeSelectionStr(const std::string &, const std::string &, const std::string &,
                                                   const std::string &) {
  return {};
}
