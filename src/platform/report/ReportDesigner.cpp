// The report designer's operations on a report definition: bands, objects, selection, grid,
// alignment, clipboard, undo and the inspector's properties.

#include "platform/report/ReportDesigner.h"

#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/db/DB.h"
#include "platform/rtl/FileUtils.h"

namespace tl::report {

namespace {

struct TKindDefaults {
  TObjectKind Kind;
  const char *Prefix;
  double Width, Height;
};
const TKindDefaults kObjectDefaults[] = {
    {okText, "Memo", 30, 5},       {okLine, "Line", 50, 0},          {okShape, "Shape", 20, 10},
    {okPicture, "Picture", 30, 20}, {okRichText, "Rich", 60, 15}, {okCheckBox, "CheckBox", 5, 5},
};
const TKindDefaults &ObjectDefaults(TObjectKind k) {
  for (auto &d : kObjectDefaults)
    if (d.Kind == k) return d;
  return kObjectDefaults[0];
}

double BandDefaultHeight(TBandKind k) {
  switch (k) {
  case bkTitle:
  case bkSummary: return 20;
  case bkPageHeader:
  case bkPageFooter:
  case bkGroupHeader:
  case bkGroupFooter: return 10;
  default: return 6;
  }
}

const std::vector<std::string> kPaperNames = {"A3", "A4", "A5", "Letter", "Legal"};
const std::vector<std::string> kBool = {"False", "True"};
const std::vector<std::string> kAligns = {"Left", "Right", "Center"};
const std::vector<std::string> kShapes = {"Rectangle", "Ellipse", "HorLine", "VertLine",
                                          "TopAndBottom", "RightAndLeft", "RoundRect"};
const std::vector<std::string> kOrientations = {"Portrait", "Landscape"};

std::string Num(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", d);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

double ParseNum(const std::string &text) {
  std::string t = Trim(text);
  std::replace(t.begin(), t.end(), ',', '.');
  double d = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(d))
    throw EReportError("'" + text + "' is geen geldig getal");
  return d;
}

double ParseSize(const std::string &name, const std::string &text) {
  const double d = ParseNum(text);
  if (d < 0) throw EReportError("De waarde van " + name + " mag niet negatief zijn");
  return d;
}

int ParseChoice(const std::string &name, const std::string &text, const std::vector<std::string> &choices) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (SameText(Trim(text), choices[i])) return static_cast<int>(i);
  if (&choices == &kBool) {
    if (Trim(text) == "1") return 1;
    if (Trim(text) == "0") return 0;
  }
  throw EReportError("'" + text + "' is geen geldige waarde voor " + name);
}

bool ParseBool(const std::string &name, const std::string &text) { return ParseChoice(name, text, kBool) == 1; }

// Colours show as #RRGGBB; the engine keeps them as 0xBBGGRR.
std::string ColorText(uint32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

uint32_t ParseColor(const std::string &name, const std::string &text) {
  std::string t = Trim(text);
  if (!t.empty() && t[0] == '#') t.erase(0, 1);
  uint32_t rgb = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), rgb, 16);
  if (t.size() != 6 || ec != std::errc() || p != t.data() + t.size())
    throw EReportError("'" + text + "' is geen geldige kleur voor " + name + " (#RRGGBB)");
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

bool ValidName(const std::string &n) {
  if (n.empty() || !(std::isalpha(static_cast<unsigned char>(n[0])) || n[0] == '_')) return false;
  return std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string VariablesText(const std::map<std::string, Variant> &vars) {
  std::string s;
  for (auto &[name, value] : vars) {
    if (!s.empty()) s += ";";
    s += name + "=" + (value.IsNullOrEmpty() ? std::string() : value.AsString());
  }
  return s;
}

} // namespace

struct TReportDesigner::TSnapshot {
  std::string Title;
  bool TitleBeforeHeader = false;
  TReportPage Page;
  std::string Script;
  std::map<std::string, Variant> Variables;
  std::vector<TReportBand> Bands;
  TDesignTarget Target = dtPage;
  std::vector<std::string> Selection;
  std::string SelectedBand;
};

TReportDesigner::TReportDesigner(TReport &report) : FReport(report) {}
TReportDesigner::~TReportDesigner() = default;

double TReportDesigner::Snap(double mm) const {
  if (!SnapToGrid || GridSize <= 0) return mm;
  return std::round(mm / GridSize) * GridSize;
}

std::unique_ptr<TReportDesigner::TSnapshot> TReportDesigner::TakeSnapshot() const {
  auto s = std::make_unique<TSnapshot>();
  s->Title = FReport.Title;
  s->TitleBeforeHeader = FReport.TitleBeforeHeader;
  s->Page = FReport.Page;
  s->Script = FReport.Script;
  s->Variables = FReport.Variables;
  for (auto &b : FReport.Bands()) s->Bands.push_back(*b);
  s->Target = FTarget;
  s->Selection = FSelection;
  s->SelectedBand = FSelectedBand;
  return s;
}

void TReportDesigner::Restore(const TSnapshot &s) {
  FReport.Title = s.Title;
  FReport.TitleBeforeHeader = s.TitleBeforeHeader;
  FReport.Page = s.Page;
  FReport.Script = s.Script;
  FReport.Variables = s.Variables;
  auto &bands = FReport.Bands();
  bands.clear();
  for (auto &b : s.Bands) bands.push_back(std::make_unique<TReportBand>(b));
  FTarget = s.Target;
  FSelection = s.Selection;
  FSelectedBand = s.SelectedBand;
}

void TReportDesigner::BeginChange(bool mergeScript) {
  if (!(mergeScript && FLastWasScript)) FUndo.push_back(TakeSnapshot());
  FLastWasScript = mergeScript;
  FRedo.clear();
}

void TReportDesigner::Changed() {
  FModified = true;
  if (OnChange) OnChange();
}

void TReportDesigner::Undo() {
  if (FUndo.empty()) return;
  FRedo.push_back(TakeSnapshot());
  Restore(*FUndo.back());
  FUndo.pop_back();
  FLastWasScript = false;
  Changed();
}

void TReportDesigner::Redo() {
  if (FRedo.empty()) return;
  FUndo.push_back(TakeSnapshot());
  Restore(*FRedo.back());
  FRedo.pop_back();
  FLastWasScript = false;
  Changed();
}

void TReportDesigner::ApplyPageDefaults() {
  FReport.Page.SetPaper(Defaults.PaperName);
  FReport.Page.Landscape = Defaults.Landscape;
  FReport.Page.MarginLeft = Defaults.MarginLeft;
  FReport.Page.MarginTop = Defaults.MarginTop;
  FReport.Page.MarginRight = Defaults.MarginRight;
  FReport.Page.MarginBottom = Defaults.MarginBottom;
}

void TReportDesigner::NewReport() {
  FReport.Clear();
  FReport.Title.clear();
  FReport.Variables.clear();
  ApplyPageDefaults();
  FUndo.clear();
  FRedo.clear();
  FSelection.clear();
  FSelectedBand.clear();
  FTarget = dtPage;
  FLastWasScript = false;
  FModified = false;
  if (OnChange) OnChange();
}

// ---------------------------------------------------------------- bands

std::string TReportDesigner::UniqueBandName(TBandKind kind) const {
  for (int i = 1;; ++i) {
    std::string n = std::string(BandKindName(kind)) + std::to_string(i);
    if (!FReport.FindBand(n)) return n;
  }
}

int TReportDesigner::BandIndex(const std::string &name) const {
  auto &bands = FReport.Bands();
  for (size_t i = 0; i < bands.size(); ++i)
    if (bands[i]->Name == name) return static_cast<int>(i);
  return -1;
}

TReportBand &TReportDesigner::Band(const std::string &name) const {
  TReportBand *b = FReport.FindBand(name);
  if (!b) throw EReportError("Band " + name + " bestaat niet");
  return *b;
}

TReportBand &TReportDesigner::AddBand(TBandKind kind, double height) {
  if (height < 0) throw EReportError("De hoogte van een band mag niet negatief zijn");
  BeginChange();
  TReportBand &b = FReport.AddBand(kind, UniqueBandName(kind), height > 0 ? height : BandDefaultHeight(kind));
  FTarget = dtBand;
  FSelectedBand = b.Name;
  FSelection.clear();
  Changed();
  return b;
}

void TReportDesigner::DeleteBand(const std::string &name) {
  const int i = BandIndex(name);
  if (i < 0) throw EReportError("Band " + name + " bestaat niet");
  BeginChange();
  auto &bands = FReport.Bands();
  bands.erase(bands.begin() + i);
  // A reference to a band that is gone would stop the report from running.
  for (auto &b : bands) {
    for (std::string *ref : {&b->Master, &b->DataBand, &b->GroupHeader, &b->Child})
      if (*ref == name) ref->clear();
  }
  FSelection.erase(std::remove_if(FSelection.begin(), FSelection.end(),
                                  [&](const std::string &o) { return FindObject(o) == nullptr; }),
                   FSelection.end());
  if (FSelectedBand == name) FSelectedBand.clear();
  FTarget = FSelection.empty() ? dtPage : dtObjects;
  Changed();
}

void TReportDesigner::MoveBand(const std::string &name, int newIndex) {
  const int i = BandIndex(name);
  if (i < 0) throw EReportError("Band " + name + " bestaat niet");
  auto &bands = FReport.Bands();
  newIndex = std::clamp(newIndex, 0, static_cast<int>(bands.size()) - 1);
  if (newIndex == i) return;
  BeginChange();
  auto b = std::move(bands[i]);
  bands.erase(bands.begin() + i);
  bands.insert(bands.begin() + newIndex, std::move(b));
  Changed();
}

void TReportDesigner::SetBandHeight(const std::string &name, double height) {
  TReportBand &b = Band(name);
  if (height < 0) throw EReportError("De hoogte van een band mag niet negatief zijn");
  BeginChange();
  b.Height = height;
  Changed();
}

// ---------------------------------------------------------------- objects

std::string TReportDesigner::UniqueObjectName(TObjectKind kind) const {
  for (int i = 1;; ++i) {
    std::string n = std::string(ObjectDefaults(kind).Prefix) + std::to_string(i);
    if (!FindObject(n)) return n;
  }
}

TReportObject *TReportDesigner::FindObject(const std::string &name, TReportBand **band) const {
  for (auto &b : FReport.Bands())
    for (auto &o : b->Objects)
      if (o.Name == name) {
        if (band) *band = b.get();
        return &o;
      }
  return nullptr;
}

std::string TReportDesigner::BandOf(const std::string &object) const {
  TReportBand *b = nullptr;
  return FindObject(object, &b) ? b->Name : std::string();
}

TReportObject &TReportDesigner::InsertObject(TObjectKind kind, const std::string &band, double left, double top,
                                             double width, double height, const std::string &text) {
  TReportBand &b = Band(band);
  const TKindDefaults &def = ObjectDefaults(kind);
  TReportObject o;
  o.Kind = kind;
  o.Name = UniqueObjectName(kind);
  o.Left = std::max(0.0, Snap(left));
  o.Top = std::max(0.0, Snap(top));
  o.Width = width > 0 ? width : def.Width;
  o.Height = height > 0 ? height : def.Height;
  if (kind == okLine) o.Shape = o.Width == 0 && o.Height > 0 ? skVertLine : skHorLine;
  o.Font.Name = Defaults.FontName;
  o.Font.Size = Defaults.FontSize;
  if (kind == okText || kind == okRichText) o.Text = text;
  else if (kind == okCheckBox) o.Text = text;
  BeginChange();
  b.Objects.push_back(std::move(o));
  FTarget = dtObjects;
  FSelection = {b.Objects.back().Name};
  FSelectedBand = b.Name;
  Changed();
  return b.Objects.back();
}

TReportObject &TReportDesigner::InsertDataField(const std::string &band, const std::string &dataSet,
                                                const std::string &field, double left, double top) {
  if (!DataSetByName(dataSet)) throw EReportError("Dataset '" + dataSet + "' is niet bekend bij dit rapport");
  return InsertObject(okText, band, left, top, 0, 0, "[" + dataSet + "." + field + "]");
}

TReportObject &TReportDesigner::InsertPicture(const std::string &band, const std::string &fileName, double left,
                                              double top) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(fileName);
  } catch (const Exception &) {
    bytes.clear();
  }
  const QImage image = QImage::fromData(QByteArray::fromStdString(bytes));
  if (bytes.empty() || image.isNull())
    throw EReportError("De afbeelding " + fileName + " kan niet worden gelezen");
  // The box starts at the picture's size at 96 dpi, within the band's usual reach.
  double w = std::min(100.0, image.width() / 96.0 * 25.4), h = std::min(100.0, image.height() / 96.0 * 25.4);
  TReportObject &o = InsertObject(okPicture, band, left, top, std::max(w, GridSize), std::max(h, GridSize));
  o.Picture = std::make_shared<const std::string>(std::move(bytes));
  return o;
}

