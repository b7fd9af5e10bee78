#include "reports/data/frxClass.h"

#include "db/DBHooks.h"
#include "db/dm_Xml.h"
#include "platform/db/DB.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/fsScript.h"
#include "reports/data/frxScript.h"

using tl::reportscript::EfrxScriptError;
using tl::reportscript::IsValueType;
using tl::script::TfsArgs;
using tl::script::TfsKind;
using tl::script::TfsScript;
using tl::script::TfsValue;

TL_IMPLEMENT_CLASS(TfrxCustomExportFilter, TComponent)
TL_IMPLEMENT_CLASS(TfrxPDFExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxXLSExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxHTMLExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxSimpleTextExport, TfrxCustomExportFilter)
TL_IMPLEMENT_CLASS(TfrxImageExport, TfrxCustomExportFilter)
TL_IMPLEMENT_COMPONENT(TfrxReport, TComponent)

std::string TfrxCustomExportFilter::ExportToBytes(tl::report::TReport &) {
  throw EReportError("Dit exportformaat kan niet naar een stroom schrijven");
}

bool TfrxCustomExportFilter::Export(tl::report::TReport &report) {
  report.EnsurePrepared();
  if (Stream) {
    const std::string bytes = ExportToBytes(report);
    Stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return true;
  }
  std::string file = FileName;
  if (ShowDialog) {
    TXmlSaveDialog dlg;
    dlg.DefaultExt = DefaultExt();
    dlg.Filter = FilterDesc();
    dlg.Title = "";
    dlg.FileName = FileName;
    dlg.InitialDir = ExtractFilePath(FileName);
    // The dialog of the data modules' exports; without a user interface it answers "cancelled".
    const tl::db::TSaveDialogHook hook = tl::db::SetSaveDialogHook(nullptr);
    tl::db::SetSaveDialogHook(hook);
    if (!hook || !hook(dlg) || dlg.FileName.empty()) return false;
    file = dlg.FileName;
    if (ExtractFileExt(file).empty()) file += DefaultExt();
  }
  if (file.empty()) throw EReportError("Er is geen bestandsnaam voor de export opgegeven");
  ExportToFile(report, file);
  return true;
}

void TfrxPDFExport::ExportToFile(tl::report::TReport &report, const std::string &fileName) {
  report.SaveToPdf(fileName);
}

TfrxReport::TfrxReport(TComponent *owner)
    : TComponent(owner), FEngine(std::make_unique<tl::report::TReport>()),
      FScriptObjects(std::make_unique<tl::reportscript::TScriptObjects>()),
      FPreparedScript(std::make_unique<tl::reportscript::TPreparedScript>()), ReportOptions{FEngine->Title} {
  FEngine->OnPrepareScript = [this](tl::report::TReport &) { PrepareScript(); };
  FEngine->OnScriptEvent = [this](const std::string &procedure, tl::report::TReportBand *band,
                                  tl::report::TReportObject *object) { RunScriptEvent(procedure, band, object); };
  FEngine->OnKnowsName = [this](const std::string &name) { return ScriptKnowsName(name); };
  FEngine->OnUserFunction = [this](const std::string &name, const std::vector<Variant> &args, Variant &result) {
    return AnswerFunction(name, args, result);
  };
}

TfrxReport::~TfrxReport() {
  FScript.reset(); // before the objects its variables name
}

void TfrxReport::PrepareReport(bool ClearLastReport) { FEngine->Prepare(!ClearLastReport); }

void TfrxReport::ShowReport() {
  FEngine->Prepare();
  FEngine->ShowPreview();
}

void TfrxReport::Print() { FEngine->Print(); }

bool TfrxReport::Export(TfrxCustomExportFilter *filter) { return filter && filter->Export(*FEngine); }

void TfrxReport::RemoveMissingDataSets() {
  auto &sets = FEngine->DataSets;
  for (auto it = sets.begin(); it != sets.end();)
    it = it->second ? std::next(it) : sets.erase(it);
}

