#include "ui/TranslateComponents.h"

#include <algorithm>

#include "platform/db/DB.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxTL.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/docTranslate.h"
#include "ui/TranslateHelpers.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelection.h"
#include "ui/vizcxCaptions.h"

namespace {

using namespace tl::ui::translate;

bool Named(const TComponent *c, std::initializer_list<const char *> names) {
  for (const char *n : names)
    if (InheritsFromClassName(c, n)) return true;
  return false;
}

bool OwnerNamed(const TComponent *c, const char *name) { return c->Owner() && InheritsFromClassName(c->Owner(), name); }

// Every line by its translation; the string list rule also passes the whole text once more.
void Lines(TStrings *s, IdocTranslator *t) {
  for (int i = 0; i < s->Count(); ++i) s->Put(i, TrIfSet(t, s->Get(i)));
}
void StringList(TStrings *s, IdocTranslator *t) {
  Lines(s, t);
  s->SetText(TrIfSet(t, s->Text()));
}

void GridColumns(TcxGridTableView *view, IdocTranslator *t) {
  if (!view) return;
  for (int i = 0; i < view->BandCount(); ++i) {
    TcxGridBand *band = view->Bands(i);
    band->Caption = TrIfSet(t, band->Caption);
  }
  for (int i = 0; i < view->ColumnCount(); ++i) {
    TcxGridColumn *col = view->Columns(i);
    col->SetCaption(TrIfSet(t, col->Caption()));
  }
}

} // namespace

// ---------------------------------------------------------------- grid and editor packs

bool TranslateDevExpressControl(TComponent *c, IdocTranslator *t, IdocMessageSink *, bool &) {
  if (Is<TListBox>(c)) return OwnerNamed(c, "TcxCheckListBox");
  if (Is<TRadioButton>(c)) return OwnerNamed(c, "TcxRadioGroup");
  if (Named(c, {"TcxCustomInnerTextEdit", "TcxCustomDropDownInnerEdit", "TcxControlScrollBar", "TcxSizeGrip",
                "TcxClock", "TcxPopupCalendar", "TcxPopupCalculator", "TcxScrollBar", "TcxGridSite"}))
    return true;
  // The older data grid stands on the same grid here; its own row (with its columns) decides.
  if (Named(c, {"TdxDBGrid", "TdxDBGridColumn", "TdxDBGridMaskColumn"})) return false;
  if (auto *banded = dynamic_cast<TcxGridDBBandedTableView *>(c)) {
    for (int i = 0; i < banded->BandCount(); ++i) banded->Bands(i)->Caption = Tr(t, banded->Bands(i)->Caption);
    return true;
  }
  if (auto *col = dynamic_cast<TcxGridColumn *>(c)) return col->SetCaption(Tr(t, col->Caption())), true;
  if (Named(c, {"TcxGridLevel", "TcxInnerShellTreeView", "TcxGridDefaultPopupMenu", "TcxGridOperationHelper",
                "TcxCustomHintWindow", "TcxHintStyleController", "TcxStyle", "TcxGridTableViewStyleSheet",
                "TcxLookAndFeelController", "TcxStyleRepository", "TcxPropertiesStore", "TcxFilterControl",
                "TcxDBFilterControl"}))
    return true;
  if (auto *grid = dynamic_cast<TcxGrid *>(c)) return HintOnly(grid, t), true;
  if (Named(c, {"TcxGridViewRepository", "TcxGridPopupMenu"})) return true;
  if (Named(c, {"TcxPageControl", "TcxHyperLinkEdit", "TcxCurrencyEdit", "TcxDateEdit", "TcxTimeEdit", "TcxMemo",
                "TcxLookupComboBox", "TcxListBox", "TcxExtLookupComboBox", "TcxShellComboBox", "TcxProgressBar",
                "TcxTrackBar", "TcxFontNameComboBox", "TcxTreeView", "TcxListView"}))
    return HintOnly(static_cast<TControl *>(c), t), true;
  // The own group box keeps its full caption and hint; they are translated through its rules.
  if (auto *box = dynamic_cast<TvizcxGroupBox *>(c)) {
    std::string caption = box->Caption(), hint = box->Hint();
    TranslateCaptionAndHint(box->Action(), caption, hint, t);
    box->SetCaption(caption);
    box->SetHint(hint);
    return true;
  }
  if (Named(c, {"TcxCheckBox"})) {
    if (!OwnerNamed(c, "TcxCheckGroup")) CaptionAndHint(static_cast<TControl *>(c), t);
    return true;
  }
  if (Named(c, {"TcxTabSheet", "TcxButton", "TcxRadioButton", "TcxLabel", "TcxGroupBox"}))
    return CaptionAndHint(static_cast<TControl *>(c), t), true;
  if (Named(c, {"TcxEditStyleController", "TcxEditRepository", "TcxNavigator", "TcxSplitter", "TcxShellTreeView",
                "TcxDefaultEditStyleController"}))
    return true;
  return false;
}

