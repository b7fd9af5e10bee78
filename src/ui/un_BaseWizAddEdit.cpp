#include "ui/un_BaseWizAddEdit.h"

#include "core/objects/AlgUtils.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/un_SelectionRegistry.h"
#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "ui/vizWizard.h"
#include "ui/vizWizardForms.h"

namespace {

// One statement with its parameters; the query is freed however the run ends.
std::unique_ptr<TUniQvQuery> Run(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params) {
  auto q = NewQuery();
  q->SQL()->SetText(sql);
  for (const auto &[name, value] : params) q->ParamByName(name)->SetValue(value);
  q->Open();
  return q;
}

std::string FirstText(const std::string &sql, const std::string &param, const Variant &value) {
  auto q = Run(sql, {{param, value}});
  return q->Eof() ? std::string() : q->Fields()[0]->AsString();
}

TfrmvizWizardCustomMainForm *HostWizard(TControl *control) {
  for (TControl *c = control; c; c = c->Parent())
    if (auto *main = dynamic_cast<TfrmvizWizardCustomMainForm *>(c)) return main;
  return nullptr;
}

} // namespace

void GetVatRateData(int vatId, std::string &description, double &percentage, bool &inclusive) {
  auto q = Run("select BTW_DESCRIPTION, BTW_PERCENTAGE, BTW_INCL from TBL_BTWTARIEF where BTW_ID = :BtwId",
               {{"BtwId", vatId}});
  if (q->Eof()) return;
  description = q->FieldByName("BTW_DESCRIPTION")->AsString();
  percentage = q->FieldByName("BTW_PERCENTAGE")->AsFloat();
  const std::string incl = q->FieldByName("BTW_INCL")->AsString();
  inclusive = incl == "T" || incl == "1";
}

void GetLedgerAccountData(int ledgerId, std::string &number, std::string &description, int &vatId,
                          std::string &debitCredit) {
  auto q = Run("select GRB_NUMBER, GRB_DESCRIPTION, GRB_BTWID, GRB_DEBCRED from TBL_GROOTBOEKREK where GRB_ID = :GrbId",
               {{"GrbId", ledgerId}});
  if (q->Eof()) {
    number.clear();
    description.clear();
    vatId = -1;
    return;
  }
  number = q->FieldByName("GRB_NUMBER")->AsString();
  description = q->FieldByName("GRB_DESCRIPTION")->AsString();
  vatId = q->FieldByName("GRB_BTWID")->AsInteger();
  const std::string dc = q->FieldByName("GRB_DEBCRED")->AsString();
  if (!dc.empty()) debitCredit = dc;
}

std::string GetUnitDescription(int unitId) {
  return FirstText("select UN_DESCRIPTION from TBL_UNITY where UN_ID = :UnityId", "UnityId", unitId);
}

std::string GetRelationName(int relationId) {
  return FirstText("select CN_LASTNAME from VW_RELATION where REL_ID = :relid", "relid", relationId);
}

int GetRelationNumber(int relationId) {
  auto q = Run("select CN_MORE_ID from VW_RELATION where REL_ID = :relid", {{"relid", relationId}});
  return q->Eof() ? 0 : q->Fields()[0]->AsInteger();
}

std::string GetWorkflowDescription(int workflowId) {
  return FirstText("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = :Id", "Id", workflowId);
}

std::string GetWorkflowName(int workflowId) {
  return FirstText("select wfd_description from tbl_workflow_desc where wfd_id = :Id", "Id", workflowId);
}

void GetWorkKindData(int code, int &groupCode, std::string &description) {
  auto q = Run("select omschrijving, kode_soort_groep from tbl_algemeen_soort_werk where kode_soort_werk = :Code",
               {{"Code", code}});
  if (q->Eof()) {
    groupCode = -1;
    description.clear();
    return;
  }
  description = q->FieldByName("omschrijving")->AsString();
  groupCode = q->FieldByName("kode_soort_groep")->AsInteger();
}

std::string GetContractTariffDescription(int tariffId) {
  return FirstText("select ct_description from tbl_contract_tariffs where ct_id = :Id", "Id", tariffId);
}