// ---------------------------------------------------------------- selection

bool TReportDesigner::IsSelected(const std::string &object) const {
  return std::find(FSelection.begin(), FSelection.end(), object) != FSelection.end();
}

void TReportDesigner::Select(const std::string &object, bool add) {
  TReportBand *b = nullptr;
  if (!FindObject(object, &b)) throw EReportError("Object " + object + " bestaat niet");
  if (!add || FTarget != dtObjects) {
    FSelection = {object};
  } else if (auto it = std::find(FSelection.begin(), FSelection.end(), object); it != FSelection.end()) {
    FSelection.erase(it);
  } else {
    FSelection.push_back(object);
  }
  FTarget = FSelection.empty() ? dtBand : dtObjects;
  FSelectedBand = b->Name;
  FLastWasScript = false;
  if (OnChange) OnChange();
}

void TReportDesigner::SelectBand(const std::string &band) {
  Band(band);
  FSelection.clear();
  FSelectedBand = band;
  FTarget = dtBand;
  FLastWasScript = false;
  if (OnChange) OnChange();
}

void TReportDesigner::SelectPage() {
  FSelection.clear();
  FTarget = dtPage;
  FLastWasScript = false;
  if (OnChange) OnChange();
}

std::vector<TReportObject *> TReportDesigner::SelectedObjects() const {
  std::vector<TReportObject *> r;
  if (FTarget != dtObjects) return r;
  for (auto &n : FSelection)
    if (TReportObject *o = FindObject(n)) r.push_back(o);
  return r;
}

