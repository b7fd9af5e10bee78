// The report script function library: the program's functions that the designable reports'
// scripts call, registered on the report by RegisterScriptFunctions and answered by
// frxReportUserFunction. Arguments arrive as variants in declaration order; objects travel as
// integers (the report component hands out and takes back only objects the program gave).

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include "core/objects/AlgDates.h"
#include "core/objects/AlgFiles.h"
#include "core/objects/AlgUtils.h"
#include "core/objects/docDate.h"
#include "core/objects/docLog.h"
#include "core/objects/docNumberFormat.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/ScriptConnection.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Folders.h"
#include "reports/data/ReportItems.h"
#include "reports/data/frxBDEComponents.h"
#include "reports/design/DM_QVDesignReport.h"
#include "reports/design/DM_QVDesignSchedulingReport.h"
#include "reports/overview/Frm_QvOverzichten.h"
#include "ui/Frm_LoadData.h"
#include "ui/un_Translate.h"

namespace {

struct TScriptFunction {
  const char *Declaration, *Category, *Description;
};

// In the order the designer's function tree lists them.
const TScriptFunction kDesignFunctions[] = {
    {"function GetDatabaseName: String", "Quorvanel methods", "GetDatabaseName"},
    {"function GetConcept: boolean", "Quorvanel methods", "GetConcept"},
    {"function FromDate:TDateTime", "Quorvanel methods", "Use this function to get the from date"},
    {"function UntilDate:TDateTime", "Quorvanel methods", "Use this function to get until date"},
    {"function UseOrganization: Boolean", "Quorvanel methods", "Detect if organization units are used"},
    {"function UserCode: Integer", "Quorvanel methods", "Code of logged in user"},
    {"function OrginzationRelationTypes: String", "Quorvanel methods", "comma seperated list of all used relation types in organisationunits"},
    {"function OrgUnitRelationName(OrgUnitId:Integer): String", "Quorvanel methods", "Name of Organzation Unit"},
    {"function OrgUnitComNbr(OrgUnitId:Integer;ComType:Integer): String", "Quorvanel methods", "Communication number of an Organzation Unit"},
    {"function OrgUnitAddress(OrgUnitId:Integer;AddressType:Integer): String", "Quorvanel methods", "Address of an Organzation Unit"},
    {"function DatasetOpen(DataSetName: String): Integer", "Quorvanel methods", "Use this function to open an dataset"},
    {"function GetfrxDBDataSet(DatasetName: String):TDataset", "Quorvanel methods", "Use this function to return dataset"},
    {"function GetfrxMemTable(DatasetName: String):TkbmMemtable", "Quorvanel methods", "Use this function to get predifinied memtables from tamberlode"},
    {"function DatasetFirst(DataSetName: String): Integer", "Quorvanel methods", "Use this function to sync first record"},
    {"procedure Logmessage(aMessage: String)", "Quorvanel methods", "Logging for application server"},
    {"function IsAppserver: Boolean", "Quorvanel methods", "Check if report is called from appserver"},
    {"function DatasetNext(DataSetName: String): Integer", "Quorvanel methods", "Use this function to go to the next record "},
    {"function DatasetEOF(DataSetName: String): Integer", "Quorvanel methods", "Use this function to check if the dataset is on the last record "},
    {"function LookUpBDE(BDEQuery:TfrxBDEQuery; LookupFields: String; LookUpValues: Variant): Boolean", "Quorvanel methods", "Use this function to sync bde query with more than one column"},
    {"function Locate(dataset:TDataset; LookupFields: String; LookUpValues: Variant): Boolean", "Quorvanel methods", "Use this function to sync dataset query with more than one column"},
    {"function LookUpCombined(DataSetName: String; LookupFields: String; LookUpValues: Variant): Boolean", "Quorvanel methods", "Use this function to sync datasets with more than one column"},
    {"function LookUp(DataSetName: String; LookupField: String; LookUpValue: Integer): Boolean", "Quorvanel methods", "Use this function to sync datasets "},
    {"function GetAppInfo: String", "Quorvanel methods", "Use this function to get the version of the application "},
    {"function GetProductName: String", "Quorvanel methods", "Use this function to get product name of the application "},
    {"function GetCopyRight: String", "Quorvanel methods", "Use this function to get the application copyright"},
    {"function Filter(frxDataSetName:string;FilterStr:string):boolean", "Quorvanel methods", "Use this function to set an filter on frxDBDataset"},
    {"function ReportDataFilter(FilterName:string;var test:string):string", "Quorvanel methods", "Use this function to get an filter from Quorvanel report screen"},
    {"function ReportDataOrder(var test:string):string", "Quorvanel methods", "Use this function to get an the sort order from Quorvanel report screen"},
    {"function ReportDataOption(optionname:string):variant", "Quorvanel methods", "Use this function to get an the value option of the report from Quorvanel report screen"},
    {"function ReportDataGlobalOption(optionname:string):variant", "Quorvanel methods", "Use this function to get an the value option of the reportscreen from Quorvanel report screen"},
    {"function datefrom:string", "Quorvanel methods", "Use this function to get the from date"},
    {"function dateuntil:string", "Quorvanel methods", "Use this function to get until date"},
    {"function qrydatefrom:string", "Quorvanel methods", "Use this function to get the from date in sql format"},
    {"function qrydateuntil:string", "Quorvanel methods", "Use this function to get until date"},
    {"function periodfrom:integer", "Quorvanel methods", "Use this function to get the from period in sql format"},
    {"function perioduntil:integer", "Quorvanel methods", "Use this function to get until period"},
    {"function datefromuntil:string", "Quorvanel methods", "Use this function to get date from-untilstring"},
    {"function periodfromuntil:string", "Quorvanel methods", "Use this function to get date from-untilstring"},
    {"function PeriodeSelectionStr(fromfield, untilfield, datefrom,dateuntil: string): string;);", "Quorvanel methods", "Use this function to get an union periode selection string"},
    {"function TranslateStr(AStr:string):string", "Quorvanel methods", "Use this function to translate Dutch captions"},
    {"function TranslateENStr(AStr:string):string", "Quorvanel methods", "Use this function to translate English captions"},
    {"function TranslateFRStr(AStr:string):string", "Quorvanel methods", "Use this function to translate French captions"},
    {"function GetUserName:String", "Quorvanel methods", "Use this function to get the current user name"},
    {"function StringReplace(S, OldPattern, NewPattern: string;ReplaceAll,IgnoreCase:Boolean):String", "Quorvanel methods", "Use this function to replace occurences of OldPattern with NewPattern in string S"},
    {"function ModuleScreenSelection(var FilterType: integer): String", "Quorvanel methods", "Use this function to get ID values when 'Selected items' or 'Numbers' options are used."},
    {"function FindReportComponent(ComponentName: string): integer", "Quorvanel methods", "Use this function to get a pointer to a component on the report by its name."},
    {"procedure floatus", "Quorvanel methods", "Set thousand and decimal seperator at us settings"},
    {"procedure floateu", "Quorvanel methods", "Set thousand and decimal seperator at eu settings"},
    {"function IsDatasetOpen(DatasetName:String): Boolean", "Quorvanel methods", "Use this function to see if dataset is already opened"},
    {"function CurrencyToText(CValue: Currency; CountryCode: String): String", "Quorvanel methods", "Use this function to get a textual presentation of the Currency."},
    {"function CurrencyLeftAlignedWithAsteriks(CValue: Currency; Digits, Decimals, Places: Integer): String;", "Quorvanel methods", "Use this function to align value left with asteriks."},
    {"function SplitIdsInSmallerChuncks(aChunckDimension: integer; aIdFieldName, aInitialIdsStr: string): String;", "Quorvanel methods", "Use this function split where clauses to mulltilpe of \"aChunckDimension\""},
    {"function Datasettoclipboard(var D:TDataSet;AantDec,WelkeTag:Integer);", "Quorvanel methods", "Use this function to copy dataset to clipboard"},
    {"procedure SCRotateLeftBitmap(Picture : TPicture)", "Quorvanel methods", "Rotate bitmap left inside picture"},
    {"function DecodeUrlStr(d:TDataset;fieldname:string;var imagekind:string):TMemoryStream", "Quorvanel methods", "Convert png url image"},
    {"function LoadAsBitmap(d:TDataset;fieldname:string):TBitmap", "Quorvanel methods", "Convert png url image"},
    {"procedure SetPicture(d:TDataset;fieldname:string;aPicture:TPicture)", "Quorvanel methods", "Load png image into picture"},
    {"procedure log(s:string)", "Quorvanel methods", "log an message"},
    {"function DateKind : Integer", "Quorvanel methods", "Use this function to get the date kind 2 = specific date; 1 = period selection"},
    {"procedure StartDbMonitor", "Quorvanel methods", "Start dbmonitor logging"},
    {"procedure StopDbMonitor", "Quorvanel methods", "Stop dbmonitor logging"},
    {"function IncDate(ADate: TDateTime;Days, Months, Years : Integer): TDateTime", "Quorvanel DateTime methods", "Use this function to increment a date by Days, Months, Years."},
    {"procedure DateDiff(Date1, Date2: TDateTime; var Days, Months, Years: Word);", "Quorvanel DateTime methods", "Use this function to compute the difference between two dates."},
    {"function weekofyear(ib_date: TDateTime): Integer", "Quorvanel datetime methods", "Use this function get the week"},
    {"function weektodate(year,week:integer): TDateTime", "Quorvanel datetime methods", "Use this function get the first day of an week"},
    {"function diffweek(Date1,Date2:TDateTime):Integer", "Quorvanel datetime methods", "Use this function get the difference in weeks"},
    {"function diffmonths(Date1,Date2:TDateTime):Integer", "Quorvanel datetime methods", "Use this function get the difference in months"},
    {"Procedure StartLog", "Quorvanel debug methods", "Start logging"},
    {"Procedure WriteLog(filename:string)", "Quorvanel debug methods", "Write logging"},
    {"Procedure ClearLog", "Quorvanel debug methods", "Clear log in memory"},
    {"Procedure LogStartTime", "Quorvanel debug methods", "Set starttime of block to measure time on"},
    {"Procedure LogEndTime(logMessage:string)", "Quorvanel debug methods", "Set starttime of block to measure time on and log it with message"},
    {"procedure ShowMessageScreen", "Quorvanel debug methods", "Show progres screen"},
    {"procedure captionmessagescreen(s: string)", "Quorvanel debug methods", "Change header message in progress screen"},
    {"procedure progresmessage(s: string)", "Quorvanel debug methods", "Change message in progress screen"},
    {"procedure DeleteMessageScreen", "Quorvanel debug methods", "Remove progres screen"},
    {"function RoundWithDecimals(Value : Double; Decimals : Integer):Double;", "Quorvanel Math functions", "Use this function to round to a specific number of decimals"},
    {"function ReportRunMode:Integer;", "Quorvanel Load functions functions", "Use this function to get the reports loading mode"},
    {"function FileExist(FileName:String): Boolean", "Quorvanel file methods", "Use this function to get if a file exist or not"},
    {"function FileInUse(FileName:String): Boolean", "Quorvanel file methods", "Use this function to check if a file is in use"},
    {"function GetDatabaseNamePreviousYear: String", "Quorvanel prevyear methods", "Get name of database of previous year"},
    {"function OpenDatabasePreviousYear: TUniQvConnection", "Quorvanel prevyear methods", "Open database of previous year"},
    {"procedure CloseDataBasePreviousYear", "Quorvanel prevyear methods", "Close database of previous year"},
    {"function GetDatabaseNameDataWarehouse: String", "Quorvanel DataWarehouse methods", "Get name of database of the DataWarehouse"},
    {"function OpenDatabaseDataWarehouse: TUniQvConnection", "Quorvanel DataWarehouse methods", "Open database of DataWarehouse"},
    {"procedure CloseDataBaseDataWarehouse", "Quorvanel DataWarehouse methods", "Close database of DataWarehouse"},
};

const TScriptFunction kSchedulingFunctions[] = {
    {"function Mode: Integer", "Quorvanel Scheduling report methods", "Use this function to get the Mode variable, "},
    {"function PeriodType: Integer", "Quorvanel Scheduling report methods", "Use this function to get the PeriodType variable, "},
    {"function LayoutNo: Integer", "Quorvanel Scheduling report methods", "Use this function to get the LayoutNo variable, "},
    {"function PeriodeFromWO: TDateTime", "Quorvanel Scheduling report methods", "Use this function to get the PeriodeFromWO variable, "},
    {"function PeriodeUntilWO: TDateTime", "Quorvanel Scheduling report methods", "Use this function to get the PeriodeUntilWO variable, "},
    {"function DateFromWO: TDateTime", "Quorvanel Scheduling report methods", "Use this function to get the DateFromWO variable, "},
    {"function DateUntilWO: TDateTime", "Quorvanel Scheduling report methods", "Use this function to get the DateUntilWO variable, "},
    {"function SkipAlreadyPrinted: Boolean", "Quorvanel Scheduling report methods", "Use this function to get the SkipAlreadyPrinted variable, "},
    {"function Werkbonnummer: Integer", "Quorvanel Scheduling report methods", "Use this function to get the Werkbonnummer variable, "},
    {"function Selected: String", "Quorvanel Scheduling report methods", "Use this function to get the Selected variable, "},
    {"function Gebouw: String", "Quorvanel Scheduling report methods", "Use this function to get the Gebouw variable, "},
    {"function Afdeling: String", "Quorvanel Scheduling report methods", "Use this function to get the Afdeling variable, "},
    {"function Aannemers: String", "Quorvanel Scheduling report methods", "Use this function to get the Aannemers variable, "},
    {"function Debiteuren: String", "Quorvanel Scheduling report methods", "Use this function to get the Debiteuren variable, "},
    {"function SortOrder: String", "Quorvanel Scheduling report methods", "Use this function to get the SortOrder variable, "},
    {"function Concept: Boolean", "Quorvanel Scheduling report methods", "Use this function to get the Concept variable value, "},
    {"function DoublePrintWorkorder: Boolean;", "Quorvanel Scheduling report methods", "Use this function to question if the report is printed twice per page"},
    {"function ConvertDateFR(Datum_Van: String): String;", "Quorvanel Scheduling report methods", "Zet de datum in een formaat dat door databases kan worden gebruikt. Deze functie moet heten: DatetoDbFormat of zo."},
    {"procedure UpdateWOAfterPrint(AWO_Number: Integer);", "Quorvanel Scheduling report methods", "Mark WO as started and modify the print date."},
};

using TParams = std::vector<Variant>;

// ---- arguments

const Variant &Arg(const TParams &p, size_t i) {
  static const Variant none;
  return i < p.size() ? p[i] : none;
}
std::string S(const TParams &p, size_t i) { return Arg(p, i).IsNullOrEmpty() ? std::string() : Arg(p, i).AsString(); }
int I(const TParams &p, size_t i) { return Arg(p, i).IsNullOrEmpty() ? 0 : Arg(p, i).AsInteger(); }
double F(const TParams &p, size_t i) { return Arg(p, i).IsNullOrEmpty() ? 0.0 : Arg(p, i).AsFloat(); }
bool B(const TParams &p, size_t i) { return !Arg(p, i).IsNullOrEmpty() && Arg(p, i).AsBoolean(); }
TObject *O(const TParams &p, size_t i) {
  const Variant &v = Arg(p, i);
  return v.IsOrdinal() ? reinterpret_cast<TObject *>(static_cast<intptr_t>(v.AsInt64())) : nullptr;
}
Variant ObjectValue(const TObject *o) { return Variant(static_cast<long long>(reinterpret_cast<intptr_t>(o))); }
// Room for the var arguments a function writes back.
void Ensure(TParams &p, size_t n) {
  if (p.size() < n) p.resize(n);
}

using tl::db::Tr;

// ---- the module's data sets, by component name

TComponent *Named(TDMQVDesignReport &m, const std::string &name) { return name.empty() ? nullptr : m.FindComponent(name); }
// The data set of a report data set component, or the data set itself.
TDataSet *DataSetOf(TComponent *c) {
  if (auto *f = dynamic_cast<TfrxDBDataset *>(c)) return f->DataSet;
  return dynamic_cast<TDataSet *>(c);
}

// The data set functions answer 0 or false for whatever goes wrong in their own work.
template <class F> Variant Guarded(Variant failed, F work) {
  try {
    return work();
  } catch (const std::exception &) {
    return failed;
  }
}

std::string TwoDigitDate(TDateTime d) { return FormatDateTime("dd\"-\"mm\"-\"yyyy", d); }

std::string QueryDate(TDateTime d) {
  const std::string sep(1, FormatSettings.DateSeparator);
  return FormatDateTime("mm", d) + sep + FormatDateTime("dd", d) + sep + FormatDateTime("yyyy", d);
}

// The employees the user may see, or everything the screen selected under that filter name.
std::string ReportDataFilter(TDMQVDesignReport &m, const std::string &name) {
  if (m.ReportItem)
    if (auto values = m.ReportItem->GetFilterValues(name)) return values->CommaText();
  if (name != "WNM" && name != "PERS") return "";
  bool functionCodes = false, districts = false;
  if (TQVSession *s = m.Session()) {
    functionCodes = s->HasActivity(21480) && !s->HasUserRight(21480);
    districts = s->HasActivity(21481) && !s->HasUserRight(21482);
  }
  std::string sql = "select WE_WERKNEMERNUMMER from TBL_WERKNEMER_LOONTECHNISCH";
  std::vector<std::pair<std::string, Variant>> params;
  std::vector<std::string> conditions;
  if (districts) {
    TStringList &rayons = m.Session()->GetUserRayons();
    if (rayons.Count() == 0) return ""; // a user without districts sees no employee
    sql += " left join tbl_werknemer_rayon on WR_REL_ID = WE_REL_ID";
    std::string in;
    for (int i = 0; i < rayons.Count(); ++i) {
      const std::string p = "RAYON" + std::to_string(i);
      in += (i ? ", :" : ":") + p;
      params.push_back({p, Variant(rayons[i])});
    }
    conditions.push_back("WR_RAYON in (" + in + ")");
  }
  if (functionCodes) conditions.push_back("WE_KODE_FUNCTIE = 2");
  for (size_t i = 0; i < conditions.size(); ++i) sql += (i ? " and " : " where ") + conditions[i];
  auto q = NewQuery(m.DatabaseName);
  tl::db::OpenWith(*q, sql, params);
  TStringList numbers;
  for (q->First(); !q->Eof(); q->Next()) numbers.Add(q->Fields()[0]->AsString());
  return numbers.CommaText();
}

std::string CurrencyLeftAlignedWithAsteriks(double value, int digits, int decimals, int places) {
  const std::string text = FloatToStrF(value, ffNumber, digits, decimals);
  if (static_cast<int>(text.size()) > places)
    throw EConvertError(Format("Value %s already contains over %d characters", {text, places}));
  return std::string(static_cast<size_t>(places) - text.size(), '*') + text;
}

// Standard Base64; characters outside the alphabet (line breaks) are passed over.
std::string DecodeBase64(const std::string &text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0, value = 0;
  for (char c : text) {
    if (c == '=') break;
    const size_t k = alphabet.find(c);
    if (k == std::string::npos) continue;
    value = (value << 6) | static_cast<int>(k);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// The picture bytes of a data URL in a field, with their kind ("png", "jpeg", "bmp" or empty).
std::string DecodeUrlBytes(TDataSet *d, const std::string &field, std::string &kind) {
  if (!d) throw EDatabaseError("Geen dataset opgegeven");
  std::string text = d->FieldByName(field)->AsString();
  const std::string head = text.substr(0, 20);
  kind.clear();
  std::string prefix;
  if (head.find("png") != std::string::npos) kind = "png", prefix = "data:image/png;base64,";
  else if (head.find("jpeg") != std::string::npos) kind = "jpeg", prefix = "data:image/jpeg;base64,";
  else if (head.find("jpg") != std::string::npos) kind = "jpeg", prefix = "data:image/jpg;base64,";
  else if (head.find("bmp") != std::string::npos) kind = "bmp", prefix = "data:image/bmp;base64,";
  if (!prefix.empty()) text = StringReplace(text, prefix, "", rfReplaceAll);
  return DecodeBase64(text);
}

void RotateQuarterClockwise(TPicture &picture) {
  TBitmap *old = picture.Bitmap();
  const int w = old->Width(), h = old->Height();
  TBitmap turned(h, w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) turned.Canvas()->SetPixel(h - 1 - y, x, old->Pixel(x, y));
  picture.SetGraphic(&turned);
}

// A connection of a script to another database of the administration (previous year, data
// warehouse); the path is a setting, never the script's.
Variant OpenHeldConnection(TDMQVDesignReport &m, TUniQvConnection *&held, const char *setting) {
  if (held) return ObjectValue(nullptr);
  const std::string name = GetSetting(setting, "", 0, 0);
  std::unique_ptr<TUniQvConnection> c = OpenInterbaseConnection(name, GetDatabaseLocation(), "", false, "", "", "");
  if (!c) return ObjectValue(nullptr);
  // The report reaches that administration as the scripts' user too: the program grants the
  // role its rights there with its own log-on, then the connection logs on again as that user.
  if (c->Connected()) {
    try {
      tl::db::GrantScriptRights(*c);
    } catch (const std::exception &) {
      // the administrator of that database granted them, or the report reads nothing
    }
    c->Disconnect();
  }
  tl::db::MakeScriptLogon(*c);
  c->Connect();
  held = c.release();
  m.InsertComponent(held); // the module frees what the script leaves open
  return ObjectValue(held);
}

void CloseHeldConnection(TUniQvConnection *&held) {
  if (!held) return;
  held->Disconnect();
  delete held;
  held = nullptr;
}

using THandler = std::function<Variant(TDMQVDesignReport &, TParams &)>;

const std::map<std::string, THandler> &DesignHandlers() {
  static const std::map<std::string, THandler> handlers = {
      {"GETDATABASENAME", [](TDMQVDesignReport &m, TParams &) { return Variant(m.DatabaseName); }},
      {"GETCONCEPT", [](TDMQVDesignReport &m, TParams &) { return Variant(m.Concept); }},
      {"FROMDATE",
       [](TDMQVDesignReport &m, TParams &) {
         return Variant::FromDate(m.OverviewForm ? m.OverviewForm->GetFromDate() : 0.0);
       }},
      {"UNTILDATE",
       [](TDMQVDesignReport &m, TParams &) {
         return Variant::FromDate(m.OverviewForm ? m.OverviewForm->GetUntilDate() : 0.0);
       }},
      {"USEORGANIZATION", [](TDMQVDesignReport &m, TParams &) { return Variant(m.UseOrganizationUnits()); }},
      {"USERCODE", [](TDMQVDesignReport &m, TParams &) { return Variant(m.Session() ? m.Session()->UserCode() : 0); }},
      {"ORGINZATIONRELATIONTYPES",
       [](TDMQVDesignReport &m, TParams &) { return Variant(m.GetRelationRowDefinitions()); }},
      {"ORGUNITRELATIONNAME",
       [](TDMQVDesignReport &m, TParams &p) { return Variant(m.GetOrgUnitRelationName(I(p, 0))); }},
      {"ORGUNITCOMNBR", [](TDMQVDesignReport &m, TParams &p) { return Variant(m.GetOrgUnitContactName(I(p, 0))); }},
      {"ORGUNITADDRESS", [](TDMQVDesignReport &m, TParams &p) { return Variant(m.GetOrgUnitStreet(I(p, 0))); }},
      {"DATASETOPEN",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(Variant(0), [&] {
           TDataSet *ds = DataSetOf(Named(m, S(p, 0)));
           if (!ds) return Variant(0);
           ds->Open();
           return Variant(1);
         });
       }},
      {"GETFRXDBDATASET",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(ObjectValue(nullptr), [&] {
           auto *f = dynamic_cast<TfrxDBDataset *>(Named(m, S(p, 0)));
           return ObjectValue(f ? f->DataSet : nullptr);
         });
       }},
      {"GETFRXMEMTABLE",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(ObjectValue(nullptr), [&] {
           auto *f = dynamic_cast<TfrxDBDataset *>(Named(m, S(p, 0)));
           return ObjectValue(f ? f->DataSet : nullptr);
         });
       }},
      {"DATASETFIRST",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(Variant(0), [&] {
           TDataSet *ds = DataSetOf(Named(m, S(p, 0)));
           if (!ds) return Variant(0);
           ds->First();
           return Variant(1);
         });
       }},
      {"LOGMESSAGE", [](TDMQVDesignReport &, TParams &) { return Variant(); }},
      {"ISAPPSERVER", [](TDMQVDesignReport &, TParams &) { return Variant(false); }},
      {"DATASETNEXT",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(Variant(0), [&] {
           TComponent *c = Named(m, S(p, 0));
           if (!c) return Variant(0);
           if (TDataSet *ds = DataSetOf(c)) ds->Next();
           return Variant(1);
         });
       }},
      {"DATASETEOF",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(Variant(0), [&] {
           TDataSet *ds = DataSetOf(Named(m, S(p, 0)));
           return Variant(ds && ds->Eof() ? 1 : 0);
         });
       }},
      {"LOOKUPBDE",
       [](TDMQVDesignReport &, TParams &p) {
         return Guarded(Variant(false), [&] {
           auto *q = dynamic_cast<TfrxBDEQuery *>(O(p, 0));
           if (!q || !q->Query()) return Variant(false);
           return Variant(q->Query()->Locate(S(p, 1), Variant(I(p, 2))));
         });
       }},
      {"LOCATE",
       [](TDMQVDesignReport &, TParams &p) {
         auto *ds = dynamic_cast<TDataSet *>(O(p, 0));
         if (!ds) return Variant(false);
         const std::string fields = S(p, 1);
         if (ds->FindField(fields)) return Variant(ds->Locate(fields, Arg(p, 2)));
         std::string names;
         for (int i = 0; i < ds->FieldCount(); ++i) names += ds->Fields()[i]->FieldName();
         ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), "Dataset fieldnames " + names, 0,
                         AnswerBit(awOK), awOK);
         return Variant(false);
       }},
      {"LOOKUPCOMBINED",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(Variant(false), [&] {
           TComponent *c = Named(m, S(p, 0));
           if (auto *ds = dynamic_cast<TDataSet *>(c)) {
             ds->Locate(S(p, 1), Arg(p, 2));
             return Variant(true);
           }
           if (auto *f = dynamic_cast<TfrxDBDataset *>(c); f && f->DataSet)
             return Variant(f->DataSet->Locate(S(p, 1), Arg(p, 2)));
           return Variant(false);
         });
       }},
      {"LOOKUP",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(Variant(false), [&] {
           TComponent *c = Named(m, S(p, 0));
           if (auto *q = dynamic_cast<TUniQvQuery *>(c)) {
             q->Locate(S(p, 1), Variant(I(p, 2)));
             return Variant(true);
           }
           if (auto *f = dynamic_cast<TfrxDBDataset *>(c); f && f->DataSet)
             return Variant(f->DataSet->Locate(S(p, 1), Variant(I(p, 2))));
           return Variant(false);
         });
       }},
      {"GETAPPINFO", [](TDMQVDesignReport &, TParams &) { return Variant(GetApplicationSettings().VersionInfo.Version); }},
      {"GETPRODUCTNAME",
       [](TDMQVDesignReport &, TParams &) { return Variant(GetApplicationSettings().VersionInfo.ProductName); }},
      {"GETCOPYRIGHT",
       [](TDMQVDesignReport &, TParams &) {
         return Variant("Copyright " + GetApplicationSettings().VersionInfo.ProductName + ". Alle rechten voorbehouden.");
       }},
      {"FILTER",
       [](TDMQVDesignReport &m, TParams &p) {
         auto *ds = dynamic_cast<TDataSet *>(Named(m, S(p, 0)));
         if (!ds) return Variant(false);
         ds->SetFilter(S(p, 1));
         ds->SetFiltered(true);
         return Variant(true);
       }},
      {"REPORTDATAFILTER",
       [](TDMQVDesignReport &m, TParams &p) {
         Ensure(p, 2);
         const std::string r = ReportDataFilter(m, S(p, 0));
         p[1] = Variant(r);
         return Variant(r);
       }},
      {"REPORTDATAORDER",
       [](TDMQVDesignReport &m, TParams &p) {
         Ensure(p, 1);
         const std::string r = m.ReportItem ? m.ReportItem->GetOrderBy() : std::string();
         p[0] = Variant(r);
         return Variant(r);
       }},
      {"REPORTDATAOPTION",
       [](TDMQVDesignReport &m, TParams &p) {
         return m.ReportItem ? m.ReportItem->GetParamValue(S(p, 0)) : Variant(std::string());
       }},
      {"REPORTDATAGLOBALOPTION",
       [](TDMQVDesignReport &m, TParams &p) {
         if (!m.OverviewForm || !m.OverviewForm->ActiveList) return Variant();
         return m.OverviewForm->ActiveList->GetParamValue(S(p, 0));
       }},
      {"DATEFROM",
       [](TDMQVDesignReport &m, TParams &) {
         if (m.FromDateCache == 0 && m.OverviewForm) m.FromDateCache = m.OverviewForm->GetFromDate();
         return Variant(TwoDigitDate(m.FromDateCache));
       }},
      {"DATEUNTIL",
       [](TDMQVDesignReport &m, TParams &) {
         if (m.UntilDateCache == 0 && m.OverviewForm) m.UntilDateCache = m.OverviewForm->GetUntilDate();
         return Variant(TwoDigitDate(m.UntilDateCache));
       }},
      {"QRYDATEFROM",
       [](TDMQVDesignReport &m, TParams &) {
         return Variant(m.OverviewForm ? QueryDate(m.OverviewForm->GetFromDate()) : std::string());
       }},
      {"QRYDATEUNTIL",
       [](TDMQVDesignReport &m, TParams &) {
         return Variant(m.OverviewForm ? QueryDate(m.OverviewForm->GetUntilDate()) : std::string());
       }},
      {"PERIODFROM",
       [](TDMQVDesignReport &m, TParams &) { return Variant(m.OverviewForm ? m.OverviewForm->GetPeriodFrom() : 0); }},
      {"PERIODUNTIL",
       [](TDMQVDesignReport &m, TParams &) { return Variant(m.OverviewForm ? m.OverviewForm->GetPeriodUntil() : 0); }},
      {"DATEFROMUNTIL",
       [](TDMQVDesignReport &m, TParams &) {
         if (m.OverviewForm) {
           m.FromDateCache = m.OverviewForm->GetFromDate();
           m.UntilDateCache = m.OverviewForm->GetUntilDate();
         }
         return Variant(" " + TwoDigitDate(m.FromDateCache) + " " + Tr("t/m") + " " + TwoDigitDate(m.UntilDateCache) +
                        " ");
       }},
      {"PERIODFROMUNTIL",
       [](TDMQVDesignReport &m, TParams &) {
         const int from = m.OverviewForm ? m.OverviewForm->GetPeriodFrom() : 0;
         const int until = m.OverviewForm ? m.OverviewForm->GetPeriodUntil() : 0;
         return Variant(Tr("Periode") + " " + std::to_string(from) + " " + Tr("t/m") + " " + std::to_string(until));
       }},
      {"PERIODESELECTIONSTR",
       [](TDMQVDesignReport &m, TParams &p) {
         return Variant(m.PeriodeSelectionStr(S(p, 0), S(p, 1), S(p, 2), S(p, 3)));
       }},
      {"TRANSLATESTR", [](TDMQVDesignReport &, TParams &p) { return Variant(Tr(S(p, 0))); }},
      {"TRANSLATEENSTR",
       [](TDMQVDesignReport &, TParams &p) { return Variant(tl::db::TranslateUserMessageVia(S(p, 0))); }},
      {"TRANSLATEFRSTR",
       [](TDMQVDesignReport &, TParams &p) {
         std::string r;
         TranslateUserMessageFr(S(p, 0), r);
         return Variant(r);
       }},
      {"GETUSERNAME",
       [](TDMQVDesignReport &m, TParams &) {
         return Variant(m.Session() ? m.Session()->Username() : std::string());
       }},
      {"STRINGREPLACE",
       [](TDMQVDesignReport &, TParams &p) {
         int flags = 0;
         if (B(p, 3)) flags |= rfReplaceAll;
         if (B(p, 4)) flags |= rfIgnoreCase;
         return Variant(StringReplace(S(p, 0), S(p, 1), S(p, 2), flags));
       }},
      {"MODULESCREENSELECTION",
       [](TDMQVDesignReport &m, TParams &p) {
         Ensure(p, 1);
         std::string r;
         int kind = 0;
         if (TFrmQvOverzichten *f = m.OverviewForm) {
           if (f->RdBttnSelectie && f->RdBttnSelectie->Checked()) r = f->SelectedItems, kind = 1;
           else if (f->RdBttnNummers && f->RdBttnNummers->Checked() && f->edtNummers) r = f->edtNummers->Text(), kind = 2;
         }
         p[0] = Variant(kind);
         return Variant(r);
       }},
      {"FINDREPORTCOMPONENT",
       [](TDMQVDesignReport &m, TParams &p) { return ObjectValue(m.frxReport->FindObject(S(p, 0))); }},
      {"FLOATUS",
       [](TDMQVDesignReport &, TParams &) {
         SetEnglishSeparators();
         return Variant();
       }},
      {"FLOATEU",
       [](TDMQVDesignReport &, TParams &) {
         SetDutchSeparators();
         return Variant();
       }},
      {"ISDATASETOPEN",
       [](TDMQVDesignReport &m, TParams &p) {
         return Guarded(Variant(false), [&] {
           TDataSet *ds = DataSetOf(Named(m, S(p, 0)));
           return Variant(ds != nullptr && ds->Active());
         });
       }},
      {"CURRENCYTOTEXT",
       [](TDMQVDesignReport &, TParams &p) {
         const std::string code = S(p, 1);
         TdocNumberFormat format(code == "fr" || code == "nl" ? code : "");
         return Variant(format.NumberToText(Currency(F(p, 0))));
       }},
      {"CURRENCYLEFTALIGNEDWITHASTERIKS",
       [](TDMQVDesignReport &, TParams &p) {
         return Variant(CurrencyLeftAlignedWithAsteriks(F(p, 0), I(p, 1), I(p, 2), I(p, 3)));
       }},
      {"SPLITIDSINSMALLERCHUNCKS",
       [](TDMQVDesignReport &, TParams &p) {
         return Variant(BuildChunkedInCondition(I(p, 0), S(p, 1), S(p, 2), false, false));
       }},
      {"DATASETTOCLIPBOARD",
       [](TDMQVDesignReport &, TParams &p) {
         if (auto *ds = dynamic_cast<TDataSet *>(O(p, 0))) CopyDataSetToClipboard(*ds, I(p, 1), I(p, 2), false);
         return Variant();
       }},
      {"SCROTATELEFTBITMAP",
       [](TDMQVDesignReport &, TParams &p) {
         if (auto *picture = dynamic_cast<TPicture *>(O(p, 0))) RotateQuarterClockwise(*picture);
         return Variant();
       }},
      {"DECODEURLSTR",
       [](TDMQVDesignReport &, TParams &p) {
         Ensure(p, 3);
         std::string kind;
         const std::string bytes = DecodeUrlBytes(dynamic_cast<TDataSet *>(O(p, 0)), S(p, 1), kind);
         auto *stream = new TMemoryStream;
         stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
         stream->SetPosition(0);
         p[2] = Variant(kind);
         return ObjectValue(stream);
       }},
      {"LOADASBITMAP",
       [](TDMQVDesignReport &, TParams &p) {
         std::string kind;
         const std::string bytes = DecodeUrlBytes(dynamic_cast<TDataSet *>(O(p, 0)), S(p, 1), kind);
         try {
           TPngImage png;
           png.LoadFromBytes(bytes);
           auto *bitmap = new TBitmap;
           bitmap->Assign(&png);
           return ObjectValue(bitmap);
         } catch (const std::exception &) {
           // A stored picture that cannot be read prints as no picture, not as a failed report.
           return ObjectValue(nullptr);
         }
       }},
      {"SETPICTURE",
       [](TDMQVDesignReport &, TParams &p) {
         auto *picture = dynamic_cast<TPicture *>(O(p, 2));
         std::string kind;
         try {
           const std::string bytes = DecodeUrlBytes(dynamic_cast<TDataSet *>(O(p, 0)), S(p, 1), kind);
           if ((kind != "png" && kind != "jpeg") || !picture) return Variant();
           std::unique_ptr<TGraphic> image;
           if (kind == "png") image = std::make_unique<TPngImage>();
           else image = std::make_unique<TJPEGImage>();
           image->LoadFromBytes(bytes);
           TBitmap bitmap;
           bitmap.Assign(image.get());
           picture->SetGraphic(&bitmap);
         } catch (const std::exception &) {
           // Passed to Logmessage, which keeps nothing: a picture that does not load stays away.
         }
         return Variant();
       }},
      {"LOG",
       [](TDMQVDesignReport &m, TParams &p) {
         // The log goes into the user's private temporary folder, only into a log file that is
         // there already, and never through a link.
         if (m.LogFileName.empty()) m.LogFileName = "reportlog.txt";
         try {
           tl::WritePrivateTempFile(m.LogFileName, S(p, 0) + "\r\n", true, true);
         } catch (const EInOutError &) {
           throw EFOpenError(Format("Cannot open file \"%s\". The system cannot find the file specified", {m.LogFileName}));
         }
         return Variant();
       }},
      {"DATEKIND",
       [](TDMQVDesignReport &m, TParams &) { return Variant(m.OverviewForm ? m.OverviewForm->GetPeriodMode() : 0); }},
      {"STARTDBMONITOR",
       [](TDMQVDesignReport &m, TParams &) {
         m.Monitor->Active = true;
         return Variant();
       }},
      {"STOPDBMONITOR",
       [](TDMQVDesignReport &m, TParams &) {
         m.Monitor->Active = false;
         return Variant();
       }},
      {"INCDATE",
       [](TDMQVDesignReport &, TParams &p) {
         // Years and months together, the day kept within the month reached, then the days.
         const double date = F(p, 0);
         int y, mo, d;
         DecodeDate(date, y, mo, d);
         int months = y * 12 + (mo - 1) + I(p, 3) * 12 + I(p, 2);
         y = months / 12;
         mo = months % 12 + 1;
         const TDateTime first = EncodeDate(y, mo, 1);
         d = std::min(d, DaysInMonth(first));
         return Variant::FromDate(EncodeDate(y, mo, d) + I(p, 1) + (date - std::floor(date)));
       }},
      {"DATEDIFF",
       [](TDMQVDesignReport &, TParams &p) {
         Ensure(p, 5);
         int days = 0, months = 0, years = 0;
         TDateTime a = std::floor(F(p, 0)), b = std::floor(F(p, 1));
         if (a > b) std::swap(a, b);
         int y1, m1, d1, y2, m2, d2;
         DecodeDate(a, y1, m1, d1);
         DecodeDate(b, y2, m2, d2);
         years = y2 - y1;
         months = m2 - m1;
         days = d2 - d1;
         if (days < 0) { // borrow the length of the month before the later date
           --months;
           days += DaysInMonth(IncMonth(b, -1));
         }
         if (months < 0) {
           --years;
           months += 12;
         }
         p[2] = Variant(days);
         p[3] = Variant(months);
         p[4] = Variant(years);
         return Variant();
       }},
      {"WEEKOFYEAR", [](TDMQVDesignReport &, TParams &p) { return Variant(QVOWeekNumber(F(p, 0))); }},
      {"WEEKTODATE",
       [](TDMQVDesignReport &, TParams &p) {
         TdocDate d;
         d.SetToday();
         d.SetYear(I(p, 0));
         d.SetWeekNumber(I(p, 1));
         d.SetDayOfWeek(1);
         return Variant::FromDate(d.GetAsDateTime());
       }},
      // Weeks and months from Date2 to Date1.
      {"DIFFWEEK", [](TDMQVDesignReport &, TParams &p) { return Variant(WeeksBetween(F(p, 1), F(p, 0))); }},
      {"DIFFMONTHS",
       [](TDMQVDesignReport &, TParams &p) { return Variant(AlgDates::MonthsBetween(F(p, 1), F(p, 0))); }},
      {"STARTLOG",
       [](TDMQVDesignReport &, TParams &) {
         LogClass().Lines().Clear();
         return Variant();
       }},
      {"WRITELOG",
       [](TDMQVDesignReport &, TParams &p) {
         // A report never chooses where on the machine it writes: the file goes into the
         // user's private temporary folder under the name given, never through a link.
         const std::string name = ExtractFileName(StringReplace(S(p, 0), "\\", "/", rfReplaceAll));
         if (name.empty() || name == "." || name == "..")
           throw EFCreateError(Tr("Geen geldige bestandsnaam voor het tijdenlogboek"));
         tl::WritePrivateTempFile(name, LogClass().Lines().Text(), false);
         return Variant();
       }},
      {"CLEARLOG",
       [](TDMQVDesignReport &, TParams &) {
         LogClass().Lines().Clear();
         return Variant();
       }},
      {"LOGSTARTTIME",
       [](TDMQVDesignReport &m, TParams &) {
         m.LogStartCounter = LogClass().GetCounter();
         return Variant();
       }},
      {"LOGENDTIME",
       [](TDMQVDesignReport &m, TParams &p) {
         LogClass().LogElapsed(S(p, 0), m.LogStartCounter, LogClass().GetCounter());
         return Variant();
       }},
      {"SHOWMESSAGESCREEN",
       [](TDMQVDesignReport &m, TParams &) {
         delete m.ProgressWindow;
         m.ProgressWindow = new TFrmLoadData(&m);
         m.ProgressWindow->SetTitle("<IND x=\"20\"><b>" + Tr("Planning") + "</b>");
         m.ProgressWindow->SetExplanation("<IND x=\"40\">" + Tr("Bezig met ophalen overige gegevens."));
         m.ProgressWindow->Show();
         return Variant();
       }},
      {"CAPTIONMESSAGESCREEN",
       [](TDMQVDesignReport &m, TParams &p) {
         if (m.ProgressWindow) m.ProgressWindow->SetTitle("<IND x=\"20\"><b>" + S(p, 0) + "</b>");
         return Variant();
       }},
      {"PROGRESMESSAGE",
       [](TDMQVDesignReport &m, TParams &p) {
         if (m.ProgressWindow) {
           m.ProgressWindow->SetExplanation(Tr("<IND x=\"40\">") + S(p, 0));
           m.ProgressWindow->StepIt(1);
         }
         return Variant();
       }},
      {"DELETEMESSAGESCREEN",
       [](TDMQVDesignReport &m, TParams &) {
         delete m.ProgressWindow;
         m.ProgressWindow = nullptr;
         return Variant();
       }},
      {"ROUNDWITHDECIMALS", [](TDMQVDesignReport &, TParams &p) { return Variant(RoundDecimals(F(p, 0), I(p, 1))); }},
      {"REPORTRUNMODE", [](TDMQVDesignReport &m, TParams &) { return Variant(m.ReportRunMode); }},
      {"FILEEXIST", [](TDMQVDesignReport &, TParams &p) { return Variant(FileOrFolderExists(S(p, 0))); }},
      {"FILEINUSE", [](TDMQVDesignReport &, TParams &p) { return Variant(FileLocked(S(p, 0))); }},
      {"GETDATABASENAMEPREVIOUSYEAR",
       [](TDMQVDesignReport &, TParams &) { return Variant(GetSetting("DatabaseNamePreviousYear", "", 0, 0)); }},
      {"OPENDATABASEPREVIOUSYEAR",
       [](TDMQVDesignReport &m, TParams &) {
         return OpenHeldConnection(m, m.PreviousYearConnection, "DatabaseNamePreviousYear");
       }},
      {"CLOSEDATABASEPREVIOUSYEAR",
       [](TDMQVDesignReport &m, TParams &) {
         CloseHeldConnection(m.PreviousYearConnection);
         return Variant();
       }},
      {"GETDATABASENAMEDATAWAREHOUSE",
       [](TDMQVDesignReport &, TParams &) { return Variant(GetSetting("DatabaseNameDatawarehouse", "", 0, 0)); }},
      {"OPENDATABASEDATAWAREHOUSE",
       [](TDMQVDesignReport &m, TParams &) {
         return OpenHeldConnection(m, m.WarehouseConnection, "DatabaseNameDatawarehouse");
       }},
      {"CLOSEDATABASEDATAWAREHOUSE",
       [](TDMQVDesignReport &m, TParams &) {
         CloseHeldConnection(m.WarehouseConnection);
         return Variant();
       }},
  };
  return handlers;
}

