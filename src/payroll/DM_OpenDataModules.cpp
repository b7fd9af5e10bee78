#include "payroll/DM_OpenDataModules.h"

#include "buildings/DM_gebouw.h"
#include "core/session/Dm_Opties.h"
#include "core/session/un_PeriodTables.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "payroll/DM_Algemeen.h"
#include "payroll/DM_Belasting.h"
#include "payroll/DM_Berekening.h"
#include "payroll/DM_Werkgever.h"

TL_IMPLEMENT_COMPONENT(TdmOpenDataModules, TDMQuorvanel)
TL_REGISTER_CLASS(TdmOpenDataModules)

TdmOpenDataModules *dmOpenDataModules = nullptr;
bool NewYearOption = false, EndOfYearOption = false, CalculateLastPeriodOption = false, LastPeriodCalculated = false;

using tl::db::Tr;

TdmOpenDataModules::TdmOpenDataModules(TComponent *owner) : TDMQuorvanel(owner) {
  OnCreate = [this](TObject *) { Open(); };
}

void TdmOpenDataModules::Open() {
  DmOpties = TDMQuorvanel::Create<TDmOpties>(this);
  LoadOptionFlags();
  if (!DM_gebouw)
    DM_gebouw = new TDM_gebouw(this);
  if (!DMBerekening) {
    DMBerekening = TDMQuorvanel::Create<TDMBerekening>(this);
    DMBerekening->OpenTables();
  }
  if (!DM_Algemeen) {
    DM_Algemeen = TDMQuorvanel::Create<TDM_Algemeen>(this);
    DM_Algemeen->OpenAll();
  }
  if (!DM_Belasting) {
    DM_Belasting = TDMQuorvanel::Create<TDM_Belasting>(this);
    DM_Belasting->OpenAll();
  }
  if (!DM_Werkgever) {
    DM_Werkgever = TDMQuorvanel::Create<TDM_Werkgever>(this);
    DM_Werkgever->OpenAll();
    DM_Werkgever->Tbl_Werkgever_NAW->First();
  }
  // The period-division module fills the day table INDL_DAGEN when it is empty; nothing of it
  // stays.
  { TDM_Perioden fill; }
}

TdmOpenDataModules::~TdmOpenDataModules() {
  if (DM_Werkgever && DM_Werkgever->Owner() == this)
    DM_Werkgever->CloseAll();
  if (DM_Belasting && DM_Belasting->Owner() == this)
    DM_Belasting->CloseAll();
  if (DM_Algemeen && DM_Algemeen->Owner() == this)
    DM_Algemeen->CloseTables();
  if (DMBerekening && DMBerekening->Owner() == this)
    DMBerekening->CloseTables();
  if (dmOpenDataModules == this)
    dmOpenDataModules = nullptr;
}

void TdmOpenDataModules::LoadOptionFlags() {
  DmOpties->LoadOptions();
  NewYearOption = DmOpties->GetNieuwjaar();
  EndOfYearOption = DmOpties->GetEindejaar();
  CalculateLastPeriodOption = DmOpties->GetBerLPeriode();
  LastPeriodCalculated = DmOpties->LastPeriodCalculated();
}

void TdmOpenDataModules::CheckLastWageRound() {
  const int waiting = SelectSingleValue("select count(*) from tbl_LoonRun_Herbereken").AsInteger();
  if (LastPeriodCalculated && waiting == 0)
    tl::db::Tell(tl::db::ApplicationTitle(),
                 Tr("De laatste loonronde is berekend. U kunt niets meer wijzigen.") + "\r\n\r\n" +
                     Tr("Dit houdt in dat u voor alle werknemers de laatste loonronde heeft berekend. U kunt alleen "
                        "nog salarisgegevens muteren bij het herberekenen van een werknemer."),
                 2);
}

TdmOpenDataModules *EnsureOpenDataModules(TComponent *owner) {
  if (!dmOpenDataModules)
    dmOpenDataModules = TDMQuorvanel::Create<TdmOpenDataModules>(owner);
  return dmOpenDataModules;
}