// ---------------------------------------------------------------- moving, sizing, aligning

void TReportDesigner::MoveSelection(double dx, double dy) {
  auto objs = SelectedObjects();
  if (objs.empty()) return;
  double ddx = Snap(objs[0]->Left + dx) - objs[0]->Left;
  double ddy = Snap(objs[0]->Top + dy) - objs[0]->Top;
  // Nothing goes above or left of its band.
  for (auto *o : objs) {
    ddx = std::max(ddx, -o->Left);
    ddy = std::max(ddy, -o->Top);
  }
  if (std::abs(ddx) < 1e-9 && std::abs(ddy) < 1e-9) return;
  BeginChange();
  for (auto *o : objs) {
    o->Left += ddx;
    o->Top += ddy;
  }
  Changed();
}

void TReportDesigner::SizeObject(const std::string &object, int handle, double dx, double dy) {
  TReportObject *o = FindObject(object);
  if (!o) throw EReportError("Object " + object + " bestaat niet");
  if (handle < 0 || handle > 7) return;
  double l = o->Left, t = o->Top, r = o->Left + o->Width, b = o->Top + o->Height;
  const bool leftEdge = handle == 0 || handle == 6 || handle == 7;
  const bool rightEdge = handle >= 2 && handle <= 4;
  const bool topEdge = handle <= 2;
  const bool bottomEdge = handle >= 4 && handle <= 6;
  // A line keeps its thin side at nothing; everything else keeps at least one grid step.
  const double minW = o->Kind == okLine && o->Width == 0 ? 0 : std::max(GridSize, 0.1);
  const double minH = o->Kind == okLine && o->Height == 0 ? 0 : std::max(GridSize, 0.1);
  if (leftEdge) l = std::clamp(Snap(l + dx), 0.0, r - minW);
  if (rightEdge) r = std::max(Snap(r + dx), l + minW);
  if (topEdge) t = std::clamp(Snap(t + dy), 0.0, b - minH);
  if (bottomEdge) b = std::max(Snap(b + dy), t + minH);
  if (o->Kind == okLine && o->Width == 0) l = r = o->Left;
  if (o->Kind == okLine && o->Height == 0) t = b = o->Top;
  SetObjectBounds(object, l, t, r - l, b - t);
}

