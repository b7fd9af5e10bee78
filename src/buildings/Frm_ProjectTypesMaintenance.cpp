#include "buildings/Frm_ProjectTypesMaintenance.h"

#include "buildings/DM_ProjectTypesMaintenance.h"
#include "db/DbLog.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmProjectTypesMaintenance, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmProjectTypesMaintenance, Frm_ProjectTypesMaintenance)

TL_PUBLISHED(TFrmProjectTypesMaintenance) {
  using F = TFrmProjectTypesMaintenance;
  P.Method<TNotifyEvent>("actNewProjectTypeExecute", &F::actNewProjectTypeExecute);
  P.Method<TNotifyEvent>("actDeleteProjectTypeExecute", &F::actDeleteProjectTypeExecute);
  P.Method<TNotifyEvent>("actCopyProjectTypeExecute", &F::actCopyProjectTypeExecute);
  P.Method<TNotifyEvent>("actPasteProjectTypeExecute", &F::actPasteProjectTypeExecute);
  P.Method<TNotifyEvent>("actNewSpaceExecute", &F::actNewSpaceExecute);
  P.Method<TNotifyEvent>("actDeleteSpaceExecute", &F::actDeleteSpaceExecute);
  P.Method<TNotifyEvent>("actCopySpaceExecute", &F::actCopySpaceExecute);
  P.Method<TNotifyEvent>("actPasteSpaceExecute", &F::actPasteSpaceExecute);
  P.Method<TNotifyEvent>("actNewElementExecute", &F::actNewElementExecute);
  P.Method<TNotifyEvent>("actDeleteElementExecute", &F::actDeleteElementExecute);
  P.Method<TNotifyEvent>("actCopyElementExecute", &F::actCopyElementExecute);
  P.Method<TNotifyEvent>("actPasteElementExecute", &F::actPasteElementExecute);
}

namespace {
void Columns(TvizDBGrid *grid, TDataSource *source, const char *key,
             std::initializer_list<std::pair<const char *, const char *>> cols) {
  grid->SetDataSource(source);
  grid->SetKeyField(key);
  for (const auto &[field, caption] : cols) {
    TcxGridColumn *c = grid->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
  }
  grid->View()->SetEditing(false);
  grid->View()->SetGroupByBox(false);
}
std::string S(TDataSet *q, const char *f) { return q->FieldByName(f)->AsString(); }
// Copying the same selection twice cancels the copy.
void Copy(std::vector<int> &list, int key) {
  const std::vector<int> next = key >= 0 ? std::vector<int>{key} : std::vector<int>{};
  list = list == next ? std::vector<int>{} : next;
}
} // namespace

TFrmProjectTypesMaintenance::~TFrmProjectTypesMaintenance() {
  for (TvizDBGrid *g : {dbgProjects, dbgSpaces, dbgElements})
    if (g)
      g->SetDataSource(nullptr);
}

void TFrmProjectTypesMaintenance::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(dbgProjects, "dbgProjects");
  Bind(dbgSpaces, "dbgSpaces");
  Bind(dbgElements, "dbgElements");
}

void TFrmProjectTypesMaintenance::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  DM = TDMQuorvanel::Create<TdmProjectTypesMaintenance>(this);
  Columns(dbgProjects, DM->dsProjectTypes, "DS_VALUE", {{"DS_VALUE", "Id"}, {"DS_DESCRIPTION", "Omschrijving"}});
  Columns(dbgSpaces, DM->dsSpaces, "RS_ID", {{"RS_ID", "Id"}, {"RS_NAAM", "Naam"}, {"RS_TARGET", "Doelscore"}});
  Columns(dbgElements, DM->dsElements, "THD_ID",
          {{"THD_ID", "id"}, {"THD_INQUERY_TEXT", "Omschrijving"}, {"THD_WEIGHTING", "Weegfactor"}, {"ANSWERTYPE", "Antwoordtype"}});
  try {
    DM->LoadProjectTypes();
  } catch (const Exception &) {
    // without an administration (the window-fit check) the panes stay empty
  }
}

bool TFrmProjectTypesMaintenance::Ask(const std::string &title, const std::string &text) {
  return MessageDlgTitled(TranslateText(title), text, mtConfirmation, mbYesNo, mbNo) == mrYes;
}

void TFrmProjectTypesMaintenance::Warn(const std::string &text) {
  MessageDlgTitled(Application->Title(), text, mtWarning, mbOK, mbOK);
}

void TFrmProjectTypesMaintenance::actNewProjectTypeExecute(TObject *) {
  const int last = DM->NextProjectTypeCode();
  if (last < 0) {
    Warn(TranslateText("Er is een fout opgetreden bij het genereren van een vrije code voor het projecttype"));
    return;
  }
  std::string description;
  if (!InputQuery(TranslateText("Projecttype toevoegen"), TranslateText("Omschrijving"), description) ||
      Trim(description).empty())
    return;
  const int code = last + 1;
  if (DM->InsertProjectType(code, Trim(description), 0)) {
    WriteDbLogAction(1, 0, 0, "", "Toevoegen projecttype " + Trim(description));
    DM->LoadProjectTypes(code);
  } else {
    WriteDbLogAction(1, 0, 0, "", "Toevoegen projecttype " + Trim(description) + " mislukt");
    Warn(TranslateText("Er is een fout opgetreden bij het aanmaken van projecttype") + " " + Trim(description));
  }
}