// ---------------------------------------------------------------- bars and docking

bool TranslateDevExpressBarsAndDocking(TComponent *c, IdocTranslator *t, IdocMessageSink *, bool &) {
  if (Named(c, {"TcxLookAndFeelController", "TcxStyleRepository", "TcxPropertiesStore", "TdxBarConverter",
                "TdxBarControl", "TdxBarManager", "TdxBarPopupMenu", "TdxBarDockControl", "TdxBarDBNavigator",
                "TdxDockingManager"}))
    return true;
  if (Named(c, {"TdxCustomDockControl"}))
    if (auto *control = dynamic_cast<TControl *>(c)) return CaptionAndHint(control, t), true;
  return false;
}

// ---------------------------------------------------------------- reports and scripts

bool TranslateReportComponent(TComponent *c, IdocTranslator *, IdocMessageSink *, bool &TranslateChildren) {
  // The report and script engines keep their own texts; what they own is not walked.
  if (Named(c, {"TfrxReport", "TfrxUserDataSet", "TfrxDesigner", "TfrxPreview", "TfrxBarCodeObject", "TfrxOLEObject",
                "TfrxChartObject", "TfrxRichObject", "TfrxCrossObject", "TfrxCheckBoxObject", "TfrxGradientObject",
                "TfrxDotMatrixExport", "TfrxDialogControls", "TfrxGZipCompressor", "TfrxDBDataSet",
                "TfrxADOComponent", "TfrxBDEComponent", "TfrxDBXComponent", "TfrxIBXComponent", "TfrxReportPage",
                "TfrxBand", "TfrxShapeView", "TfrxLineView", "TfrxGradientView", "TfrxPictureView", "TfrxBarCodeView",
                "TfrxOLEView", "TfrxCheckBoxView", "TfrxCrossView", "TfrxDBCrossView", "TfrxChartView", "TfsScript",
                "TfsPascal", "TfsCPP", "TfsJScript", "TfsBasic", "TfsClassesRTTI", "TfsGraphicsRTTI", "TfsFormsRTTI",
                "TfsExtCtrlsRTTI", "TfsDialogsRTTI", "TfsChartRTTI", "TfsSyntaxMemo", "TfsTree", "TfsDBRTTI",
                "TfsDBCtrlsRTTI", "TfsADORTTI", "TfsBDERTTI", "TfsIBXRTTI", "TfrxTXTExport", "TfrxHTMLExport",
                "TfrxXLSExport", "TfrxXMLExport", "TfrxRTFExport", "TfrxBMPExport", "TfrxJPEGExport",
                "TfrxTIFFExport", "TfrxPDFExport"})) {
    TranslateChildren = false;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- the callback

bool TranslateComponentCallback(TComponent *c, IdocTranslator *t, IdocMessageSink *context, bool &TranslateChildren) {
  if (TranslateDevExpressControl(c, t, context, TranslateChildren)) return true;
  if (TranslateDevExpressBarsAndDocking(c, t, context, TranslateChildren)) return true;
  if (TranslateReportComponent(c, t, context, TranslateChildren)) return true;

  if (Named(c, {"TDaySelector", "DbGridVarst", "TdocPreferences", "TdocRegistry", "TFormStorage", "TQvMonthCalender",
                "TPlanDetail", "TDBSearchGrid", "TPlanner", "TQrCheckBox", "TQRCheck", "TSQLScript",
                "TvizAccountNumberEdit", "TvizRangeEdit"}))
    return true;
  if (Named(c, {"TButtonPanel", "TScaledPanel", "TvizAdvButton"})) {
    auto *control = static_cast<TControl *>(c);
    control->SetCaption(TrIfSet(t, control->Caption()));
    control->SetHint(TrIfSet(t, control->Hint()));
    return true;
  }
  if (auto *s = dynamic_cast<TvizSelection *>(c)) {
    s->CancelCaption = TrIfSet(t, s->CancelCaption);
    s->CancelHint = TrIfSet(t, s->CancelHint);
    for (int i = 0; i < s->Columns()->Count(); ++i)
      s->Columns()->GetColumn(i)->Caption = TrIfSet(t, s->Columns()->GetColumn(i)->Caption);
    s->FilteredCaption = TrIfSet(t, s->FilteredCaption);
    s->FilterHint = TrIfSet(t, s->FilterHint);
    s->HtmlDescription()->SetHtml(TrIfSet(t, s->HtmlDescription()->Html()));
    s->NotFilteredCaption = TrIfSet(t, s->NotFilteredCaption);
    s->OkCaption = TrIfSet(t, s->OkCaption);
    s->OkHint = TrIfSet(t, s->OkHint);
    s->Title = TrIfSet(t, s->Title);
    for (int i = 0; i < s->Filter()->Count(); ++i) {
      auto *f = static_cast<TvizSelectionFilter *>(s->Filter()->Items(i));
      f->SetDisplayName(TrIfSet(t, f->DisplayName()));
    }
    for (int i = 0; i < s->FilterGroups()->Count(); ++i) {
      auto *g = static_cast<TvizSelectionFilterGroup *>(s->FilterGroups()->Items(i));
      g->SetGroupName(TrIfSet(t, g->GroupName()));
    }
    s->SetTranslator(t);
    return true;
  }
  if (Named(c, {"TdxDBGridMaskColumn", "TdxDBGridColumn"})) return false;
  if (auto *g = dynamic_cast<TvizDBGrid *>(c)) {
    GridColumns(g->View(), t);
    g->SetGroupPanelText(TrIfSet(t, g->GroupPanelText()));
    g->SetHint(TrIfSet(t, g->Hint()));
    return true;
  }
  if (auto *g = dynamic_cast<TdxDBGrid *>(c)) {
    GridColumns(g->View(), t);
    g->SetHint(TrIfSet(t, g->Hint()));
    return true;
  }
  if (auto *tl = dynamic_cast<TcxDBTreeList *>(c)) {
    for (int i = 0; i < tl->ColumnCount(); ++i) tl->Columns(i)->SetCaption(TrIfSet(t, tl->Columns(i)->Caption()));
    tl->SetHint(TrIfSet(t, tl->Hint()));
    return true;
  }
  if (auto *p = dynamic_cast<THtmlPanel *>(c)) {
    p->SetHint(TrIfSet(t, p->Hint()));
    p->SetHTMLText(TrIfSet(t, p->HTMLText()));
    return true;
  }
  if (auto *l = dynamic_cast<THtmlLabel *>(c)) {
    TStringList lines;
    lines.SetText(l->HTMLText());
    StringList(&lines, t);
    std::string text = lines.Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    l->SetHTMLText(text);
    return true;
  }
  if (auto *f = dynamic_cast<TField *>(c)) return f->SetDisplayLabel(TrIfSet(t, f->DisplayLabel())), true;
  if (auto *b = dynamic_cast<TSpeedButton *>(c)) return b->SetCaption(TrIfSet(t, b->Caption())), true;
  if (auto *l = dynamic_cast<TCheckListBox *>(c)) return Lines(l->Items(), t), true;
  if (auto *r = dynamic_cast<TDBRadioGroup *>(c)) return r->SetCaption(TrIfSet(t, r->Caption())), true;
  if (auto *d = dynamic_cast<TSaveDialog *>(c)) {
    d->SetFilter(TrIfSet(t, d->Filter()));
    d->SetTitle(TrIfSet(t, d->Title()));
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- module-level texts

TModuleTexts &ModuleTexts() {
  static TModuleTexts texts;
  return texts;
}

void TranslateDatePopupTexts(IdocTranslator *t) {
  ModuleTexts().DateToday = Tr(t, "Vandaag");
  ModuleTexts().DateClear = Tr(t, "Leeg");
}

void TranslateSearchGridPrompts(IdocTranslator *t) {
  ModuleTexts().SearchIntegerPrompt = Tr(t, "Toets %s in en druk op enter");
  ModuleTexts().SearchTextPrompt = Tr(t, "Toets (gedeeltelijke) %s in en druk op enter");
}

void TranslateGridVarstPrompts(IdocTranslator *t) {
  ModuleTexts().VarstIntegerPrompt = Tr(t, "Toets %s in en druk op enter");
  ModuleTexts().VarstTextPrompt = Tr(t, "Toets (gedeeltelijke) %s in en druk op enter");
}

void InstallComponentTranslation() {
  GetTranslator().SetComponentCallback(&TranslateComponentCallback);
  if (!TextTranslator) return;
  TextTranslator->ComponentCallback = &TranslateComponentCallback;
  TranslateDatePopupTexts(TextTranslator);
  TranslateSearchGridPrompts(TextTranslator);
  TranslateGridVarstPrompts(TextTranslator);
}