void TReportDesigner::SetObjectBounds(const std::string &object, double left, double top, double width,
                                      double height) {
  TReportObject *o = FindObject(object);
  if (!o) throw EReportError("Object " + object + " bestaat niet");
  if (left < 0 || top < 0 || width < 0 || height < 0)
    throw EReportError("Plaats en maten van een object mogen niet negatief zijn");
  if (o->Left == left && o->Top == top && o->Width == width && o->Height == height) return;
  BeginChange();
  o = FindObject(object);
  o->Left = left;
  o->Top = top;
  o->Width = width;
  o->Height = height;
  Changed();
}

void TReportDesigner::AlignSelection(TDesignAlign how) {
  auto objs = SelectedObjects();
  if (objs.size() < 2) return;
  BeginChange();
  const TReportObject first = *objs[0];
  for (size_t i = 1; i < objs.size(); ++i) {
    TReportObject &o = *objs[i];
    switch (how) {
    case daLeft: o.Left = first.Left; break;
    case daRight: o.Left = std::max(0.0, first.Left + first.Width - o.Width); break;
    case daTop: o.Top = first.Top; break;
    case daBottom: o.Top = std::max(0.0, first.Top + first.Height - o.Height); break;
    case daCenterHorz: o.Left = std::max(0.0, first.Left + (first.Width - o.Width) / 2); break;
    case daCenterVert: o.Top = std::max(0.0, first.Top + (first.Height - o.Height) / 2); break;
    case daSameWidth: o.Width = first.Width; break;
    case daSameHeight: o.Height = first.Height; break;
    }
  }
  Changed();
}

