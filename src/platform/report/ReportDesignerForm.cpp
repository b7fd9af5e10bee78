// The report designer window: the bands of the report one under the other at their size in
// millimetres, a palette of objects, the data tree, the inspector and the script page. The
// mouse, the keys and the buttons call the designer's operations; the window only shows.

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/report/ReportDesigner.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TreeView.h"
#include "platform/win/VirtualKeys.h"

namespace tl::report {

namespace {
std::string T(const std::string &english) { return PreviewText(english); }

constexpr double kPxPerMm = 96.0 / 25.4;
constexpr int kGutter = 12;     // pixels left of the bands
constexpr int kCaptionH = 16;   // the band's caption strip
constexpr int kBandGap = 6;     // between bands
constexpr int kHandle = 3;      // half the size of a grab handle

struct TBandKindText {
  TBandKind Kind;
  const char *Text;
};
const TBandKindText kBandKindTexts[] = {
    {bkTitle, "Report title"},   {bkPageHeader, "Page header"},   {bkPageFooter, "Page footer"},
    {bkSummary, "Report summary"}, {bkMasterData, "Master data"},  {bkDetailData, "Detail data"},
    {bkDataHeader, "Data header"}, {bkDataFooter, "Data footer"},  {bkGroupHeader, "Group header"},
    {bkGroupFooter, "Group footer"}, {bkChild, "Child"},
};

enum TTool { tlSelect, tlText, tlDataField, tlExpression, tlLine, tlShape, tlPicture, tlCheckBox, tlRichText };
} // namespace

const std::vector<std::string> &DesignerTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t = {
        "Report designer", "Design", "Code", "New report", "Save", "Save as", "Preview", "Undo", "Redo", "Copy",
        "Paste", "Delete", "Align left", "Align right", "Align top", "Align bottom", "Centre horizontally",
        "Centre vertically", "Same width", "Same height", "Add band", "Band up", "Band down", "Close", "Select",
        "Text", "Data field", "Expression", "Straight line", "Shape", "Picture", "Check box", "Rich text", "Data",
        "Properties", "Apply", "Functions", "Events", "Other", "Save changes to the report?",
        "Previewing is not allowed in this designer", "Choose a field in the data tree first",
        "Expression:", "Report definition", "Pictures", "Click on a band to place the object",
        "Add a band first"};
    for (auto &k : kBandKindTexts) t.push_back(k.Text);
    return t;
  }();
  return texts;
}

bool SaveReportToChosenFile(TReport &report) {
  auto dlg = std::make_unique<TSaveDialog>(nullptr);
  dlg->SetTitle(T("Save as"));
  dlg->SetFilter(T("Report definition") + " (*.xml)|*.xml");
  dlg->SetDefaultExt("xml");
  if (!dlg->Execute() || dlg->FileName().empty()) return false;
  report.SaveToFile(dlg->FileName());
  return true;
}

class TReportDesignerForm : public TForm {
  TL_CLASS(TReportDesignerForm, TForm)
public:
  TReportDesignerForm(TComponent *AOwner, TReport *report, TReportDesignerOptions options)
      : TForm(AOwner), FReport(report), FOptions(std::move(options)), FDesigner(*report) {}

  TReportDesigner &Designer() { return FDesigner; }

  TPanel *pnlTools = nullptr, *pnlPalette = nullptr, *pnlRight = nullptr, *pnlValue = nullptr;
  TPageControl *pcDesigner = nullptr;
  TTabSheet *tsDesign = nullptr, *tsCode = nullptr;
  TScrollBox *sbDesign = nullptr;
  TPaintBox *pbDesign = nullptr;
  TComboBox *cbxBandKind = nullptr;
  TTreeView *tvData = nullptr, *tvFunctions = nullptr;
  TListBox *lstProps = nullptr, *lstEvents = nullptr;
  TLabel *lblProp = nullptr, *lblStatus = nullptr;
  TEdit *edtValue = nullptr;
  TMemo *memScript = nullptr;
  std::map<std::string, TButton *> Buttons;