void TfrxReport::LoadFromStream(TStream *Stream) {
  std::string bytes(static_cast<size_t>(Stream->Size() - Stream->Position()), '\0');
  if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  FEngine->LoadFromXml(bytes);
}

void TfrxReport::SaveToStream(TStream *Stream) {
  const std::string xml = FEngine->SaveToXml();
  Stream->WriteBuffer(xml.data(), static_cast<int64_t>(xml.size()));
}

void TfrxReport::AddFunction(const std::string &Declaration, const std::string &Category,
                             const std::string &Description) {
  // Modules register their functions on every setup; a function is offered once.
  for (auto &f : FEngine->Functions)
    if (f.Declaration == Declaration) return;
  FEngine->Functions.push_back({Declaration, Category, Description});
}

TObject *TfrxReport::FindObject(const std::string &Name) const { return FScriptObjects->Find(Name); }

// ---------------------------------------------------------------- the report script

namespace {

using tl::db::Tr;

// A declaration as the script engine reads it; some stored declarations carry stray characters
// after the result type ("...): string;);"), which the script engine does not accept.
bool ParseAddedDeclaration(const std::string &declaration, tl::script::TfsDeclaration &out, std::string &accepted) {
  std::string text = Trim(declaration);
  for (int tries = 0; tries < 4 && !text.empty(); ++tries) {
    try {
      out = tl::script::ParseDeclaration(text);
      accepted = text;
      return true;
    } catch (const tl::script::EfsCompileError &) {
      const size_t semi = text.rfind(';');
      if (semi == std::string::npos) return false;
      text = TrimRight(text.substr(0, semi));
    }
  }
  return false;
}

} // namespace

const TReportFunctionInfoParsed *TfrxReport::FindAddedFunction(const std::string &upperName) const {
  for (auto &f : FParsedFunctions)
    if (f.UpperName == upperName) return &f;
  return nullptr;
}

void TfrxReport::ScriptFailed(const std::exception &e, const std::string &where) {
  int line = 0, col = 0;
  std::string msg = e.what();
  if (auto *rt = dynamic_cast<const tl::script::EfsRuntimeError *>(&e)) {
    line = rt->Line;
    col = FPreparedScript->OriginalCol(rt->Line, rt->Col);
    msg = rt->Original;
  }
  if (where.empty())
    throw EfrxScriptError(Format(Tr("Fout bij het uitvoeren van het rapportscript op regel %d, kolom %d: %s"),
                                 {line, col, msg}),
                          line, col);
  throw EfrxScriptError(Format(Tr("Fout bij het uitvoeren van %s in het rapportscript op regel %d, kolom %d: %s"),
                               {where, line, col, msg}),
                        line, col);
}

namespace {

// What the program receives of a script value: objects as integers.
Variant ProgramValue(const TfsValue &given, const std::string &type, std::set<intptr_t> &handles) {
  const TfsValue &v = given.Kind == TfsKind::Ref ? *given.P : given;
  if (v.Kind == TfsKind::Obj) {
    const auto h = reinterpret_cast<intptr_t>(v.O);
    if (h) handles.insert(h);
    return Variant(static_cast<long long>(h));
  }
  // Anything but an object where an object is declared arrives as nil: the program never takes a
  // number from a script for an object.
  if (!IsValueType(type)) return Variant(0LL);
  return v.ToVariant();
}

// What the script receives of a program value.
TfsValue ScriptValue(const Variant &v, const std::string &type, std::set<intptr_t> &handles) {
  if (!IsValueType(type)) {
    if (!v.IsOrdinal()) return TfsValue::Obj(nullptr);
    const auto h = static_cast<intptr_t>(v.AsInt64());
    if (h) handles.insert(h);
    return TfsValue::Obj(reinterpret_cast<TObject *>(h));
  }
  return TfsValue::FromVariant(v);
}

} // namespace