void TReportDesigner::DeleteSelection() {
  if (FTarget == dtBand && !FSelectedBand.empty()) {
    DeleteBand(FSelectedBand);
    return;
  }
  if (SelectedObjects().empty()) return;
  BeginChange();
  for (auto &b : FReport.Bands())
    b->Objects.erase(std::remove_if(b->Objects.begin(), b->Objects.end(),
                                    [&](const TReportObject &o) { return IsSelected(o.Name); }),
                     b->Objects.end());
  FSelection.clear();
  FTarget = FSelectedBand.empty() ? dtPage : dtBand;
  Changed();
}

// ---------------------------------------------------------------- clipboard

void TReportDesigner::CopySelection() {
  auto objs = SelectedObjects();
  if (objs.empty()) return;
  FClipboard.clear();
  for (auto *o : objs) FClipboard.emplace_back(BandOf(o->Name), *o);
}

void TReportDesigner::Paste() {
  if (FClipboard.empty()) return;
  std::string target = FTarget == dtBand || FTarget == dtObjects ? FSelectedBand : std::string();
  if (!target.empty() && !FReport.FindBand(target)) target.clear();
  if (target.empty() && FReport.Bands().empty()) throw EReportError("Er is geen band om op te plakken");
  BeginChange();
  std::vector<std::string> pasted;
  for (auto &[origin, copy] : FClipboard) {
    std::string band = target;
    if (band.empty()) band = FReport.FindBand(origin) ? origin : FReport.Bands().front()->Name;
    TReportObject o = copy;
    o.Name = UniqueObjectName(o.Kind);
    if (band == origin) {
      o.Left += GridSize;
      o.Top += GridSize;
    }
    FReport.FindBand(band)->Objects.push_back(o);
    pasted.push_back(o.Name);
    FSelectedBand = band;
  }
  FSelection = pasted;
  FTarget = dtObjects;
  Changed();
}

// ---------------------------------------------------------------- data

std::vector<std::string> TReportDesigner::DataSetNames() const {
  std::vector<std::string> names;
  for (auto &[n, ds] : FReport.DataSets)
    if (ds) names.push_back(n);
  for (auto &c : FReport.DataComponents())
    if (c->DataSet() && std::find(names.begin(), names.end(), c->Name()) == names.end()) names.push_back(c->Name());
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) { return CompareText(a, b) < 0; });
  return names;
}

TDataSet *TReportDesigner::DataSetByName(const std::string &name) const {
  for (auto &[n, ds] : FReport.DataSets)
    if (ds && SameText(n, name)) return ds;
  for (auto &c : FReport.DataComponents())
    if (c->DataSet() && SameText(c->Name(), name)) return c->DataSet();
  return nullptr;
}

std::vector<std::string> TReportDesigner::FieldNames(const std::string &dataSet) const {
  std::vector<std::string> names;
  TDataSet *ds = DataSetByName(dataSet);
  if (!ds) return names;
  if (ds->Fields().Count() > 0) {
    for (int i = 0; i < ds->Fields().Count(); ++i) names.push_back(ds->Fields()[i]->FieldName());
  } else {
    for (int i = 0; i < ds->FieldDefs().Count(); ++i) names.push_back(ds->FieldDefs()[i]->Name());
  }
  return names;
}

// ---------------------------------------------------------------- inspector

