// The report run: data bands over their data sets, groups, details, and bands laid out on pages.

#include <algorithm>
#include <cmath>

#include "platform/db/DB.h"
#include "platform/report/ReportImpl.h"
#include "platform/rtl/DateUtils.h"



namespace tl::report {

namespace {
struct TKindName {
  TBandKind Kind;
  const char *Name;
};
const TKindName kKindNames[] = {
    {bkTitle, "Title"},           {bkPageHeader, "PageHeader"},   {bkPageFooter, "PageFooter"},
    {bkSummary, "Summary"},       {bkMasterData, "MasterData"},   {bkDetailData, "DetailData"},
    {bkDataHeader, "DataHeader"}, {bkDataFooter, "DataFooter"},   {bkGroupHeader, "GroupHeader"},
    {bkGroupFooter, "GroupFooter"}, {bkChild, "Child"},
};

struct TPaper {
  const char *Name;
  double W, H;
};
const TPaper kPapers[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};

constexpr double kEps = 1e-6;
} // namespace

const char *BandKindName(TBandKind k) {
  for (auto &n : kKindNames)
    if (n.Kind == k) return n.Name;
  return "MasterData";
}

bool BandKindFromName(const std::string &name, TBandKind &k) {
  for (auto &n : kKindNames)
    if (SameText(n.Name, name)) {
      k = n.Kind;
      return true;
    }
  return false;
}

void TReportPage::SetPaper(const std::string &name) {
  for (auto &p : kPapers)
    if (SameText(p.Name, name)) {
      PaperName = p.Name;
      PaperWidth = p.W;
      PaperHeight = p.H;
      return;
    }
  throw EReportError("Onbekend papierformaat: " + name);
}

TReportObject &TReportBand::AddObject(const TReportObject &o) {
  Objects.push_back(o);
  return Objects.back();
}

TReportObject &TReportBand::AddText(double l, double t, double w, double h, const std::string &text, TTextAlign align) {
  TReportObject o;
  o.Kind = okText;
  o.Left = l, o.Top = t, o.Width = w, o.Height = h;
  o.Text = text;
  o.Alignment = align;
  return AddObject(o);
}

TReportObject &TReportBand::AddLine(double l, double t, double w, double h) {
  return AddShape(h == 0 ? skHorLine : skVertLine, l, t, w, h);
}

TReportObject &TReportBand::AddShape(TShapeKind s, double l, double t, double w, double h) {
  TReportObject o;
  o.Kind = (s == skHorLine || s == skVertLine) ? okLine : okShape;
  o.Shape = s;
  o.Left = l, o.Top = t, o.Width = w, o.Height = h;
  return AddObject(o);
}

TReportObject *TReportBand::FindObject(const std::string &name) {
  for (auto &o : Objects)
    if (SameText(o.Name, name)) return &o;
  return nullptr;
}

std::vector<std::string> TPreparedPage::TextLines() const {
  std::vector<const TPageItem *> texts;
  for (auto &it : Items)
    if (it.Kind == okText && !it.Text.empty()) texts.push_back(&it);
  std::stable_sort(texts.begin(), texts.end(), [](const TPageItem *a, const TPageItem *b) {
    if (std::fabs(a->Top - b->Top) > 0.5) return a->Top < b->Top;
    return a->Left < b->Left;
  });
  std::vector<std::string> lines;
  double lineTop = -1e9;
  for (const TPageItem *t : texts) {
    if (lines.empty() || std::fabs(t->Top - lineTop) > 0.5) {
      lines.push_back(t->Text);
      lineTop = t->Top;
    } else {
      lines.back() += " " + t->Text;
    }
  }
  return lines;
}

// ---------------------------------------------------------------------------------------------

class TReportRunner : public TEvalContext {
public:
  explicit TReportRunner(TReport &r) : R(r) {}

