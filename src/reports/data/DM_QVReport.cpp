#include "reports/data/DM_QVReport.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Folders.h"

TL_IMPLEMENT_COMPONENT(TDMQVReport, TDMQuorvanel)
TL_REGISTER_CLASS(TDMQVReport)

namespace {

TfrxImageExport *ImageExport(TComponent *owner, const char *name, const char *ext) {
  auto *e = new TfrxImageExport(owner, ext);
  e->SetName(name);
  return e;
}

// The program version text ("24.1.0.0") as version, build and release.
void VersionParts(std::string &version, std::string &build, std::string &release) {
  const std::string full = tl::db::ProgramVersion();
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot; (dot = full.find('.', start)) != std::string::npos; start = dot + 1)
    parts.push_back(full.substr(start, dot - start));
  parts.push_back(full.substr(start));
  version = parts.size() >= 2 ? parts[0] + "." + parts[1] : full;
  build = parts.size() >= 3 ? parts[2] : "";
  release = parts.size() >= 4 ? parts[3] : "";
}

std::string FieldText(TDataSet &ds, const char *name) {
  TField *f = ds.FindField(name);
  return f && !f->IsNull() ? f->AsString() : std::string();
}

} // namespace

TDMQVReport::TDMQVReport(TComponent *owner) : TDMQuorvanel(owner) {
  frxPDFExport1 = new TfrxPDFExport(this);
  frxPDFExport1->SetName("frxPDFExport1");
  frxXLSExport1 = new TfrxXLSExport(this);
  frxXLSExport1->SetName("frxXLSExport1");
  frxHTMLExport1 = new TfrxHTMLExport(this);
  frxHTMLExport1->SetName("frxHTMLExport1");
  frxSimpleTextExport1 = new TfrxSimpleTextExport(this);
  frxSimpleTextExport1->SetName("frxSimpleTextExport1");
  frxJPEGExport1 = ImageExport(this, "frxJPEGExport1", ".jpg");
  frxBMPExport1 = ImageExport(this, "frxBMPExport1", ".bmp");
  auto make = [this](auto *&filter, const char *name) {
    filter = new std::remove_reference_t<decltype(*filter)>(this);
    filter->SetName(name);
  };
  make(frxRTFExport1, "frxRTFExport1");
  make(frxXMLExport1, "frxXMLExport1");
  make(frxCSVExport1, "frxCSVExport1");
  make(frxTIFFExport1, "frxTIFFExport1");
  make(frxGIFExport1, "frxGIFExport1");
  make(frxMailExport1, "frxMailExport1");
  frxBDEComponents = new TfrxBDEComponents(this);
  frxBDEComponents->SetName("frxBDEComponents");
  frxBDEComponents->SetDefaultDatabase("quorvanel");
  frxBDEComponents->SetDefaultSession("Default");

  kbmGeneralReport = new TkbmMemTable(this);
  kbmGeneralReport->SetName("kbmGeneralReport");
  auto &defs = kbmGeneralReport->FieldDefs();
  defs.Add("EmployerName", ftString, 100);
  defs.Add("Address", ftString, 100);
  defs.Add("HouseNumber", ftString, 20);
  defs.Add("ZipCode", ftString, 10);
  defs.Add("City", ftString, 100);
  defs.Add("PostAddress", ftString, 100);
  defs.Add("PostHouseNumber", ftString, 20);
  defs.Add("PostZipCode", ftString, 10);
  defs.Add("PostCity", ftString, 100);
  defs.Add("Phone", ftString, 50);
  defs.Add("Fax", ftString, 50);
  defs.Add("BookYear", ftInteger);
  defs.Add("User", ftString, 100);
  defs.Add("Version", ftString, 100);
  defs.Add("Ape", ftString, 20);
  defs.Add("Siret", ftString, 20);
  defs.Add("Urssaf", ftString, 20);
  defs.Add("OPCA", ftString, 20);
}

TDMQVReport::~TDMQVReport() = default;

void TDMQVReport::AfterConstruction() {
  DataModuleCreate();
  if (OnCreate) OnCreate(this);
}