std::vector<TDesignProperty> TReportDesigner::Properties() const {
  std::vector<TDesignProperty> p;
  auto add = [&](const char *name, const std::string &value, const std::vector<std::string> &choices = {}) {
    p.push_back({name, value, choices});
  };
  auto bln = [&](const char *name, bool v) { add(name, kBool[v ? 1 : 0], kBool); };
  if (FTarget == dtObjects) {
    auto objs = SelectedObjects();
    if (objs.empty()) return p;
    const TReportObject &o = *objs[0];
    if (objs.size() == 1) add("Name", o.Name);
    add("Left", Num(o.Left));
    add("Top", Num(o.Top));
    add("Width", Num(o.Width));
    add("Height", Num(o.Height));
    bln("Visible", o.Visible);
    if (o.Kind == okText || o.Kind == okRichText || o.Kind == okCheckBox) add("Text", o.Text);
    if (o.Kind == okText || o.Kind == okRichText) {
      add("FontName", o.Font.Name);
      add("FontSize", Num(o.Font.Size));
      bln("FontBold", o.Font.Bold);
      bln("FontItalic", o.Font.Italic);
      bln("FontUnderline", o.Font.Underline);
      add("FontColor", ColorText(o.Font.Color));
    }
    if (o.Kind == okText) {
      add("Alignment", kAligns[o.Alignment], kAligns);
      bln("WordWrap", o.WordWrap);
      add("DisplayFormat", o.DisplayFormat);
    }
    if (o.Kind == okShape) add("Shape", kShapes[o.Shape], kShapes);
    if (o.Kind == okLine || o.Kind == okShape || o.Kind == okCheckBox) {
      add("PenWidth", Num(o.PenWidth));
      add("PenColor", ColorText(o.PenColor));
    }
    if (o.Kind == okShape) {
      bln("Filled", o.Filled);
      add("BrushColor", ColorText(o.BrushColor));
    }
    if (o.Kind == okCheckBox) {
      add("CheckedValue", o.CheckedValue);
      add("UncheckedValue", o.UncheckedValue);
    }
    if (o.Kind == okPicture) bln("KeepAspect", o.KeepAspect);
    add("OnBeforePrint", o.ScriptOnBeforePrint);
  } else if (FTarget == dtBand) {
    TReportBand *bp = FReport.FindBand(FSelectedBand);
    if (!bp) return p;
    const TReportBand &b = *bp;
    add("Name", b.Name);
    add("Kind", BandKindName(b.Kind));
    add("Height", Num(b.Height));
    bln("Visible", b.Visible);
    if (b.Kind == bkMasterData || b.Kind == bkDetailData) {
      std::string ds;
      for (auto &n : DataSetNames())
        if (DataSetByName(n) == b.DataSet) ds = n;
      std::vector<std::string> choices{""};
      for (auto &n : DataSetNames()) choices.push_back(n);
      add("DataSet", ds, choices);
      bln("PrintIfEmpty", b.PrintIfEmpty);
    }
    if (b.Kind == bkDetailData) add("Master", b.Master);
    if (b.Kind == bkGroupHeader || b.Kind == bkDataHeader || b.Kind == bkDataFooter) add("DataBand", b.DataBand);
    if (b.Kind == bkGroupHeader) add("Condition", b.Condition);
    if (b.Kind == bkGroupFooter) add("GroupHeader", b.GroupHeader);
    add("Child", b.Child);
    bln("StartNewPage", b.StartNewPage);
    if (b.Kind == bkPageHeader || b.Kind == bkPageFooter) {
      bln("PrintOnFirstPage", b.PrintOnFirstPage);
      bln("PrintOnLastPage", b.PrintOnLastPage);
    }
    add("OnBeforePrint", b.ScriptOnBeforePrint);
    add("OnAfterPrint", b.ScriptOnAfterPrint);
  } else {
    add("Title", FReport.Title);
    add("PaperName", FReport.Page.PaperName, kPaperNames);
    add("Orientation", kOrientations[FReport.Page.Landscape ? 1 : 0], kOrientations);
    add("MarginLeft", Num(FReport.Page.MarginLeft));
    add("MarginTop", Num(FReport.Page.MarginTop));
    add("MarginRight", Num(FReport.Page.MarginRight));
    add("MarginBottom", Num(FReport.Page.MarginBottom));
    bln("TitleBeforeHeader", FReport.TitleBeforeHeader);
    add("Variables", VariablesText(FReport.Variables));
  }
  return p;
}

std::string TReportDesigner::Property(const std::string &name) const {
  for (auto &p : Properties())
    if (SameText(p.Name, name)) return p.Value;
  throw EReportError("Onbekende eigenschap: " + name);
}

