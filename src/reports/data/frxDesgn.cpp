#include "reports/data/frxDesgn.h"

#include <cmath>

#include "platform/report/ReportDesigner.h"
#include "reports/data/frxClass.h"

TL_IMPLEMENT_COMPONENT(TfrxDesigner, TComponent)

namespace {
TfrxDesigner *gCurrent = nullptr;

const char *PaperName(int paperSize) {
  // The printer driver's paper numbers of the sizes the engine knows.
  switch (paperSize) {
  case 1: return "Letter";
  case 5: return "Legal";
  case 8: return "A3";
  case 11: return "A5";
  default: return "A4";
  }
}

// The program's designer window: the engine's designer on the report, with the defaults and
// restrictions of the designer component; saves go to the component that is current when the
// user saves (the one whose designer showed last), or to a file the user chooses.
void DefaultDesignerWindow(TfrxReport &Report, TfrxDesigner *Designer, bool) {
  tl::report::TReportDesignerOptions o;
  if (Designer) {
    o.Defaults.FontName = Designer->DefaultFontName;
    // A negative height is the character height in pixels at 96 dpi.
    const int h = Designer->DefaultFontHeight;
    o.Defaults.FontSize = h < 0 ? std::round(-h * 72.0 / 96.0) : (h > 0 ? std::round(h * 72.0 / 96.0) : 10);
    o.Defaults.PaperName = PaperName(Designer->DefaultPaperSize);
    o.Defaults.Landscape = Designer->DefaultLandscape;
    o.Defaults.MarginLeft = Designer->DefaultLeftMargin;
    o.Defaults.MarginTop = Designer->DefaultTopMargin;
    o.Defaults.MarginRight = Designer->DefaultRightMargin;
    o.Defaults.MarginBottom = Designer->DefaultBottomMargin;
    o.AllowPreview = !Designer->Restrictions.count(drDontPreviewReport);
    o.AllowSave = !Designer->Restrictions.count(drDontSaveReport);
    o.AllowScriptEdit = !Designer->Restrictions.count(drDontEditReportScript);
    o.AllowInsertObject = !Designer->Restrictions.count(drDontInsertObject);
    o.AllowPageOptions = !Designer->Restrictions.count(drDontChangePageOptions);
  }
  o.OnSave = [&Report](bool SaveAs) {
    TfrxDesigner *current = frxDesignerComp();
    if (current && current->OnSaveReport) return current->OnSaveReport(&Report, SaveAs);
    return tl::report::SaveReportToChosenFile(Report.Engine());
  };
  o.OnPreview = [&Report](tl::report::TReport &) { Report.ShowReport(); };
  tl::report::DesignReportModal(Report.Engine(), o);
}

TfrxDesignerWindow &Window() {
  static TfrxDesignerWindow w = DefaultDesignerWindow;
  return w;
}
} // namespace

TfrxDesigner::~TfrxDesigner() {
  if (gCurrent == this) gCurrent = nullptr;
}

TfrxDesigner *frxDesignerComp() { return gCurrent; }
void SetFrxDesignerComp(TfrxDesigner *Designer) { gCurrent = Designer; }
void SetDesignerWindow(TfrxDesignerWindow Window_) { Window() = Window_ ? std::move(Window_) : DefaultDesignerWindow; }

void TfrxReport::DesignReport(bool Modal, bool) {
  if (gCurrent && gCurrent->OnShow) gCurrent->OnShow(gCurrent);
  Window()(*this, gCurrent, Modal);
}
