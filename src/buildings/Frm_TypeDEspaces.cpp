#include "buildings/Frm_TypeDEspaces.h"

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_COMPONENT(TdmTypeDEspaces, TDMQuorvanel)
TL_REGISTER_CLASS(TdmTypeDEspaces)
TL_IMPLEMENT_FORM(TfrmTypeDEspaces, TFrmQuorvanel)
TL_FORM_RESOURCE(TfrmTypeDEspaces, Frm_TypeDEspaces)

TL_PUBLISHED(TfrmTypeDEspaces) {
  P.Method<TNotifyEvent>("actNieuwExecute", &TfrmTypeDEspaces::actNieuwExecute);
  P.Method<TNotifyEvent>("actVerwijderenExecute", &TfrmTypeDEspaces::actVerwijderenExecute);
  P.Method<TNotifyEvent>("tvRuimtesoortRS_BUILDINGTYPEPropertiesButtonClick",
                         &TfrmTypeDEspaces::tvRuimtesoortRS_BUILDINGTYPEPropertiesButtonClick);
}

namespace {
TUniQvQuery *TypeQuery(TComponent *owner, const char *name, const std::string &sql) {
  auto *q = new TUniQvQuery(owner);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  q->SetRequestLive(true);
  q->SetUpdateMode(upWhereChanged);
  return q;
}
TDataSource *TypeSource(TComponent *owner, const char *name, TDataSet *ds) {
  auto *s = new TDataSource(owner);
  s->SetName(name);
  s->SetDataSet(ds);
  return s;
}
int Generated(const char *generator) {
  return static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, generator, 1));
}
int CurrentOf(TDataSet *q, const char *field) {
  return q->Active() && !q->IsEmpty() ? q->FieldByName(field)->AsInteger() : -1;
}
} // namespace

TdmTypeDEspaces::TdmTypeDEspaces(TComponent *owner) : TDMQuorvanel(owner) {
  qryRuimteSoort = TypeQuery(this, "qryRuimteSoort", "select RS_ID, RS_NAAM, RS_BUILDINGTYPE, (select DS_DESCRIPTION from "
                                                     "TBL_DESCRIPTIONS where DS_GROUP = 'BDT' and DS_VALUE = "
                                                     "RS_BUILDINGTYPE) as DESCBUILDINGTYPE from TBL_RUIMTESOORT order by RS_ID");
  qryRuimteSoort->SetRequestLive(false);
  dsRuimteSoort = TypeSource(this, "dsRuimteSoort", qryRuimteSoort);
  qryDKSDEFINITION = TypeQuery(this, "qryDKSDEFINITION",
                               "select * from TBL_DAZ_DEFINITION where THD_GROUP_ID = :RS_ID order by THD_ID");
  dsDKSDEFINITION = TypeSource(this, "dsDKSDEFINITION", qryDKSDEFINITION);
  qryInquery = TypeQuery(this, "qryInquery", "select * from TBL_INQUERY order by IQ_ID");
  dsInquery = TypeSource(this, "dsInquery", qryInquery);
  qryINQUERY_ANSWERS = TypeQuery(this, "qryINQUERY_ANSWERS",
                                 "select * from TBL_INQUERY_ANSWERS where IA_INQUERY_GROUP = :IQ_ID order by IA_INDEX, IA_ID");
  dsINQUERY_ANSWERS = TypeSource(this, "dsINQUERY_ANSWERS", qryINQUERY_ANSWERS);
  qryRuimteSoort->AfterScroll = [this](TDataSet *) { OpenQuestions(); };
  qryInquery->AfterScroll = [this](TDataSet *) { OpenAnswers(); };
}

void TdmTypeDEspaces::OpenQuestions() {
  if (qryDKSDEFINITION->IsEditing())
    qryDKSDEFINITION->Post();
  qryDKSDEFINITION->Close();
  qryDKSDEFINITION->ParamByName("RS_ID")->SetValue(CurrentOf(qryRuimteSoort, "RS_ID"));
  qryDKSDEFINITION->Open();
}