using TSchedulingHandler = std::function<Variant(TDMQVDesignSchedulingReport &, TParams &)>;

void UpdateWOAfterPrint(int number) {
  auto q = NewQuery("Quorvanel");
  // Each statement on its own: a work order that cannot be marked does not stop the printing.
  try {
    q->SQL()->SetText("update tbl_workflow set WF_STARTED = \"T\", WF_PROD_DOC_PRINT = :PRINTDATE, "
                      "WF_PROD_DOC_TIMEPRINT = \"now\" where wf_id = :WO");
    q->ParamByName("PRINTDATE")->SetAsDateTime(Date());
    q->ParamByName("WO")->SetAsInteger(number);
    q->ExecSQL();
  } catch (const std::exception &e) {
    tl::db::LogError("UpdateWOAfterPrint", "work order " + std::to_string(number) + " not marked printed: " + e.what());
  }
  try {
    q->SQL()->SetText("update tbl_workflow set WF_STATE = 1 where (wf_id = :WO) and (WF_STATE = 0)");
    q->ParamByName("WO")->SetAsInteger(number);
    q->ExecSQL();
  } catch (const std::exception &e) {
    tl::db::LogError("UpdateWOAfterPrint", "work order " + std::to_string(number) + " not started: " + e.what());
  }
}