void TReportDesigner::SetProperty(const std::string &name, const std::string &value) {
  bool known = false;
  std::string canonical;
  for (auto &p : Properties())
    if (SameText(p.Name, name)) known = true, canonical = p.Name;
  if (!known) throw EReportError("Onbekende eigenschap: " + name);
  // The inspector shows the first selected object's value; the others may differ from it.
  if (Property(canonical) == value && !(FTarget == dtObjects && FSelection.size() > 1)) return;
  // Work on copies first: a value that does not fit changes nothing.
  if (FTarget == dtObjects) {
    auto objs = SelectedObjects();
    std::vector<TReportObject> changed;
    for (auto *o : objs) {
      TReportObject c = *o;
      SetObjectProperty(c, canonical, value);
      changed.push_back(std::move(c));
    }
    if (canonical == "Name") {
      if (!ValidName(changed[0].Name)) throw EReportError("'" + value + "' is geen geldige naam");
      if (FindObject(changed[0].Name)) throw EReportError("Er is al een object met de naam " + value);
    }
    BeginChange();
    objs = SelectedObjects();
    for (size_t i = 0; i < objs.size(); ++i) *objs[i] = std::move(changed[i]);
    if (canonical == "Name") FSelection = {value};
  } else if (FTarget == dtBand) {
    TReportBand &b = Band(FSelectedBand);
    TReportBand c = b;
    SetBandProperty(c, canonical, value);
    const std::string oldName = b.Name;
    if (canonical == "Name") {
      if (!ValidName(c.Name)) throw EReportError("'" + value + "' is geen geldige naam");
      if (FReport.FindBand(c.Name)) throw EReportError("Er is al een band met de naam " + value);
    }
    BeginChange();
    Band(FSelectedBand) = std::move(c);
    if (canonical == "Name") {
      // The other bands follow the new name.
      for (auto &o : FReport.Bands())
        for (std::string *ref : {&o->Master, &o->DataBand, &o->GroupHeader, &o->Child})
          if (*ref == oldName) *ref = value;
      FSelectedBand = value;
    }
  } else {
    TReportPage page = FReport.Page;
    std::string title = FReport.Title;
    bool tbh = FReport.TitleBeforeHeader;
    std::map<std::string, Variant> vars = FReport.Variables;
    if (canonical == "Title") title = value;
    else if (canonical == "PaperName") page.SetPaper(kPaperNames[ParseChoice(canonical, value, kPaperNames)]);
    else if (canonical == "Orientation") page.Landscape = ParseChoice(canonical, value, kOrientations) == 1;
    else if (canonical == "MarginLeft") page.MarginLeft = ParseSize(canonical, value);
    else if (canonical == "MarginTop") page.MarginTop = ParseSize(canonical, value);
    else if (canonical == "MarginRight") page.MarginRight = ParseSize(canonical, value);
    else if (canonical == "MarginBottom") page.MarginBottom = ParseSize(canonical, value);
    else if (canonical == "TitleBeforeHeader") tbh = ParseBool(canonical, value);
    else if (canonical == "Variables") {
      vars.clear();
      for (const std::string &part : SplitString(value, ";")) {
        if (Trim(part).empty()) continue;
        const auto eq = part.find('=');
        const std::string n = Trim(part.substr(0, eq));
        if (!ValidName(n)) throw EReportError("'" + n + "' is geen geldige naam voor een variabele");
        const std::string v = eq == std::string::npos ? std::string() : part.substr(eq + 1);
        double d = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
        vars[n] = !v.empty() && ec == std::errc() && p == v.data() + v.size() ? Variant(d) : Variant(v);
      }
    }
    if (page.Width() - page.MarginLeft - page.MarginRight <= 0 || page.Height() - page.MarginTop - page.MarginBottom <= 0)
      throw EReportError("De marges laten geen ruimte over op het papier");
    BeginChange();
    FReport.Page = page;
    FReport.Title = title;
    FReport.TitleBeforeHeader = tbh;
    FReport.Variables = vars;
  }
  Changed();
}

