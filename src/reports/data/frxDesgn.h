#pragma once
// The report designer component. A data module that lets users design its report owns one: its
// defaults apply to new reports, OnSaveReport stores what the user saves and OnShow runs each time
// the designer window shows. The component whose designer shows last is the current one
// (frxDesignerComp) and receives the saves.
//
// The designer window is the engine's report designer, shown modally; SetDesignerWindow puts
// another in its place (nullptr: the engine's again).

#include <functional>
#include <set>
#include <string>

#include "platform/rtl/Classes.h"

class TfrxReport;

enum TfrxDesignerRestriction {
  drDontInsertObject,
  drDontDeletePage,
  drDontCreatePage,
  drDontChangePageOptions,
  drDontCreateReport,
  drDontLoadReport,
  drDontSaveReport,
  drDontPreviewReport,
  drDontEditVariables,
  drDontChangeReportOptions,
  drDontEditReportData,
  drDontShowRecentFiles,
  drDontEditReportScript,
};

class TfrxDesigner : public TComponent {
  TL_CLASS(TfrxDesigner, TComponent)
public:
  explicit TfrxDesigner(TComponent *owner = nullptr) : TComponent(owner) {}
  ~TfrxDesigner() override;

  std::string DefaultScriptLanguage = "PascalScript";
  std::string DefaultFontName = "Arial";
  int DefaultFontHeight = -13; // pixels at 96 dpi, negative: character height
  double DefaultLeftMargin = 10, DefaultTopMargin = 10, DefaultRightMargin = 10, DefaultBottomMargin = 10;
  int DefaultPaperSize = 9; // A4
  bool DefaultLandscape = false;
  std::set<TfrxDesignerRestriction> Restrictions;
  // Answers whether the report was saved; SaveAs when the user chose "save as".
  std::function<bool(TfrxReport *Report, bool SaveAs)> OnSaveReport;
  TNotifyEvent OnShow;
};

// The designer component that receives the saves of the designer window (nullptr: none).
TfrxDesigner *frxDesignerComp();
void SetFrxDesignerComp(TfrxDesigner *Designer);

// Shows the designer window on the report; returns when a modal window closes.
using TfrxDesignerWindow = std::function<void(TfrxReport &Report, TfrxDesigner *Designer, bool Modal)>;
void SetDesignerWindow(TfrxDesignerWindow Window);
