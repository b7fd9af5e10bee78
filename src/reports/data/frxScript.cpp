#include "reports/data/frxScript.h"

#include <cctype>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

using namespace tl::script;
using tl::report::TReport;
using tl::report::TReportBand;
using tl::report::TReportFont;
using tl::report::TReportObject;

namespace tl::reportscript {

// ---------------------------------------------------------------- rewriting the dialect

int TPreparedScript::OriginalCol(int line, int col) const {
  auto it = Shifts.find(line);
  if (it == Shifts.end()) return col;
  int shift = 0;
  for (auto &[after, delta] : it->second)
    if (col > after) shift = delta;
  return col - shift;
}

namespace {

bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool KnownDataSet(const TReport &r, const std::string &name) {
  for (auto &[n, ds] : r.DataSets)
    if (SameText(n, name)) return true;
  return false;
}

bool KnownVariable(const TReport &r, const std::string &name) {
  for (auto &[n, v] : r.Variables)
    if (SameText(n, name)) return true;
  return false;
}

// Length of a <...> data reference starting at s[i] ('<'), or 0 when it is none (a comparison).
size_t DataReference(const std::string &s, size_t i, const TReport &r) {
  size_t p = i + 1;
  auto space = [&] {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  };
  space();
  if (p >= s.size() || !IdentStart(s[p])) return 0;
  const size_t b = p;
  while (p < s.size() && IdentChar(s[p])) ++p;
  const std::string first = s.substr(b, p - b);
  space();
  if (p < s.size() && s[p] == '.') {
    ++p;
    space();
    bool quoted = false;
    if (p < s.size() && s[p] == '"') {
      const size_t e = s.find('"', p + 1);
      if (e == std::string::npos || s.find('\n', p) < e) return 0;
      p = e + 1;
      quoted = true;
    } else {
      if (p >= s.size() || !IdentStart(s[p])) return 0;
      while (p < s.size() && IdentChar(s[p])) ++p;
    }
    space();
    if (p >= s.size() || s[p] != '>') return 0;
    // A quoted field can only be a data reference; DataSet.Field needs a data set of that name.
    if (!quoted && !KnownDataSet(r, first)) return 0;
    return p + 1 - i;
  }
  if (p < s.size() && s[p] == '>' && KnownVariable(r, first)) return p + 1 - i;
  return 0;
}

} // namespace

TPreparedScript RewriteScript(const std::string &s, const TReport &r) {
  TPreparedScript out;
  out.Text.reserve(s.size());
  int line = 1, col = 1, newCol = 1;
  size_t i = 0;
  auto copy = [&](size_t n) {
    for (size_t k = 0; k < n && i < s.size(); ++k, ++i) {
      out.Text += s[i];
      if (s[i] == '\n') {
        ++line;
        col = newCol = 1;
      } else {
        ++col;
        ++newCol;
      }
    }
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\'') { // a string: copied up to its closing quote
      size_t e = i + 1;
      while (e < s.size() && s[e] != '\'' && s[e] != '\n') ++e;
      copy(e - i + 1);
    } else if (c == '{') {
      const size_t e = s.find('}', i);
      copy(e == std::string::npos ? s.size() - i : e - i + 1);
    } else if (c == '(' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t e = s.find("*)", i + 2);
      copy(e == std::string::npos ? s.size() - i : e - i + 2);
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      const size_t e = s.find('\n', i);
      copy(e == std::string::npos ? s.size() - i : e - i);
    } else if (c == '<') {
      const size_t n = DataReference(s, i, r);
      if (!n) {
        copy(1);
        continue;
      }
      std::string inner = Trim(s.substr(i + 1, n - 2));
      const std::string call = "Get(" + QuotedStr(inner) + ")";
      out.Text += call;
      newCol += static_cast<int>(call.size());
      col += static_cast<int>(n);
      out.Shifts[line].push_back({newCol - 1, newCol - col});
      i += n;
    } else {
      copy(1);
    }
  }
  return out;
}

bool IsValueType(const std::string &typeName) {
  static const char *const kValueTypes[] = {
      "", "INTEGER", "STRING", "BOOLEAN", "DOUBLE", "TDATETIME", "TDATE", "TTIME", "CURRENCY", "VARIANT", "WORD",
      "EXTENDED", "REAL", "SINGLE", "INT64", "CARDINAL", "BYTE", "CHAR", "SHORTINT", "SMALLINT", "LONGINT",
      "LONGWORD", "ANSISTRING", "WIDESTRING", "UNICODESTRING", "ARRAY OF CONST", "ARRAY OF VARIANT"};
  const std::string u = UpperCase(Trim(typeName));
  for (const char *t : kValueTypes)
    if (u == t) return true;
  return false;
}

// ---------------------------------------------------------------- the report's objects

