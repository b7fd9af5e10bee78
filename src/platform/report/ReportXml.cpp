// Report definitions in our XML format: one <report> with its <page>, <variable>s and <band>s,
// each band holding its printable objects in order.

#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/db/DB.h"
#include "platform/report/ReportImpl.h"
#include "platform/rtl/FileUtils.h"

namespace tl::report {

namespace {

const char *const kObjectTags[] = {"text", "line", "shape", "picture", "richtext", "checkbox"};
const char *const kShapeNames[] = {"rectangle", "ellipse", "horline", "vertline", "topandbottom", "rightandleft", "roundrect"};
const char *const kAlignNames[] = {"left", "right", "center"};

QString Q(const std::string &s) { return QString::fromStdString(s); }
QString Num(double d) { return QString::number(d, 'g', 10); }
QString Bool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
QString Color(uint32_t c) { return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')); }

class TAttrs {
public:
  explicit TAttrs(const QXmlStreamAttributes &a) : A(a) {}
  bool Has(const char *n) const { return A.hasAttribute(QLatin1String(n)); }
  std::string Str(const char *n, const std::string &def = "") const {
    return Has(n) ? A.value(QLatin1String(n)).toString().toStdString() : def;
  }
  double Dbl(const char *n, double def) const {
    if (!Has(n)) return def;
    bool ok = false;
    const double d = A.value(QLatin1String(n)).toDouble(&ok);
    if (!ok) throw EReportError("Ongeldig getal in rapportdefinitie: " + std::string(n) + "=\"" + Str(n) + "\"");
    return d;
  }
  bool Bln(const char *n, bool def) const {
    if (!Has(n)) return def;
    const std::string v = Str(n);
    return v == "1" || SameText(v, "true");
  }
  uint32_t Col(const char *n, uint32_t def) const {
    if (!Has(n)) return def;
    std::string v = Str(n);
    if (!v.empty() && v[0] == '#') v.erase(0, 1);
    bool ok = false;
    const uint32_t c = QString::fromStdString(v).toUInt(&ok, 16);
    if (!ok) throw EReportError("Ongeldige kleur in rapportdefinitie: " + Str(n));
    return c;
  }
  template <size_t N> int Enum(const char *n, const char *const (&names)[N], int def) const {
    if (!Has(n)) return def;
    const std::string v = Str(n);
    for (size_t i = 0; i < N; ++i)
      if (SameText(v, names[i])) return static_cast<int>(i);
    throw EReportError("Ongeldige waarde in rapportdefinitie: " + std::string(n) + "=\"" + v + "\"");
  }

private:
  const QXmlStreamAttributes &A;
};

} // namespace

std::string TReport::SaveToXml() const {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.setAutoFormatting(true);
  w.writeStartDocument();
  w.writeStartElement("report");
  w.writeAttribute("version", "1");
  w.writeAttribute("title", Q(Title));
  w.writeAttribute("titleBeforeHeader", Bool(TitleBeforeHeader));
  w.writeEmptyElement("page");
  w.writeAttribute("paper", Q(Page.PaperName));
  w.writeAttribute("width", Num(Page.PaperWidth));
  w.writeAttribute("height", Num(Page.PaperHeight));
  w.writeAttribute("orientation", Page.Landscape ? "landscape" : "portrait");
  w.writeAttribute("marginLeft", Num(Page.MarginLeft));
  w.writeAttribute("marginTop", Num(Page.MarginTop));
  w.writeAttribute("marginRight", Num(Page.MarginRight));
  w.writeAttribute("marginBottom", Num(Page.MarginBottom));
  if (!Script.empty()) w.writeTextElement("script", Q(Script));
  if (ScriptAwaitingAcceptance) w.writeEmptyElement("scriptAwaitingAcceptance");
  for (auto &[name, value] : Variables) {
    w.writeStartElement("variable");
    w.writeAttribute("name", Q(name));
    w.writeAttribute("type", value.IsString() ? "string" : (value.IsNullOrEmpty() ? "null" : "number"));
    if (!value.IsNullOrEmpty()) w.writeCharacters(value.IsString() ? Q(value.AsString()) : Num(value.AsFloat()));
    w.writeEndElement();
  }
  for (auto &c : FDataComponents) {
    w.writeStartElement("data");
    w.writeAttribute("class", Q(c->ClassName()));
    w.writeAttribute("name", Q(c->Name()));
    for (auto &[name, value] : c->StoredProperties()) {
      w.writeStartElement("property");
      w.writeAttribute("name", Q(name));
      w.writeCharacters(Q(value));
      w.writeEndElement();
    }
    for (auto &[collection, items] : c->StoredCollections())
      for (auto &item : items) {
        w.writeStartElement("item");
        w.writeAttribute("collection", Q(collection));
        for (auto &[name, value] : item) {
          w.writeStartElement("value");
          w.writeAttribute("name", Q(name));
          w.writeCharacters(Q(value));
          w.writeEndElement();
        }
        w.writeEndElement();
      }
    w.writeEndElement();
  }
  for (auto &b : FBands) {
    w.writeStartElement("band");
    w.writeAttribute("kind", BandKindName(b->Kind));
    w.writeAttribute("name", Q(b->Name));
    w.writeAttribute("height", Num(b->Height));
    if (!b->Visible) w.writeAttribute("visible", "0");
    if (b->DataSet) {
      std::string dsName = b->DataSet->Name();
      for (auto &[n, ds] : DataSets)
        if (ds == b->DataSet) dsName = n;
      w.writeAttribute("dataset", Q(dsName));
    }
    if (!b->Master.empty()) w.writeAttribute("master", Q(b->Master));
    if (!b->DataBand.empty()) w.writeAttribute("dataBand", Q(b->DataBand));
    if (!b->Condition.empty()) w.writeAttribute("condition", Q(b->Condition));
    if (!b->GroupHeader.empty()) w.writeAttribute("groupHeader", Q(b->GroupHeader));
    if (!b->Child.empty()) w.writeAttribute("child", Q(b->Child));
    if (b->StartNewPage) w.writeAttribute("startNewPage", "1");
    if (!b->PrintOnFirstPage) w.writeAttribute("printOnFirstPage", "0");
    if (!b->PrintOnLastPage) w.writeAttribute("printOnLastPage", "0");
    if (b->PrintIfEmpty) w.writeAttribute("printIfEmpty", "1");
    if (!b->ScriptOnBeforePrint.empty()) w.writeAttribute("onBeforePrint", Q(b->ScriptOnBeforePrint));
    if (!b->ScriptOnAfterPrint.empty()) w.writeAttribute("onAfterPrint", Q(b->ScriptOnAfterPrint));
    for (auto &o : b->Objects) {
      w.writeStartElement(kObjectTags[o.Kind]);
      if (!o.Name.empty()) w.writeAttribute("name", Q(o.Name));
      w.writeAttribute("left", Num(o.Left));
      w.writeAttribute("top", Num(o.Top));
      w.writeAttribute("width", Num(o.Width));
      w.writeAttribute("height", Num(o.Height));
      if (!o.Visible) w.writeAttribute("visible", "0");
      if (!o.ScriptOnBeforePrint.empty()) w.writeAttribute("onBeforePrint", Q(o.ScriptOnBeforePrint));
      if (o.Kind == okText || o.Kind == okRichText) {
        w.writeAttribute("font", Q(o.Font.Name));
        w.writeAttribute("size", Num(o.Font.Size));
        if (o.Font.Bold) w.writeAttribute("bold", "1");
        if (o.Font.Italic) w.writeAttribute("italic", "1");
        if (o.Font.Underline) w.writeAttribute("underline", "1");
        if (o.Font.Color) w.writeAttribute("color", Color(o.Font.Color));
      }
      if (o.Kind == okText) {
        if (o.Alignment != taLeftJustify) w.writeAttribute("align", kAlignNames[o.Alignment]);
        if (o.WordWrap) w.writeAttribute("wordWrap", "1");
        if (!o.DisplayFormat.empty()) w.writeAttribute("format", Q(o.DisplayFormat));
      }
      if (o.Kind == okLine || o.Kind == okShape || o.Kind == okCheckBox) {
        if (o.Kind == okShape) w.writeAttribute("shape", kShapeNames[o.Shape]);
        if (o.Kind == okLine) w.writeAttribute("vertical", Bool(o.Shape == skVertLine));
        w.writeAttribute("penWidth", Num(o.PenWidth));
        if (o.PenColor) w.writeAttribute("penColor", Color(o.PenColor));
        if (o.Filled) w.writeAttribute("brushColor", Color(o.BrushColor));
      }
      if (o.Kind == okCheckBox) {
        w.writeAttribute("checkedValue", Q(o.CheckedValue));
        w.writeAttribute("uncheckedValue", Q(o.UncheckedValue));
      }
      if (o.Kind == okPicture) {
        w.writeAttribute("keepAspect", Bool(o.KeepAspect));
        if (o.Picture)
          w.writeCharacters(QByteArray(o.Picture->data(), static_cast<qsizetype>(o.Picture->size())).toBase64());
      } else if (o.Kind == okText || o.Kind == okRichText || o.Kind == okCheckBox) {
        w.writeCharacters(Q(o.Text));
      }
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return std::string(out.constData(), static_cast<size_t>(out.size()));
}

void TReport::LoadFromXml(const std::string &xml) {
  QXmlStreamReader r(QByteArray::fromStdString(xml));
  TReport tmp; // read whole before replacing what we have: a bad file changes nothing
  tmp.DataSets = DataSets;
  for (auto &c : FDataComponents) tmp.DataSets.erase(c->Name());
  bool seenReport = false;
  TReportBand *band = nullptr;
  TReportDataComponent *component = nullptr;
  std::string collection;
  TDataItemValues item;
  bool inItem = false;
  auto endItem = [&] {
    if (inItem && component) component->ReadCollectionItem(collection, item);
    inItem = false;
    item.clear();
  };
  while (!r.atEnd()) {
    r.readNext();
    if (r.isEndElement() && r.name() == QLatin1String("item")) endItem();
    if (!r.isStartElement()) continue;
    const std::string tag = r.name().toString().toStdString();
    TAttrs a(r.attributes());
    if (tag == "report") {
      seenReport = true;
      tmp.Title = a.Str("title");
      tmp.TitleBeforeHeader = a.Bln("titleBeforeHeader", false);
    } else if (!seenReport) {
      break;
    } else if (tag == "page") {
      tmp.Page.PaperName = a.Str("paper", "A4");
      tmp.Page.PaperWidth = a.Dbl("width", 210);
      tmp.Page.PaperHeight = a.Dbl("height", 297);
      tmp.Page.Landscape = SameText(a.Str("orientation", "portrait"), "landscape");
      tmp.Page.MarginLeft = a.Dbl("marginLeft", 10);
      tmp.Page.MarginTop = a.Dbl("marginTop", 10);
      tmp.Page.MarginRight = a.Dbl("marginRight", 10);
      tmp.Page.MarginBottom = a.Dbl("marginBottom", 10);
    } else if (tag == "script") {
      tmp.Script = r.readElementText().toStdString();
    } else if (tag == "scriptAwaitingAcceptance") {
      tmp.ScriptAwaitingAcceptance = true;
    } else if (tag == "variable") {
      const std::string name = a.Str("name"), type = a.Str("type", "string");
      const std::string text = r.readElementText().toStdString();
      if (type == "number") {
        bool ok = false;
        const double d = QString::fromStdString(text).toDouble(&ok);
        if (!ok)
          throw EReportError("Ongeldig getal voor variabele " + name + ": " + text);
        tmp.Variables[name] = Variant(d);
      } else if (type == "null") {
        tmp.Variables[name] = Variant::Null();
      } else {
        tmp.Variables[name] = Variant(text);
      }
    } else if (tag == "data") {
      const std::string cls = a.Str("class"), name = a.Str("name");
      auto c = CreateDataComponent(cls);
      if (!c) throw EReportError("Onbekende datacomponent in rapportdefinitie: " + cls);
      c->SetName(name);
      component = &tmp.AddDataComponent(std::move(c));
      band = nullptr;
    } else if (tag == "property") {
      if (!component) throw EReportError("Eigenschap buiten een datacomponent in rapportdefinitie");
      const std::string name = a.Str("name");
      component->ReadProperty(name, r.readElementText().toStdString());
    } else if (tag == "item") {
      if (!component) throw EReportError("Element buiten een datacomponent in rapportdefinitie");
      endItem();
      collection = a.Str("collection");
      inItem = true;
    } else if (tag == "value") {
      if (!inItem) throw EReportError("Waarde buiten een element in rapportdefinitie");
      const std::string name = a.Str("name");
      item.emplace_back(name, r.readElementText().toStdString());
    } else if (tag == "band") {
      component = nullptr;
      TBandKind kind;
      if (!BandKindFromName(a.Str("kind"), kind)) throw EReportError("Onbekende bandsoort: " + a.Str("kind"));
      band = &tmp.AddBand(kind, a.Str("name"), a.Dbl("height", 5));
      band->Visible = a.Bln("visible", true);
      if (a.Has("dataset")) {
        const std::string ds = a.Str("dataset");
        for (auto &[n, set] : tmp.DataSets)
          if (SameText(n, ds)) band->DataSet = set;
        if (!band->DataSet) throw EReportError("Dataset '" + ds + "' is niet bekend bij dit rapport");
      }
      band->Master = a.Str("master");
      band->DataBand = a.Str("dataBand");
      band->Condition = a.Str("condition");
      band->GroupHeader = a.Str("groupHeader");
      band->Child = a.Str("child");
      band->StartNewPage = a.Bln("startNewPage", false);
      band->PrintOnFirstPage = a.Bln("printOnFirstPage", true);
      band->PrintOnLastPage = a.Bln("printOnLastPage", true);
      band->PrintIfEmpty = a.Bln("printIfEmpty", false);
      band->ScriptOnBeforePrint = a.Str("onBeforePrint");
      band->ScriptOnAfterPrint = a.Str("onAfterPrint");
    } else {
      int kind = -1;
      for (int i = 0; i < 6; ++i)
        if (tag == kObjectTags[i]) kind = i;
      if (kind < 0) throw EReportError("Onbekend element in rapportdefinitie: " + tag);
      if (!band) throw EReportError("Object buiten een band in rapportdefinitie");
      TReportObject o;
      o.Kind = static_cast<TObjectKind>(kind);
      o.Name = a.Str("name");
      o.Left = a.Dbl("left", 0);
      o.Top = a.Dbl("top", 0);
      o.Width = a.Dbl("width", 0);
      o.Height = a.Dbl("height", 0);
      o.Visible = a.Bln("visible", true);
      o.ScriptOnBeforePrint = a.Str("onBeforePrint");
      o.Font.Name = a.Str("font", "Arial");
      o.Font.Size = a.Dbl("size", 10);
      o.Font.Bold = a.Bln("bold", false);
      o.Font.Italic = a.Bln("italic", false);
      o.Font.Underline = a.Bln("underline", false);
      o.Font.Color = a.Col("color", 0);
      o.Alignment = static_cast<TTextAlign>(a.Enum("align", kAlignNames, 0));
      o.WordWrap = a.Bln("wordWrap", false);
      o.DisplayFormat = a.Str("format");
      o.Shape = static_cast<TShapeKind>(a.Enum("shape", kShapeNames, 0));
      if (o.Kind == okLine) o.Shape = a.Bln("vertical", false) ? skVertLine : skHorLine;
      o.PenWidth = a.Dbl("penWidth", 0.2);
      o.PenColor = a.Col("penColor", 0);
      o.Filled = a.Has("brushColor");
      o.BrushColor = a.Col("brushColor", 0xFFFFFF);
      o.CheckedValue = a.Str("checkedValue", "T");
      o.UncheckedValue = a.Str("uncheckedValue", "F");
      o.KeepAspect = a.Bln("keepAspect", true);
      const QString body = r.readElementText(QXmlStreamReader::IncludeChildElements);
      if (o.Kind == okPicture) {
        const QByteArray bytes = QByteArray::fromBase64(body.toLatin1());
        o.Picture = std::make_shared<const std::string>(bytes.constData(), static_cast<size_t>(bytes.size()));
      } else if (o.Kind != okLine && o.Kind != okShape) {
        o.Text = body.toStdString();
      }
      band->Objects.push_back(std::move(o));
    }
  }
  if (r.hasError()) throw EReportError("Rapportdefinitie is geen geldige XML: " + r.errorString().toStdString());
  if (!seenReport) throw EReportError("Geen rapportdefinitie: het element <report> ontbreekt");
  Title = tmp.Title;
  TitleBeforeHeader = tmp.TitleBeforeHeader;
  Script = tmp.Script;
  ScriptAwaitingAcceptance = tmp.ScriptAwaitingAcceptance;
  Page = tmp.Page;
  Variables = tmp.Variables;
  FBands = std::move(tmp.FBands);
  for (auto &c : FDataComponents) DataSets.erase(c->Name());
  FDataComponents = std::move(tmp.FDataComponents);
  for (auto &c : FDataComponents)
    if (c->DataSet()) DataSets[c->Name()] = c->DataSet();
  for (auto &c : FDataComponents) c->Loaded(*this);
  FPages.clear();
  FPrepared = false;
}

void TReport::SaveToFile(const std::string &fileName) const { WriteFileAtomic(fileName, SaveToXml()); }
void TReport::LoadFromFile(const std::string &fileName) { LoadFromXml(ReadFileBytes(fileName)); }

} // namespace tl::report