  void Run() {
    R.FPages.clear();
    R.FPageNo = 0;
    FStart = Now();
    Classify();
    Compile();
    if (R.BeforePrint) R.BeforePrint(R);
    for (auto &a : FAggregates) a->Reset();

    NewPage(true);
    if (FTitle) PlaceBand(*FTitle);
    for (TReportBand *m : FMasters) RunDataBand(*m);
    if (FSummary) PlaceBand(*FSummary);
    EndPage(true);

    const std::string total = std::to_string(R.FPages.size());
    for (auto &p : R.FPages)
      for (auto &it : p.Items)
        for (size_t pos; (pos = it.Text.find(kTotalPagesMark)) != std::string::npos;)
          it.Text.replace(pos, kTotalPagesMark.size(), total);
    for (TReportBand *m : FMasters)
      if (m->DataSet && m->DataSet->Active()) m->DataSet->First();
  }

  Variant SystemValue(const std::string &n, bool &known) override {
    known = true;
    if (n == "PAGE") return Variant(R.FPageNo);
    if (n == "TOTALPAGES") {
      WantsTotalPages = true;
      return Variant(kTotalPagesMark);
    }
    if (n == "DATE") return Variant(DateToStr(FStart));
    if (n == "TIME") return Variant(FormatDateTime("hh:nn", FStart));
    if (n == "DATETIME") return Variant(DateToStr(FStart) + " " + FormatDateTime("hh:nn", FStart));
    if (n == "REPORTTITLE") return Variant(R.Title);
    if (n == "LINE") return Variant(FLineStack.empty() ? 0 : FLineStack.back());
    known = false;
    return Variant();
  }

  bool UserFunction(const std::string &n, const std::vector<Variant> &args, Variant &result) override {
    return R.OnUserFunction && R.OnUserFunction(n, args, result);
  }

private:
  struct TCompiledObject {
    TReportObject *Object;
    TCompiledText Text;
    std::string Source; // the text compiled; a script may change the object's text
  };
  struct TBandInfo {
    TCompileScope Scope;
    std::vector<TCompiledObject> Objects;
    TExprPtr Condition;
    std::vector<TAggregate *> Feeds;  // aggregates that count this band's records
    std::vector<TAggregate *> Owned;  // aggregates printed by this band
  };

  TReport &R;
  TDateTime FStart = 0;
  TReportBand *FTitle = nullptr, *FSummary = nullptr, *FPageHeader = nullptr, *FPageFooter = nullptr;
  std::vector<TReportBand *> FMasters;
  std::map<TReportBand *, std::vector<TReportBand *>> FDetails, FGroups;
  std::map<TReportBand *, TReportBand *> FGroupFooter, FDataHeader, FDataFooter, FParentOfChild;
  std::map<TReportBand *, TBandInfo> FInfo;
  std::vector<std::unique_ptr<TAggregate>> FAggregates;
  std::vector<int> FLineStack;
  TPreparedPage *FPage = nullptr;
  double FCursor = 0, FContentTop = 0, FBottom = 0;

  TReportBand *Find(const std::string &name) {
    TReportBand *b = R.FindBand(name);
    if (!b) throw EReportError("Band '" + name + "' bestaat niet in rapport '" + R.Title + "'");
    return b;
  }

  static bool IsData(const TReportBand *b) { return b->Kind == bkMasterData || b->Kind == bkDetailData; }

  void Classify() {
    for (auto &bp : R.FBands) {
      TReportBand *b = bp.get();
      switch (b->Kind) {
      case bkTitle: FTitle = b; break;
      case bkSummary: FSummary = b; break;
      case bkPageHeader: FPageHeader = b; break;
      case bkPageFooter: FPageFooter = b; break;
      case bkMasterData:
        if (b->Master.empty()) FMasters.push_back(b);
        else FDetails[Find(b->Master)].push_back(b);
        break;
      case bkDetailData: {
        if (b->Master.empty()) throw EReportError("Detailband '" + b->Name + "' heeft geen masterband");
        TReportBand *m = Find(b->Master);
        if (!IsData(m)) throw EReportError("Masterband van '" + b->Name + "' is geen databand");
        FDetails[m].push_back(b);
        break;
      }
      case bkGroupHeader: {
        TReportBand *d = Find(b->DataBand);
        if (!IsData(d)) throw EReportError("Groepband '" + b->Name + "' hoort niet bij een databand");
        if (Trim(b->Condition).empty()) throw EReportError("Groepband '" + b->Name + "' heeft geen voorwaarde");
        FGroups[d].push_back(b);
        break;
      }
      case bkGroupFooter: FGroupFooter[Find(b->GroupHeader)] = b; break;
      case bkDataHeader: FDataHeader[Find(b->DataBand)] = b; break;
      case bkDataFooter: FDataFooter[Find(b->DataBand)] = b; break;
      case bkChild: break;
      }
      if (!b->Child.empty()) {
        TReportBand *c = Find(b->Child);
        if (c->Kind != bkChild) throw EReportError("Band '" + c->Name + "' is geen kindband");
        FParentOfChild[c] = b;
      }
    }
  }