void TDMQVReport::DataModuleCreate() {
  TDMQuorvanel::DataModuleCreate();
  Report = nullptr;
  Abort = false;
  DatabaseName = "Quorvanel";
  LoadGeneralData();
}

void TDMQVReport::GetRelationCommNumber(int RelationKind, int CommKind, std::string &Number, int SubKind) {
  Number.clear();
  // The relation views come with the relations; an administration without them has no numbers.
  if (!TableExists("VW_RELATION") || !TableExists("VW_REL_COMMUNICATION")) return;
  qryQv->Close();
  qryQv->SQL()->Clear();
  qryQv->SQL()->Add("select COM_NUMBER from VW_RELATION REL");
  qryQv->SQL()->Add("inner join VW_REL_COMMUNICATION RELCOM on REL.rel_id = RELCOM.rel_id");
  qryQv->SQL()->Add("where REL_KIND_ID = :RELKIND");
  qryQv->SQL()->Add("and COM_KIND_ID = :COMKIND");
  qryQv->SQL()->Add("and CN_MORE_ID = :SUBKIND");
  qryQv->ParamByName("RELKIND")->SetAsInteger(RelationKind);
  qryQv->ParamByName("COMKIND")->SetAsInteger(CommKind);
  qryQv->ParamByName("SUBKIND")->SetAsInteger(SubKind);
  qryQv->Open();
  if (!qryQv->Eof()) Number = qryQv->Fields()[0]->AsString();
  qryQv->Close();
}

void TDMQVReport::LoadGeneralData() {
  kbmGeneralReport->Close();
  kbmGeneralReport->CreateTable();
  kbmGeneralReport->Append();
  auto set = [this](const char *field, const Variant &v) { kbmGeneralReport->FieldByName(field)->SetValue(v); };

  if (FieldExists("ZZZ_BIJSLUITTABEL", "JAARTAL")) {
    qryQv->Close();
    qryQv->SQL()->SetText("select JAARTAL from ZZZ_BIJSLUITTABEL");
    qryQv->Open();
    if (!qryQv->Eof()) set("BookYear", qryQv->Fields()[0]->AsVariant());
    qryQv->Close();
  }
  qryQv->Close();
  qryQv->SQL()->SetText("select * from TBL_WERKGEVER_NAW");
  qryQv->Open();
  if (!qryQv->Eof()) {
    const std::pair<const char *, const char *> map[] = {
        {"EmployerName", "WG_NAAM"},        {"Address", "WG_ADRES"},         {"HouseNumber", "WG_HUISNUMMER"},
        {"ZipCode", "WG_POSTCODE"},         {"City", "WG_PLAATS"},           {"PostAddress", "WG_POSTADRES"},
        {"PostHouseNumber", "WG_POSTHUISNUMMER"}, {"PostZipCode", "WG_POSTPOSTCODE"}, {"PostCity", "WG_POSTPLAATS"},
        {"Phone", "WG_TELEFOON"},           {"Fax", "WG_TELEFAX"}};
    for (auto &[field, column] : map) set(field, Variant(FieldText(*qryQv, column)));
  }
  qryQv->Close();

  if (Session()) set("User", Variant(Session()->Username()));
  std::string version, build, release;
  VersionParts(version, build, release);
  set("Version", Variant(tl::db::TranslateTextVia("Versie") + " " + version + ", " + tl::db::TranslateTextVia("build") +
                         " " + build + ", " + tl::db::TranslateTextVia("release") + " " + release + "."));
  const std::pair<const char *, int> french[] = {{"Ape", 6}, {"Siret", 7}, {"Urssaf", 1}, {"OPCA", 12}};
  for (auto &[field, subKind] : french) {
    std::string number;
    GetRelationCommNumber(19, 22, number, subKind);
    set(field, Variant(number));
  }
  kbmGeneralReport->Post();
  ReportId = 0;
  ReportFrom = 0;
  ReportTo = 0;
  Concept = true;
}

TfrxReport *TDMQVReport::GetReport() {
  if (Report) return Report;
  TfrxReport *last = nullptr;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto *r = dynamic_cast<TfrxReport *>(Components(i))) last = r;
  return last;
}