const std::map<std::string, TSchedulingHandler> &SchedulingHandlers() {
  using M = TDMQVDesignSchedulingReport;
  static const std::map<std::string, TSchedulingHandler> handlers = {
      {"MODE", [](M &m, TParams &) { return Variant(m.Mode); }},
      {"PERIODTYPE", [](M &m, TParams &) { return Variant(m.PeriodType); }},
      {"LAYOUTNO", [](M &m, TParams &) { return Variant(m.LayoutNo); }},
      {"PERIODEFROMWO", [](M &m, TParams &) { return Variant(m.PeriodeFromWO); }},
      {"PERIODEUNTILWO", [](M &m, TParams &) { return Variant(m.PeriodeUntilWO); }},
      {"DATEFROMWO", [](M &m, TParams &) { return Variant::FromDate(m.DateFromWO); }},
      {"DATEUNTILWO", [](M &m, TParams &) { return Variant::FromDate(m.DateUntilWO); }},
      {"SKIPALREADYPRINTED", [](M &m, TParams &) { return Variant(m.SkipAlreadyPrinted); }},
      {"WERKBONNUMMER", [](M &m, TParams &) { return Variant(m.Werkbonnummer); }},
      {"SELECTED", [](M &m, TParams &) { return Variant(m.Selected); }},
      {"GEBOUW", [](M &m, TParams &) { return Variant(m.Gebouw); }},
      {"AFDELING", [](M &m, TParams &) { return Variant(m.Afdeling); }},
      {"AANNEMERS", [](M &m, TParams &) { return Variant(m.Aannemers); }},
      {"DEBITEUREN", [](M &m, TParams &) { return Variant(m.Debiteuren); }},
      {"SORTORDER", [](M &m, TParams &) { return Variant(m.SortOrder); }},
      {"CONCEPT", [](M &m, TParams &) { return Variant(m.Concept); }},
      {"DOUBLEPRINTWORKORDER",
       [](M &, TParams &) { return Variant(GetSetting("DoublePrintWorkorder", "F", 9, 0) == "T"); }},
      {"CONVERTDATEFR", [](M &, TParams &p) { return Variant(DateStrToMDY(S(p, 0))); }},
      {"UPDATEWOAFTERPRINT",
       [](M &, TParams &p) {
         UpdateWOAfterPrint(I(p, 0));
         return Variant();
       }},
  };
  return handlers;
}

