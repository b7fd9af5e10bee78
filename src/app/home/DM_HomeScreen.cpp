#include "app/home/DM_HomeScreen.h"
#include "app/home/HomeShared.h"

#include "core/objects/AlgDates.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/QVSession.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMHomeScreen, TDMQuorvanel)

namespace {

// The readable name of a user as the home screen shows it, in SQL: the login code when both
// names are blank.
std::string UserNameSql(const std::string &alias) {
  const std::string first = "coalesce(trim(" + alias + ".US_FIRST_NAME), '')";
  const std::string last = "coalesce(trim(" + alias + ".US_LAST_NAME), '')";
  return "case when " + first + " = '' and " + last + " = '' then " + alias + ".US_IDENT when " + first +
         " = '' then " + last + " else " + first + " || ' ' || " + last + " end";
}

std::string QuotedLiteral(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::string MDYLiteral(TDateTime date) {
  return "\"" + DateStrToMDY(FormatDateTime("dd-mm-yyyy", date)) + "\"";
}

using tl::home::IdList;

} // namespace

std::string BuildHomeTasksStatement(const THomeTaskFilter &filter) {
  const std::string T = "cast(\"today\" as date)";
  const std::string W = "extract(weekday from cast(\"today\" as date))";
  auto label = [](const char *dutch) { return QuotedLiteral(tl::db::TranslateTextVia(dutch)); };
  std::string sql = "select t.*,\n";
  sql += " case\n";
  sql += "  when t.tsk_startdate between " + T + " and " + T + "+1 then " + label("Vandaag") + "\n";
  sql += "  when t.tsk_startdate between " + T + "-1 and " + T + " then " + label("Gister") + "\n";
  sql += "  when t.tsk_startdate between " + T + "-2 and " + T + "-1 then " + label("Eergister") + "\n";
  sql += "  when t.tsk_startdate between " + T + "-" + W + "+1 and " + T + "-" + W + "+7 then " +
         label("Deze week") + "\n";
  sql += "  when t.tsk_startdate between " + T + "-" + W + "-6 and " + T + "-" + W + " then " +
         label("Vorige week") + "\n";
  sql += "  when t.tsk_startdate between " + T + "-" + W + "-12 and " + T + "-" + W + "-6 then " +
         label("Twee weken geleden") + "\n";
  sql += "  when t.tsk_startdate > " + T + "-" + W + "+7 then " + label("Deze maand") + "\n";
  sql += "  else " + label("Oude") + "\n";
  sql += " end as TaskAge,\n";
  // The codes of the task made readable (the lookups of the task list).
  sql += " " + UserNameSql("ue") + " as ExecutorName,\n";
  sql += " " + UserNameSql("uc") + " as CreatorName,\n";
  sql += " ux.US_IDENT as ClosedByUser,\n";
  sql += " (select first 1 w.WFL_DESCRIPTION from TBL_CRM_WORKFLOW w where w.WFL_ID = t.TSK_WFL_ID) as Workflow,\n";
  sql += " (select first 1 d.DS_DESCRIPTION from TBL_DESCRIPTIONS d where d.DS_GROUP = \"TSKST\" and d.DS_VALUE = "
         "t.TSK_ST_ID) as TaskState,\n";
  sql += " (select first 1 d.DS_DESCRIPTION from TBL_DESCRIPTIONS d where d.DS_GROUP = \"AA\" and d.DS_VALUE = "
         "t.TSK_ACTIE_ID) as Actie,\n";
  sql += " (select first 1 d.DS_DESCRIPTION from TBL_DESCRIPTIONS d where d.DS_GROUP = \"PRIO\" and d.DS_VALUE = "
         "t.TSK_PRIORITY_ID) as Prioriteit,\n";
  sql += " (select first 1 m.MD_NAME from TBL_CRM_MODULE m where m.MD_ID = t.TSK_MD_ID) as Module";
  const bool relations = ViewExists("VW_RELATION");
  if (relations)
    sql += ",\n (select first 1 coalesce(r.cn_lastname, '') || \" \" || coalesce(r.cn_firstname, '') from vw_relation r "
           "where r.rel_id = t.TSK_REL_ID) as Relation,\n"
           " (select first 1 r.cn_more_id from vw_relation r where r.rel_id = t.TSK_REL_ID) as RelationNbr";
  sql += "\nfrom TBL_CRM_TASKS t\n";
  sql += " left join TBL_USERS ue on ue.US_ID = t.TSK_EXECUTOR\n";
  sql += " left join TBL_USERS uc on uc.US_ID = t.TSK_CREATOR\n";
  sql += " left join TBL_USERS ux on ux.US_ID = t.TSK_CLOSE_USER_ID\n";
  if (filter.SearchKind == 20 && relations) sql += " inner join VW_RELATION on (REL_ID = t.TSK_REL_ID) \n";

  std::vector<std::string> conditions;
  const std::string creators = IdList(filter.CreatorIds), executors = IdList(filter.ExecutorIds);
  if (!creators.empty() && !executors.empty())
    conditions.push_back("((t.TSK_CREATOR in (" + creators + ")) or (t.TSK_EXECUTOR in (" + executors + ")))");
  else if (!creators.empty())
    conditions.push_back("(t.TSK_CREATOR in (" + creators + "))");
  else if (!executors.empty())
    conditions.push_back("(t.TSK_EXECUTOR in (" + executors + "))");
  if (filter.SearchKind == 20)
    conditions.push_back(relations ? "(upper(CN_LASTNAME) containing upper(cast(:SEARCH as varchar(255))))"
                                   : "(1 = 0 and :SEARCH is null)");
  else
    conditions.push_back("(upper(t.TSK_NAME) containing upper(cast(:SEARCH as varchar(255))))");
  if (filter.Overdue) {
    conditions.push_back("(t.TSK_ST_ID <> 5) and (t.TSK_DEADLINE < " +
                         MDYLiteral(filter.Today == 0 ? Date() : filter.Today) + ")");
  } else {
    const std::string states = IdList(filter.StateFilter);
    if (states == "-1")
      conditions.push_back("(t.TSK_ST_ID <> 5)");
    else if (!states.empty())
      conditions.push_back("((t.TSK_ST_ID in  (" + states + ")) or (0 in (" + states + " ))) ");
    conditions.push_back("(t.TSK_STARTDATE between " + MDYLiteral(filter.PeriodFrom - 1) + " and " +
                         MDYLiteral(filter.PeriodUntil) + ")");
  }
  for (size_t i = 0; i < conditions.size(); ++i)
    sql += (i == 0 ? "WHERE " : "\n AND ") + conditions[i];
  sql += filter.SortOrder == 1 ? " order by TaskAge, t.TSK_DEADLINE" : " order by TaskAge, t.TSK_STARTDATE";
  return sql;
}

void HomeTimePeriod(int tag, TDateTime today, TDateTime &from, TDateTime &until) {
  today = DateOf(today);
  const int day = DayOfTheWeek(today);
  switch (tag) {
  case 1: from = today; until = today; break;
  case 2: from = today - day + 1; until = from + 6; break;
  case 3: from = StartOfTheMonth(today); until = DateOf(EndOfTheMonth(today)); break;
  case 4: from = today + 1; until = today + 1; break;
  case 5: from = today - day + 8; until = from + 6; break;
  case 6: {
    const TDateTime next = DateOf(EndOfTheMonth(today)) + 1;
    from = next;
    until = DateOf(EndOfTheMonth(next));
    break;
  }
  case 7: from = today + 1; until = from + 6; break;
  default: from = 1.0; until = 73051.0; break;
  }
}

THomeDeadlineLook CardDeadlineLook(TDateTime deadline, TDateTime today) {
  const double days = deadline - today;
  if (days > 5) return dlNormal;
  if (days > 1) return dlCloseToDeadline;
  return dlOnDeadline;
}

THomeDeadlineLook TableDeadlineLook(TDateTime deadline, TDateTime now, int state) {
  if (state >= 5) return dlCompleted;
  return deadline >= now ? dlNormal : dlOnDeadline;
}

// ---------------------------------------------------------------- the module

TUniQvQuery *TDMHomeScreen::MakeQuery(const std::string &name, const std::string &sql) {
  auto *q = new TUniQvQuery(this);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  return q;
}

TDataSource *TDMHomeScreen::MakeSource(const std::string &name, TDataSet *set) {
  auto *ds = new TDataSource(this);
  ds->SetName(name);
  ds->SetDataSet(set);
  return ds;
}

TDMHomeScreen::TDMHomeScreen(TComponent *owner) : TDMQuorvanel(owner) {
  qryTasks = MakeQuery("qryTasks", "select T.* from TBL_CRM_TASKS T");
  qryTasksRel = MakeQuery("qryTasksRel", "select T.* from TBL_CRM_TASKS T where TSK_REL_ID = :REL_ID");
  qryTasksDoc =
      MakeQuery("qryTasksDoc", "select T.* from TBL_CRM_TASKS T where TSK_MD_ID = :MD_ID and TSK_DOC_ID = :DOC_ID");
  qryUsers = MakeQuery("qryUsers", "select * from TBL_USERS");
  qryUsers2 = MakeQuery("qryUsers2", "select * from TBL_USERS");
  qryUsers3 = MakeQuery("qryUsers3", "select * from TBL_USERS");
  qryWorkFlow = MakeQuery("qryWorkFlow", "select * from TBL_CRM_WORKFLOW");
  qryTaskState = MakeQuery("qryTaskState", "select * from TBL_DESCRIPTIONS where DS_GROUP = \"TSKST\" order by DS_VALUE");
  qryTaskAction = MakeQuery("qryTaskAction", "select * from TBL_DESCRIPTIONS where DS_GROUP = \"AA\" order by DS_VALUE");
  qryPriority = MakeQuery("qryPriority", "select ds_value, ds_description from tbl_descriptions where DS_group = 'PRIO'");
  qryModule = MakeQuery("qryModule", "select * from TBL_CRM_MODULE");
  qryRelations = MakeQuery("qryRelations", "select rel_id,rel_kind_id,cn_more_id,coalesce(cn_lastname,'') || \" \" || "
                                           "coalesce(cn_firstname,'') as name from vw_relation");
  qryShortCuts = MakeQuery("qryShortCuts",
                           "select L.LNK_ID, L.LNK_CAPTION, L.LNK_ICONNR, L.LNK_SCRIPT from TBL_CRM_USER_LINK UL left "
                           "join TBL_CRM_LINK L on UL.UL_LNK_ID = L.LNK_ID where UL.UL_US_ID = :UserCode order by "
                           "L.LNK_ID");
  qryLinks = MakeQuery("qryLinks", "select * from TBL_CRM_LINK");
  qryHolidays = MakeQuery("qryHolidays", "select * from tbl_algemeen_bijzondere_dagen");

  const char *usersSql = "select 0 as sel, us_id, us_ident, us_first_name as Voornaam, us_last_name as Achternaam  "
                         "from TBL_USERS order by 3";
  for (auto [member, name] : {std::pair{&kbmBarCreators, "kbmBarCreators"}, std::pair{&kbmbarExecutors, "kbmbarExecutors"}}) {
    auto *t = new TQvkbmMemTable(this);
    t->SetName(name);
    t->SetDatabasename(DefaultDatabaseName);
    t->SQL()->SetText(usersSql);
    *member = t;
  }
  kbmAvailableActions = new TQvkbmMemTable(this);
  kbmAvailableActions->SetName("kbmAvailableActions");
  kbmAvailableActions->FieldDefs().Add("ActName", ftString, 100);
  kbmAvailableActions->FieldDefs().Add("ActCaption", ftString, 100);
  kbmAvailableActions->FieldDefs().Add("ActCategory", ftString, 100);
  kbmAvailableActions->FieldDefs().Add("ActImageIndex", ftInteger);
  kbmTasksFilter = new TQvkbmMemTable(this);
  kbmTasksFilter->SetName("kbmTasksFilter");
  kbmTasksFilter->FieldDefs().Add("FilterID", ftInteger);
  kbmTasksFilter->FieldDefs().Add("FilterName", ftString, 25);

  DSTasks = MakeSource("DSTasks", qryTasks);
  DSShortCuts = MakeSource("DSShortCuts", qryShortCuts);
  dsTasksRel = MakeSource("dsTasksRel", qryTasksRel);
  dsTasksDoc = MakeSource("dsTasksDoc", qryTasksDoc);
  dsBarCreators = MakeSource("dsBarCreators", kbmBarCreators);
  dsBarExecutors = MakeSource("dsBarExecutors", kbmbarExecutors);
  dsAvailableActions = MakeSource("dsAvailableActions", kbmAvailableActions);
  dsTasksFilter = MakeSource("dsTasksFilter", kbmTasksFilter);
  OnCreate = [this](TObject *) { DataModuleCreate(); };
}

void TDMHomeScreen::DataModuleCreate() {
  kbmTasksFilter->Open();
  kbmTasksFilter->AppendRecord({Variant(10), Variant(tl::db::TranslateTextVia("Omschrijving"))});
  kbmTasksFilter->AppendRecord({Variant(20), Variant(tl::db::TranslateTextVia("Relatie"))});
  kbmTasksFilter->First();
}

std::string TDMHomeScreen::UserName(const std::string &ident, const std::string &firstName,
                                    const std::string &lastName) {
  const std::string first = Trim(firstName), last = Trim(lastName);
  if (first.empty() && last.empty()) return ident;
  return first.empty() ? last : first + " " + last;
}

void TDMHomeScreen::ForEachRow(TDataSet *table, const std::function<void(TDataSet *)> &work) {
  if (!table->Active()) table->Open();
  const TBookmark mark = table->GetBookmark();
  table->DisableControls();
  tl::ScopeExit restore([&] {
    if (table->BookmarkValid(mark)) table->GotoBookmark(mark);
    table->EnableControls();
  });
  for (table->First(); !table->Eof(); table->Next()) work(table);
}

namespace {
void SetSel(TDataSet *t, int value) {
  if (t->FieldByName("SEL")->AsInteger() == value) return;
  t->Edit();
  t->FieldByName("SEL")->SetAsInteger(value);
  t->Post();
}
} // namespace

void TDMHomeScreen::SelectAllUsers(TDataSet *table) {
  ForEachRow(table, [](TDataSet *t) { SetSel(t, 1); });
}

void TDMHomeScreen::InvertUserSelection(TDataSet *table) {
  ForEachRow(table, [](TDataSet *t) { SetSel(t, 1 - t->FieldByName("SEL")->AsInteger()); });
}

void TDMHomeScreen::SelectNoUsers(TDataSet *table) {
  ForEachRow(table, [](TDataSet *t) { SetSel(t, 0); });
}

void TDMHomeScreen::SelectUser(TDataSet *table, int userId) {
  if (!table->Active()) table->Open();
  table->DisableControls();
  tl::ScopeExit restore([&] { table->EnableControls(); });
  for (table->First(); !table->Eof(); table->Next())
    if (table->FieldByName("US_ID")->AsInteger() == userId) SetSel(table, 1);
  table->First();
}

std::string TDMHomeScreen::SelectedUserIds(TDataSet *table) {
  std::string ids;
  ForEachRow(table, [&](TDataSet *t) {
    if (t->FieldByName("SEL")->AsInteger() == 1) ids += (ids.empty() ? "" : ",") + t->FieldByName("US_ID")->AsString();
  });
  return ids;
}

void TDMHomeScreen::OpenTasks(const THomeTaskFilter &filter) {
  qryTasks->Close();
  qryTasks->SQL()->SetText(BuildHomeTasksStatement(filter));
  qryTasks->ParamByName("SEARCH")->SetAsString(filter.SearchText);
  qryTasks->Open();
}

std::string TDMHomeScreen::TaskModuleClassName(int taskId) {
  const Variant module =
      SelectSingleValue("select TSK_MD_ID from tbl_crm_tasks where TSK_ID = :ID", {{"ID", Variant(taskId)}});
  if (module.IsNullOrEmpty() || !FieldExists("TBL_CRM_MODULE", "MD_CLASSNAME")) return "";
  const Variant name =
      SelectSingleValue("select MD_CLASSNAME from TBL_CRM_MODULE where MD_ID = :ID", {{"ID", module}});
  return name.IsNullOrEmpty() ? "" : Trim(name.AsString());
}

bool TDMHomeScreen::CloseTask(int taskId) {
  tl::db::ExecWith(DefaultDatabaseName, "update TBL_CRM_TASKS set TSK_ST_ID = 5 where TSK_ID = :ID",
                   {{"ID", Variant(taskId)}});
  return true;
}

void TDMHomeScreen::AddAvailableAction(const std::string &name, const std::string &category, int imageIndex,
                                       const std::string &caption) {
  if (!kbmAvailableActions->Active()) kbmAvailableActions->Open();
  kbmAvailableActions->AppendRecord({Variant(name), Variant(caption), Variant(category), Variant(imageIndex)});
}

void TDMHomeScreen::OpenShortCuts(int userCode) {
  qryShortCuts->Close();
  qryShortCuts->ParamByName("UserCode")->SetAsInteger(userCode);
  qryShortCuts->Open();
}

bool TDMHomeScreen::RunInTransaction(const std::function<void()> &work) {
  try {
    tl::db::TTransactionScope tx(DefaultDatabaseName);
    work();
    tx.Commit();
    return true;
  } catch (const std::exception &e) {
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), tl::db::TranslateUserMessageVia("Error! ") + e.what(), 2,
                    AnswerBit(awOK), awOK);
    return false;
  }
}