  // The data band whose records a band's expressions see.
  TReportBand *DataContext(TReportBand *b) {
    for (int guard = 0; guard < 100 && b; ++guard) {
      switch (b->Kind) {
      case bkMasterData:
      case bkDetailData: return b;
      case bkGroupHeader:
      case bkDataHeader:
      case bkDataFooter: return R.FindBand(b->DataBand);
      case bkGroupFooter: b = R.FindBand(b->GroupHeader); break;
      case bkChild: {
        auto it = FParentOfChild.find(b);
        b = it == FParentOfChild.end() ? nullptr : it->second;
        break;
      }
      default: return nullptr;
      }
    }
    return nullptr;
  }

  void Compile() {
    for (auto &bp : R.FBands) {
      TReportBand *b = bp.get();
      TCompileScope scope;
      scope.Report = &R;
      scope.Band = b;
      scope.Aggregates = &FAggregates;
      scope.FindBand = [this](const std::string &n) { return R.FindBand(n); };
      TReportBand *ctx = DataContext(b);
      if (ctx) {
        scope.DefaultDataBand = ctx;
        for (TReportBand *d = ctx; d; d = d->Master.empty() ? nullptr : R.FindBand(d->Master))
          if (d->DataSet) scope.DataSets.push_back(d->DataSet);
      } else {
        scope.DefaultDataBand = FMasters.empty() ? nullptr : FMasters.front();
        for (TReportBand *m : FMasters)
          if (m->DataSet) scope.DataSets.push_back(m->DataSet);
      }
      TBandInfo &info = FInfo[b];
      info.Scope = scope;
      for (auto &o : b->Objects) {
        TCompiledObject co{&o, {}, o.Text};
        if (HasText(o)) co.Text.Compile(o.Text, scope);
        info.Objects.push_back(std::move(co));
      }
      if (b->Kind == bkGroupHeader) info.Condition = CompileExpression(b->Condition, scope);
    }
    for (auto &a : FAggregates) {
      FInfo[a->DataBand].Feeds.push_back(a.get());
      FInfo[a->Owner].Owned.push_back(a.get());
    }
  }

  // ---- pages

  void NewPage(bool first) {
    R.FPages.emplace_back();
    FPage = &R.FPages.back();
    ++R.FPageNo;
    FCursor = FContentTop = R.Page.MarginTop;
    FBottom = R.Page.Height() - R.Page.MarginBottom;
    if (FPageFooter && FPageFooter->Visible) FBottom -= FPageFooter->Height;
    if (R.OnStartPage) R.OnStartPage(R, R.FPageNo);
    if (first && R.TitleBeforeHeader && FTitle) {
      PlaceBand(*FTitle);
      FTitleDone = true;
    }
    if (FPageHeader && (!first || FPageHeader->PrintOnFirstPage)) Emit(*FPageHeader, false);
    FContentTop = FCursor;
  }

  void EndPage(bool last) {
    if (FPageFooter && (!last || FPageFooter->PrintOnLastPage)) {
      const double saved = FCursor;
      FCursor = R.Page.Height() - R.Page.MarginBottom - FPageFooter->Height;
      Emit(*FPageFooter, false);
      FCursor = saved;
    }
  }

  bool FTitleDone = false;

  // Places a band at the cursor, starting a new page when it does not fit; then its child.
  void PlaceBand(TReportBand &b) {
    if (&b == FTitle && FTitleDone) return;
    if (&b == FTitle) FTitleDone = true;
    Emit(b, true);
  }

  static bool HasText(const TReportObject &o) { return o.Kind == okText || o.Kind == okRichText || o.Kind == okCheckBox; }