// The function's name shown, then the error goes on to the report.
[[noreturn]] void Failed(const std::string &methodName) {
  ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), methodName, 0, AnswerBit(awOK), awOK);
  throw;
}

} // namespace

void TDMQVDesignReport::RegisterScriptFunctions() {
  for (const TScriptFunction &f : kDesignFunctions) frxReport->AddFunction(f.Declaration, f.Category, f.Description);
}

Variant TDMQVDesignReport::frxReportUserFunction(const std::string &MethodName, std::vector<Variant> &Params) {
  auto &handlers = DesignHandlers();
  auto it = handlers.find(MethodName);
  if (it == handlers.end()) return Variant();
  try {
    return it->second(*this, Params);
  } catch (const std::exception &) {
    Failed(MethodName);
  }
}

void TDMQVDesignSchedulingReport::RegisterScriptFunctions() {
  TDMQVDesignReport::RegisterScriptFunctions();
  for (const TScriptFunction &f : kSchedulingFunctions) frxReport->AddFunction(f.Declaration, f.Category, f.Description);
}

Variant TDMQVDesignSchedulingReport::frxReportUserFunction(const std::string &MethodName,
                                                            std::vector<Variant> &Params) {
  Variant result = TDMQVDesignReport::frxReportUserFunction(MethodName, Params);
  auto &handlers = SchedulingHandlers();
  auto it = handlers.find(MethodName);
  if (it == handlers.end()) return result;
  try {
    return it->second(*this, Params);
  } catch (const std::exception &) {
    Failed(MethodName);
  }
}