void TdmTypeDEspaces::OpenAnswers() {
  if (qryINQUERY_ANSWERS->IsEditing())
    qryINQUERY_ANSWERS->Post();
  qryINQUERY_ANSWERS->Close();
  qryINQUERY_ANSWERS->ParamByName("IQ_ID")->SetValue(CurrentOf(qryInquery, "IQ_ID"));
  qryINQUERY_ANSWERS->Open();
}

void TdmTypeDEspaces::OpenAll() {
  qryRuimteSoort->Close();
  qryRuimteSoort->Open();
  OpenQuestions();
  qryInquery->Close();
  qryInquery->Open();
  OpenAnswers();
}

int TdmTypeDEspaces::InsertKind() {
  const int id = Generated("GN_RUIMTESOORT");
  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_RUIMTESOORT (RS_ID, RS_NAAM) values (:ID, '')", {{"ID", id}});
  qryRuimteSoort->Close();
  qryRuimteSoort->Open();
  qryRuimteSoort->Locate("RS_ID", Variant(id));
  OpenQuestions();
  return id;
}

int TdmTypeDEspaces::InsertQuestion() {
  const int kind = CurrentOf(qryRuimteSoort, "RS_ID");
  if (kind < 0)
    return -1;
  const int id = Generated("GN_DAZ_DEFINITION");
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_DAZ_DEFINITION (THD_ID, THD_GROUP_ID, THD_UPDATE) values (:ID, :KIND, :NOW)",
                   {{"ID", id}, {"KIND", kind}, {"NOW", Variant::FromDate(Now())}});
  OpenQuestions();
  qryDKSDEFINITION->Locate("THD_ID", Variant(id));
  return id;
}

int TdmTypeDEspaces::InsertAnswerType() {
  const int id = Generated("GN_INQUERY");
  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_INQUERY (IQ_ID) values (:ID)", {{"ID", id}});
  qryInquery->Close();
  qryInquery->Open();
  qryInquery->Locate("IQ_ID", Variant(id));
  OpenAnswers();
  return id;
}

int TdmTypeDEspaces::InsertAnswer() {
  const int type = CurrentOf(qryInquery, "IQ_ID");
  if (type < 0)
    return -1;
  const int id = Generated("GN_INQUERY_ANSWERS");
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_INQUERY_ANSWERS (IA_ID, IA_INQUERY_GROUP, IA_VISIBLE) values (:ID, :T, 'true')",
                   {{"ID", id}, {"T", type}});
  OpenAnswers();
  qryINQUERY_ANSWERS->Locate("IA_ID", Variant(id));
  return id;
}

bool TdmTypeDEspaces::DeleteKind() {
  const int kind = CurrentOf(qryRuimteSoort, "RS_ID");
  if (kind < 0)
    return false;
  if (SelectSingleValue("select count(*) from TBL_RUIMTES_DEFINITION where RM_RUIMTEKIND = :K", {{"K", kind}}).AsInteger() > 0) {
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                    tl::db::Tr("There are structures defined or control data for this room type. Can't delete this "
                               "information."),
                    0, AnswerBit(awOK), awOK);
    return false;
  }
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_RUIMTESOORT where RS_ID = :K", {{"K", kind}});
  qryRuimteSoort->Close();
  qryRuimteSoort->Open();
  OpenQuestions();
  return true;
}

void TdmTypeDEspaces::SetBuildingType(int buildingType) {
  const int kind = CurrentOf(qryRuimteSoort, "RS_ID");
  if (kind < 0)
    return;
  tl::db::ExecWith(DefaultDatabaseName, "update TBL_RUIMTESOORT set RS_BUILDINGTYPE = :T where RS_ID = :K",
                   {{"T", buildingType}, {"K", kind}});
  qryRuimteSoort->Close();
  qryRuimteSoort->Open();
  qryRuimteSoort->Locate("RS_ID", Variant(kind));
}

TfrmTypeDEspaces::~TfrmTypeDEspaces() {
  for (TvizDBGrid *g : {tvRuimtesoort, tvTypeDeSpace, tvInquery, tvINQUERY_ANSWERS})
    if (g)
      g->SetDataSource(nullptr);
}