bool TDMHomeScreen::wizInsertShortCutAfterFinish() {
  return RunInTransaction([this] { InsertShortcut(); });
}

bool TDMHomeScreen::wizEditShortCutAfterFinish() {
  return RunInTransaction([this] { UpdateShortcut(); });
}

void TDMHomeScreen::InsertShortcut() {
  const int64_t link = NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_CRM_LINK", 1);
  const int64_t userLink = NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_CRM_USER_LINK", 1);
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->SetText("insert into TBL_CRM_LINK (LNK_ID, LNK_CAPTION, LNK_ICONNR, LNK_MD_ID, LNK_SCRIPT) values "
                    "(:LNK_ID, :LNK_CAPTION, :LNK_ICONNR, -1, :LNK_SCRIPT)");
  q->ParamByName("LNK_ID")->SetAsInteger(static_cast<int>(link));
  q->ParamByName("LNK_CAPTION")->SetAsString(ShortcutCaption);
  q->ParamByName("LNK_ICONNR")->SetAsInteger(ShortcutIcon);
  q->ParamByName("LNK_SCRIPT")->SetAsMemo(ShortcutScript);
  q->ExecSQL();
  q->SQL()->SetText("insert into TBL_CRM_USER_LINK (UL_ID, UL_LNK_ID, UL_US_ID) values (:UL_ID, :UL_LNK_ID, :UL_US_ID)");
  q->ParamByName("UL_ID")->SetAsInteger(static_cast<int>(userLink));
  q->ParamByName("UL_LNK_ID")->SetAsInteger(static_cast<int>(link));
  q->ParamByName("UL_US_ID")->SetAsInteger(GlobalSession().GetValue("UserCode").AsInteger());
  q->ExecSQL();
}