namespace {

class TfrxComponent : public TObject {
  TL_CLASS(TfrxComponent, TObject)
public:
  TReportBand *Band = nullptr;
  TReportObject *Object = nullptr;
};

class TfrxBand : public TfrxComponent {
  TL_CLASS(TfrxBand, TfrxComponent)
};

class TfrxFont : public TObject {
  TL_CLASS(TfrxFont, TObject)
public:
  TReportFont *Font = nullptr;
};

class TfrxView : public TfrxComponent {
  TL_CLASS(TfrxView, TfrxComponent)
};

class TfrxMemoView : public TfrxView {
  TL_CLASS(TfrxMemoView, TfrxView)
public:
  TfrxFont FontObject;
  TStringList Lines;
  bool LinesOut = false; // the line list was handed to the script
  void Sync() {
    if (!LinesOut) return;
    std::string t = Lines.Text();
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    Object->Text = t;
    LinesOut = false;
  }
};

TL_IMPLEMENT_CLASS(TfrxComponent, TObject)
TL_IMPLEMENT_CLASS(TfrxBand, TfrxComponent)
TL_IMPLEMENT_CLASS(TfrxFont, TObject)
TL_IMPLEMENT_CLASS(TfrxView, TfrxComponent)
TL_IMPLEMENT_CLASS(TfrxMemoView, TfrxView)

template <class T> T *As(TObject *o) {
  auto *t = dynamic_cast<T *>(o);
  if (!t) throw EInvalidCast("Invalid class typecast");
  return t;
}

// Millimetres in the engine; the script sees the designer's pixels (96 per inch).
constexpr double kPixelsPerMm = 96.0 / 25.4;
double ToPixels(double mm) { return mm * kPixelsPerMm; }
double ToMm(const TfsValue &v) { return v.AsFloat() / kPixelsPerMm; }

bool ValidName(const std::string &n) {
  if (n.empty() || !IdentStart(n[0])) return false;
  for (char c : n)
    if (!IdentChar(c)) return false;
  return true;
}

void RegisterClasses(TfsScript &S) {
  TfsClass *comp = S.AddClass("TfrxComponent", "TObject", TfrxComponent::StaticClass());
  comp->AddProperty("Name", "String", [](TObject *o, const TfsClass *, const std::string &) {
    auto *c = As<TfrxComponent>(o);
    return TfsValue::Str(c->Object ? c->Object->Name : c->Band->Name);
  });

  // Geometry and visibility, of bands and objects alike.
  struct TGeo {
    const char *Name;
    double TReportObject::*Obj;
  };
  for (const TGeo g : {TGeo{"Left", &TReportObject::Left}, TGeo{"Top", &TReportObject::Top},
                       TGeo{"Width", &TReportObject::Width}, TGeo{"Height", &TReportObject::Height}}) {
    auto member = g.Obj;
    const std::string name = g.Name;
    comp->AddProperty(
        g.Name, "Extended",
        [member, name](TObject *o, const TfsClass *, const std::string &) {
          auto *c = As<TfrxComponent>(o);
          if (c->Object) return TfsValue::Float(ToPixels(c->Object->*member));
          return TfsValue::Float(name == "Height" ? ToPixels(c->Band->Height) : 0.0);
        },
        [member, name](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
          auto *c = As<TfrxComponent>(o);
          const double mm = ToMm(v);
          if (mm < 0) throw EReportError("Een maat kan niet negatief zijn");
          if (c->Object) c->Object->*member = mm;
          else if (name == "Height") c->Band->Height = mm;
        });
  }
  comp->AddProperty(
      "Visible", "Boolean",
      [](TObject *o, const TfsClass *, const std::string &) {
        auto *c = As<TfrxComponent>(o);
        return TfsValue::Bool(c->Object ? c->Object->Visible : c->Band->Visible);
      },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
        auto *c = As<TfrxComponent>(o);
        (c->Object ? c->Object->Visible : c->Band->Visible) = v.AsBool();
      });

  S.AddClass("TfrxBand", "TfrxComponent", TfrxBand::StaticClass());
  S.AddClass("TfrxView", "TfrxComponent", TfrxView::StaticClass());