  // Where a band, its caption and its objects stand on the paint box.
  TRect BandRect(int index) const {
    int y = kBandGap;
    auto &bands = FReport->Bands();
    for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
      const int h = Px(bands[i]->Height);
      if (i == index) return TRect(kGutter, y + kCaptionH, kGutter + Px(BandWidth()), y + kCaptionH + h);
      y += kCaptionH + h + kBandGap;
    }
    return TRect(0, 0, 0, 0);
  }
  TRect ObjectRect(const std::string &object) const {
    TReportBand *band = nullptr;
    TReportObject *o = FDesigner.FindObject(object, &band);
    if (!o) return TRect(0, 0, 0, 0);
    const TRect b = BandRect(FDesigner.BandIndex(band->Name));
    const int l = b.Left + Px(o->Left), t = b.Top + Px(o->Top);
    return TRect(l, t, l + std::max(1, Px(o->Width)), t + std::max(1, Px(o->Height)));
  }
  // The grab handles of an object: 0..7 clockwise from the top-left corner.
  static TPoint HandlePoint(const TRect &r, int h) {
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    switch (h) {
    case 0: return {r.Left, r.Top};
    case 1: return {cx, r.Top};
    case 2: return {r.Right, r.Top};
    case 3: return {r.Right, cy};
    case 4: return {r.Right, r.Bottom};
    case 5: return {cx, r.Bottom};
    case 6: return {r.Left, r.Bottom};
    default: return {r.Left, cy};
    }
  }

  void SelectTool(int tool) {
    if (!FOptions.AllowInsertObject) tool = tlSelect;
    FTool = tool;
    lblStatus->SetCaption(tool == tlSelect ? std::string() : T("Click on a band to place the object"));
  }