void TfrmTypeDEspaces::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(pgcSpaceDef, "pgcSpaceDef");
  Bind(tvRuimtesoort, "tvRuimtesoort");
  Bind(tvTypeDeSpace, "tvTypeDeSpace");
  Bind(tvInquery, "tvInquery");
  Bind(tvINQUERY_ANSWERS, "tvINQUERY_ANSWERS");
  Bind(actNieuw, "actNieuw");
  Bind(actVerwijderen, "actVerwijderen");
}

void TfrmTypeDEspaces::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  DM = TDMQuorvanel::Create<TdmTypeDEspaces>(this);
  struct TCol {
    const char *Field, *Caption;
    bool Editable;
  };
  auto bind = [this](TvizDBGrid *grid, TDataSource *source, const char *key, std::initializer_list<TCol> cols) {
    grid->SetDataSource(source);
    grid->SetKeyField(key);
    for (const TCol &c : cols) {
      TcxGridColumn *col = grid->CreateColumn();
      col->SetFieldName(c.Field);
      col->SetCaption(TranslateText(c.Caption));
      col->SetEditing(c.Editable);
    }
    grid->View()->SetEditing(true);
    grid->View()->SetGroupByBox(false);
    grid->OnEnter = [this, grid](TObject *) { ActiveGrid = grid; };
  };
  bind(tvRuimtesoort, DM->dsRuimteSoort, "RS_ID",
       {{"RS_ID", "N°", false}, {"RS_NAAM", "Type de space", false}, {"DESCBUILDINGTYPE", "Building Type", false}});
  bind(tvTypeDeSpace, DM->dsDKSDEFINITION, "THD_ID",
       {{"THD_ID", "N°", false}, {"THD_GROUP_ID", "N° TypeDeSpace", false}, {"THD_INQUERY_TEXT", "Question", true},
        {"THD_ANSWER_TYPE", "Type de reponse", true}, {"THD_WEIGHTING", "Weight", true}});
  bind(tvInquery, DM->dsInquery, "IQ_ID",
       {{"IQ_ID", "N°", false}, {"IQ_STORE_NAME", "Type de reponse", true}, {"IQ_DISPLAYFIELD", "IQ_DISPLAYFIELD", true},
        {"IQ_VALUEFIELD", "IQ_VALUEFIELD", true}, {"IQ_MODEL_NAME", "IQ_MODEL_NAME", true}});
  bind(tvINQUERY_ANSWERS, DM->dsINQUERY_ANSWERS, "IA_ID",
       {{"IA_INDEX", "N°", true}, {"IA_ID", "IA_ID", false}, {"IA_INQUERY_GROUP", "Type de reponse", false},
        {"IA_CAPTION", "Libelle", true}, {"IA_VALUE", "Valeur", true}, {"IA_VISIBLE", "IA_VISIBLE", true}});
  ActiveGrid = tvRuimtesoort;
  try {
    DM->OpenAll();
  } catch (const Exception &) {
    // without an administration (the window-fit check) the grids stay empty
  }
}

void TfrmTypeDEspaces::Insertrecord() {
  try {
    if (ActiveGrid == tvTypeDeSpace)
      DM->InsertQuestion();
    else if (ActiveGrid == tvInquery)
      DM->InsertAnswerType();
    else if (ActiveGrid == tvINQUERY_ANSWERS)
      DM->InsertAnswer();
    else
      DM->InsertKind();
  } catch (const Exception &e) {
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), TranslateText(e.what()), 0, AnswerBit(awOK), awOK);
  }
}

void TfrmTypeDEspaces::Deleterecord() {
  try {
    if (ActiveGrid == tvRuimtesoort || !ActiveGrid) {
      DM->DeleteKind();
      return;
    }
    TDataSet *ds = ActiveGrid->DataSource() ? ActiveGrid->DataSource()->DataSet() : nullptr;
    if (ds && ds->Active() && !ds->IsEmpty())
      ds->Delete();
  } catch (const Exception &e) {
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), TranslateText(e.what()), 0, AnswerBit(awOK), awOK);
  }
}

void TfrmTypeDEspaces::tvRuimtesoortRS_BUILDINGTYPEPropertiesButtonClick(TObject *) {
  std::string value, description;
  if (SelectFromQuery("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'BDT' order by DS_VALUE",
                      TranslateText("Building Type"), false, "", value, description) &&
      !value.empty())
    DM->SetBuildingType(StrToIntDef(value, -1));
}
