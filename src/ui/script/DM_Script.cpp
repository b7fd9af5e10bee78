#include "ui/script/DM_Script.h"

#include "platform/script/fsScript.h"

TL_IMPLEMENT_COMPONENT(TdmScript, TDMQuorvanel)

TdmScript::TdmScript(TComponent *owner) : TDMQuorvanel(owner), FScript(std::make_unique<tl::script::TfsScript>()) {}

TdmScript::~TdmScript() = default;

bool TdmScript::RunScript(const std::string &Lines, std::string &ErrorUnit, std::string &ErrorPos, std::string &ErrorMsg) {
  FScript->Clear();
  FScript->SetLines(Lines);
  FScript->SetParent(&tl::script::fsGlobalUnit());
  if (!FScript->Compile()) {
    ErrorUnit = FScript->ErrorUnit();
    ErrorPos = FScript->ErrorPos();
    ErrorMsg = FScript->ErrorMsg();
    return false;
  }
  FScript->Execute();
  return true;
}