std::string GetDescriptionOfGroup(int value, const std::string &groupCode) {
  auto q = Run("select ds_description from tbl_descriptions where ds_value = :Value and ds_group = :GroupCode",
               {{"Value", value}, {"GroupCode", groupCode}});
  return q->Eof() ? std::string() : q->Fields()[0]->AsString();
}

std::string GetRelationKindDescription(int relationKindId) {
  return FirstText("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_VALUE = :ID and DS_GROUP = \"RS\"", "ID",
                   relationKindId);
}

std::string GetDepartmentName(int departmentNumber) {
  return FirstText("select afd_naam from tbl_afdeling where afd_nummer = :Nummer", "Nummer", departmentNumber);
}

void FillCityList(TStrings *list, bool upperCase) {
  if (!list) return;
  auto q = Run("select distinct AW_CITY from TBL_ADR_CITY", {});
  list->Clear();
  for (; !q->Eof(); q->Next()) {
    const std::string city = q->Fields()[0]->AsString();
    list->Add(upperCase ? AnsiUpperCase(city) : city);
  }
}

void GetSelectionDescription(const std::string &definitionName, const std::string &id, std::string &value,
                             std::string &description) {
  description.clear();
  const TSelectionObject *def = SelectionRegistry().FindSelection(definitionName);
  if (!def) return;
  // The names come from the stored definitions; the id goes in as a parameter.
  std::string sql;
  std::vector<std::pair<std::string, Variant>> params{{"Id", id}};
  if (!def->GroupValue.empty()) {
    sql = "select " + def->ValueExpression + ", " + def->DescriptionExpression + " from " + def->TableExpression +
          " where " + def->FilterExpression + " = :GroupValue and " + def->ValueExpression + " = :Id";
    params.emplace_back("GroupValue", def->GroupValue);
  } else if (!def->KeyColumn.empty()) {
    sql = "select " + def->KeyColumn + ", " + def->ValueExpression + ", " + def->DescriptionExpression + " from " +
          def->TableExpression + " where " + def->KeyColumn + " = :Id";
  } else {
    sql = "select " + def->ValueExpression + ", " + def->DescriptionExpression + " from " + def->TableExpression +
          " where " + def->ValueExpression + " = :Id";
  }
  std::unique_ptr<TUniQvQuery> q;
  try {
    q = Run(sql, params);
  } catch (const std::exception &e) {
    ShowUserMessage(GetUserMessaging(), Application ? Application->Title() : std::string(),
                    Format("Fout bij uitvoeren van de query: %s (in module un_BaseWizAddEdit)", {std::string(e.what())}),
                    2, 0, awNone);
    throw;
  }
  const int n = q->Fields().Count();
  if (q->Eof()) {
    value.clear();
    return;
  }
  description = q->Fields()[n - 1]->AsString();
  value = q->Fields()[n - 2]->AsString();
}

void SplitVatAmount(double &amountExcl, double &amountIncl, double &vatAmount, bool inclusive, double percentage) {
  if (inclusive) {
    vatAmount = RoundDecimals(2, percentage * (amountIncl / (percentage + 100)));
    amountExcl = amountIncl - vatAmount;
  } else {
    vatAmount = RoundDecimals(2, (amountExcl / 100) * percentage);
    amountIncl = amountExcl + vatAmount;
  }
}

void ClearWizardDefaultShortCut(TControl *control) {
  if (auto *main = HostWizard(control)) main->actNext->SetShortCut(0);
}

void SetWizardDefaultShortCut(TControl *control, TShortCut shortCut) {
  if (auto *main = HostWizard(control)) main->actNext->SetShortCut(shortCut);
}

void ClearWizardBackShortCut(TControl *control) {
  if (auto *main = HostWizard(control)) main->actBack->SetShortCut(0);
}

void SetWizardBackShortCut(TControl *control, const std::string &shortCut) {
  if (auto *main = HostWizard(control)) main->actBack->SetShortCut(TextToShortCut(shortCut));
}

void SetWizardItemsBackgroundImage(TvizWizardItems *items, const std::string &resourceName) {
  if (!items) return;
  for (int i = 0; i < items->Count(); ++i) {
    TvizWizardItem *item = items->GetItem(i);
    item->HtmlDescription()->SetBackgroundImage(resourceName);
    SetWizardItemsBackgroundImage(item->Children(), resourceName);
  }
}