protected:
  void CreateComponents() override {
    SetName("frmReportDesigner");
    SetBounds(0, 0, 1200, 800);
    SetKeyPreview(true);
    FDesigner.Defaults = FOptions.Defaults;
    if (FReport->Bands().empty() && FReport->Script.empty()) FDesigner.ApplyPageDefaults();

    pnlTools = Panel("pnlTools", this, alTop, 64);
    int x = 4, y = 4;
    auto button = [&](const char *name, const std::string &caption, std::function<void()> fn, int w = 0) {
      auto *b = new TButton(this);
      b->SetName(name);
      b->SetParent(pnlTools);
      b->SetCaption(T(caption));
      b->SetHint(T(caption));
      if (w == 0) w = std::max(60, static_cast<int>(caption.size()) * 7 + 12);
      if (x + w > 1190) x = 4, y += 28;
      b->SetBounds(x, y, w, 24);
      x += w + 2;
      b->OnClick = [this, fn](TObject *) { Guarded(fn); };
      Buttons[name] = b;
      return b;
    };
    button("btnNew", "New report", [this] { NewReport(); });
    button("btnSave", "Save", [this] { Save(false); });
    button("btnSaveAs", "Save as", [this] { Save(true); });
    button("btnPreview", "Preview", [this] { Preview(); });
    button("btnUndo", "Undo", [this] { FDesigner.Undo(); });
    button("btnRedo", "Redo", [this] { FDesigner.Redo(); });
    button("btnCopy", "Copy", [this] { FDesigner.CopySelection(); UpdateState(); });
    button("btnPaste", "Paste", [this] { Paste(); });
    button("btnDelete", "Delete", [this] { FDesigner.DeleteSelection(); });
    button("btnAlignLeft", "Align left", [this] { FDesigner.AlignSelection(daLeft); });
    button("btnAlignRight", "Align right", [this] { FDesigner.AlignSelection(daRight); });
    button("btnAlignTop", "Align top", [this] { FDesigner.AlignSelection(daTop); });
    button("btnAlignBottom", "Align bottom", [this] { FDesigner.AlignSelection(daBottom); });
    button("btnCenterHorz", "Centre horizontally", [this] { FDesigner.AlignSelection(daCenterHorz); });
    button("btnCenterVert", "Centre vertically", [this] { FDesigner.AlignSelection(daCenterVert); });
    button("btnSameWidth", "Same width", [this] { FDesigner.AlignSelection(daSameWidth); });
    button("btnSameHeight", "Same height", [this] { FDesigner.AlignSelection(daSameHeight); });
    cbxBandKind = new TComboBox(this);
    cbxBandKind->SetName("cbxBandKind");
    cbxBandKind->SetParent(pnlTools);
    cbxBandKind->SetStyle(csDropDownList);
    for (auto &k : kBandKindTexts) cbxBandKind->Items()->Add(T(k.Text));
    cbxBandKind->SetItemIndex(4);
    if (x + 130 > 1190) x = 4, y += 28;
    cbxBandKind->SetBounds(x, y, 130, 24);
    x += 132;
    button("btnAddBand", "Add band", [this] { AddBand(); });
    button("btnBandUp", "Band up", [this] { MoveBand(-1); });
    button("btnBandDown", "Band down", [this] { MoveBand(1); });
    button("btnClose", "Close", [this] { Close(); });
    Buttons["btnPreview"]->SetEnabled(FOptions.AllowPreview);
    Buttons["btnSave"]->SetEnabled(FOptions.AllowSave);
    Buttons["btnSaveAs"]->SetEnabled(FOptions.AllowSave);

    lblStatus = new TLabel(this);
    lblStatus->SetName("lblStatus");
    lblStatus->SetParent(this);
    lblStatus->SetAlign(alBottom);
    lblStatus->SetCaption("");

    pcDesigner = new TPageControl(this);
    pcDesigner->SetName("pcDesigner");
    pcDesigner->SetParent(this);
    pcDesigner->SetAlign(alClient);
    tsDesign = Sheet("tsDesign", "Design");
    tsCode = Sheet("tsCode", "Code");

    // Design page: palette left, bands in the middle, data tree and inspector right.
    pnlPalette = Panel("pnlPalette", tsDesign, alLeft, 110);
    static const std::pair<const char *, const char *> kTools[] = {
        {"btnToolSelect", "Select"}, {"btnToolText", "Text"},       {"btnToolDataField", "Data field"},
        {"btnToolExpression", "Expression"}, {"btnToolLine", "Straight line"}, {"btnToolShape", "Shape"},
        {"btnToolPicture", "Picture"}, {"btnToolCheckBox", "Check box"}, {"btnToolRichText", "Rich text"}};
    for (int i = 0; i < 9; ++i) {
      auto *b = new TButton(this);
      b->SetName(kTools[i].first);
      b->SetParent(pnlPalette);
      b->SetCaption(T(kTools[i].second));
      b->SetBounds(4, 4 + i * 28, 100, 24);
      b->OnClick = [this, i](TObject *) { SelectTool(i); };
      b->SetEnabled(i == tlSelect || FOptions.AllowInsertObject);
      Buttons[kTools[i].first] = b;
    }

    pnlRight = Panel("pnlRight", tsDesign, alRight, 280);
    // One aligned control per side in each panel keeps the order plain.
    auto *pnlData = Panel("pnlData", pnlRight, alTop, 240);
    Label("lblData", pnlData, T("Data"))->SetAlign(alTop);
    tvData = new TTreeView(this);
    tvData->SetName("tvData");
    tvData->SetParent(pnlData);
    tvData->SetAlign(alClient);
    auto *pnlProps = Panel("pnlProps", pnlRight, alClient, 0);
    Label("lblProps", pnlProps, T("Properties"))->SetAlign(alTop);
    pnlValue = Panel("pnlValue", pnlProps, alBottom, 56);
    lblProp = Label("lblProp", pnlValue, "");
    lblProp->SetBounds(4, 2, 270, 16);
    edtValue = new TEdit(this);
    edtValue->SetName("edtValue");
    edtValue->SetParent(pnlValue);
    edtValue->SetBounds(4, 24, 200, 24);
    edtValue->SetText("");
    edtValue->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
      if (key == VK_RETURN) {
        key = 0;
        ApplyValue();
      }
    };
    auto *btnApply = new TButton(this);
    btnApply->SetName("btnApply");
    btnApply->SetParent(pnlValue);
    btnApply->SetCaption(T("Apply"));
    btnApply->SetBounds(208, 24, 66, 24);
    btnApply->OnClick = [this](TObject *) { ApplyValue(); };
    lstProps = new TListBox(this);
    lstProps->SetName("lstProps");
    lstProps->SetParent(pnlProps);
    lstProps->SetAlign(alClient);
    lstProps->OnClick = [this](TObject *) { ShowValue(); };

    sbDesign = new TScrollBox(this);
    sbDesign->SetName("sbDesign");
    sbDesign->SetParent(tsDesign);
    sbDesign->SetAlign(alClient);
    pbDesign = new TPaintBox(this);
    pbDesign->SetName("pbDesign");
    pbDesign->SetParent(sbDesign);
    pbDesign->SetBounds(0, 0, 800, 600);
    pbDesign->OnPaint = [this](TObject *) { PaintDesign(); };
    pbDesign->OnMouseDown = [this](TObject *, TMouseButton b, TShiftState s, int x, int y) {
      Guarded([&] { MouseDown(b, s, x, y); });
    };
    pbDesign->OnMouseMove = [this](TObject *, TShiftState, int x, int y) { MouseMove(x, y); };
    pbDesign->OnMouseUp = [this](TObject *, TMouseButton, TShiftState, int x, int y) {
      Guarded([&] { MouseUp(x, y); });
    };

    // Code page: the script, the program's functions and the events that name procedures.
    auto *pnlCodeRight = Panel("pnlCodeRight", tsCode, alRight, 320);
    auto *pnlEvents = Panel("pnlEvents", pnlCodeRight, alBottom, 200);
    Label("lblEvents", pnlEvents, T("Events"))->SetAlign(alTop);
    lstEvents = new TListBox(this);
    lstEvents->SetName("lstEvents");
    lstEvents->SetParent(pnlEvents);
    lstEvents->SetAlign(alClient);
    auto *pnlFunctions = Panel("pnlFunctions", pnlCodeRight, alClient, 0);
    Label("lblFunctions", pnlFunctions, T("Functions"))->SetAlign(alTop);
    tvFunctions = new TTreeView(this);
    tvFunctions->SetName("tvFunctions");
    tvFunctions->SetParent(pnlFunctions);
    tvFunctions->SetAlign(alClient);
    memScript = new TMemo(this);
    memScript->SetName("memScript");
    memScript->SetParent(tsCode);
    memScript->SetAlign(alClient);
    memScript->SetReadOnly(!FOptions.AllowScriptEdit);
    memScript->SetText(FReport->Script);
    memScript->OnChange = [this](TObject *) {
      if (!FUpdating) FDesigner.SetScript(memScript->Text());
    };

    OnCloseQuery = [this](TObject *, bool &canClose) { canClose = CanClose(); };
    OnKeyDown = [this](TObject *, WORD &key, TShiftState shift) { Guarded([&] { FormKeyDown(key, shift); }); };
    FDesigner.OnChange = [this] { UpdateState(); };
    FillDataTree();
    FillFunctionTree();
    UpdateState();
  }