void TfrxReport::PrepareScript() {
  using tl::report::TReportBand;
  FScript.reset();
  FObjectHandles.clear();
  FParsedFunctions.clear();
  *FPreparedScript = {};

  for (auto &info : FEngine->Functions) {
    tl::script::TfsDeclaration d;
    TReportFunctionInfoParsed p;
    if (!ParseAddedDeclaration(info.Declaration, d, p.Declaration)) continue;
    p.UpperName = UpperCase(d.Name);
    for (auto &param : d.Params) {
      p.ParamTypes.push_back(param.TypeName);
      p.VarParams.push_back(param.IsVar);
    }
    p.ResultType = d.ResultType;
    p.Category = info.Category;
    p.Description = info.Description;
    FParsedFunctions.push_back(std::move(p));
  }

  // The procedures the bands and objects name, with what names them.
  std::vector<std::pair<std::string, std::string>> events;
  for (auto &b : FEngine->Bands()) {
    for (const std::string *e : {&b->ScriptOnBeforePrint, &b->ScriptOnAfterPrint})
      if (!Trim(*e).empty()) events.push_back({Trim(*e), b->Name});
    for (auto &o : b->Objects)
      if (!Trim(o.ScriptOnBeforePrint).empty()) events.push_back({Trim(o.ScriptOnBeforePrint), o.Name});
  }
  if (FEngine->ScriptAwaitingAcceptance && !Trim(FEngine->Script).empty())
    throw EReportError(Tr("Het script van dit geïmporteerde rapport wordt pas uitgevoerd als een gebruiker met het recht "
                          "om rapporten te ontwerpen de import heeft geaccepteerd."));
  if (Trim(FEngine->Script).empty()) {
    if (!events.empty())
      throw EReportError(Format(Tr("Het rapportscript heeft geen procedure %s (gebeurtenis van %s)"),
                                {events.front().first, events.front().second}));
    return;
  }

  auto s = std::make_unique<TfsScript>();
  s->SetParent(&tl::script::fsGlobalUnit());
  for (size_t i = 0; i < FParsedFunctions.size(); ++i) {
    const auto &f = FParsedFunctions[i];
    s->AddFunction(
        f.Declaration,
        [this, i](TfsArgs &a) -> TfsValue {
          const auto &fn = FParsedFunctions[i];
          std::vector<Variant> params;
          for (size_t k = 0; k < a.size(); ++k)
            params.push_back(ProgramValue(a[k], k < fn.ParamTypes.size() ? fn.ParamTypes[k] : "Variant", FObjectHandles));
          Variant r = OnUserFunction ? OnUserFunction(fn.UpperName, params) : Variant();
          for (size_t k = 0; k < a.size() && k < fn.VarParams.size() && k < params.size(); ++k)
            if (fn.VarParams[k]) a[k] = ScriptValue(params[k], fn.ParamTypes[k], FObjectHandles);
          if (fn.ResultType.empty()) return TfsValue();
          return ScriptValue(r, fn.ResultType, FObjectHandles);
        },
        f.Category, f.Description);
  }
  // The report's variables and data fields, as <...> and Get write them.
  s->AddFunction("function Get(Name: String): Variant", [this](TfsArgs &a) {
    return TfsValue::FromVariant(FEngine->Calc(a[0].AsString()));
  });
  FScriptObjects->Register(*FEngine, *s);
  auto addObject = [&](const std::string &name, TObject *o) {
    TfsScript::TLookup lk;
    if (o && !name.empty() && !s->LookupName(UpperCase(name), lk)) s->AddObject(name, o);
  };
  for (auto &c : FEngine->DataComponents()) addObject(c->Name(), dynamic_cast<TObject *>(c.get()));
  for (auto &[name, ds] : FEngine->DataSets) addObject(name, static_cast<TObject *>(ds));

  *FPreparedScript = tl::reportscript::RewriteScript(FEngine->Script, *FEngine);
  s->SetLines(FPreparedScript->Text);
  if (!s->Compile()) {
    const int line = s->ErrorLine(), col = FPreparedScript->OriginalCol(s->ErrorLine(), s->ErrorCol());
    throw EfrxScriptError(
        Format(Tr("Fout in het rapportscript op regel %d, kolom %d: %s"), {line, col, s->ErrorMsg()}), line, col);
  }
  for (auto &[procedure, owner] : events)
    if (!s->HasProcedure(procedure))
      throw EReportError(
          Format(Tr("Het rapportscript heeft geen procedure %s (gebeurtenis van %s)"), {procedure, owner}));
  FScript = std::move(s);
  try {
    FScript->Execute();
  } catch (const std::exception &e) {
    ScriptFailed(e, "");
  }
  FScriptObjects->SyncTexts();
}