void TReportDesigner::SetObjectProperty(TReportObject &o, const std::string &n, const std::string &v) {
  if (n == "Name") o.Name = Trim(v);
  else if (n == "Left") o.Left = ParseSize(n, v);
  else if (n == "Top") o.Top = ParseSize(n, v);
  else if (n == "Width") o.Width = ParseSize(n, v);
  else if (n == "Height") o.Height = ParseSize(n, v);
  else if (n == "Visible") o.Visible = ParseBool(n, v);
  else if (n == "Text") o.Text = v;
  else if (n == "FontName") {
    if (Trim(v).empty()) throw EReportError("De naam van het lettertype mag niet leeg zijn");
    o.Font.Name = Trim(v);
  } else if (n == "FontSize") {
    const double s = ParseNum(v);
    if (s <= 0) throw EReportError("De lettergrootte moet groter zijn dan 0");
    o.Font.Size = s;
  } else if (n == "FontBold") o.Font.Bold = ParseBool(n, v);
  else if (n == "FontItalic") o.Font.Italic = ParseBool(n, v);
  else if (n == "FontUnderline") o.Font.Underline = ParseBool(n, v);
  else if (n == "FontColor") o.Font.Color = ParseColor(n, v);
  else if (n == "Alignment") o.Alignment = static_cast<TTextAlign>(ParseChoice(n, v, kAligns));
  else if (n == "WordWrap") o.WordWrap = ParseBool(n, v);
  else if (n == "DisplayFormat") o.DisplayFormat = v;
  else if (n == "Shape") o.Shape = static_cast<TShapeKind>(ParseChoice(n, v, kShapes));
  else if (n == "PenWidth") o.PenWidth = ParseSize(n, v);
  else if (n == "PenColor") o.PenColor = ParseColor(n, v);
  else if (n == "Filled") o.Filled = ParseBool(n, v);
  else if (n == "BrushColor") o.BrushColor = ParseColor(n, v);
  else if (n == "CheckedValue") o.CheckedValue = v;
  else if (n == "UncheckedValue") o.UncheckedValue = v;
  else if (n == "KeepAspect") o.KeepAspect = ParseBool(n, v);
  else if (n == "OnBeforePrint") {
    if (!Trim(v).empty() && !ValidName(Trim(v))) throw EReportError("'" + v + "' is geen geldige procedurenaam");
    o.ScriptOnBeforePrint = Trim(v);
  }
}

void TReportDesigner::SetBandProperty(TReportBand &b, const std::string &n, const std::string &v) {
  auto bandRef = [&](std::string &ref) {
    const std::string t = Trim(v);
    if (!t.empty() && (!FReport.FindBand(t) || t == b.Name)) throw EReportError("Band " + t + " bestaat niet");
    ref = t;
  };
  if (n == "Name") b.Name = Trim(v);
  else if (n == "Kind") {
    TBandKind k;
    if (!BandKindFromName(Trim(v), k)) throw EReportError("'" + v + "' is geen geldige waarde voor " + n);
    b.Kind = k;
  } else if (n == "Height") b.Height = ParseSize(n, v);
  else if (n == "Visible") b.Visible = ParseBool(n, v);
  else if (n == "DataSet") {
    if (Trim(v).empty()) b.DataSet = nullptr;
    else if (TDataSet *ds = DataSetByName(Trim(v))) b.DataSet = ds;
    else throw EReportError("Dataset '" + v + "' is niet bekend bij dit rapport");
  } else if (n == "PrintIfEmpty") b.PrintIfEmpty = ParseBool(n, v);
  else if (n == "Master") bandRef(b.Master);
  else if (n == "DataBand") bandRef(b.DataBand);
  else if (n == "Condition") b.Condition = v;
  else if (n == "GroupHeader") bandRef(b.GroupHeader);
  else if (n == "Child") bandRef(b.Child);
  else if (n == "StartNewPage") b.StartNewPage = ParseBool(n, v);
  else if (n == "PrintOnFirstPage") b.PrintOnFirstPage = ParseBool(n, v);
  else if (n == "PrintOnLastPage") b.PrintOnLastPage = ParseBool(n, v);
  else if (n == "OnBeforePrint" || n == "OnAfterPrint") {
    const std::string t = Trim(v);
    if (!t.empty() && !ValidName(t)) throw EReportError("'" + v + "' is geen geldige procedurenaam");
    (n == "OnBeforePrint" ? b.ScriptOnBeforePrint : b.ScriptOnAfterPrint) = t;
  }
}

// ---------------------------------------------------------------- script

void TReportDesigner::SetScript(const std::string &script) {
  if (script == FReport.Script) return;
  BeginChange(true);
  FReport.Script = script;
  Changed();
}

std::vector<std::pair<std::string, std::vector<TReportFunctionInfo>>> TReportDesigner::FunctionTree() const {
  std::vector<std::pair<std::string, std::vector<TReportFunctionInfo>>> tree;
  for (auto &f : FReport.Functions) {
    auto it = std::find_if(tree.begin(), tree.end(), [&](auto &c) { return c.first == f.Category; });
    if (it == tree.end()) {
      tree.emplace_back(f.Category, std::vector<TReportFunctionInfo>{});
      it = tree.end() - 1;
    }
    it->second.push_back(f);
  }
  return tree;
}

} // namespace tl::report