private:
  int Px(double mm) const { return static_cast<int>(std::lround(mm * kPxPerMm)); }
  double Mm(int px) const { return px / kPxPerMm; }
  double BandWidth() const { return FReport->Page.Width() - FReport->Page.MarginLeft - FReport->Page.MarginRight; }

  TPanel *Panel(const char *name, TWinControl *parent, TAlign align, int size) {
    auto *p = new TPanel(this);
    p->SetName(name);
    p->SetParent(parent);
    p->SetAlign(align);
    if (align == alLeft || align == alRight) p->SetWidth(size);
    else if (align != alClient) p->SetHeight(size);
    p->SetCaption("");
    return p;
  }
  TLabel *Label(const char *name, TWinControl *parent, const std::string &caption) {
    auto *l = new TLabel(this);
    l->SetName(name);
    l->SetParent(parent);
    l->SetCaption(caption);
    return l;
  }
  TTabSheet *Sheet(const char *name, const char *caption) {
    auto *s = new TTabSheet(this);
    s->SetName(name);
    s->SetPageControl(pcDesigner);
    s->SetText(T(caption));
    return s;
  }

  // Every user action: a refusal or failure shows its message and leaves the report as it was.
  void Guarded(const std::function<void()> &fn) {
    try {
      fn();
    } catch (const Exception &e) {
      FDrag = dkNone;
      MessageDlg(e.Message(), mtError, {mbOK});
      UpdateState();
    }
  }

  void FillDataTree() {
    tvData->Items()->Clear();
    for (const std::string &ds : FDesigner.DataSetNames()) {
      TTreeNode *node = tvData->Items()->AddChild(nullptr, ds);
      for (const std::string &f : FDesigner.FieldNames(ds)) tvData->Items()->AddChild(node, f);
    }
  }

  void FillFunctionTree() {
    tvFunctions->Items()->Clear();
    for (auto &[category, functions] : FDesigner.FunctionTree()) {
      TTreeNode *node = tvFunctions->Items()->AddChild(nullptr, category.empty() ? T("Other") : category);
      for (auto &f : functions) tvFunctions->Items()->AddChild(node, f.Declaration);
    }
  }

  void FillEvents() {
    lstEvents->Items()->Clear();
    for (auto &b : FReport->Bands()) {
      if (!b->ScriptOnBeforePrint.empty())
        lstEvents->Items()->Add(b->Name + ".OnBeforePrint = " + b->ScriptOnBeforePrint);
      if (!b->ScriptOnAfterPrint.empty()) lstEvents->Items()->Add(b->Name + ".OnAfterPrint = " + b->ScriptOnAfterPrint);
      for (auto &o : b->Objects)
        if (!o.ScriptOnBeforePrint.empty()) lstEvents->Items()->Add(o.Name + ".OnBeforePrint = " + o.ScriptOnBeforePrint);
    }
  }

  void UpdateState() {
    FUpdating = true;
    SetCaption(T("Report designer") + " - " + FReport->Title + (FDesigner.Modified() ? " *" : ""));
    if (memScript->Text() != FReport->Script) memScript->SetText(FReport->Script);
    // The inspector keeps the row of the property being edited.
    const int row = lstProps->ItemIndex();
    const std::string current = row >= 0 && row < static_cast<int>(FProps.size()) ? FProps[row].Name : FPropName;
    FProps = FDesigner.Properties();
    lstProps->Items()->Clear();
    int keep = -1;
    for (size_t i = 0; i < FProps.size(); ++i) {
      lstProps->Items()->Add(FProps[i].Name + " = " + FProps[i].Value);
      if (FProps[i].Name == current) keep = static_cast<int>(i);
    }
    lstProps->SetItemIndex(keep);
    FPropName = keep >= 0 ? current : std::string();
    lblProp->SetCaption(FPropName);
    if (keep >= 0) edtValue->SetText(FProps[keep].Value);
    FillEvents();
    const bool objects = FDesigner.Target() == dtObjects && !FDesigner.Selection().empty();
    const bool several = objects && FDesigner.Selection().size() > 1;
    Buttons["btnUndo"]->SetEnabled(FDesigner.CanUndo());
    Buttons["btnRedo"]->SetEnabled(FDesigner.CanRedo());
    Buttons["btnCopy"]->SetEnabled(objects);
    Buttons["btnPaste"]->SetEnabled(FOptions.AllowInsertObject && FDesigner.CanPaste());
    const bool valueEditable = PropertiesEditable();
    edtValue->SetEnabled(valueEditable);
    if (auto *apply = Find<TButton>("btnApply")) apply->SetEnabled(valueEditable);
    Buttons["btnDelete"]->SetEnabled(objects || FDesigner.Target() == dtBand);
    for (const char *n : {"btnAlignLeft", "btnAlignRight", "btnAlignTop", "btnAlignBottom", "btnCenterHorz",
                          "btnCenterVert", "btnSameWidth", "btnSameHeight"})
      Buttons[n]->SetEnabled(several);
    Buttons["btnBandUp"]->SetEnabled(FDesigner.Target() == dtBand);
    Buttons["btnBandDown"]->SetEnabled(FDesigner.Target() == dtBand);
    // The paint box grows with the bands.
    const int n = static_cast<int>(FReport->Bands().size());
    const TRect last = n > 0 ? BandRect(n - 1) : TRect(0, 0, 0, 0);
    pbDesign->SetBounds(0, 0, std::max(800, kGutter * 2 + Px(BandWidth())), std::max(600, last.Bottom + 40));
    pbDesign->Invalidate();
    FUpdating = false;
  }

  void ShowValue() {
    const int row = lstProps->ItemIndex();
    if (row < 0 || row >= static_cast<int>(FProps.size())) return;
    FPropName = FProps[row].Name;
    lblProp->SetCaption(FPropName);
    edtValue->SetText(FProps[row].Value);
  }

  // The page's options stay as they are when the caller forbids changing them.
  bool PropertiesEditable() const { return FOptions.AllowPageOptions || FDesigner.Target() != dtPage; }
  void Paste() {
    if (FOptions.AllowInsertObject) FDesigner.Paste();
  }
  void ApplyValue() {
    if (FPropName.empty() || !PropertiesEditable()) return;
    try {
      FDesigner.SetProperty(FPropName, edtValue->Text());
    } catch (const Exception &e) {
      // The typed value stays for correction.
      MessageDlg(e.Message(), mtError, {mbOK});
    }
  }

  // ---- actions

  void NewReport() {
    if (!AskSave()) return;
    FDesigner.NewReport();
  }

  bool Save(bool saveAs) {
    if (!FOptions.AllowSave) return false;
    bool ok = false;
    try {
      ok = FOptions.OnSave ? FOptions.OnSave(saveAs) : SaveReportToChosenFile(*FReport);
    } catch (const Exception &e) {
      MessageDlg(e.Message(), mtError, {mbOK});
      return false;
    }
    if (ok) {
      FDesigner.SetModified(false);
      UpdateState();
    }
    return ok;
  }

  void Preview() {
    if (!FOptions.AllowPreview) {
      MessageDlg(T("Previewing is not allowed in this designer"), mtInformation, {mbOK});
      return;
    }
    if (FOptions.OnPreview) {
      FOptions.OnPreview(*FReport);
      return;
    }
    FReport->Prepare();
    FReport->ShowPreview();
  }

  // True when the window may go on: nothing unsaved, saved, or the user lets it go.
  bool AskSave() {
    if (!FDesigner.Modified()) return true;
    const int answer = MessageDlg(T("Save changes to the report?"), mtConfirmation, mbYesNoCancel);
    if (answer == mrYes) return Save(false);
    return answer == mrNo;
  }
  bool CanClose() { return AskSave(); }

  void AddBand() {
    const int i = cbxBandKind->ItemIndex();
    if (i < 0) return;
    FDesigner.AddBand(kBandKindTexts[i].Kind);
  }

  void MoveBand(int step) {
    if (FDesigner.Target() != dtBand) return;
    const std::string band = FDesigner.SelectedBand();
    FDesigner.MoveBand(band, FDesigner.BandIndex(band) + step);
  }

  void FormKeyDown(WORD &key, TShiftState shift) {
    // Keys in the inspector, the script and the lists are theirs.
    TWinControl *active = ActiveControl();
    if (dynamic_cast<TCustomEdit *>(active) || dynamic_cast<TCustomMemo *>(active) ||
        dynamic_cast<TCustomListControl *>(active) || dynamic_cast<TTreeView *>(active))
      return;
    const bool ctrl = shift & ssCtrl;
    const double step = FDesigner.GridSize > 0 ? FDesigner.GridSize : 1;
    if (ctrl && key == 'Z') FDesigner.Undo();
    else if (ctrl && key == 'Y') FDesigner.Redo();
    else if (ctrl && key == 'C') FDesigner.CopySelection(), UpdateState();
    else if (ctrl && key == 'V') Paste();
    else if (key == VK_DELETE) FDesigner.DeleteSelection();
    else if (key == VK_LEFT) FDesigner.MoveSelection(-step, 0);
    else if (key == VK_RIGHT) FDesigner.MoveSelection(step, 0);
    else if (key == VK_UP) FDesigner.MoveSelection(0, -step);
    else if (key == VK_DOWN) FDesigner.MoveSelection(0, step);
    else return;
    key = 0;
  }

  // ---- mouse

  // The band under a point (its body or its caption), -1 for none.
  int BandAt(int x, int y, bool *onBottomEdge = nullptr) const {
    for (int i = 0; i < static_cast<int>(FReport->Bands().size()); ++i) {
      const TRect r = BandRect(i);
      if (onBottomEdge) *onBottomEdge = std::abs(y - r.Bottom) <= 2 && x >= r.Left && x <= r.Right;
      if (x >= r.Left - kGutter && x <= r.Right && y >= r.Top - kCaptionH && y <= r.Bottom + 2) return i;
    }
    return -1;
  }

  std::string ObjectAt(int x, int y) const {
    // The last placed object lies on top.
    for (int i = static_cast<int>(FReport->Bands().size()) - 1; i >= 0; --i) {
      auto &objs = FReport->Bands()[i]->Objects;
      for (int j = static_cast<int>(objs.size()) - 1; j >= 0; --j) {
        TRect r = ObjectRect(objs[j].Name);
        // Thin lines are taken within a few pixels.
        if (x >= r.Left - 2 && x <= r.Right + 2 && y >= r.Top - 2 && y <= r.Bottom + 2) return objs[j].Name;
      }
    }
    return {};
  }

  int HandleAt(int x, int y) const {
    if (FDesigner.Target() != dtObjects || FDesigner.Selection().size() != 1) return -1;
    const TRect r = ObjectRect(FDesigner.Selection()[0]);
    for (int h = 0; h < 8; ++h) {
      const TPoint p = HandlePoint(r, h);
      if (std::abs(x - p.X) <= kHandle + 1 && std::abs(y - p.Y) <= kHandle + 1) return h;
    }
    return -1;
  }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button != mbLeft) return;
    // The keys go to the design surface again, not to the inspector's edit.
    if (sbDesign->CanFocus()) sbDesign->SetFocus();
    FStart = FCurrent = TPoint{x, y};
    bool bottomEdge = false;
    const int band = BandAt(x, y, &bottomEdge);
    if (FTool != tlSelect) {
      const int tool = FTool;
      SelectTool(tlSelect);
      if (band < 0) {
        MessageDlg(T(FReport->Bands().empty() ? "Add a band first" : "Click on a band to place the object"),
                   mtInformation, {mbOK});
        return;
      }
      const TRect r = BandRect(band);
      Insert(tool, FReport->Bands()[band]->Name, Mm(x - r.Left), Mm(std::max(0, y - r.Top)));
      return;
    }
    if (const int h = HandleAt(x, y); h >= 0) {
      FDrag = dkSize;
      FHandle = h;
      return;
    }
    if (const std::string o = ObjectAt(x, y); !o.empty()) {
      if (shift & ssShift) {
        FDesigner.Select(o, true);
        FDrag = dkNone;
        return;
      }
      // A press on a selected object may start moving the whole selection; a click without
      // moving selects that object alone.
      if (!FDesigner.IsSelected(o) || FDesigner.Target() != dtObjects) FDesigner.Select(o);
      FPressed = o;
      FDrag = dkMove;
      return;
    }
    if (band >= 0) {
      const std::string name = FReport->Bands()[band]->Name;
      FDesigner.SelectBand(name);
      if (bottomEdge) {
        FDrag = dkBand;
        FDragBand = name;
      }
      return;
    }
    FDesigner.SelectPage();
  }

  void MouseMove(int x, int y) {
    if (FDrag == dkNone) {
      const int band = BandAt(x, y);
      if (band >= 0) {
        const TRect r = BandRect(band);
        lblStatus->SetCaption(FReport->Bands()[band]->Name + ": " + FormatMm(Mm(x - r.Left)) + "; " +
                              FormatMm(Mm(y - r.Top)) + " mm");
      }
      return;
    }
    FCurrent = TPoint{x, y};
    pbDesign->Invalidate();
  }

  void MouseUp(int x, int y) {
    const TDragKind drag = FDrag;
    FDrag = dkNone;
    const double dx = Mm(x - FStart.X), dy = Mm(y - FStart.Y);
    if (x == FStart.X && y == FStart.Y) {
      if (drag == dkMove && FDesigner.Selection().size() > 1) FDesigner.Select(FPressed);
      pbDesign->Invalidate();
      return;
    }
    if (drag == dkMove) FDesigner.MoveSelection(dx, dy);
    else if (drag == dkSize) FDesigner.SizeObject(FDesigner.Selection()[0], FHandle, dx, dy);
    else if (drag == dkBand)
      FDesigner.SetBandHeight(FDragBand, std::max(0.0, FDesigner.Snap(FDesigner.Band(FDragBand).Height + dy)));
    pbDesign->Invalidate();
  }

  static std::string FormatMm(double mm) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", mm);
    return buf;
  }

  void Insert(int tool, const std::string &band, double left, double top) {
    if (!FOptions.AllowInsertObject) return;
    switch (tool) {
    case tlText: FDesigner.InsertObject(okText, band, left, top, 0, 0, T("Text")); break;
    case tlDataField: {
      TTreeNode *n = tvData->Selected();
      if (!n || !n->Parent()) {
        MessageDlg(T("Choose a field in the data tree first"), mtInformation, {mbOK});
        return;
      }
      FDesigner.InsertDataField(band, n->Parent()->Text(), n->Text(), left, top);
      break;
    }
    case tlExpression: {
      std::string expr;
      if (!InputQuery(T("Expression"), T("Expression:"), expr) || Trim(expr).empty()) return;
      FDesigner.InsertObject(okText, band, left, top, 0, 0, "[" + Trim(expr) + "]");
      break;
    }
    case tlLine: FDesigner.InsertObject(okLine, band, left, top); break;
    case tlShape: FDesigner.InsertObject(okShape, band, left, top); break;
    case tlPicture: {
      auto dlg = std::make_unique<TOpenDialog>(nullptr);
      dlg->SetTitle(T("Picture"));
      dlg->SetFilter(T("Pictures") + " (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp");
      if (!dlg->Execute() || dlg->FileName().empty()) return;
      FDesigner.InsertPicture(band, dlg->FileName(), left, top);
      break;
    }
    case tlCheckBox: FDesigner.InsertObject(okCheckBox, band, left, top); break;
    case tlRichText: FDesigner.InsertObject(okRichText, band, left, top, 0, 0, T("Rich text")); break;
    default: break;
    }
  }

  // ---- painting

  void PaintDesign() {
    TCanvas *c = pbDesign->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(pbDesign->ClientRect());
    if (!c->Impl() || !c->Impl()->Painter) return;
    QPainter *p = c->Impl()->Painter;
    p->save();
    auto &bands = FReport->Bands();
    for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
      const TReportBand &b = *bands[i];
      const TRect r = BandRect(i);
      const bool selected = FDesigner.Target() == dtBand && FDesigner.SelectedBand() == b.Name;
      p->fillRect(QRect(r.Left, r.Top - kCaptionH, r.Right - r.Left, kCaptionH),
                  selected ? QColor(160, 190, 230) : QColor(210, 210, 210));
      p->setPen(Qt::black);
      std::string caption = b.Name;
      if (b.DataSet)
        for (auto &n : FDesigner.DataSetNames())
          if (FDesigner.DataSetByName(n) == b.DataSet) caption += ": " + n;
      p->drawText(QRect(r.Left + 4, r.Top - kCaptionH, r.Right - r.Left - 8, kCaptionH), Qt::AlignVCenter,
                  QString::fromStdString(caption));
      p->fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), Qt::white);
      // The grid, one dot per 5 mm.
      p->setPen(QColor(200, 200, 200));
      for (double gx = 0; gx < BandWidth(); gx += 5)
        for (double gy = 0; gy < b.Height; gy += 5) p->drawPoint(r.Left + Px(gx), r.Top + Px(gy));
      // The objects as they print, with their texts unevaluated.
      TPreparedPage page;
      for (const TReportObject &o : b.Objects) {
        TPageItem it;
        it.Kind = o.Kind;
        it.Left = o.Left;
        it.Top = o.Top;
        it.Width = o.Width;
        it.Height = o.Height;
        it.Text = o.Text;
        it.Font = o.Font;
        it.Alignment = o.Alignment;
        it.WordWrap = o.WordWrap;
        it.Shape = o.Shape;
        it.PenWidth = o.PenWidth;
        it.PenColor = o.PenColor;
        it.Filled = o.Filled;
        it.BrushColor = o.BrushColor;
        it.Picture = o.Picture;
        it.KeepAspect = o.KeepAspect;
        page.Items.push_back(std::move(it));
      }
      p->save();
      p->translate(r.Left, r.Top);
      PaintPreparedPage(page, p, 96.0);
      p->restore();
      p->setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
      p->setBrush(Qt::NoBrush);
      for (const TReportObject &o : b.Objects)
        if (o.Kind == okText || o.Kind == okRichText) {
          const TRect orc = ObjectRect(o.Name);
          p->drawRect(QRect(orc.Left, orc.Top, orc.Right - orc.Left, orc.Bottom - orc.Top));
        }
    }
    // The selection with its grab handles, and what a drag would do.
    for (const std::string &name : FDesigner.Target() == dtObjects ? FDesigner.Selection() : std::vector<std::string>{}) {
      TRect r = ObjectRect(name);
      p->setPen(QPen(QColor(0, 0, 200), 1, Qt::DashLine));
      p->drawRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
      if (FDesigner.Selection().size() == 1)
        for (int h = 0; h < 8; ++h) {
          const TPoint hp = HandlePoint(r, h);
          p->fillRect(QRect(hp.X - kHandle, hp.Y - kHandle, 2 * kHandle + 1, 2 * kHandle + 1), QColor(0, 0, 200));
        }
      if (FDrag == dkMove) {
        p->setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        p->drawRect(QRect(r.Left + FCurrent.X - FStart.X, r.Top + FCurrent.Y - FStart.Y, r.Right - r.Left,
                          r.Bottom - r.Top));
      }
    }
    p->restore();
  }

  enum TDragKind { dkNone, dkMove, dkSize, dkBand };

  TReport *FReport;
  TReportDesignerOptions FOptions;
  TReportDesigner FDesigner;
  std::vector<TDesignProperty> FProps;
  std::string FPropName;
  int FTool = tlSelect;
  TDragKind FDrag = dkNone;
  int FHandle = -1;
  std::string FDragBand, FPressed;
  TPoint FStart{0, 0}, FCurrent{0, 0};
  bool FUpdating = false;
};

