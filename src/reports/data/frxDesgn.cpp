#include "reports/data/frxDesgn.h"

#include "reports/data/frxClass.h"

TL_IMPLEMENT_COMPONENT(TfrxDesigner, TComponent)

namespace {
TfrxDesigner *gCurrent = nullptr;
TfrxDesignerWindow &Window() {
  static TfrxDesignerWindow w;
  return w;
}
} // namespace

TfrxDesigner::~TfrxDesigner() {
  if (gCurrent == this) gCurrent = nullptr;
}

TfrxDesigner *frxDesignerComp() { return gCurrent; }
void SetFrxDesignerComp(TfrxDesigner *Designer) { gCurrent = Designer; }
void SetDesignerWindow(TfrxDesignerWindow Window_) { Window() = std::move(Window_); }

void TfrxReport::DesignReport(bool Modal, bool) {
  if (!Window()) throw EReportError("De rapportontwerper is niet beschikbaar");
  if (gCurrent && gCurrent->OnShow) gCurrent->OnShow(gCurrent);
  Window()(*this, gCurrent, Modal);
}
