#pragma once
// The script runner: one engine under the global unit that compiles and runs a text of lines.

#include <memory>
#include <string>

#include "db/DM_Quorvanel.h"

namespace tl::script {
class TfsScript;
}

class TdmScript : public TDMQuorvanel {
  TL_CLASS(TdmScript, TDMQuorvanel)
public:
  explicit TdmScript(TComponent *owner = nullptr);
  ~TdmScript() override;

  tl::script::TfsScript *fsScript() const { return FScript.get(); }
  // Puts Lines into the engine, clears what an earlier run left, compiles under the global unit
  // and runs when that succeeds. False on a compile error, with its unit, position (line:column)
  // and message; errors of the run are raised to the caller.
  bool RunScript(const std::string &Lines, std::string &ErrorUnit, std::string &ErrorPos, std::string &ErrorMsg);

private:
  std::unique_ptr<tl::script::TfsScript> FScript;
};