TL_IMPLEMENT_CLASS(TReportDesignerForm, TForm)

namespace {
TReportDesignerForm &DesignerForm(TCustomForm *form) {
  auto *f = dynamic_cast<TReportDesignerForm *>(form);
  if (!f) throw EReportError("Dit venster is geen rapportontwerper");
  return *f;
}
} // namespace

TReportDesigner &ReportDesignerOf(TCustomForm *designerForm) { return DesignerForm(designerForm).Designer(); }

TRect DesignedObjectRect(TCustomForm *designerForm, const std::string &object) {
  return DesignerForm(designerForm).ObjectRect(object);
}

TRect DesignedBandRect(TCustomForm *designerForm, const std::string &band) {
  TReportDesignerForm &f = DesignerForm(designerForm);
  return f.BandRect(f.Designer().BandIndex(band));
}

TCustomForm *NewReportDesignerForm(TComponent *owner, TReport *report, const TReportDesignerOptions &options) {
  return TCustomForm::Create<TReportDesignerForm>(owner, report, options);
}

void DesignReportModal(TReport &report, const TReportDesignerOptions &options) {
  TCustomForm *form = NewReportDesignerForm(nullptr, &report, options);
  try {
    form->ShowModal();
  } catch (...) {
    form->Free();
    throw;
  }
  form->Free();
}

} // namespace tl::report