void TDMQVReport::StoreReportDescription(int Id, int TabId, int ReportOrder, const std::string &Description,
                                         const std::string &Filter, const std::string &SortOrder,
                                         const std::string &Params, const std::string &Owner,
                                         const std::string *AsReadStamp) {
  qryQv->Close();
  TStrings *sql = qryQv->SQL();
  sql->Clear();
  sql->Add("update TBL_WORKFLOW_DESC ");
  sql->Add("set WFD_GROUP = :TABID,");
  sql->Add("WFD_REPORTORDER = :REPORTORDER,");
  sql->Add("WFD_DESCRIPTION = :DESCRIPTION, ");
  sql->Add("WFD_FILTER = :FILTER,");
  sql->Add("WFD_ORDER = :SORTORDER,");
  sql->Add("WFD_PARAMS = :PARAMS,");
  sql->Add("WFD_OWNED_BY = :OWNER, ");
  sql->Add("WFD_DATE_MODIFIED = \"NOW\" ");
  sql->Add("where ");
  sql->Add("  WFD_ID = :ID");
  if (AsReadStamp) {
    sql->Add("  and coalesce(cast(WFD_DATE_MODIFIED as varchar(30)), \"\") = :STAMP");
    qryQv->ParamByName("STAMP")->SetAsString(*AsReadStamp);
  }
  TParam *tab = qryQv->ParamByName("TABID");
  tab->SetDataType(ftInteger);
  if (TabId <= 0) tab->Clear();
  else tab->SetAsInteger(TabId);
  qryQv->ParamByName("REPORTORDER")->SetAsInteger(ReportOrder);
  qryQv->ParamByName("DESCRIPTION")->SetAsString(Description);
  qryQv->ParamByName("FILTER")->SetAsMemo(Filter);
  qryQv->ParamByName("SORTORDER")->SetAsMemo(SortOrder);
  qryQv->ParamByName("PARAMS")->SetAsMemo(Params);
  TParam *owner = qryQv->ParamByName("OWNER");
  owner->SetDataType(ftString);
  if (Owner.empty()) owner->Clear();
  else owner->SetAsString(Owner);
  qryQv->ParamByName("ID")->SetAsInteger(Id);
  if (AsReadStamp)
    tl::db::ExecAsRead(*qryQv);
  else
    qryQv->ExecSQL();
}

void TDMQVReport::Setup() {
  // The report log goes into the user's temporary folder.
  // A name in the user's private temporary folder (see the report function log).
  LogFileName = "reportlog.txt";
  if (TfrxReport *r = GetReport()) r->Engine().DataSets["kbmGeneralReport"] = kbmGeneralReport;
}

void TDMQVReport::ShowReport(bool Print) {
  TfrxReport *r = GetReport();
  if (!r) return;
  if (Print) r->Print();
  else r->ShowReport();
}

void TDMQVReport::OutputReport(int Kind) {
  TfrxReport *r = GetReport();
  if (!r) return;
  switch (Kind) {
  case 0: ShowReport(false); break;
  case 1:
    r->PrepareReport(false);
    r->Print();
    break;
  case 2:
    r->PrepareReport();
    r->Export(frxPDFExport1);
    break;
  case 3:
    frxPDFExport1->ShowDialog = false;
    frxPDFExport1->ShowProgress = false;
    r->PrepareReport();
    r->Export(frxPDFExport1);
    break;
  default: break;
  }
}

void TDMQVReport::ExportPdfToStream(int Kind, TStream *Stream) {
  if (Kind != 1) return;
  TfrxReport *r = GetReport();
  if (!r) return;
  frxPDFExport1->ShowDialog = false;
  frxPDFExport1->ShowProgress = false;
  frxPDFExport1->Stream = Stream;
  r->PrepareReport();
  r->Export(frxPDFExport1);
  frxPDFExport1->Stream = nullptr;
}

TDMQVReport *CreateReportModule(const std::string &className, TComponent *owner) {
  const TMetaClass *cls = GetClass(className);
  if (!cls || !cls->InheritsFrom(TDMQVReport::StaticClass()) || !cls->IsCreatable()) return nullptr;
  auto *module = static_cast<TDMQVReport *>(cls->Create(owner));
  TDMQuorvanel::FinishCreation(module);
  return module;
}