void TDMHomeScreen::UpdateShortcut() {
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_CRM_LINK set LNK_CAPTION = :LNK_CAPTION, LNK_ICONNR = :LNK_ICONNR where LNK_ID = :LNK_ID",
                   {{"LNK_CAPTION", Variant(ShortcutCaption)}, {"LNK_ICONNR", Variant(ShortcutIcon)},
                    {"LNK_ID", Variant(ShortcutId)}});
}

bool TDMHomeScreen::LoadShortcut(int linkId) {
  auto q = NewQuery(DefaultDatabaseName);
  tl::db::OpenWith(*q, "select LNK_CAPTION, LNK_ICONNR from TBL_CRM_LINK where LNK_ID = :ID", {{"ID", Variant(linkId)}});
  if (q->Eof()) return false;
  ShortcutId = linkId;
  ShortcutCaption = q->FieldByName("LNK_CAPTION")->AsString();
  ShortcutIcon = q->FieldByName("LNK_ICONNR")->AsInteger();
  return true;
}

bool TDMHomeScreen::DeleteShortcut(int linkId, int userCode) {
  return RunInTransaction([&] {
    tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_CRM_USER_LINK where UL_LNK_ID = :ID and UL_US_ID = :US",
                     {{"ID", Variant(linkId)}, {"US", Variant(userCode)}});
    tl::db::ExecWith(DefaultDatabaseName,
                     "delete from TBL_CRM_LINK where LNK_ID = :ID and not exists (select 1 from TBL_CRM_USER_LINK where "
                     "UL_LNK_ID = :ID2)",
                     {{"ID", Variant(linkId)}, {"ID2", Variant(linkId)}});
  });
}