void TfrxReport::RunScriptEvent(const std::string &procedure, tl::report::TReportBand *band,
                                tl::report::TReportObject *object) {
  if (!FScript) return; // checked when the script was prepared
  TObject *sender = FScriptObjects->Sender(band, object);
  try {
    TfsArgs args{TfsValue::Obj(sender)};
    try {
      FScript->CallFunction(Trim(procedure), args);
    } catch (const tl::script::EfsRuntimeError &) {
      throw;
    } catch (const Exception &e) {
      // A handler declared without Sender.
      if (e.Message() != "Too many actual parameters") throw;
      FScript->CallFunction(Trim(procedure));
    }
  } catch (const std::exception &e) {
    ScriptFailed(e, Trim(procedure));
  }
  FScriptObjects->SyncTexts();
}

bool TfrxReport::ScriptKnowsName(const std::string &upperName) const {
  if (FindAddedFunction(upperName)) return true;
  if (!FScript) return false;
  if (FScript->HasProcedure(upperName)) return true;
  TfsValue v;
  if (!FScript->GetWatchValue(upperName, v)) return false;
  switch (v.Kind) {
  case TfsKind::Int:
  case TfsKind::Float:
  case TfsKind::Bool:
  case TfsKind::Str:
  case TfsKind::Null:
  case TfsKind::Empty: return true;
  default: return false;
  }
}

bool TfrxReport::AnswerFunction(const std::string &upperName, const std::vector<Variant> &args, Variant &result) {
  if (FScript && FScript->HasProcedure(upperName)) {
    TfsArgs a;
    for (const Variant &v : args) a.push_back(TfsValue::FromVariant(v));
    const bool nested = FScript->Running();
    try {
      result = ProgramValue(FScript->CallFunction(upperName, a), "Variant", FObjectHandles);
    } catch (const std::exception &e) {
      if (nested) throw;
      ScriptFailed(e, upperName);
    }
    return true;
  }
  if (const TReportFunctionInfoParsed *f = FindAddedFunction(upperName)) {
    std::vector<Variant> params = args;
    // Expressions hold no objects: only objects the program handed out pass as such.
    for (size_t k = 0; k < params.size() && k < f->ParamTypes.size(); ++k)
      if (!IsValueType(f->ParamTypes[k]) &&
          !(params[k].IsOrdinal() && FObjectHandles.count(static_cast<intptr_t>(params[k].AsInt64()))))
        params[k] = Variant(0LL);
    result = OnUserFunction ? OnUserFunction(upperName, params) : Variant();
    if (!IsValueType(f->ResultType) && result.IsOrdinal() && result.AsInt64())
      FObjectHandles.insert(static_cast<intptr_t>(result.AsInt64()));
    return true;
  }
  if (FScript && ScriptKnowsName(upperName)) {
    TfsValue v;
    FScript->GetWatchValue(upperName, v);
    result = v.ToVariant();
    return true;
  }
  return false;
}