  TfsClass *font = S.AddClass("TfrxFont", "TObject", TfrxFont::StaticClass());
  struct TFlag {
    const char *Name;
    bool TReportFont::*Member;
  };
  for (const TFlag f : {TFlag{"Bold", &TReportFont::Bold}, TFlag{"Italic", &TReportFont::Italic},
                        TFlag{"Underline", &TReportFont::Underline}}) {
    auto m = f.Member;
    font->AddProperty(
        f.Name, "Boolean",
        [m](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Bool(As<TfrxFont>(o)->Font->*m); },
        [m](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TfrxFont>(o)->Font->*m = v.AsBool(); });
  }
  font->AddProperty(
      "Color", "Integer",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Int(As<TfrxFont>(o)->Font->Color); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
        As<TfrxFont>(o)->Font->Color = static_cast<uint32_t>(v.AsInt()) & 0xFFFFFFu;
      });
  font->AddProperty(
      "Size", "Integer",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Float(As<TfrxFont>(o)->Font->Size); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
        const double size = v.AsFloat();
        if (size <= 0 || size > 400) throw EReportError("Ongeldige lettergrootte: " + v.AsString());
        As<TfrxFont>(o)->Font->Size = size;
      });
  font->AddProperty(
      "Name", "String",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Str(As<TfrxFont>(o)->Font->Name); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TfrxFont>(o)->Font->Name = v.AsString(); });

  TfsClass *memo = S.AddClass("TfrxMemoView", "TfrxView", TfrxMemoView::StaticClass());
  auto getText = [](TObject *o, const TfsClass *, const std::string &) {
    auto *m = As<TfrxMemoView>(o);
    m->Sync();
    return TfsValue::Str(m->Object->Text);
  };
  auto setText = [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
    auto *m = As<TfrxMemoView>(o);
    m->LinesOut = false;
    m->Object->Text = v.AsString();
  };
  memo->AddProperty("Text", "String", getText, setText);
  memo->AddProperty("Memo", "TStrings", [](TObject *o, const TfsClass *, const std::string &) {
    auto *m = As<TfrxMemoView>(o);
    m->Sync();
    m->Lines.SetText(m->Object->Text);
    m->LinesOut = true;
    return TfsValue::Obj(&m->Lines);
  });
  memo->AddProperty("Lines", "TStrings", [](TObject *o, const TfsClass *, const std::string &) {
    auto *m = As<TfrxMemoView>(o);
    m->Sync();
    m->Lines.SetText(m->Object->Text);
    m->LinesOut = true;
    return TfsValue::Obj(&m->Lines);
  });
  memo->AddProperty("Font", "TfrxFont", [](TObject *o, const TfsClass *, const std::string &) {
    return TfsValue::Obj(&As<TfrxMemoView>(o)->FontObject);
  });
  memo->AddProperty(
      "DisplayFormat", "String",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Str(As<TfrxMemoView>(o)->Object->DisplayFormat); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
        As<TfrxMemoView>(o)->Object->DisplayFormat = v.AsString();
      });

  // The colours scripts name, where the program registers none.
  static const std::pair<const char *, int64_t> kColors[] = {
      {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
      {"clNavy", 0x800000},  {"clPurple", 0x800080}, {"clTeal", 0x808000},  {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},   {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF}};
  for (auto &[name, value] : kColors) {
    TfsScript::TLookup lk;
    if (!S.LookupName(UpperCase(name), lk)) S.AddConst(name, "TColor", TfsValue::Int(value));
  }
}

} // namespace

struct TScriptObjects::TImpl {
  std::vector<std::unique_ptr<TfrxComponent>> Objects;
  std::map<const void *, TfrxComponent *> ByTarget;
};

TScriptObjects::TScriptObjects() : F(std::make_unique<TImpl>()) {}
TScriptObjects::~TScriptObjects() = default;

void TScriptObjects::Register(TReport &report, TfsScript &engine) {
  F->Objects.clear();
  F->ByTarget.clear();
  RegisterClasses(engine);
  auto add = [&](std::unique_ptr<TfrxComponent> c, const std::string &name, const void *target) {
    TfrxComponent *raw = c.get();
    F->Objects.push_back(std::move(c));
    F->ByTarget[target] = raw;
    TfsScript::TLookup lk;
    if (ValidName(name) && !engine.LookupName(UpperCase(name), lk)) engine.AddObject(name, raw);
  };
  for (auto &bp : report.Bands()) {
    TReportBand *b = bp.get();
    auto band = std::make_unique<TfrxBand>();
    band->Band = b;
    add(std::move(band), b->Name, b);
    for (TReportObject &o : b->Objects) {
      std::unique_ptr<TfrxComponent> w;
      if (o.Kind == tl::report::okText || o.Kind == tl::report::okRichText) {
        auto m = std::make_unique<TfrxMemoView>();
        m->FontObject.Font = &o.Font;
        w = std::move(m);
      } else {
        w = std::make_unique<TfrxView>();
      }
      w->Band = b;
      w->Object = &o;
      add(std::move(w), o.Name, &o);
    }
  }
}

TObject *TScriptObjects::Sender(TReportBand *band, TReportObject *object) const {
  auto it = F->ByTarget.find(object ? static_cast<const void *>(object) : band);
  return it == F->ByTarget.end() ? nullptr : it->second;
}

TObject *TScriptObjects::Find(const std::string &name) const {
  for (auto &o : F->Objects)
    if (SameText(o->Object ? o->Object->Name : o->Band->Name, name) && !name.empty()) return o.get();
  return nullptr;
}

void TScriptObjects::SyncTexts() {
  for (auto &o : F->Objects)
    if (auto *m = dynamic_cast<TfrxMemoView *>(o.get())) m->Sync();
}

} // namespace tl::reportscript