  // The script's handlers before the band and its objects print; they may hide or change them.
  void RunBeforeScripts(TReportBand &b, TBandInfo &info) {
    for (auto &co : info.Objects) {
      TReportObject &o = *co.Object;
      if (!o.ScriptOnBeforePrint.empty()) R.OnScriptEvent(o.ScriptOnBeforePrint, &b, &o);
      // The band's handler, or an earlier one, may have changed the text as well.
      if (HasText(o) && o.Text != co.Source) {
        co.Text.Compile(o.Text, info.Scope);
        co.Source = o.Text;
      }
    }
  }

  void Emit(TReportBand &b, bool paginate) {
    TBandInfo &info = FInfo[&b];
    if (R.OnScriptEvent && !b.ScriptOnBeforePrint.empty()) R.OnScriptEvent(b.ScriptOnBeforePrint, &b, nullptr);
    bool print = b.Visible;
    if (print && b.BeforePrint) b.BeforePrint(b, print);
    if (print && R.OnScriptEvent) RunBeforeScripts(b, info);
    if (print) {
      if (paginate) {
        const bool atTop = FCursor <= FContentTop + kEps;
        if ((b.StartNewPage && !atTop && R.FPageNo >= 1 && !FPage->Bands.empty()) ||
            (FCursor + b.Height > FBottom + kEps && !atTop)) {
          EndPage(false);
          NewPage(false);
        }
      }
      for (TAggregate *a : info.Feeds) a->Add(*this);
      FPage->Bands.push_back({b.Name, b.Kind, FCursor, b.Height});
      for (auto &co : info.Objects) EmitObject(co, FCursor);
      FCursor += b.Height;
    }
    if (b.AfterPrint) b.AfterPrint(b, print);
    if (print && R.OnScriptEvent && !b.ScriptOnAfterPrint.empty()) R.OnScriptEvent(b.ScriptOnAfterPrint, &b, nullptr);
    if (print) {
      if (b.Kind == bkGroupFooter || b.Kind == bkDataFooter || b.Kind == bkPageFooter || b.Kind == bkChild)
        for (TAggregate *a : info.Owned) a->Reset();
      if (!b.Child.empty()) Emit(*R.FindBand(b.Child), paginate);
    }
  }

  void EmitObject(TCompiledObject &co, double bandTop) {
    TReportObject &o = *co.Object;
    if (!o.Visible) return;
    TPageItem it;
    it.Kind = o.Kind;
    it.Left = R.Page.MarginLeft + o.Left;
    it.Top = bandTop + o.Top;
    it.Width = o.Width;
    it.Height = o.Height;
    switch (o.Kind) {
    case okText:
      it.Text = co.Text.Eval(*this, o.DisplayFormat, &it.IsNumber, &it.Number);
      if (o.OnPrint) {
        const std::string before = it.Text;
        o.OnPrint(o, it.Text);
        if (it.Text != before) it.IsNumber = false;
      }
      it.Font = o.Font;
      it.Alignment = o.Alignment;
      it.WordWrap = o.WordWrap;
      break;
    case okRichText:
      it.Text = co.Text.EvalHtml(*this, o.DisplayFormat);
      it.Font = o.Font;
      break;
    case okCheckBox: {
      bool checked = true;
      if (!co.Text.Constant() || !co.Text.ConstantText().empty()) {
        const std::string v = co.Text.Eval(*this, "");
        checked = !(v.empty() || v == o.UncheckedValue || SameText(v, "False"));
      }
      if (o.OnCheck) o.OnCheck(o, checked);
      it.Checked = checked;
      break;
    }
    case okPicture: it.Picture = o.Picture; it.KeepAspect = o.KeepAspect; break;
    case okLine:
    case okShape: break;
    }
    it.Shape = o.Shape;
    it.PenWidth = o.PenWidth;
    it.PenColor = o.PenColor;
    it.Filled = o.Filled;
    it.BrushColor = o.BrushColor;
    FPage->Items.push_back(std::move(it));
  }

  // ---- data

  std::string GroupKey(TReportBand *g) {
    return ValueText(FInfo[g].Condition->Eval(*this), "");
  }