void TFrmProjectTypesMaintenance::actDeleteProjectTypeExecute(TObject *) {
  const int code = DM->CurrentProjectType();
  if (code < 0)
    return;
  const std::string name = S(DM->qryProjectTypes, "DS_DESCRIPTION"), id = std::to_string(code);
  if (!Ask("Verwijder projecttype", Format(TranslateText("Wilt u projecttype %s (%s) verwijderen?"), {name, id})))
    return;
  if (DM->ProjectTypeInUse(code)) {
    Warn(Format(TranslateText("Er zijn al gegevens geregistreerd voor projecttype %s (%s)"), {name, id}));
    return;
  }
  if (DM->DeleteProjectType(code)) {
    WriteDbLogAction(1, 0, 0, "", Format("Verwijderen projecttype %s (%s)", {name, id}));
    DM->LoadProjectTypes();
  } else {
    WriteDbLogAction(1, 0, 0, "", Format("Verwijderen projecttype %s (%s) is mislukt", {name, id}));
    Warn(Format(TranslateText("Er is een fout opgetreden bij verwijderen van projecttype %s (%s)"), {name, id}));
  }
}

void TFrmProjectTypesMaintenance::actCopyProjectTypeExecute(TObject *) { Copy(CopiedTypes, DM->CurrentProjectType()); }

void TFrmProjectTypesMaintenance::actPasteProjectTypeExecute(TObject *) {
  const int target = DM->CurrentProjectType();
  if (target >= 0 && !CopiedTypes.empty())
    DM->PasteProjectTypes(target, CopiedTypes);
}

void TFrmProjectTypesMaintenance::actNewSpaceExecute(TObject *) {
  if (DM->CurrentProjectType() < 0)
    return;
  std::string name;
  if (!InputQuery(TranslateText("Ruimte"), TranslateText("Omschrijving"), name) || Trim(name).empty())
    return;
  try {
    DM->InsertSpaceKind(Trim(name), -1, 0);
    WriteDbLogAction(1, 0, 0, "", "Toevoegen ruimtesoort " + Trim(name));
    DM->ReloadSpaces();
  } catch (const Exception &) {
    Warn(TranslateText("Er is een fout opgetreden bij het aanmaken van ruimtesoort") + " " + Trim(name));
  }
}

void TFrmProjectTypesMaintenance::actDeleteSpaceExecute(TObject *) {
  const int kind = DM->CurrentSpaceKind();
  if (kind < 0)
    return;
  const std::string name = S(DM->qrySpaces, "RS_NAAM"), id = std::to_string(kind);
  if (!Ask("Verwijder ruimte", Format(TranslateText("Wilt u ruimte %s (%s) verwijderen?"), {name, id})))
    return;
  if (DM->SpaceKindInUse(kind)) {
    Warn(Format(TranslateText("Er zijn al gegevens geregistreerd voor ruimte %s (%s)"), {name, id}));
    return;
  }
  if (DM->DeleteSpaceKind(kind)) {
    WriteDbLogAction(1, 0, 0, "", Format("Ruimte %s (%s) incl. bijbehorende elementen verwijderd", {name, id}));
    DM->ReloadSpaces();
  } else {
    Warn(Format(TranslateText("Er is een fout opgetreden bij het verwijderen van ruimte %s (%s)"), {name, id}));
  }
}

void TFrmProjectTypesMaintenance::actCopySpaceExecute(TObject *) { Copy(CopiedKinds, DM->CurrentSpaceKind()); }

void TFrmProjectTypesMaintenance::actPasteSpaceExecute(TObject *) {
  const int target = DM->CurrentProjectType();
  if (target >= 0 && !CopiedKinds.empty())
    DM->PasteSpaceKinds(target, CopiedKinds);
}

void TFrmProjectTypesMaintenance::actNewElementExecute(TObject *) {
  if (DM->CurrentSpaceKind() < 0)
    return;
  std::string text;
  if (!InputQuery(TranslateText("Element"), TranslateText("Omschrijving"), text) || Trim(text).empty())
    return;
  try {
    DM->InsertDefinition(Trim(text), 1, -1, 11);
    WriteDbLogAction(1, 0, 0, "", "Toevoegen element " + Trim(text));
    DM->ReloadElements();
  } catch (const Exception &) {
    Warn(TranslateText("Er is een fout opgetreden bij het aanmaken van element") + " " + Trim(text));
  }
}

void TFrmProjectTypesMaintenance::actDeleteElementExecute(TObject *) {
  TDataSet *q = DM->qryElements;
  if (!q->Active() || q->IsEmpty())
    return;
  const int id = q->FieldByName("THD_ID")->AsInteger();
  const std::string text = S(q, "THD_INQUERY_TEXT");
  if (!Ask("Verwijder element", Format(TranslateText("Wilt u element %s (%s) verwijderen?"), {text, std::to_string(id)})))
    return;
  if (DM->DefinitionAnswered(id)) {
    Warn(Format(TranslateText("Er zijn al gegevens geregistreerd voor element %s (%s)"), {text, std::to_string(id)}));
    return;
  }
  if (DM->DeleteDefinition(id)) {
    WriteDbLogAction(1, 0, 0, "", "Verwijderen element " + text);
    DM->ReloadElements();
  } else {
    Warn(TranslateText("Er is een fout opgetreden bij het verwijderen van element") + " " + text);
  }
}

void TFrmProjectTypesMaintenance::actCopyElementExecute(TObject *) {
  TDataSet *q = DM->qryElements;
  Copy(CopiedElements, q->Active() && !q->IsEmpty() ? q->FieldByName("THD_ID")->AsInteger() : -1);
}

void TFrmProjectTypesMaintenance::actPasteElementExecute(TObject *) {
  const int target = DM->CurrentSpaceKind();
  if (target >= 0 && !CopiedElements.empty())
    DM->PasteDefinitions(target, CopiedElements);
}