  void RunDataBand(TReportBand &b) {
    TDataSet *ds = b.DataSet;
    auto header = FDataHeader.find(&b);
    auto footer = FDataFooter.find(&b);
    const std::vector<TReportBand *> &groups = FGroups[&b];
    FLineStack.push_back(0);
    if (!ds) {
      if (header != FDataHeader.end()) PlaceBand(*header->second);
      if (b.OnNeedData) {
        while (b.OnNeedData()) {
          ++FLineStack.back();
          PlaceBand(b);
          for (TReportBand *d : FDetails[&b]) RunDataBand(*d);
        }
      } else {
        FLineStack.back() = 1;
        PlaceBand(b);
        for (TReportBand *d : FDetails[&b]) RunDataBand(*d);
      }
      if (footer != FDataFooter.end()) PlaceBand(*footer->second);
      FLineStack.pop_back();
      return;
    }
    if (!ds->Active()) ds->Open();
    ds->First();
    if (ds->Eof()) {
      if (b.PrintIfEmpty) {
        if (header != FDataHeader.end()) PlaceBand(*header->second);
        if (footer != FDataFooter.end()) PlaceBand(*footer->second);
      }
      FLineStack.pop_back();
      return;
    }
    if (header != FDataHeader.end()) PlaceBand(*header->second);
    std::vector<std::string> keys(groups.size()), cur(groups.size());
    bool first = true;
    while (!ds->Eof()) {
      for (size_t i = 0; i < groups.size(); ++i) cur[i] = GroupKey(groups[i]);
      size_t level = 0;
      if (!first) {
        level = groups.size();
        for (size_t i = 0; i < groups.size(); ++i)
          if (cur[i] != keys[i]) {
            level = i;
            break;
          }
        if (level < groups.size()) {
          // The footers show the group that ends: step back onto its last record.
          ds->Prior();
          for (size_t i = groups.size(); i-- > level;) PrintGroupFooter(groups[i]);
          ds->Next();
        }
      }
      for (size_t i = level; i < groups.size(); ++i) PlaceBand(*groups[i]);
      keys = cur;
      first = false;
      ++FLineStack.back();
      PlaceBand(b);
      for (TReportBand *d : FDetails[&b]) RunDataBand(*d);
      ds->Next();
    }
    for (size_t i = groups.size(); i-- > 0;) PrintGroupFooter(groups[i]);
    if (footer != FDataFooter.end()) PlaceBand(*footer->second);
    FLineStack.pop_back();
  }

  void PrintGroupFooter(TReportBand *header) {
    auto f = FGroupFooter.find(header);
    if (f != FGroupFooter.end()) PlaceBand(*f->second);
  }
};

// ---------------------------------------------------------------------------------------------

TReport::TReport() = default;
TReport::~TReport() = default;

TReportBand &TReport::AddBand(TBandKind kind, const std::string &name, double height) {
  if (!name.empty() && FindBand(name)) throw EReportError("Band '" + name + "' bestaat al");
  auto b = std::make_unique<TReportBand>();
  b->Kind = kind;
  b->Name = name;
  b->Height = height;
  FBands.push_back(std::move(b));
  FPrepared = false;
  return *FBands.back();
}

TReportBand *TReport::FindBand(const std::string &name) {
  for (auto &b : FBands)
    if (SameText(b->Name, name)) return b.get();
  return nullptr;
}

void TReport::Clear() {
  FBands.clear();
  Script.clear();
  FPages.clear();
  FPrepared = false;
}

void TReport::Prepare(bool keepPages) {
  if (Page.Width() - Page.MarginLeft - Page.MarginRight <= 0 || Page.Height() - Page.MarginTop - Page.MarginBottom <= 0)
    throw EReportError("De marges laten geen ruimte over op het papier");
  FPrepared = false;
  std::vector<TPreparedPage> earlier;
  if (keepPages) earlier = std::move(FPages);
  FPages.clear();
  try {
    if (OnPrepareScript) OnPrepareScript(*this);
    for (auto &c : FDataComponents) c->BeforeRun(*this);
    TReportRunner runner(*this);
    runner.Run();
  } catch (...) {
    FPages = std::move(earlier);
    FPageNo = 0;
    throw;
  }
  if (!earlier.empty()) FPages.insert(FPages.begin(), std::make_move_iterator(earlier.begin()), std::make_move_iterator(earlier.end()));
  FPrepared = true;
}

void TReport::EnsurePrepared() {
  if (!FPrepared) Prepare();
}

} // namespace tl::report
